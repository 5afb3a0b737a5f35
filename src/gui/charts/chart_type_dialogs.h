#pragma once

#include "core/charts/chart_types.h"
#include "gui/charts/basic_chart_dialog.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QRadioButton;

namespace tallyra {

// A chart type of the Graph menu: the chart input dialog whose Ok runs the
// chart command of its type with the table, mode and chart options.
class TChartTypefrm : public TBasicChartfrm {
    Q_OBJECT
public:
    TChartTypefrm(ChartKind kind, const char* caption, QWidget* parent);

    // The type and the settings of the dialog's own controls.
    virtual ChartTypeSettings settings() const;

protected:
    bool drawCharts(Workbook& book, const ChartInput& input, AnalysisContext& context) override;

private:
    ChartKind kind_;
};

// Graph > "HorizLine".
class THLine : public TChartTypefrm {
    Q_OBJECT
public:
    explicit THLine(QWidget* parent = nullptr);
};

// Graph > "Area".
class TArea : public TChartTypefrm {
    Q_OBJECT
public:
    explicit TArea(QWidget* parent = nullptr);
};

// Graph > "Point(Scatter)".
class TPointfrm : public TChartTypefrm {
    Q_OBJECT
public:
    explicit TPointfrm(QWidget* parent = nullptr);
};

// Graph > "Bar,Pyramid,Cylinder": the bar style and "   Stack".
class TBarfrm : public TChartTypefrm {
    Q_OBJECT
public:
    explicit TBarfrm(QWidget* parent = nullptr);
    ChartTypeSettings settings() const override;

    QRadioButton* RB1; // Bar
    QRadioButton* RB2; // Pyramid
    QRadioButton* RB3; // Cylinder
    QCheckBox* CheckBox1; // "   Stack"
};

// Graph > "HorizBar" (caption "Horizontal Bar").
class THBar : public TChartTypefrm {
    Q_OBJECT
public:
    explicit THBar(QWidget* parent = nullptr);
};

// Graph > "Pie": its own two modes instead of "Input variables at :".
class TPiefrm : public TChartTypefrm {
    Q_OBJECT
public:
    explicit TPiefrm(QWidget* parent = nullptr);

    QGroupBox* RadioGroup1; // "Value with no label", "Value with label"
    QRadioButton* noLabel;
    QRadioButton* withLabel;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void applyMode();
};

// Graph > "Shapes": "Shape Style :".
class TShapefrm : public TChartTypefrm {
    Q_OBJECT
public:
    explicit TShapefrm(QWidget* parent = nullptr);
    ChartTypeSettings settings() const override;

    QComboBox* ComboBox1;
};

// Graph > "Stairs Line".
class TFLine : public TChartTypefrm {
    Q_OBJECT
public:
    explicit TFLine(QWidget* parent = nullptr);
};

// Graph > "Arrows".
class TArrowfrm : public TChartTypefrm {
    Q_OBJECT
public:
    explicit TArrowfrm(QWidget* parent = nullptr);
};

} // namespace tallyra
