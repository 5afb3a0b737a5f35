#pragma once

#include "core/stats/regression/regression_input.h"
#include "gui/dialogs/analysis_dialog.h"
#include "gui/dialogs/base_dialogs.h"
#include "gui/dialogs/option_dialogs.h"

#include <QDialog>
#include <QPointer>

#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QVBoxLayout;

namespace tallyra {

class DialogRegistry;

// Registers TBasicReg and TDVReg.
void registerRegressionDialogs(DialogRegistry& registry);

// "Weights": the single-variable dialog holding a regression's weight
// column. Ok checks the column box and closes; Cancel closes, empties the
// column box and puts "2" back into its row box.
class TRegWgt : public TSgBasicfrm {
    Q_OBJECT
public:
    explicit TRegWgt(QWidget* parent = nullptr);
    void reject() override;

protected:
    void runAnalysis() override;
};

// "Regression - Option": weights on, intercept removed, alpha, format, and
// the button that opens the command's weight dialog. Cancel puts back the
// four defaults and forgets the weight dialogs of both regressions.
class TRegOption : public QDialog {
    Q_OBJECT
public:
    // `weightSlot` is the weight dialog of the command that owns this one.
    TRegOption(QPointer<TRegWgt>& weightSlot, QWidget* parent = nullptr);

    QCheckBox* ChkBoxUseWeights;
    QCheckBox* ChkBoxRemoveInt;
    QLineEdit* Edit1; // Alpha
    QLineEdit* Edit2; // Format string
    QPushButton* Button1; // Edit (weights)
    QPushButton* Button2; // &Ok
    QPushButton* Button3; // &Cancel

    void reject() override;

private:
    QPointer<TRegWgt>& weightSlot_;
};

// "Regression - Result": the six report sections, all ticked at first.
class TRegResult : public QDialog {
    Q_OBJECT
public:
    explicit TRegResult(QWidget* parent = nullptr);

    QCheckBox* ChkBoxRegCoeff;
    QCheckBox* ChkBoxRegStats;
    QCheckBox* ChkBoxRes;
    QCheckBox* ChkBoxDescStat;
    QCheckBox* ChkBoxCorr;
    QCheckBox* ChkBoxSerCorr;
    QPushButton* Button1; // &Ok
};

// "Multiple Linear Regression": a response, predictors, the first data row
// and the companion dialogs (option, result, graphs), each created on first
// use and forgotten with this dialog's Cancel.
class TBasicReg : public AnalysisDialog {
    Q_OBJECT
public:
    explicit TBasicReg(QWidget* parent = nullptr);
    ~TBasicReg() override;

    QListWidget* ListBox1;
    QLineEdit* Edit1;      // Response:
    QPlainTextEdit* Memo1; // Predictors:
    QLineEdit* Edit2;      // Row of Beginning :
    QLabel* PredictorsLabel;
    QPushButton* Button1; // &Select
    QPushButton* Button2; // O&ption
    QPushButton* Button3; // &Results
    QPushButton* Button4; // &Graphs
    QPushButton* Button5; // &Ok
    QPushButton* Button6; // &Cancel

    QPointer<TRegOption> RegOption;
    QPointer<TRegResult> RegResult;
    QPointer<TGph> RegGph;

    // The companion dialogs' settings as the next run takes them.
    RegressionSettings settings();

protected:
    void runAnalysis() override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // This command's weight dialog and number format (kept for the run).
    virtual QPointer<TRegWgt>& weightSlot();
    virtual std::string& numberFormat();
    // The predictor lines typed in Memo1.
    std::vector<std::string> predictorLines() const;

    QVBoxLayout* options_ = nullptr;

private:
    void selectClicked();
    void updateSelectionMode();

    bool responseHadFocus_ = true;
};

// "Dummy - Variable Regression": the regression dialog with optional
// predictors and the seasonal level (2 … 10), with its own companions.
class TDVReg : public TBasicReg {
    Q_OBJECT
public:
    explicit TDVReg(QWidget* parent = nullptr);
    ~TDVReg() override;

    QSpinBox* UpDown1; // Dummy - variable Level:

protected:
    void runAnalysis() override;
    QPointer<TRegWgt>& weightSlot() override;
    std::string& numberFormat() override;
};

} // namespace tallyra
