#pragma once

#include "core/stats/distributions/distribution_calculator.h"
#include "gui/dialogs/analysis_dialog.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace tallyra {

// The distribution calculator dialog, one instance per distribution. Columns
// are named by their row-1 text; Select writes the chosen column's name into
// the box that last had the focus (the input column or a storage box).
// Cancel only closes: the entries stay for the next use.
class TCalcDisFrm : public AnalysisDialog {
    Q_OBJECT
  public:
    explicit TCalcDisFrm(CalculatorDistribution distribution, QWidget* parent = nullptr);

    QListWidget* ListBox1;
    QRadioButton* DensityOption;    // "Probability density"
    QRadioButton* CumulativeOption; // "Cumulative probability"
    QRadioButton* InverseOption;    // "Inverse cumulative probability"
    QLabel* Param1Label;
    QLineEdit* Param1Edit;
    QLabel* Param2Label;
    QLineEdit* Param2Edit;
    QRadioButton* ColumnOption; // "Input column:"
    QLineEdit* ColumnEdit;
    QLineEdit* ColumnStorageEdit;
    QRadioButton* ConstantOption; // "Input constant:"
    QLineEdit* ConstantEdit;
    QLineEdit* ConstantStorageEdit;
    QPushButton* Button1; // &Select
    QPushButton* Button2; // &Ok
    QPushButton* Button3; // &Cancel

    CalculatorDistribution distribution() const { return distribution_; }
    // What the dialog holds, as the calculator takes it.
    DistributionCalculatorOptions options() const;

    void reject() override;

  protected:
    void runAnalysis() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void selectClicked();
    void inputOptionChanged();

    CalculatorDistribution distribution_;
    QLineEdit* selectTarget_ = nullptr;
};

// The twelve calculator dialogs, as the menu names them.
class TBtDist : public TCalcDisFrm {
  public:
    explicit TBtDist(QWidget* p = nullptr) : TCalcDisFrm(CalculatorDistribution::Beta, p) {}
};
class TBmDist : public TCalcDisFrm {
  public:
    explicit TBmDist(QWidget* p = nullptr) : TCalcDisFrm(CalculatorDistribution::Binomial, p) {}
};
class TCauDist : public TCalcDisFrm {
  public:
    explicit TCauDist(QWidget* p = nullptr) : TCalcDisFrm(CalculatorDistribution::Cauchy, p) {}
};
class TChiDist : public TCalcDisFrm {
  public:
    explicit TChiDist(QWidget* p = nullptr) : TCalcDisFrm(CalculatorDistribution::ChiSquare, p) {}
};
class TExpDist : public TCalcDisFrm {
  public:
    explicit TExpDist(QWidget* p = nullptr) : TCalcDisFrm(CalculatorDistribution::Exponential, p) {}
};
class TFDist : public TCalcDisFrm {
  public:
    explicit TFDist(QWidget* p = nullptr) : TCalcDisFrm(CalculatorDistribution::F, p) {}
};
class TGmDist : public TCalcDisFrm {
  public:
    explicit TGmDist(QWidget* p = nullptr) : TCalcDisFrm(CalculatorDistribution::Gamma, p) {}
};
class TGeoDist : public TCalcDisFrm {
  public:
    explicit TGeoDist(QWidget* p = nullptr) : TCalcDisFrm(CalculatorDistribution::Geometric, p) {}
};
class TNrmDist : public TCalcDisFrm {
  public:
    explicit TNrmDist(QWidget* p = nullptr) : TCalcDisFrm(CalculatorDistribution::Normal, p) {}
};
class TPsDist : public TCalcDisFrm {
  public:
    explicit TPsDist(QWidget* p = nullptr) : TCalcDisFrm(CalculatorDistribution::Poisson, p) {}
};
class TtDist : public TCalcDisFrm {
  public:
    explicit TtDist(QWidget* p = nullptr) : TCalcDisFrm(CalculatorDistribution::T, p) {}
};
class TWbDist : public TCalcDisFrm {
  public:
    explicit TWbDist(QWidget* p = nullptr) : TCalcDisFrm(CalculatorDistribution::Weibull, p) {}
};

} // namespace tallyra
