#pragma once

#include "gui/dialogs/base_dialogs.h"
#include "gui/stats/anova/anova_dialogs.h"

#include <QDialog>
#include <QPointer>

#include <string>
#include <vector>

class QCheckBox;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace tallyra {

class DialogRegistry;

// Registers the design, analysis and plot dialogs of the DOE family, the
// plots once for each of their two menus.
void registerDoeDialogs(DialogRegistry& registry);

// "Analyze Factorial Design - Interaction": declares the interaction
// columns of each pair of factors (L − 1 rows per pair).
class TIntt : public QDialog {
    Q_OBJECT
public:
    explicit TIntt(QWidget* parent = nullptr);

    QCheckBox* CheckBox1; // Calculate interaction?
    QListWidget* ListBox1;
    QTableWidget* StringGrid1; // "Interaction", "Column"
    QPushButton* Button1;      // &Select
    QPushButton* Button2;      // &Ok
    QPushButton* Button3;      // &Cancel

    // Fills the list and the grid for the main dialog's entries.
    void prepare(const std::vector<std::string>& factors, const std::string& response,
                 const std::string& firstDataRow);
    // The grid's "Column" cells in row order.
    std::vector<std::string> columnCells() const;

private:
    void selectClicked();
    void okClicked();
    void checkChanged();

    std::vector<std::string> factors_;
    std::string response_;
    int c_ = 0;
};

// The factorial analyses' dialog: Edit1 "Response :", Memo1 "Factors :",
// Edit2 "Row of Beginning :". Runs on Ok and stays open after a message.
class TFactorialDialog : public TDVBasicfrm {
    Q_OBJECT
public:
    TFactorialDialog(const QString& caption, QWidget* parent);

    QPlainTextEdit* Memo2; // "Vacancy Columns :", hidden
};

// "Analyze Factorial Design - Equal Level Size", with "&Interaction".
class TAFE : public TFactorialDialog {
    Q_OBJECT
public:
    explicit TAFE(QWidget* parent = nullptr);
    QPointer<TIntt> Intt;

protected:
    void runAnalysis() override;
    void graphyClicked() override; // the "&Interaction" button
};

// "Analyze Factorial Design - Mixture": mixed numbers of levels, no
// interactions.
class TMix : public TFactorialDialog {
    Q_OBJECT
public:
    explicit TMix(QWidget* parent = nullptr);

protected:
    void runAnalysis() override;
};

// "Analyze Factorial Design - Replicates": a replicated full factorial,
// tested against the pure error of its replicates.
class TARep : public TFactorialDialog {
    Q_OBJECT
public:
    explicit TARep(QWidget* parent = nullptr);

protected:
    void runAnalysis() override;
};

// "Main Effects Plot".
class TMEPlot : public TFactorialDialog {
    Q_OBJECT
public:
    explicit TMEPlot(QWidget* parent = nullptr);

protected:
    void runAnalysis() override;
};

// "Interaction Plot": the two-way dialog with "First Factor" and "Second
// Factor"; draws on Ok.
class TIntPlot : public TTWANOVA {
    Q_OBJECT
public:
    explicit TIntPlot(QWidget* parent = nullptr);

protected:
    void runAnalysis() override;
};

} // namespace tallyra
