#pragma once

#include "gui/dialogs/base_dialogs.h"
#include "gui/dialogs/option_dialogs.h"

#include <QPointer>

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace tallyra {

class DialogRegistry;
struct AutocorrelationOptions;

// Registers TAcf, TAtCov and TPacf.
void registerAutocorrelationDialogs(DialogRegistry& registry);

// "Autocorrelation": one variable, the default number of lags or a typed
// one, "Store ACF" and the graph dialog. Ok checks the variable and the lag
// box with the dialog open, then runs after it has closed; a series the run
// refuses brings the dialog back.
class TAcf : public TSgBasicfrm {
    Q_OBJECT
public:
    explicit TAcf(QWidget* parent = nullptr);

    QRadioButton* RadioButton1; // Default number of lags
    QRadioButton* RadioButton2; // Number of lags:
    QLineEdit* Edit3;           // the lag box, enabled with RadioButton2
    QCheckBox* CheckBox1;       // Store ACF
    QPointer<TGph> AcfGph;

protected:
    void runAnalysis() override;
    void graphyClicked() override;
    // The command of this dialog's analysis for what the dialog holds.
    virtual CommandLine commandFor(const AutocorrelationOptions& options) const;

private:
    void lagChoiceChanged();
};

// "Autocovariance ": the same dialog with "Store AutoCov".
class TAtCov : public TAcf {
    Q_OBJECT
public:
    explicit TAtCov(QWidget* parent = nullptr);

protected:
    CommandLine commandFor(const AutocorrelationOptions& options) const override;
};

// "Partial autocorrelation": always the default number of lags (the lag
// choice is hidden), "Store PACF".
class TPacf : public TAcf {
    Q_OBJECT
public:
    explicit TPacf(QWidget* parent = nullptr);

protected:
    CommandLine commandFor(const AutocorrelationOptions& options) const override;
};

} // namespace tallyra
