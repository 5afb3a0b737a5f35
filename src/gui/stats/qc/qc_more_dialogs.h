#pragma once

#include "core/command/command_line.h"
#include "gui/dialogs/analysis_dialog.h"
#include "gui/dialogs/base_dialogs.h"

class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace tallyra {

class DialogRegistry;
struct ProbabilityPlotOptions;

// Registers TPrt, TNPP, TWPP and TCAPA.
void registerQcMoreDialogs(DialogRegistry& registry);

// "Pareto Chart": raw defect labels in one column, or a table of labels and
// frequencies. Select fills the data box, or in table mode the label box and
// then the frequency box in turn. Ok draws and closes; a refusal keeps it open.
class TPrt : public AnalysisDialog {
    Q_OBJECT
  public:
    explicit TPrt(QWidget* parent = nullptr);

    QListWidget* ListBox1;
    QRadioButton* RadioButton1; // Chart defects data in :
    QRadioButton* RadioButton2; // Chart defects table
    QLineEdit* Edit1;           // the data column
    QLineEdit* LabelEdit;       // Label in :
    QLineEdit* FreqEdit;        // Frequencies in :
    QLineEdit* Edit2;           // Row of Beginning:
    QPushButton* Button1;       // &Select
    QPushButton* Button2;       // &Ok
    QPushButton* Button3;       // &Cancel

  protected:
    void runAnalysis() override;

  private:
    void selectClicked();
    void modeChosen();

    QLineEdit* selectTarget_;
};

// "Probability Plot -  Normal": one column drawn on normal probability paper.
class TNPP : public TSgBasicfrm {
    Q_OBJECT
  public:
    explicit TNPP(QWidget* parent = nullptr);

  protected:
    void runAnalysis() override;
    virtual CommandLine commandFor(const ProbabilityPlotOptions& options) const;
};

// "Probability Plot -  Weibull": the same form on Weibull paper.
class TWPP : public TNPP {
    Q_OBJECT
  public:
    explicit TWPP(QWidget* parent = nullptr);

  protected:
    CommandLine commandFor(const ProbabilityPlotOptions& options) const override;
};

// "Capability Analysis (Normal Distribution)": data, subgroup size (a
// constant or an ID column), tolerance limits (LSL, USL) and optional historical
// mean and sigma. Select fills "Data :" and "Subgroup size :" in turn. Ok
// draws the chart, writes the report and closes; a refusal keeps it open.
class TCAPA : public AnalysisDialog {
    Q_OBJECT
  public:
    explicit TCAPA(QWidget* parent = nullptr);

    QListWidget* ListBox1;
    QLineEdit* Edit1;  // Data :
    QLineEdit* SgSize; // Subgroup size :
    QLineEdit* LB;     // lower tolerance limit (LSL)
    QLineEdit* UB;     // upper tolerance limit (USL)
    QLineEdit* HmEdit; // Historical mean :
    QLineEdit* HsEdit; // Historical sigma :
    QLineEdit* BgRow;  // Row of Beginning:
    QPushButton* Button1; // &Select
    QPushButton* Button2; // &Ok
    QPushButton* Button3; // &Cancel

  protected:
    void runAnalysis() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void selectClicked();

    QLineEdit* current_;
};

} // namespace tallyra
