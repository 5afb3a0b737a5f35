#pragma once

#include "gui/dialogs/base_dialogs.h"
#include "gui/dialogs/option_dialogs.h"
#include "gui/stats/anova/anova_dialogs.h"

class QLineEdit;

namespace tallyra {

// Registers TKWTest and TFdman.
void registerRankTestDialogs(DialogRegistry& registry);

// "Kruskal - Wallis Test": response (Edit1) and factor (Edit3) filled from
// the list into the box that last had the focus, then the focus moves to
// the other. Runs after the dialog has closed; refused data bring the
// dialog back for correction.
class TKWTest : public TSgBasicfrm {
    Q_OBJECT
  public:
    explicit TKWTest(QWidget* parent = nullptr);

    QLineEdit* Edit3; // &Factor :
    QPointer<TGph> KWGph;

  protected:
    void runAnalysis() override;
    void selectClicked() override;
    void graphyClicked() override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:

    QLineEdit* current_;
};

// "Friedman": the two-way dialog with treatment and block boxes. Its
// graph-option dialog (FMGph) outlives a Cancel, so later runs still draw
// the charts chosen before.
class TFdman : public TTWANOVA {
    Q_OBJECT
  public:
    explicit TFdman(QWidget* parent = nullptr);

    static QPointer<TGph> FMGph;

  protected:
    CommandLine commandFor(const TwoWayColumns& columns) const override;
    void graphsClicked() override;
    std::vector<std::string> tickedGraphs() const override;
};

} // namespace tallyra
