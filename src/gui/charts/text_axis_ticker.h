#pragma once

#include "core/charts/chart_description.h"

#include <QSharedPointer>

#include <vector>

class QCPAxis;
class QCPAxisTicker;

namespace tallyra {

// A ticker that shows texts at given axis positions. A few labels (up to
// 100: categories, a short series) are all shown; more (index or calendar
// labels of a long series) only as many as fit side by side on the axis:
// when there are more in view it shows every k-th (k = 1, 2, 5, 10, 20 …,
// counted from the first label, so the shown ones stay put while panning).
// A million labels thus cost a binary search per redraw, not a million
// texts.
QSharedPointer<QCPAxisTicker> makeTextAxisTicker(QCPAxis* axis,
                                                 const std::vector<AxisLabel>& labels);

} // namespace tallyra
