#pragma once

#include "core/stats/doe/design_sheet.h"
#include "gui/dialogs/analysis_dialog.h"

#include <QDialog>
#include <QPointer>

#include <string>
#include <vector>

class QComboBox;
class QGroupBox;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace tallyra {

// The factor grid of the 2-level designs, "Create Factorial Design -
// Factors": "Factor", "Name", "Low", "High", one row per factor.
class TFactors : public QDialog {
    Q_OBJECT
public:
    explicit TFactors(QWidget* parent = nullptr);

    QTableWidget* StringGrid1;
    QPushButton* Button1; // &Ok
    QPushButton* Button2; // &Cancel

    // Sizes the grid for `count` factors; rows with an empty Name, Low or
    // High get the next letter of the dialog's counter, "-1" and "1".
    void prepare(int count);
    TwoLevelFactors factors() const;

private:
    int nextLetter_ = 0;
};

// The factor grid of the general design, "General Design - Factors":
// "Factor", "Name", "Levels", "Level Values". Ok checks the levels and the
// value counts and stays open after a message.
class TGFactors : public QDialog {
    Q_OBJECT
public:
    explicit TGFactors(QWidget* parent = nullptr);

    QTableWidget* StringGrid1;
    QPushButton* Button1; // &Ok
    QPushButton* Button2; // &Cancel

    void prepare(int count);
    std::vector<std::string> column(int index) const; // the cells of grid column `index`

private:
    void okClicked();
    int nextLetter_ = 0;
};

// "Full Factorial Design": the design type, factors, replicates and blocks;
// the factor dialog of the chosen type. The design is generated after the
// dialog has closed; "Please reset factors." brings it back.
class TFullDOE : public AnalysisDialog {
    Q_OBJECT
public:
    explicit TFullDOE(QWidget* parent = nullptr);

    QGroupBox* RadioGroup1;
    QRadioButton* TwoLevelButton;
    QRadioButton* GeneralButton;
    QComboBox* FactorCom;
    QComboBox* RepCom;
    QComboBox* BlocCom;
    QPushButton* Button1; // &Factors...
    QPushButton* Button2; // &Ok
    QPushButton* Button3; // &Cancel

    QPointer<TFactors> Factors;
    QPointer<TGFactors> GFactors;

protected:
    void runAnalysis() override;

private:
    void rebuildBlocks();
    void factorsChanged();
    void typeChanged();
    void factorsClicked();
};

// "2-level fraction factorial design": the list of fractions for the
// number of factors, replicates, and the factor dialog Factors2. Runs on Ok.
class TFracDOE : public AnalysisDialog {
    Q_OBJECT
public:
    explicit TFracDOE(QWidget* parent = nullptr);

    QListWidget* ListBox1;
    QComboBox* FactorCom;
    QComboBox* RepCom;
    QPushButton* Button1; // &Factors...
    QPushButton* Button2; // &Ok
    QPushButton* Button3; // &Cancel

    QPointer<TFactors> Factors2;

protected:
    void runAnalysis() override;
    void showEvent(QShowEvent* event) override;

private:
    void rebuildFractions();
    void factorsClicked();
};

// Tells the main window that a design was written into the active worksheet.
void designWritten();

} // namespace tallyra
