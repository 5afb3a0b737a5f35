/*
 * Builds the shared chart input dialog and turns what the user entered into a ChartInput for the
 * derived chart type. The constructor lays out the column list, the graph table, the input-mode
 * radio group and the buttons. The checked mode sets the table headers through layOutTable. Select
 * copies the selected columns into cells. MaxRow rises with every move of the current cell and
 * bounds the rows chartInput reads. runAnalysis passes that input to the subclass's drawCharts and
 * closes the dialog only when drawing succeeds.
 */
#include "gui/charts/basic_chart_dialog.h"

#include "gui/dialogs/dialog_controls.h"

#include "gui/charts/chart_options_dialog.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tallyra {

namespace {

// Radio button ids are indices into this array. The default choice and setInputMode use a mode's
// integer value as the button id, so each mode's value must equal its position here.
constexpr ChartInputMode kModes[] = {ChartInputMode::XAxis, ChartInputMode::YAxis,
                                     ChartInputMode::XAndY, ChartInputMode::YWithLabel};

} // namespace

TBasicChartfrm::TBasicChartfrm(QWidget* parent) : AnalysisDialog(parent) {
    ListBox1 = makeColumnList(this, true);
    setColumnList(ListBox1, nullptr);

    StringGrid1 = new QTableWidget(kGraphRows, 3, this);
    StringGrid1->setObjectName("StringGrid1");
    StringGrid1->verticalHeader()->hide();
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Column 0 holds the fixed row numbers 1..kGraphRows. These cells are only enabled, so they
    // cannot be edited or selected, and they are painted in the button colour.
    for (int r = 0; r < kGraphRows; ++r) {
        auto* number = new QTableWidgetItem(QString::number(r + 1));
        number->setFlags(Qt::ItemIsEnabled);
        number->setBackground(palette().button());
        StringGrid1->setItem(r, 0, number);
    }
    StringGrid1->setColumnWidth(0, 50);
    StringGrid1->setColumnWidth(1, 150);
    StringGrid1->setColumnWidth(2, 150);
    StringGrid1->setMinimumWidth(370);

    RadioGroup1 = new QGroupBox("Input variables at :", this);
    RadioGroup1->setObjectName("RadioGroup1");
    modes_ = new QButtonGroup(this);
    auto* modeLayout = new QVBoxLayout(RadioGroup1);
    for (int i = 0; i < 4; ++i) {
        auto* button = new QRadioButton(chartInputModeName(kModes[i]), RadioGroup1);
        modes_->addButton(button, i);
        modeLayout->addWidget(button);
    }
    modes_->button(static_cast<int>(ChartInputMode::XAndY))->setChecked(true);

    Edit1 = new QLineEdit("2", this);
    Edit1->setObjectName("Edit1");
    Button1 = makeButton("&Select", "Button1", this);
    Button2 = makeButton("Op&tion", "Button2", this);
    Button3 = makeButton("&Ok", "Button3", this);
    Button4 = makeButton("&Cancel", "Button4", this);

    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel("Variables of Graph :", this));
    right->addWidget(StringGrid1, 1);
    auto* below = new QHBoxLayout;
    below->addWidget(RadioGroup1);
    auto* rowBox = new QVBoxLayout;
    auto* rowLabel = new QLabel("Row of Beginning :", this);
    rowLabel->setBuddy(Edit1);
    rowBox->addWidget(rowLabel);
    rowBox->addWidget(Edit1);
    rowBox->addStretch();
    below->addLayout(rowBox);
    right->addLayout(below);
    extraButtons_ = new QHBoxLayout;
    right->addLayout(extraButtons_);
    auto* top = new QHBoxLayout;
    top->addWidget(ListBox1);
    top->addLayout(right, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {Button1, Button2, Button3, Button4})
        buttons->addWidget(b);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addLayout(buttons);
    // The dialog is never smaller than 640x480 but grows to the layout's size hint when that is
    // larger. It is fixed so the user cannot resize it.
    setFixedSize(sizeHint().expandedTo(QSize(640, 480)));

    StringGrid1->setCurrentCell(0, 1);
    connect(StringGrid1, &QTableWidget::currentCellChanged, this,
            [this](int row, int column) {
                if (column == 0 && row >= 0)
                    StringGrid1->setCurrentCell(row, 1);
                MaxRow = std::max(MaxRow, row + 1);
            });
    connect(modes_, &QButtonGroup::idClicked, this, [this] { layOutTable(); });
    connect(Button1, &QPushButton::clicked, this, &TBasicChartfrm::selectClicked);
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &TBasicChartfrm::selectClicked);
    connect(Button2, &QPushButton::clicked, this, [this] {
        // Shared by every chart dialog: it must outlive this one.
        TChartOpt::showShared(parentWidget() ? parentWidget() : this);
    });
    connect(Button3, &QPushButton::clicked, this, [this] { okClicked(); });
    connect(Button4, &QPushButton::clicked, this, [this] { cancelClicked(); });
    layOutTable();
}

ChartInputMode TBasicChartfrm::inputMode() const {
    // checkedId is -1 when no button is checked, and that falls back to the first mode, XAxis.
    return kModes[std::max(0, modes_->checkedId())];
}

void TBasicChartfrm::setInputMode(ChartInputMode mode) {
    modes_->button(static_cast<int>(mode))->setChecked(true);
    layOutTable();
}

void TBasicChartfrm::fixInputMode(ChartInputMode mode) {
    setInputMode(mode);
    // Hiding the group after setting the mode leaves the user no way to change it.
    RadioGroup1->hide();
}

void TBasicChartfrm::layOutTable() {
    const std::vector<std::string> headers = graphTableHeaders(inputMode());
    QStringList labels{"Graph"};
    for (const std::string& h : headers)
        labels << QString::fromStdString(h);
    // Labels beyond the three columns are ignored. With a single header, the trailing empty string
    // blanks the header of column 2, which is then hidden.
    labels << QString();
    StringGrid1->setHorizontalHeaderLabels(labels);
    // The second column is hidden, not removed, so its cells stay.
    StringGrid1->setColumnHidden(2, headers.size() < 2);
}

void TBasicChartfrm::selectClicked() {
    const int columns = graphTableColumns(inputMode());
    // No current row means row 0. The column is pulled into 1..columns, so a one-column mode never
    // fills the hidden column 2.
    int row = std::max(0, StringGrid1->currentRow());
    int column = std::clamp(StringGrid1->currentColumn(), 1, columns);
    for (int i = 0; i < ListBox1->count(); ++i) {
        if (!ListBox1->item(i)->isSelected())
            continue;
        StringGrid1->setItem(row, column, new QTableWidgetItem(ListBox1->item(i)->text()));
        // With two columns, starting at (0,1) and selecting A, B and C: A goes to (0,1), B to
        // (0,2), and C wraps to (1,1). On the last row the row stops advancing, so further
        // selections overwrite that row's cells.
        if (++column > columns) {
            column = 1;
            row = std::min(row + 1, kGraphRows - 1);
        }
        // Moving the current cell raises MaxRow through the currentCellChanged handler, so the
        // rows filled here are read by chartInput.
        StringGrid1->setCurrentCell(row, column);
    }
}

ChartInput TBasicChartfrm::chartInput() const {
    ChartInput input;
    input.mode = inputMode();
    input.firstDataRow = Edit1->text().toStdString();
    // Only rows 1..MaxRow are read, and never more than kGraphRows.
    for (int r = 0; r < MaxRow && r < kGraphRows; ++r) {
        std::vector<std::string> cells;
        // Both variable columns are read even when column 2 is hidden. A missing cell gives an
        // empty string, so every row has exactly two entries.
        for (int c = 1; c <= 2; ++c) {
            const QTableWidgetItem* item = StringGrid1->item(r, c);
            cells.push_back(item ? item->text().toStdString() : std::string());
        }
        input.rows.push_back(std::move(cells));
    }
    // Without an options dialog instance, the input keeps its default options.
    if (TChartOpt* options = TChartOpt::instance())
        input.options = options->options();
    return input;
}

void TBasicChartfrm::runAnalysis() {
    Workbook* book = activeWorkbook();
    // With no active workbook nothing is drawn and the dialog stays open.
    if (!book)
        return;
    bool drawn = false;
    {
        // The scope ends before accept, so the busy cursor is restored before the dialog closes.
        BusyCursor busy;
        drawn = drawCharts(*book, chartInput(), context());
    }
    if (drawn)
        accept();
}

void TBasicChartfrm::showEvent(QShowEvent* event) {
    layOutTable();
    AnalysisDialog::showEvent(event);
}

} // namespace tallyra
