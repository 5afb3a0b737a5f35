#pragma once

#include "core/charts/plots3d.h"
#include "gui/stats/anova/anova_dialogs.h"

#include <QDialog>
#include <QPointer>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace tallyra {

class DialogRegistry;

// "Contour Plot - Attributes": the contour style and the smoothing. Ok keeps
// the dialog (its values serve every later contour plot) once the smoothing
// is an integer from 0 to 32; Cancel discards it.
class TContAttb : public QDialog {
    Q_OBJECT
public:
    explicit TContAttb(QWidget* parent = nullptr);

    QComboBox* ContStyle; // Bands, Lines
    QLineEdit* SmEdit;
    QPushButton* Button1; // &Ok
    QPushButton* Button2; // &Cancel

    // The style and smoothing as the command takes them.
    std::string style() const;
    std::string smoothing() const { return smoothing_; }

    void accept() override;

private:
    std::string smoothing_ = "0";
};

// The plots of three columns share the two-way dialog's list, boxes and
// selection cycle: Z (RpEdit), Y (RFEdit) and X (CFEdit). Ok runs the
// plot's command; the dialog closes once it has drawn.
class TPlot3DDialog : public TTWANOVA {
    Q_OBJECT
public:
    explicit TPlot3DDialog(QWidget* parent = nullptr);
    PlotColumns plotColumns() const;

protected:
    void runAnalysis() override;
    virtual CommandLine plotCommand(const PlotColumns& columns) const = 0;
    // The label of the first-data-row box.
    void setFirstRowLabel(const QString& text);
};

// "Contour Plot" with "&Edit Attributes".
class TCont : public TPlot3DDialog {
    Q_OBJECT
public:
    explicit TCont(QWidget* parent = nullptr);
    QPointer<TContAttb> ContAttb;
    void reject() override;

protected:
    CommandLine plotCommand(const PlotColumns& columns) const override;
    void graphsClicked() override;
};

// "3D Dot Plot" with "O&ption" (the chart options).
class TDot3D : public TPlot3DDialog {
    Q_OBJECT
public:
    explicit TDot3D(QWidget* parent = nullptr);
    void reject() override;

protected:
    CommandLine plotCommand(const PlotColumns& columns) const override;
    void graphsClicked() override;
};

// "3D Surface Plot": no options.
class TSufPlot : public TPlot3DDialog {
    Q_OBJECT
public:
    explicit TSufPlot(QWidget* parent = nullptr);

protected:
    CommandLine plotCommand(const PlotColumns& columns) const override;
};

// "Bubble": Z is the radius.
class TBubblefrm : public TPlot3DDialog {
    Q_OBJECT
public:
    explicit TBubblefrm(QWidget* parent = nullptr);

protected:
    CommandLine plotCommand(const PlotColumns& columns) const override;
};

void registerPlot3DDialogs(DialogRegistry& registry);

} // namespace tallyra
