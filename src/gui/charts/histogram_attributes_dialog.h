#pragma once

#include "core/charts/histogram_chart.h"

#include <QDialog>

class QButtonGroup;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tallyra {

// "Histogram - Attributes": the kind of histogram and the number of
// intervals. One instance (HisAttb), created by the first "Edit Attributes"
// and kept; Ok checks a chosen number of intervals, Cancel restores the
// settings it was opened with.
class THisAttb : public QDialog {
    Q_OBJECT
public:
    explicit THisAttb(QWidget* parent = nullptr);

    QButtonGroup* RB1; // "Type of Histogram :", ids in HistogramKind order
    QRadioButton* RB3; // Automatic
    QRadioButton* RB4; // Number of Intervals :
    QLineEdit* Edit1;
    QPushButton* Button1; // &Ok
    QPushButton* Button2; // &Cancel

    // The accepted settings.
    HistogramAttributes attributes() const { return accepted_; }

    static THisAttb* instance();
    // Creates the instance on first use and shows it modally.
    static void showShared(QWidget* parent);

    void accept() override;
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showAttributes(const HistogramAttributes& attributes, const QString& intervals);
    void enableIntervals();

    HistogramAttributes accepted_;
    QString acceptedText_;
};

} // namespace tallyra
