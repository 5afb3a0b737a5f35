#pragma once

#include "core/stats/qc/limit_options.h"

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tallyra {

// The limit-options dialog of a control chart ("Xbar - Options" and its
// siblings): the confidence level and a bound on each control limit. Ok
// checks the entries (the dialog stays open on a message); Cancel closes it
// and puts it back to its defaults, but the instance stays, so the chart
// keeps taking its limits from it. The bounds-only form (charts for
// different sample sizes) hides the confidence level.
class TXbarOpt : public QDialog {
    Q_OBJECT
public:
    TXbarOpt(const QString& caption, bool boundsOnly, QWidget* parent = nullptr);

    QLabel* Label1;       // "Confident Level :"
    QLineEdit* Edit1;     // the level
    QCheckBox* CheckBox1; // upper bound
    QLineEdit* Edit2;
    QCheckBox* CheckBox2; // lower bound
    QLineEdit* Edit3;
    QPushButton* Button1; // &Ok
    QPushButton* Button2; // &Cancel

    // The entries as the chart's command takes them (optionsDialog set).
    LimitOptions options() const;

    // Creates the dialog in `slot` on first use and shows it modally with
    // `caption`.
    static void showIn(QPointer<TXbarOpt>& slot, const QString& caption, bool boundsOnly,
                       QWidget* parent);

    void accept() override;
    void reject() override;

private:
    void updateBoxes();
};

} // namespace tallyra
