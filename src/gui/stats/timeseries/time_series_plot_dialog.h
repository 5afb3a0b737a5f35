#pragma once

#include "gui/dialogs/base_dialogs.h"

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace tallyra {

class DialogRegistry;

// Registers TTSPlot.
void registerTimeSeriesPlotDialog(DialogRegistry& registry);

// "Time Series Plot": one variable drawn against its index or calendar
// labels. The calendar list and the start boxes take input only as the
// choice and the list item use them. Ok draws the chart and closes the
// dialog; a refused entry or column leaves it open.
class TTSPlot : public TSgBasicfrm {
    Q_OBJECT
public:
    explicit TTSPlot(QWidget* parent = nullptr);

    QRadioButton* RadioButton1; // Index
    QRadioButton* RadioButton2; // Calendar :
    QComboBox* ComboBox1;       // Day, Month, Year, Day Month, Day Month Year
    QLineEdit* Edit3;           // Start   Day :
    QLineEdit* Edit4;           // Month :
    QLineEdit* Edit5;           // Year :

protected:
    void runAnalysis() override;

private:
    void labelChoiceChanged();
};

} // namespace tallyra
