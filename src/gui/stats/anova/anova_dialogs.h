#pragma once

#include "core/stats/anova/two_way_layout.h"
#include "gui/dialogs/analysis_dialog.h"
#include "gui/dialogs/option_dialogs.h"

#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace tallyra {

class DialogRegistry;

// Registers TOneWayANOVA and TTWANOVA.
void registerAnovaDialogs(DialogRegistry& registry);

// "One-Way Analysis of Variance": group columns in Memo1, Alpha, the first
// data row. Runs directly on Ok.
class TOneWayANOVA : public AnalysisDialog {
    Q_OBJECT
  public:
    explicit TOneWayANOVA(QWidget* parent = nullptr);

    QListWidget* ListBox1;
    QPlainTextEdit* Memo1; // Response:
    QLineEdit* Edit1;      // Alpha:
    QLineEdit* Edit2;      // Replications: hidden, not used
    QLineEdit* BgRow;      // Row of Beginning:
    QPushButton* Button1;  // &Select
    QPushButton* Button2;  // &Ok
    QPushButton* Button3;  // &Cancel
    QPushButton* Button4;  // &Graphs

    QPointer<TGph> OneWayANVGph;

  protected:
    void runAnalysis() override;

  private:
    void selectClicked();
};

// "Two-Way Analysis of Variance": response, row factor and column factor,
// filled from the list into the box that last had the focus (then the focus
// moves on to the next box). Runs after the dialog has closed; refused data
// bring the dialog back for correction.
class TTWANOVA : public AnalysisDialog {
    Q_OBJECT
  public:
    explicit TTWANOVA(QWidget* parent = nullptr);

    QListWidget* ListBox1;
    QLineEdit* RpEdit; // response
    QLineEdit* RFEdit; // row factor
    QLineEdit* CFEdit; // column factor
    QLineEdit* BgRow;  // first data row
    QLabel* RpLabel;
    QLabel* RFLabel;
    QLabel* CFLabel;
    QPushButton* Button1; // &Select
    QPushButton* Button2; // &Ok
    QPushButton* Button3; // &Cancel
    QPushButton* Button4; // &Graphs

    QPointer<TGph> TWAGph;

    TwoWayColumns columns() const;

  protected:
    void runAnalysis() override;
    // The command behind the dialog, run after it has closed.
    virtual CommandLine commandFor(const TwoWayColumns& columns) const;
    virtual void graphsClicked();
    virtual std::vector<std::string> tickedGraphs() const;

    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void selectClicked();

    QLineEdit* current_;
};

} // namespace tallyra
