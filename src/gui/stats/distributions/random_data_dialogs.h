#pragma once

#include "core/stats/distributions/random_data.h"
#include "gui/dialogs/base_dialogs.h"

#include <vector>

namespace tallyra {

// A random-data dialog, one instance per distribution: the several-variable
// dialog whose selection box is the storage list ("Store in column(s) :"),
// with the number of rows and the distribution's parameter boxes. Ok checks
// the entries with the dialog open, then closes it and generates into the
// active worksheet. Cancel only closes: the entries stay for the next use.
class TNrmRd : public TBasicfrm {
    Q_OBJECT
  public:
    explicit TNrmRd(RandomDistribution distribution, QWidget* parent = nullptr);

    QLineEdit* RowsEdit;              // "Generate" ... "rows of data"
    std::vector<QLabel*> ParamLabels; // one per parameter box, top to bottom
    std::vector<QLineEdit*> ParamEdits;

    RandomDistribution distribution() const { return distribution_; }
    // What the dialog holds, as the random-data run takes it.
    RandomDataOptions options() const;

    void reject() override;

  protected:
    void runAnalysis() override;
    // Select: appends the name of every selected column, quoted when it holds
    // a blank, followed by one blank.
    void selectClicked() override;

  private:
    RandomDistribution distribution_;
};

// The hypergeometric dialog: three integer boxes; its Cancel also discards
// it, so the next command opens a fresh one.
class THypGRd : public TNrmRd {
    Q_OBJECT
  public:
    explicit THypGRd(QWidget* parent = nullptr);

    void reject() override;
};

} // namespace tallyra
