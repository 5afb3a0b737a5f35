#pragma once

#include "gui/dialogs/analysis_dialog.h"
#include "gui/dialogs/option_dialogs.h"

#include <QPointer>
#include <QStringList>

#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace tallyra {

class DialogRegistry;

// Registers TTrend, TMovAvg, TSgExpSM, TDbExpSM, TWMtd and TDecomp.
void registerSmoothingDialogs(DialogRegistry& registry);

// The single-variable dialog the smoothing commands share: the variable,
// the first data row, the command's own boxes, "Generate forecasts" with
// its two boxes (enabled only while ticked), and the buttons "&Select",
// "&Ok", "&Cancel", "S&torage" and "&Graphs". The storage and graph dialogs
// are created on first use and discarded with this dialog. Ok checks the
// boxes with the dialog open, then closes it and runs the command; a
// refused column or origin brings the dialog back.
class TTimeSeriesDialog : public AnalysisDialog {
    Q_OBJECT
  public:
    TTimeSeriesDialog(const QString& caption, const QString& storageCaption,
                      const QStringList& storageBoxes, std::vector<std::string> storageItems,
                      QWidget* parent = nullptr);

    QListWidget* ListBox1;
    QLineEdit* Edit1;     // Variable :
    QLineEdit* Edit2;     // Row of Beginning:
    QCheckBox* CheckBox1; // Generate forecasts
    QLabel* Label3;
    QLineEdit* Edit3; // Number of forecasts :
    QLabel* Label4;
    QLineEdit* Edit4;     // Starting from origin :
    QPushButton* Button1; // &Select
    QPushButton* Button2; // &Ok
    QPushButton* Button3; // &Cancel
    QPushButton* Button4; // S&torage
    QPushButton* Button5; // &Graphs

    QPointer<TStorageDialog> St;
    QPointer<TGph> Gph;

  protected:
    // A labelled box placed among the command's own options.
    QLineEdit* addOptionBox(const QString& label, const char* name, const QString& text);
    void addOptionWidget(QWidget* widget);

    // The shared option values, as the commands' options hold them.
    std::string variable() const;
    std::string firstDataRow() const;
    std::string forecastCount() const;
    std::string forecastOrigin() const;
    bool storageExists() const { return !St.isNull(); }
    std::vector<std::string> storeItems() const;
    std::vector<std::string> graphs() const;

    // Runs `command` after the dialog has closed, when `checked` (the
    // command's own checks passed with the dialog open).
    void runChecked(bool checked, CommandLine command);

  private:
    void forecastsToggled(bool on);

    QString storageCaption_;
    QStringList storageBoxes_;
    std::vector<std::string> storageItems_;
    int optionCount_ = 0;
    QVBoxLayout* options_;
};

// "Trend Analysis" with "Model Type :" Linear, Quadratic, Power, Exponential.
class TTrend : public TTimeSeriesDialog {
    Q_OBJECT
  public:
    explicit TTrend(QWidget* parent = nullptr);
    QRadioButton* RadioGroup1[4];

  protected:
    void runAnalysis() override;
};

// "Moving Average" with "MA length :".
class TMovAvg : public TTimeSeriesDialog {
    Q_OBJECT
  public:
    explicit TMovAvg(QWidget* parent = nullptr);
    QLineEdit* Edit5; // MA length :

  protected:
    void runAnalysis() override;
};

// "Single Exponential Smoothing": "Weight :" and the initial average's count.
class TSgExpSM : public TTimeSeriesDialog {
    Q_OBJECT
  public:
    explicit TSgExpSM(QWidget* parent = nullptr);
    QLineEdit* Edit5; // Weight :
    QLineEdit* Edit6; // Use average of first … observations

  protected:
    void runAnalysis() override;
};

// "Double Exponential Smoothing": the weights for level and trend.
class TDbExpSM : public TTimeSeriesDialog {
    Q_OBJECT
  public:
    explicit TDbExpSM(QWidget* parent = nullptr);
    QLineEdit* Edit5; // for level
    QLineEdit* Edit6; // for trend

  protected:
    void runAnalysis() override;
};

// "Winters' Method (Multiplicative Version) ": season length and three weights.
class TWMtd : public TTimeSeriesDialog {
    Q_OBJECT
  public:
    explicit TWMtd(QWidget* parent = nullptr);
    QLineEdit* Edit7; // Seasonal length :
    QLineEdit* Edit5; // Level :
    QLineEdit* Edit6; // Trend :
    QLineEdit* Edit8; // Seasonal :

  protected:
    void runAnalysis() override;
};

// "Decomposition": the season length.
class TDecomp : public TTimeSeriesDialog {
    Q_OBJECT
  public:
    explicit TDecomp(QWidget* parent = nullptr);
    QLineEdit* Edit5; // Seasonal length :

  protected:
    void runAnalysis() override;
};

} // namespace tallyra
