/*
 * Builds the modeless windows that turn the worksheet's selected ranges into a select-range
 * command. selectionChanged feeds each new selection to a RangeText and shows its text in Edit1.
 * options() reads the ranges live from the source given to setRangesSource, not from that text.
 * okClicked turns those options into a command run in the current Workspace. TSlR is the same
 * window built with byRows set.
 */
#include "gui/worksheet/data_selection_windows.h"

#include "core/command/command_line.h"
#include "gui/dialogs/analysis_dialog.h"
#include "gui/message_box.h"
#include "gui/workspace.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tallyra {

// Delegates with byRows false, so the rearrange box is shown and left to the user.
TSlRg::TSlRg(QWidget* parent) : TSlRg(parent, false) {}

TSlRg::TSlRg(QWidget* parent, bool byRows)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint), byRows_(byRows) {
    setWindowTitle(byRows ? "Selection by Row" : "Selection by Range");
    setModal(false);
    Edit1 = new QLineEdit(this);
    // Read-only: the text changes only through selectionChanged and showWindow.
    Edit1->setReadOnly(true);
    Edit1->setMinimumWidth(260);
    CheckBox1 = new QCheckBox("Labels included", this);
    CheckBox2 = new QCheckBox("Rearrange data layout from row to column", this);
    Button1 = new QPushButton("&Ok", this);
    Button2 = new QPushButton("&Cancel", this);
    Button1->setDefault(true);

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel("Range :", this), 0, 0);
    layout->addWidget(Edit1, 0, 1);
    layout->addWidget(CheckBox1, 1, 1);
    layout->addWidget(CheckBox2, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    layout->addLayout(buttons, 3, 0, 1, 2);
    CheckBox2->setVisible(!byRows);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(Button1, &QPushButton::clicked, this, &TSlRg::okClicked);
    // Cancel only hides the window, so showWindow can bring it back later.
    connect(Button2, &QPushButton::clicked, this, &QDialog::hide);
}

void TSlRg::showWindow() {
    // A count left from the last use would glue old ranges to new ones.
    rangeText_.reset();
    Edit1->clear();
    show();
    raise();
}

void TSlRg::selectionChanged(const std::vector<CellRange>& ranges) {
    rangeText_.selectionChanged(ranges);
    Edit1->setText(QString::fromStdString(rangeText_.text()));
}

SelectRangeOptions TSlRg::options() const {
    SelectRangeOptions options;
    // With no source set, the ranges string is empty. byRows_ forces rearranging whatever
    // CheckBox2 says, and that box is hidden in that case.
    options.ranges = source_ ? rangesNotation(source_()) : std::string();
    options.labelsIncluded = CheckBox1->isChecked();
    options.rearrange = byRows_ || CheckBox2->isChecked();
    return options;
}

void TSlRg::okClicked() {
    // The window closes whatever the outcome; the messages stand on their own.
    hide();
    // The check looks at the shown text, while the command takes its ranges from the source at
    // this moment.
    if (Edit1->text().isEmpty()) {
        showTallyraMessage(parentWidget(), "Please select some data.");
        return;
    }
    Workspace* workspace = Workspace::current();
    // With no current Workspace, Ok ends here with the window already hidden.
    if (!workspace) return;
    const CommandLine command = toCommandLine(options());
    runReportingErrors(parentWidget(), [&] { workspace->runCommand(command); });
}

// byRows true: rows always become columns, and the rearrange box stays hidden.
TSlR::TSlR(QWidget* parent) : TSlRg(parent, true) {}

} // namespace tallyra
