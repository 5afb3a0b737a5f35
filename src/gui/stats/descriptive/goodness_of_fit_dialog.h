#pragma once

#include "gui/dialogs/base_dialogs.h"
#include "gui/dialogs/option_dialogs.h"

#include <QPointer>

class QComboBox;
class QLineEdit;
class QSpinBox;

namespace tallyra {

// "Goodness of Fit": one variable, the distribution to fit, the number of
// intervals and alpha, and the graph dialog GoFGph. Ok checks the variable
// with the dialog open, then runs after it has closed; refused data bring
// the dialog back.
class TGoFfrm : public TSgBasicfrm {
    Q_OBJECT
public:
    explicit TGoFfrm(QWidget* parent = nullptr);

    QComboBox* DTComBox; // "Distribution :"
    QSpinBox* NoBin;     // "Number of intervals :"
    QLineEdit* Edit5;    // "Alpha :"
    QPointer<TGph> GoFGph;

protected:
    void runAnalysis() override;
    void graphyClicked() override;
};

} // namespace tallyra
