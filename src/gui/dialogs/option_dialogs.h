#pragma once

#include <QDialog>
#include <QPointer>
#include <QStringList>

#include <string>
#include <vector>

class QCheckBox;
class QPushButton;

namespace tallyra {

// The graph-option dialog every analysis with graphs owns ("Graphs"):
// Scatter, Histogram, Boxplot, Time Series. Ok keeps the ticks, Cancel
// clears all four. The instance lives in its analysis's slot from the first
// click on Graphs; an analysis draws graphs only once the slot is filled.
class TGph : public QDialog {
    Q_OBJECT
public:
    explicit TGph(QWidget* parent = nullptr);

    QCheckBox* Sca;
    QCheckBox* Hisg;
    QCheckBox* Boxp;
    QCheckBox* TS;

    // Creates the dialog in `slot` on first use and shows it modally.
    static void showIn(QPointer<TGph>& slot, QWidget* parent);
    // The ticked kinds in drawing order ("scatter", "histogram",
    // "timeseries", "boxplot"), as the analyses' graphs option names them.
    std::vector<std::string> tickedKinds() const;

    void reject() override;
};

// The storage dialog of an analysis that can store result series into the
// worksheet: a bold "Storage" label and one check box per series. Ok keeps
// the ticks; Cancel discards the dialog (its slot empties), so nothing is
// stored.
class TStorageDialog : public QDialog {
    Q_OBJECT
public:
    TStorageDialog(const QString& caption, const QStringList& series, QWidget* parent = nullptr);

    // Creates the dialog in `slot` on first use and shows it modally;
    // Cancel deletes it and empties the slot.
    static void showIn(QPointer<TStorageDialog>& slot, const QString& caption,
                       const QStringList& series, QWidget* parent);
    // The indexes of the ticked series, in order.
    std::vector<int> tickedSeries() const;
    QCheckBox* seriesBox(int index) const { return boxes_.at(index); }

    QPushButton* Button1; // &Ok
    QPushButton* Button2; // &Cancel

private:
    std::vector<QCheckBox*> boxes_;
};

} // namespace tallyra
