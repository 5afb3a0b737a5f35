#pragma once

#include "core/charts/chart_description.h"

class QCustomPlot;
class QCPAxis;
class QCPItemLine;

namespace tallyra {

// Drawing of the chart-description pieces the quality-control charts
// brought: probability paper, the second value axis, styled reference lines.
// The main renderer calls these from one line each.

// Gives `axis` the ticker of probability paper: ticks at round
// probabilities, labelled with the probability each quantile stands for.
void setUpProbabilityAxis(QCPAxis* axis, const ChartAxis& wanted);

// Shows the right value axis when the chart has one (zoom and drag act on it
// with the left axis) and hides it otherwise. `setUp` dresses the axis as
// the left one is dressed.
void setUpRightAxis(QCustomPlot& plot, const ChartSpec& chart,
                    void (*setUp)(QCPAxis*, const ChartAxis&));

// The value axis a series is drawn against.
QCPAxis* valueAxisFor(QCustomPlot& plot, const ChartSeries& series);

// A drawn line's pen, and its mark text at the upper end.
void styleChartLine(QCustomPlot& plot, QCPItemLine* item, const ChartLine& line);

} // namespace tallyra
