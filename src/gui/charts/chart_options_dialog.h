#pragma once

#include "core/charts/chart_input.h"

#include <QDialog>
#include <QPointer>

class QComboBox;
class QCheckBox;
class QPushButton;
class QRadioButton;

namespace tallyra {

// "Chart Option": axis transformations, separate pages or overlay onto an
// open chart window, value marks and animation. One instance for all chart
// input dialogs (ChartOpt), created by the first "Option" and kept with its
// settings; Cancel discards it, so the defaults return next time. Closing
// any chart window puts it back to separate pages.
class TChartOpt : public QDialog {
    Q_OBJECT
public:
    explicit TChartOpt(QWidget* parent = nullptr);

    QRadioButton* RB1; // X: None
    QRadioButton* RB2; // X: Logarithm
    QComboBox* ComboBox2;
    QRadioButton* RB3; // Y: None
    QRadioButton* RB4; // Y: Logarithm
    QComboBox* ComboBox3;
    QRadioButton* RB5; // Each graph on a separate page
    QRadioButton* RB6; // Overlay graphs on the same page
    QComboBox* ComboBox1; // the target chart
    QCheckBox* MarkChk;
    QCheckBox* AniChk;
    QPushButton* Button1; // &Ok
    QPushButton* Button2; // &Cancel

    // The settings as the chart run takes them.
    ChartOptions options() const;

    // The one instance, or null when none exists.
    static TChartOpt* instance();
    // Creates the instance on first use and shows it modally.
    static void showShared(QWidget* parent);
    // A chart window closed: back to separate pages.
    static void chartWindowClosed();

    // Cancel: closes and discards the dialog.
    void reject() override;

private:
    // "Overlay graphs on the same page" clicked: the list of chart windows.
    void fillOverlayList();
};

} // namespace tallyra
