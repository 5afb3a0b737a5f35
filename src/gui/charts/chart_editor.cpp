/*
 * Runs the Edit Chart dialog over a private copy of a ChartSpec. The chart and axis controls are
 * filled once from the spec and read back only in accept, where takeAxis checks each axis before
 * anything is committed. The series controls instead write into the copy as they change, addressed
 * by current_, which showSeries sets after loading one series into the shared controls. chart()
 * returns the copy once Ok succeeds.
 */
#include "gui/charts/chart_editor.h"

#include "core/charts/chart_input.h"
#include "core/error.h"
#include "core/worksheet/number_text.h"
#include "gui/charts/chart_renderer.h"
#include "gui/message_box.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tallyra {

namespace {

// Order matters here: the marker combo's index is cast straight to MarkerStyle, so entry n must
// name the style whose value is n.
const char* const kMarkerNames[] = {"None",    "Circle", "Square", "Triangle",
                                    "Diamond", "Cross",  "Plus",   "Dot"};

QString numberText(double v) { return QString::fromStdString(shortestNumberText(v)); }

// A value of 0 shows as "Default", and sizes run up to 72.
QSpinBox* fontSizeBox(int value) {
    auto* box = new QSpinBox;
    box->setRange(0, 72);
    box->setSpecialValueText("Default");
    box->setValue(value);
    return box;
}

// Shows the colour's #rrggbb name on the button and paints the button's background with that
// colour.
void setButtonColor(QPushButton* button, const QColor& color) {
    button->setText(color.name());
    button->setStyleSheet(QString("background-color: %1").arg(color.name()));
}

} // namespace

ChartEditor::ChartEditor(const ChartSpec& chart, QWidget* parent)
    : QDialog(parent), chart_(chart) {
    setWindowTitle("Edit Chart");
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* tabs = new QTabWidget(this);
    // Every tab's name stays readable: the dialog is at least as wide as the
    // whole tab bar, never scrolled or elided.
    tabs->setUsesScrollButtons(false);
    tabs->setElideMode(Qt::ElideNone);

    auto* chartPage = new QWidget;
    auto* chartForm = new QFormLayout(chartPage);
    titleEdit = new QLineEdit(QString::fromStdString(chart.title));
    titleSize = fontSizeBox(chart.titleFontSize);
    legendCheck = new QCheckBox("Show the legend");
    legendCheck->setChecked(chart.legend);
    chartForm->addRow("Title:", titleEdit);
    chartForm->addRow("Title font size:", titleSize);
    chartForm->addRow(legendCheck);
    tabs->addTab(chartPage, "Chart");
    tabs->addTab(axisPage(bottomAxis, chart.bottom), "Bottom Axis");
    tabs->addTab(axisPage(leftAxis, chart.left), "Left Axis");

    auto* seriesPage = new QWidget;
    auto* seriesLayout = new QVBoxLayout(seriesPage);
    seriesList = new QListWidget;
    for (const ChartSeries& s : chart.series)
        seriesList->addItem(QString::fromStdString(s.title.empty() ? "(untitled)" : s.title));
    seriesVisible = new QCheckBox("Visible");
    seriesColor = new QPushButton;
    lineWidth = new QDoubleSpinBox;
    lineWidth->setRange(0, 20);
    lineWidth->setSingleStep(0.5);
    marker = new QComboBox;
    for (const char* name : kMarkerNames)
        marker->addItem(name);
    auto* seriesForm = new QFormLayout;
    seriesForm->addRow(seriesVisible);
    seriesForm->addRow("Colour:", seriesColor);
    seriesForm->addRow("Line width:", lineWidth);
    seriesForm->addRow("Marker:", marker);
    seriesLayout->addWidget(seriesList);
    seriesLayout->addLayout(seriesForm);
    tabs->addTab(seriesPage, "Series");

    // Series controls write straight into the copy.
    connect(seriesList, &QListWidget::currentRowChanged, this, &ChartEditor::showSeries);
    connect(seriesVisible, &QCheckBox::toggled, this, [this](bool on) {
        if (current_ >= 0)
            chart_.series[static_cast<std::size_t>(current_)].visible = on;
    });
    connect(lineWidth, &QDoubleSpinBox::valueChanged, this, [this](double width) {
        if (current_ >= 0)
            chart_.series[static_cast<std::size_t>(current_)].pen.width = width;
    });
    connect(marker, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The index is -1 when the combo has no current item, and nothing is written then.
        if (current_ >= 0 && index >= 0)
            chart_.series[static_cast<std::size_t>(current_)].marker =
                static_cast<MarkerStyle>(index);
    });
    connect(seriesColor, &QPushButton::clicked, this, [this] {
        if (current_ < 0)
            return;
        ChartSeries& s = chart_.series[static_cast<std::size_t>(current_)];
        // The picker starts from the colour seriesColor gives for this series and index. A
        // cancelled picker returns an invalid colour, which leaves the series unchanged.
        const QColor color = QColorDialog::getColor(
            tallyra::seriesColor(s, static_cast<std::size_t>(current_)), this, "Series Colour");
        if (!color.isValid())
            return;
        // Only red, green and blue are stored.
        s.color = ChartColor{static_cast<std::uint8_t>(color.red()),
                             static_cast<std::uint8_t>(color.green()),
                             static_cast<std::uint8_t>(color.blue())};
        setButtonColor(seriesColor, color);
    });
    // With no series there is nothing to select, so the whole tab is disabled.
    seriesPage->setEnabled(!chart.series.empty());

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &ChartEditor::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addWidget(buttons);
    // Selecting the first row calls showSeries(0), which loads that series' values into the
    // controls.
    if (!chart.series.empty())
        seriesList->setCurrentRow(0);
}

QWidget* ChartEditor::axisPage(AxisControls& c, const ChartAxis& axis) {
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    c.title = new QLineEdit(QString::fromStdString(axis.title));
    c.titleSize = fontSizeBox(axis.titleFontSize);
    c.automatic = new QCheckBox("Automatic range");
    c.automatic->setChecked(axis.automatic);
    c.minimum = new QLineEdit(numberText(axis.minimum));
    c.maximum = new QLineEdit(numberText(axis.maximum));
    c.logarithmic = new QCheckBox("Logarithmic");
    c.logarithmic->setChecked(axis.scale == AxisScale::Logarithmic);
    c.base = new QComboBox;
    c.base->setEditable(true);
    // The combo is editable so any base can be typed; the last entry is e. setCurrentText shows
    // the current base even when it is not in the list.
    c.base->addItems({"10", "2", "2.71828182845905"});
    c.base->setCurrentText(numberText(axis.logBase));
    form->addRow("Title:", c.title);
    form->addRow("Title font size:", c.titleSize);
    form->addRow(c.automatic);
    form->addRow("Minimum:", c.minimum);
    form->addRow("Maximum:", c.maximum);
    form->addRow(c.logarithmic);
    form->addRow("Base:", c.base);
    // The lambda captures copies of the control pointers. It is connected with the page as
    // context, so the connections end when the page is destroyed.
    auto enable = [c] {
        c.minimum->setEnabled(!c.automatic->isChecked());
        c.maximum->setEnabled(!c.automatic->isChecked());
        c.base->setEnabled(c.logarithmic->isChecked());
    };
    connect(c.automatic, &QCheckBox::toggled, page, enable);
    connect(c.logarithmic, &QCheckBox::toggled, page, enable);
    // Called once so the fields start in step with the loaded check boxes.
    enable();
    return page;
}

void ChartEditor::showSeries(int index) {
    current_ = -1; // no write-back while the controls are loaded
    if (index < 0)
        return;
    // Without the reset above, loading series 2 while current_ still named series 1 would fire the
    // control signals and copy series 2's values onto series 1.
    const ChartSeries& s = chart_.series[static_cast<std::size_t>(index)];
    seriesVisible->setChecked(s.visible);
    setButtonColor(seriesColor, tallyra::seriesColor(s, static_cast<std::size_t>(index)));
    lineWidth->setValue(s.pen.width);
    marker->setCurrentIndex(static_cast<int>(s.marker));
    // current_ is set only after every control holds this series' values.
    current_ = index;
}

bool ChartEditor::takeAxis(const AxisControls& c, ChartAxis& axis, const char* name) {
    // Works on a copy and assigns it only at the end, so a refused axis leaves the caller's axis
    // unchanged.
    ChartAxis edited = axis;
    edited.title = c.title->text().toStdString();
    edited.titleFontSize = c.titleSize->value();
    edited.automatic = c.automatic->isChecked();
    // An automatic axis keeps its earlier minimum and maximum, and their fields are not parsed.
    if (!edited.automatic) {
        auto min = parseNumberText(c.minimum->text().trimmed().toStdString());
        auto max = parseNumberText(c.maximum->text().trimmed().toStdString());
        // Text that does not parse, or a maximum not above the minimum, is refused: 0 and 10 pass,
        // but 5 and 5 do not.
        if (!min || !max || *max <= *min) {
            showTallyraMessage(this, QString("The %1 axis needs a minimum and a larger maximum.")
                                         .arg(name));
            return false;
        }
        edited.minimum = *min;
        edited.maximum = *max;
    }
    edited.scale = c.logarithmic->isChecked() ? AxisScale::Logarithmic : AxisScale::Linear;
    // The base is parsed only for a logarithmic scale; a linear axis keeps its earlier logBase.
    // parseLogBase reports a bad base by throwing Error, and its text is shown unchanged.
    if (c.logarithmic->isChecked()) {
        try {
            edited.logBase = parseLogBase(c.base->currentText().toStdString());
        } catch (const Error& e) {
            showTallyraMessage(this, QString::fromStdString(e.what()));
            return false;
        }
    }
    axis = edited;
    return true;
}

void ChartEditor::accept() {
    // chart_ already holds the series edits, so they pass through unchanged.
    ChartSpec edited = chart_;
    // Evaluation stops at the first refusal: when the bottom axis is refused, the left axis is not
    // checked, so only one message appears. The dialog then stays open and chart_ is not changed.
    if (!takeAxis(bottomAxis, edited.bottom, "bottom") || !takeAxis(leftAxis, edited.left, "left"))
        return;
    edited.title = titleEdit->text().toStdString();
    edited.titleFontSize = titleSize->value();
    edited.legend = legendCheck->isChecked();
    chart_ = edited;
    // The dialog closes only after chart_ holds every field.
    QDialog::accept();
}

} // namespace tallyra
