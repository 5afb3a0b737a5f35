#pragma once

#include "core/charts/chart_input.h"
#include "gui/dialogs/analysis_dialog.h"

class QButtonGroup;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace tallyra {

// The chart input dialog of the Graph menu: the column list, the graph
// table (one graph per row, "Graph" and the row numbers in the fixed first
// column), "Input variables at :", "Row of Beginning :", and Select,
// Option, Ok and Cancel. Each chart type derives from it and draws its
// series in drawCharts().
class TBasicChartfrm : public AnalysisDialog {
    Q_OBJECT
public:
    explicit TBasicChartfrm(QWidget* parent = nullptr);

    static constexpr int kGraphRows = 49;

    QListWidget* ListBox1;
    QTableWidget* StringGrid1;
    QGroupBox* RadioGroup1;
    QLineEdit* Edit1; // first data row
    QPushButton* Button1; // &Select
    QPushButton* Button2; // Op&tion
    QPushButton* Button3; // &Ok
    QPushButton* Button4; // &Cancel

    // The highest graph row the user has moved to (from 1; never lowered).
    int MaxRow = 1;

    ChartInputMode inputMode() const;
    // Changes the mode and re-lays the table (typed cells stay).
    void setInputMode(ChartInputMode mode);
    // The dialog as the chart run takes it: graph rows 1..MaxRow and the
    // options when the options dialog exists.
    ChartInput chartInput() const;

    // Select: each selected column goes into the current cell, which then
    // moves right, wrapping to column 1 of the next row.
    void selectClicked();

protected:
    // Draws the charts of the type; true when every row was drawn.
    virtual bool drawCharts(Workbook& book, const ChartInput& input,
                            AnalysisContext& context) = 0;
    // Hides "Input variables at :" for types restricted to one mode.
    void fixInputMode(ChartInputMode mode);
    // A row of extra buttons above Ok (e.g. "Edit Attributes").
    QHBoxLayout* extraButtons() const { return extraButtons_; }

    void runAnalysis() override;
    void showEvent(QShowEvent* event) override;

private:
    void layOutTable();

    QButtonGroup* modes_;
    QHBoxLayout* extraButtons_;
};

} // namespace tallyra
