#pragma once

#include "core/stats/tests/hypothesis_test_run.h"
#include "gui/dialogs/base_dialogs.h"
#include "gui/dialogs/option_dialogs.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace tallyra {

// The dialog of the ten hypothesis tests, in the shape of the Z test's:
// the columns to test, "&Sigma :", "&Test Mean :", "&Alternative :" and
// "&Confident Level :". Ok checks the entries with the dialog open, then
// closes it and runs the test (busy cursor); a column without data or an
// empty required box brings the dialog back. Descendants change the caption
// and hide the boxes their test does not use.
class TZTestfrm : public TBasicfrm {
    Q_OBJECT
  public:
    explicit TZTestfrm(QWidget* parent = nullptr);

    QLabel* SigmaLabel;
    QLineEdit* Sigma;
    QLabel* TestMeanLabel;
    QLineEdit* TestMean;
    QComboBox* AlternBox; // "less than", "not equal", "greater than"
    QLineEdit* Edit2;     // confidence level

    // The graph-choice dialog (ZGph, TOSGph, ...), filled once Graphs was
    // first used; it goes with the dialog when Cancel discards it.
    QPointer<TGph> graphDialog;

    // The dialog's entries as the run takes them.
    HypothesisTestOptions options() const;

  protected:
    TZTestfrm(TestKind kind, const QString& caption, QWidget* parent);

    void runAnalysis() override;
    void graphsClicked() override;

    void hideSigma();
    void hideTestMean();

  private:
    // The calculation run: the test the Ok handler left in pendingTestKind,
    // on the active worksheet, after the dialog has closed.
    void runPendingTest(const HypothesisTestOptions& options);

    TestKind kind_;
};

// "T test - one sample".
class TTTestOS : public TZTestfrm {
    Q_OBJECT
  public:
    explicit TTTestOS(QWidget* parent = nullptr);
};

// "Sign Test - one sample".
class TSTestOS : public TZTestfrm {
    Q_OBJECT
  public:
    explicit TSTestOS(QWidget* parent = nullptr);
};

// "Wilcoxon Rank Sum Test - one-sample".
class TWRST : public TZTestfrm {
    Q_OBJECT
  public:
    explicit TWRST(QWidget* parent = nullptr);
};

// "Chi Squared Test".
class TCSTest : public TZTestfrm {
    Q_OBJECT
  public:
    explicit TCSTest(QWidget* parent = nullptr);
};

// "Sign Test - two sample paired": two columns, no Sigma or Test Mean; the
// other two-sample dialogs differ only in caption and test.
class TSTTS : public TZTestfrm {
    Q_OBJECT
  public:
    explicit TSTTS(QWidget* parent = nullptr);

  protected:
    TSTTS(TestKind kind, const QString& caption, QWidget* parent);
};

// "Wilcoxon Rank Sum Test - two sample paired".
class TWRSTT : public TSTTS {
    Q_OBJECT
  public:
    explicit TWRSTT(QWidget* parent = nullptr);
};

// "T Test - two sample pooled".
class TTTPool : public TSTTS {
    Q_OBJECT
  public:
    explicit TTTPool(QWidget* parent = nullptr);
};

// "T Test - two sample paired".
class TTTPair : public TSTTS {
    Q_OBJECT
  public:
    explicit TTTPair(QWidget* parent = nullptr);
};

// "F Test".
class TFTestMd : public TSTTS {
    Q_OBJECT
  public:
    explicit TFTestMd(QWidget* parent = nullptr);
};

class DialogRegistry;

// Registers the ten dialogs by class name (TZTestfrm ... TFTestMd).
void registerHypothesisTestDialogs(DialogRegistry& registry);

} // namespace tallyra
