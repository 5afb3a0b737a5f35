#pragma once

#include "core/stats/qc/attribute_charts.h"
#include "core/stats/qc/unequal_attribute_charts.h"
#include "gui/dialogs/analysis_dialog.h"
#include "gui/stats/qc/limit_options_dialog.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace tallyra {

class DialogRegistry;

// Registers TXbar, TRbar, TSbar, TPbar, TNPbar, TUbar, TCbar, TDSSPbar,
// TDSNP, TDSU, TGNP and TEWMA.
void registerControlChartDialogs(DialogRegistry& registry);

// "Xbar Chart": a data column, a subgroup size (an integer or an ID
// column), the optional historical mean and sigma, the first data row, and
// the limit-options dialog behind "O&ption". Select fills "Data :" and
// "Subgroup size :" alternately (the box that last had the focus). Ok runs
// the chart's command and closes the dialog once the chart has opened; a
// message leaves it open. The other control-chart dialogs derive from it
// and hide or rename what they do not share.
class TXbar : public AnalysisDialog {
    Q_OBJECT
public:
    explicit TXbar(QWidget* parent = nullptr);

    QListWidget* ListBox1;
    QLineEdit* Edit1;  // Data :
    QLineEdit* SgSize; // Subgroup size : / Sample size :
    QLineEdit* HmEdit; // Historical mean : (p, mu)
    QLineEdit* HsEdit; // Historical sigma :
    QLineEdit* WeightEdit; // Weight for EWMA : (EWMA only)
    QLineEdit* BgRow;  // Row of Beginning:
    QLabel* SizeLabel;
    QLabel* SizeHint;
    QLabel* HmLabel;
    QLabel* HmHint;
    QLabel* HsLabel;
    QLabel* HsHint;
    QLabel* WeightLabel;
    QPushButton* Button1; // &Select
    QPushButton* Button2; // O&ption
    QPushButton* Button3; // &Ok
    QPushButton* Button4; // &Cancel

    // The chart's options dialog, from the first press of O&ption.
    QPointer<TXbarOpt> OptDialog;

protected:
    void runAnalysis() override;
    // The command the entries make.
    virtual CommandLine commandLine() const;
    // The options dialog's caption, and whether it shows only the bounds.
    virtual QString optionsCaption() const { return "Xbar - Options"; }
    virtual bool boundsOnlyOptions() const { return false; }

    // The options dialog's entries; a default (unopened) set before the
    // first press of O&ption.
    LimitOptions limitOptions() const;
    void hideHistorical();
    void hideHistoricalSigma();

    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Select alternates between the data and size boxes; otherwise it fills
    // the data box only.
    bool alternateSelect_ = true;

private:
    void selectClicked();
    QLineEdit* current_;
};

// "R Chart": TXbar without the historical boxes.
class TRbar : public TXbar {
    Q_OBJECT
public:
    explicit TRbar(QWidget* parent = nullptr);

protected:
    CommandLine commandLine() const override;
    QString optionsCaption() const override { return "Rbar - Options"; }
};

// "S Chart".
class TSbar : public TRbar {
    Q_OBJECT
public:
    explicit TSbar(QWidget* parent = nullptr);

protected:
    CommandLine commandLine() const override;
    QString optionsCaption() const override { return "Sbar - Options"; }
};

// "EWMA Chart": TXbar with "Weight for EWMA :" instead of the historical boxes.
class TEWMA : public TXbar {
    Q_OBJECT
public:
    explicit TEWMA(QWidget* parent = nullptr);

protected:
    CommandLine commandLine() const override;
    QString optionsCaption() const override { return "EWMA - Options"; }
};

// "P Chart" (equal sample sizes): counts, a constant sample size, the
// optional historical p. TNPbar, TUbar and TCbar are the same dialog for
// the other kinds (the C chart has no sample size; U and C take a
// historical mu).
class TPbar : public TXbar {
    Q_OBJECT
public:
    explicit TPbar(QWidget* parent = nullptr, AttributeChartKind kind = AttributeChartKind::P);

protected:
    CommandLine commandLine() const override;
    QString optionsCaption() const override;

    AttributeChartKind kind_;
};

class TNPbar : public TPbar {
    Q_OBJECT
public:
    explicit TNPbar(QWidget* parent = nullptr) : TPbar(parent, AttributeChartKind::NP) {}
};

class TUbar : public TPbar {
    Q_OBJECT
public:
    explicit TUbar(QWidget* parent = nullptr) : TPbar(parent, AttributeChartKind::U) {}
};

class TCbar : public TPbar {
    Q_OBJECT
public:
    explicit TCbar(QWidget* parent = nullptr) : TPbar(parent, AttributeChartKind::C) {}
};

// "P Chart" for different sample sizes: counts and a column of sample
// sizes (Select fills them alternately), the optional historical p, and a
// bounds-only options dialog. TDSNP, TDSU and TGNP likewise.
class TDSSPbar : public TPbar {
    Q_OBJECT
public:
    explicit TDSSPbar(QWidget* parent = nullptr, UnequalChartKind kind = UnequalChartKind::P);

protected:
    CommandLine commandLine() const override;
    QString optionsCaption() const override;
    bool boundsOnlyOptions() const override { return true; }

    UnequalChartKind unequalKind_;
};

class TDSNP : public TDSSPbar {
    Q_OBJECT
public:
    explicit TDSNP(QWidget* parent = nullptr) : TDSSPbar(parent, UnequalChartKind::NP) {}
};

class TDSU : public TDSSPbar {
    Q_OBJECT
public:
    explicit TDSU(QWidget* parent = nullptr) : TDSSPbar(parent, UnequalChartKind::U) {}
};

class TGNP : public TDSSPbar {
    Q_OBJECT
public:
    explicit TGNP(QWidget* parent = nullptr) : TDSSPbar(parent, UnequalChartKind::GeneralNP) {}
};

} // namespace tallyra
