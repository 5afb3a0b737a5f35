#pragma once

#include <string>
#include <vector>

namespace tallyra {

// A chart whose data is a grid of text cells with labelled rows and
// columns: the contour, surface and bubble plots. Plain data, like ChartSpec;
// every number in it is a text in "0.000".

enum class GridChartType { Contour, Surface, Bubble };

// How a contour plot is drawn: filled colour bands or iso-lines.
enum class ContourStyle { Bands, Lines };

inline constexpr int kMaxContourSmoothing = 32;

struct GridChart {
    GridChartType type = GridChartType::Contour;
    int rowCount = 0;
    int columnCount = 0;
    int rowLabelCount = 1;    // label levels
    int columnLabelCount = 1;
    // [level][row] and [level][column]; an unwritten label is empty.
    std::vector<std::vector<std::string>> rowLabels;
    std::vector<std::vector<std::string>> columnLabels;
    // Row-major, rowCount × columnCount; an empty text is a cell without value.
    std::vector<std::string> cells;
    bool legend = true;
    ContourStyle contourStyle = ContourStyle::Bands; // contour only
    int smoothing = 0;                               // contour only: 0..32

    const std::string& cell(int row, int column) const {
        return cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(columnCount) +
                     static_cast<std::size_t>(column)];
    }
    friend bool operator==(const GridChart&, const GridChart&) = default;
};

// The order of the grid's rows: the contour plot puts the largest y first.
enum class GridRowOrder { Descending, Ascending };

// For a sorted vector: 1 plus the number of positions i ≥ 1 whose value
// differs (exactly) from the value at the last position counted as new.
// 0 for an empty vector.
int countDistinctSorted(const std::vector<double>& sorted);

// The grid of a contour or surface plot from n data triples (x[i], y[i],
// z[i]) in worksheet order: one column per distinct x (ascending), one row
// per distinct y (in `order`), labels in "0.000" at two levels (level 0 the
// values, level 1 the axis name on the first column / row), and each cell
// the z of the first data row whose x and y texts in "0.000" equal the
// cell's labels, or empty. Values that differ only after the third decimal
// are separate columns (rows) with equal labels and show the same z.
// Found through a hash of the label texts, so it is linear in n plus the
// grid size. The vectors must have equal, non-zero lengths.
GridChart buildValueGrid(const std::vector<double>& x, const std::vector<double>& y,
                         const std::vector<double>& z, const std::string& xName,
                         const std::string& yName, GridRowOrder order);

// The bubble plot's grid: one row per data row, columns x, y and radius,
// one label level with no labels written, legend off.
GridChart buildBubbleGrid(const std::vector<double>& x, const std::vector<double>& y,
                          const std::vector<double>& radius);

// A number as grid labels and cells hold it: "0.000", a zero without sign.
std::string formatGridNumber(double value);

// The cell's number, or NaN for an empty or unreadable text.
double gridNumber(const std::string& text);

} // namespace tallyra
