#pragma once

#include "core/stats/regression/nonlinear_regression.h"
#include "gui/dialogs/analysis_dialog.h"
#include "gui/dialogs/option_dialogs.h"
#include "gui/stats/regression/regression_dialogs.h"

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace tallyra {

class DialogRegistry;

// Registers TNLRegfrm.
void registerNonlinearDialogs(DialogRegistry& registry);

// "NonLinearRegression Option": the fit settings, the optimisation method
// and the model with the user model's controls. Ok keeps the settings;
// Cancel closes and forgets this dialog.
class TNLRegOption : public QDialog {
    Q_OBJECT
public:
    // `weightSlot` is the weight dialog of the command that owns this one.
    TNLRegOption(QPointer<TRegWgt>& weightSlot, QWidget* parent = nullptr);

    QCheckBox* ChkBoxUseWeights;
    QLineEdit* EditAlpha;     // level of the coefficients' confidence intervals
    QLineEdit* EditFormat;
    QLineEdit* EditGradTol;
    QLineEdit* EditMaxIter;
    QLineEdit* EditTol;
    QLineEdit* EditStepSize;
    QComboBox* ComboMethod;
    QPushButton* ButtonWeights; // Edit
    QComboBox* ComboModel;
    QComboBox* ComboFunction1;
    QComboBox* ComboPower1;
    QComboBox* ComboFunction2;
    QComboBox* ComboPower2;
    QLineEdit* EditA;
    QLineEdit* EditB;
    QLineEdit* EditC;
    QLineEdit* EditStart;     // start values of a fixed iterative model (7 ... 15)
    QPushButton* Button1; // &Ok
    QPushButton* Button2; // &Cancel

    // The settings into the options of a run.
    void fill(NonlinearRegressionOptions& options) const;

    void reject() override;

private:
    void updateUserControls();
    // The chosen model's own start values as the box shows them ("" for
    // the closed-form and user models).
    std::string defaultStartText() const;

    QPointer<TRegWgt>& weightSlot_;
};

// "Graphs" with "Data Fitted Graph" below the four single-column charts.
// Cancel closes and forgets it.
class TNLGph : public TGph {
    Q_OBJECT
public:
    explicit TNLGph(QWidget* parent = nullptr);

    QCheckBox* DataFitted;

    void reject() override;
};

// "NonLinearReg": a response, one predictor, the first data row and the
// option, weight and graph dialogs (created on first use, forgotten with
// this dialog's Cancel).
class TNLRegfrm : public AnalysisDialog {
    Q_OBJECT
public:
    explicit TNLRegfrm(QWidget* parent = nullptr);

    QListWidget* ListBox1;
    QLineEdit* Edit1;      // Response :
    QPlainTextEdit* Memo1; // Predictors :
    QLineEdit* Edit2;      // Row of Beginning :
    QPushButton* Button1;  // &Select
    QPushButton* Button2;  // &Graphs
    QPushButton* Button3;  // O&ption
    QPushButton* Button4;  // &Ok
    QPushButton* Button5;  // &Cancel

    QPointer<TNLRegOption> NLRegOption;
    QPointer<TRegWgt> NLRegWgt;
    QPointer<TNLGph> NLGph;

    // The options the next run takes.
    NonlinearRegressionOptions options() const;

protected:
    void runAnalysis() override;

private:
    void selectClicked();
};

} // namespace tallyra
