/*
 * Builds the Format Cells dialog from a cell's current format and reads the edited format back.
 * The constructor fills three tab pages from `initial` and records the font, family and size the
 * controls started with. format() compares the controls with those recorded values, so only what
 * the user changed reaches the result. It also drops a font that comes out equal to the grid font.
 * The alignment combo box and kAlignments are linked by row index.
 */
#include "gui/worksheet/format_cells_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tallyra {

namespace {

// Pairs a combo box caption with the alignment it stands for; General holds no alignment flags.
struct AlignmentChoice {
    const char* name;
    Qt::Alignment alignment;
};
// Order matters: format() maps the combo box's current index straight back into this array.
const AlignmentChoice kAlignments[] = {{"General", {}},
                                       {"Left", Qt::AlignLeft},
                                       {"Center", Qt::AlignHCenter},
                                       {"Right", Qt::AlignRight}};

} // namespace

FormatCellsDialog::FormatCellsDialog(const CellFormat& initial, const QFont& gridFont,
                                     QWidget* parent)
    : QDialog(parent), gridFont_(gridFont) {
    setWindowTitle("Format Cells");
    auto* tabs = new QTabWidget(this);

    auto* numberPage = new QWidget;
    auto* numberLayout = new QFormLayout(numberPage);
    general_ = new QRadioButton(tr("&General (as many digits as needed)"));
    general_->setObjectName("general");
    fixed_ = new QRadioButton(tr("&Fixed decimals"));
    fixed_->setObjectName("fixed");
    decimals_ = new QSpinBox;
    decimals_->setObjectName("decimals");
    // Fixed format allows 0 to 15 decimals; CellFormat marks general format with a negative
    // decimals.
    decimals_->setRange(0, 15);
    numberLayout->addRow(general_);
    numberLayout->addRow(fixed_);
    numberLayout->addRow(tr("&Decimal places:"), decimals_);
    (initial.decimals >= 0 ? fixed_ : general_)->setChecked(true);
    decimals_->setValue(initial.decimals >= 0 ? initial.decimals : 2);
    decimals_->setEnabled(initial.decimals >= 0);
    // Checking Fixed enables the spin box. Checking General unchecks Fixed, whose toggled(false)
    // disables the spin box again.
    connect(fixed_, &QRadioButton::toggled, decimals_, &QSpinBox::setEnabled);
    // Choosing a number of decimals means fixed decimals.
    connect(decimals_, &QSpinBox::valueChanged, this, [this] { fixed_->setChecked(true); });
    tabs->addTab(numberPage, tr("Number"));

    auto* alignPage = new QWidget;
    auto* alignLayout = new QFormLayout(alignPage);
    alignment_ = new QComboBox;
    alignment_->setObjectName("alignment");
    for (const AlignmentChoice& choice : kAlignments) {
        alignment_->addItem(tr(choice.name));
        // The row equal to initial.alignment becomes current. If none matches, the first row
        // added, General, stays current.
        if (choice.alignment == initial.alignment)
            alignment_->setCurrentIndex(alignment_->count() - 1);
    }
    alignLayout->addRow(tr("&Horizontal:"), alignment_);
    tabs->addTab(alignPage, tr("Alignment"));

    // A cell without a font of its own starts from the grid font.
    QFont font = initial.font.value_or(gridFont);
    initialFont_ = font;
    auto* fontPage = new QWidget;
    auto* fontLayout = new QFormLayout(fontPage);
    family_ = new QFontComboBox;
    family_->setObjectName("family");
    family_->setCurrentFont(font);
    // Read back from the combo box, because it may show a different family than the one requested.
    // format() compares against this value, so an untouched box changes nothing.
    initialFamily_ = family_->currentFont().family();
    size_ = new QSpinBox;
    size_->setObjectName("size");
    size_->setRange(4, 96);
    // A font sized in pixels reports pointSize -1, and 9 is shown then. Recording the shown value
    // means format() leaves the size alone unless the user changes it.
    size_->setValue(font.pointSize() > 0 ? font.pointSize() : 9);
    initialSize_ = size_->value();
    bold_ = new QCheckBox(tr("&Bold"));
    bold_->setObjectName("bold");
    bold_->setChecked(font.bold());
    italic_ = new QCheckBox(tr("&Italic"));
    italic_->setObjectName("italic");
    italic_->setChecked(font.italic());
    fontLayout->addRow(tr("F&ont:"), family_);
    fontLayout->addRow(tr("&Size:"), size_);
    fontLayout->addRow(bold_);
    fontLayout->addRow(italic_);
    tabs->addTab(fontPage, tr("Font"));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addWidget(buttons);
}

CellFormat FormatCellsDialog::format() const {
    CellFormat f;
    // General comes back as -1.
    f.decimals = fixed_->isChecked() ? decimals_->value() : -1;
    // max keeps the -1 that an empty combo box reports from indexing before the array.
    f.alignment = kAlignments[std::max(0, alignment_->currentIndex())].alignment;
    // Start from the font the cell had, so that untouched controls change nothing.
    QFont font = initialFont_;
    if (family_->currentFont().family() != initialFamily_)
        font.setFamily(family_->currentFont().family());
    if (size_->value() != initialSize_) font.setPointSize(size_->value());
    // Bold and italic always come from the boxes, which started from this same font, so untouched
    // boxes keep it as it was.
    font.setBold(bold_->isChecked());
    font.setItalic(italic_->isChecked());
    // Example: a cell without its own font, left untouched, yields a font equal to gridFont_, so
    // f.font stays unset.
    if (!(font == gridFont_)) f.font = font;
    return f;
}

void FormatCellsDialog::centreOnScreen() {
    // Falls back to the dialog's own screen when it has no parent.
    QScreen* screen = parentWidget() ? parentWidget()->screen() : this->screen();
    QRect area = screen->geometry();
    // Example: on a 1920 × 1080 screen at the origin, the dialog lands at (760, 330), since 960 −
    // 200 = 760 and 540 − 210 = 330.
    resize(400, 420);
    move(area.x() + area.width() / 2 - 200, area.y() + area.height() / 2 - 210);
}

} // namespace tallyra
