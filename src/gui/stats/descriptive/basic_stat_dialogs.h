#pragma once

#include "gui/dialogs/base_dialogs.h"
#include "gui/dialogs/option_dialogs.h"

namespace tallyra {

// "Display Descriptive Statistics".
class TBasicStat : public TBasicfrm {
    Q_OBJECT
public:
    explicit TBasicStat(QWidget* parent = nullptr);

    // The graph-option dialog (BStatGph), filled once Graphs was first used.
    QPointer<TGph> BStatGph;

protected:
    void runAnalysis() override;
    void graphsClicked() override;
};

// "Correlation" and "Covariance": one dialog class, two instances.
class TMatrixFrm : public TBasicfrm {
    Q_OBJECT
public:
    enum class Kind { Correlation, Covariance };
    TMatrixFrm(Kind kind, QWidget* parent = nullptr);

    QPointer<TGph> graphDialog; // CorGph or CovGph

protected:
    void runAnalysis() override;
    void graphsClicked() override;

private:
    Kind kind_;
};

} // namespace tallyra
