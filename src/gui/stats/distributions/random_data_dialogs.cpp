/*
 * Builds the random-data dialogs on the several-variable base form, with Memo1 serving as the
 * storage list. It adds RowsEdit and one labelled box for each parameter that randomDistribution()
 * lists. Select appends the names of the selected columns to Memo1. Ok gathers options(), checks
 * them against the active workbook while the dialog is open, then runs a seeded command after it
 * closes. TNrmRd's Cancel only hides the dialog, while THypGRd's goes through
 * AnalysisDialog::reject.
 */
#include "gui/stats/distributions/random_data_dialogs.h"

#include "core/stats/distributions/random_source.h"
#include "gui/workspace.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tallyra {

TNrmRd::TNrmRd(RandomDistribution distribution, QWidget* parent)
    : TBasicfrm(parent), distribution_(distribution) {
    const RandomDistributionInfo& info = randomDistribution(distribution);
    setWindowTitle(info.caption);
    variablesLabel()->setText("Store in column(s) :");
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Button2->hide(); // no graphs

    RowsEdit = new QLineEdit(this);
    RowsEdit->setObjectName("RowsEdit");
    auto* rows = new QHBoxLayout;
    rows->addWidget(new QLabel("Generate", this));
    rows->addWidget(RowsEdit);
    rows->addWidget(new QLabel("rows of data", this));
    optionsLayout()->addLayout(rows);

    auto* parameters = new QGridLayout;
    // Boxes are numbered from 1 in their object names, so the second box is ParamEdit2, and each
    // sits on its own grid row.
    for (std::size_t i = 0; i < info.boxes.size(); ++i) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString("ParamEdit%1").arg(i + 1));
        auto* label = new QLabel(info.boxes[i].label, this);
        label->setBuddy(edit);
        parameters->addWidget(label, static_cast<int>(i), 0);
        parameters->addWidget(edit, static_cast<int>(i), 1);
        ParamLabels.push_back(label);
        ParamEdits.push_back(edit);
    }
    optionsLayout()->addLayout(parameters);

    // Cancel keeps the dialog (THypGRd's discards it): route it through reject().
    Button4->disconnect(this);
    connect(Button4, &QPushButton::clicked, this, [this] { reject(); });
}

RandomDataOptions TNrmRd::options() const {
    RandomDataOptions o;
    o.distribution = distribution_;
    o.storage = Memo1->toPlainText().toStdString();
    o.rows = RowsEdit->text().toStdString();
    // Fills o.parameters by index, so the number of boxes must stay within what
    // RandomDataOptions::parameters holds.
    for (std::size_t i = 0; i < ParamEdits.size(); ++i)
        o.parameters[i] = ParamEdits[i]->text().toStdString();
    o.firstDataRow = Edit1->text().toStdString();
    return o;
}

void TNrmRd::reject() {
    QDialog::reject();
}

void TNrmRd::runAnalysis() {
    Workbook* book = activeWorkbook();
    // With no active workbook, Ok does nothing.
    if (!book) return;
    // The entries are checked with the dialog open; the samples are drawn
    // after it has closed, by the command those entries make. The command
    // carries a seed drawn here, so the history can repeat the run exactly.
    const RandomDataOptions entries = options();
    // A refused check returns before any command is built.
    if (!checkRandomData(*book, entries, context())) return;
    runCommandAfterClose(toCommandLine(entries, std::to_string(randomSource().nextSeed())));
}

void TNrmRd::selectClicked() {
    // Appends to the existing text instead of replacing it, adding each selected name in list
    // order followed by one blank.
    QString text = Memo1->toPlainText();
    for (int i = 0; i < ListBox1->count(); ++i) {
        QListWidgetItem* item = ListBox1->item(i);
        if (!item->isSelected()) continue;
        const QString ref = item->text();
        text +=
            QString::fromStdString(quoteColumnName(ref.mid(ref.indexOf(':') + 1).toStdString()));
        text += ' ';
    }
    Memo1->setPlainText(text);
}

THypGRd::THypGRd(QWidget* parent) : TNrmRd(RandomDistribution::Hypergeometric, parent) {}

// Goes through AnalysisDialog::reject instead of QDialog::reject, so this Cancel takes the base
// dialog's full reject path.
void THypGRd::reject() {
    AnalysisDialog::reject();
}

} // namespace tallyra
