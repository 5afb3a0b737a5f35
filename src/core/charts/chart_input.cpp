/*
 * Runs the shared Ok procedure of the chart input dialogs. checkGraphTable and the logarithm bases
 * are checked before anything is drawn. runChartInput then reads each graph row through
 * readGraphRow, builds a new chart or fetches the overlay window, and applies the type's hooks and
 * the chart options. The type's filler completes the series, and the window is shown or updated
 * through AnalysisContext. standardChart, fillSeriesByMode and captionNames supply the line
 * family's defaults.
 */
#include "core/charts/chart_input.h"

#include "core/analysis/context.h"
#include "core/error.h"
#include "core/worksheet/columns.h"
#include "core/worksheet/number_text.h"
#include "core/worksheet/workbook.h"

#include <cmath>

namespace tallyra {

namespace {

constexpr const char* kLengthsDiffer =
    "Invalid variables.\r\nColumn lengths differ.\r\nUse 2 numeric columns of equal length.";

// Also true for an empty text, since find_first_not_of then returns npos; only space, tab, CR and
// LF count as blank.
bool isBlank(const std::string& text) {
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// Example: "  C3 " gives first 2 and last 3, so it returns substr(2, 2) = "C3"; an all-blank text
// gives an empty string.
std::string trimmed(const std::string& text) {
    std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    std::size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// The variable cells of a row that the mode uses (cells typed under another
// mode stay in the table but do not count).
std::vector<std::string> usedCells(const std::vector<std::string>& cells, ChartInputMode mode) {
    // The result always has exactly graphTableColumns(mode) entries: extra cells are dropped and
    // missing ones become empty strings, so {"C1"} in XAndY gives {"C1", ""}.
    std::vector<std::string> used(static_cast<std::size_t>(graphTableColumns(mode)));
    for (std::size_t i = 0; i < used.size() && i < cells.size(); ++i)
        used[i] = cells[i];
    return used;
}

bool startsWith(const std::string& text, const char* prefix) {
    // rfind starting at position 0 can only match at the start, so this is a prefix test.
    return text.rfind(prefix, 0) == 0;
}

// The base is parsed only for a logarithmic scale, and it throws Error when invalid; a linear axis
// keeps its previous logBase.
void setScale(ChartAxis& axis, bool logarithmic, const std::string& base) {
    axis.scale = logarithmic ? AxisScale::Logarithmic : AxisScale::Linear;
    if (logarithmic)
        axis.logBase = parseLogBase(base);
}

} // namespace

const char* chartInputModeName(ChartInputMode mode) {
    switch (mode) {
    case ChartInputMode::XAxis: return "X Axis";
    case ChartInputMode::YAxis: return "Y Axis";
    case ChartInputMode::XAndY: return "X  and Y Axis";
    case ChartInputMode::YWithLabel: return "Y Axis with Label";
    }
    return "";
}

int graphTableColumns(ChartInputMode mode) {
    return mode == ChartInputMode::XAxis || mode == ChartInputMode::YAxis ? 1 : 2;
}

std::vector<std::string> graphTableHeaders(ChartInputMode mode) {
    switch (mode) {
    case ChartInputMode::XAxis: return {"X"};
    case ChartInputMode::YAxis: return {"Y"};
    // Y comes first because column 1 holds the values and column 2 the X, as readGraphRow stores
    // them in values and xValues.
    case ChartInputMode::XAndY: return {"Y", "X"};
    case ChartInputMode::YWithLabel: return {"Value", "Label"};
    }
    return {};
}

std::vector<std::string> overlayTargets(const std::vector<std::string>& windowCaptions) {
    // kNewChartEntry always comes first, so the list is never empty; the kept captions stay in
    // order and duplicates are not merged.
    std::vector<std::string> targets{kNewChartEntry};
    for (const std::string& caption : windowCaptions) {
        if (caption == "Session" || startsWith(caption, "WorkSheet") ||
            startsWith(caption, "Contour") || startsWith(caption, "3D Surface") ||
            startsWith(caption, "Bubble"))
            continue;
        targets.push_back(caption);
    }
    return targets;
}

bool checkGraphTable(const ChartInput& input, AnalysisContext& context) {
    // The first pass looks only at cell 0 of each row. The second pass counts only the cells the
    // mode uses, so a stray cell beyond them is ignored.
    bool anyFirstCell = false;
    for (const auto& cells : input.rows)
        if (!cells.empty() && !isBlank(cells[0]))
            anyFirstCell = true;
    if (!anyFirstCell) {
        context.showMessage("Specify some variables to graph.");
        return false;
    }
    for (std::size_t r = 0; r < input.rows.size(); ++r) {
        std::vector<std::string> cells = usedCells(input.rows[r], input.mode);
        std::size_t filled = 0;
        for (const std::string& cell : cells)
            filled += isBlank(cell) ? 0 : 1;
        // An all-blank row passes here and is skipped later. For example, XAndY {"C1", ""} fills 1
        // of 2 cells, so the warning names that row, numbered from 1.
        if (filled != 0 && filled != cells.size()) {
            context.showWarning("Not enough variables at row " + std::to_string(r + 1) + ".");
            return false;
        }
    }
    return true;
}

double parseLogBase(const std::string& text) {
    // The text is trimmed before parsing, but the message quotes it as typed. Base 1 is excluded
    // because log 1 is 0, which would make a division by zero.
    std::optional<double> base = parseNumberText(trimmed(text));
    if (!base || !std::isfinite(*base) || *base <= 0 || *base == 1)
        throw Error("Invalid logarithm base '" + text +
                    "'. Use a number greater than 0 other than 1.");
    return *base;
}

std::optional<GraphRow> readGraphRow(const Workbook& book, ChartInputMode mode, int row,
                                     const std::vector<std::string>& cells, int firstRow,
                                     AnalysisContext& context) {
    // used[0] always exists because usedCells pads to the mode's width; the first cell must hold a
    // column reference, or parseColumnRef throws.
    std::vector<std::string> used = usedCells(cells, mode);
    GraphRow graph;
    graph.row = row;
    const int first = parseColumnRef(trimmed(used[0]));
    // The column name always comes from worksheet row 1, whatever firstRow is.
    graph.names.push_back(book.textRC(1, first));
    if (used.size() == 1) {
        int n = countDataRows(&book, first, firstRow, context);
        if (n == 0)
            return std::nullopt;
        graph.values = book.sheet().numbers(first, firstRow, n);
        return graph;
    }

    const int second = parseColumnRef(trimmed(used[1]));
    graph.names.push_back(book.textRC(1, second));
    const bool labels = mode == ChartInputMode::YWithLabel;
    int n1 = countDataRows(&book, first, firstRow, context);
    // Labels are counted with countFilledRows because they need not be numbers; the value column
    // is always counted as numbers.
    int n2 = labels ? countFilledRows(&book, second, firstRow, context)
                    : countDataRows(&book, second, firstRow, context);
    // Lengths are compared before the zero check, so two empty columns pass this test and then
    // return nullopt with no message from this function.
    if (n1 != n2) {
        context.showMessage(kLengthsDiffer);
        return std::nullopt;
    }
    if (n1 == 0)
        return std::nullopt;
    graph.values = book.sheet().numbers(first, firstRow, n1);
    if (labels) {
        graph.labels.reserve(static_cast<std::size_t>(n2));
        // Labels are read one worksheet row at a time; for example, firstRow 2 with n2 3 reads
        // rows 2, 3 and 4.
        for (int r = firstRow; r < firstRow + n2; ++r)
            graph.labels.push_back(book.textRC(r, second));
    } else {
        graph.xValues = book.sheet().numbers(second, firstRow, n2);
    }
    return graph;
}

std::string captionNames(ChartInputMode mode, const GraphRow& row) {
    // names.at throws std::out_of_range when the row has fewer names than the mode needs.
    if (graphTableColumns(mode) == 1)
        return row.names.at(0);
    return row.names.at(0) + " versus " + row.names.at(1);
}

ChartSpec standardChart(ChartInputMode mode, const GraphRow& row) {
    ChartSpec chart;
    chart.caption = "Plot " + captionNames(mode, row);
    chart.title.clear();
    chart.left.titleFontSize = kAxisTitleFontSize;
    chart.bottom.titleFontSize = kAxisTitleFontSize;
    switch (mode) {
    // One-column modes title only the axis the data lies on; two-column modes put the first name
    // on the left axis and the second on the bottom.
    case ChartInputMode::XAxis: chart.bottom.title = row.names[0]; break;
    case ChartInputMode::YAxis: chart.left.title = row.names[0]; break;
    case ChartInputMode::XAndY:
    case ChartInputMode::YWithLabel:
        chart.left.title = row.names[0];
        chart.bottom.title = row.names[1];
        break;
    }
    return chart;
}

void fillSeriesByMode(ChartInputMode mode, const GraphRow& row, ChartSeries& series) {
    const std::size_t n = row.values.size();
    series.x.resize(n);
    series.y.resize(n);
    for (std::size_t j = 0; j < n; ++j) {
        // In one-column modes the point's position in the column, counted from 0, becomes the
        // other coordinate.
        const double index = static_cast<double>(j);
        switch (mode) {
        case ChartInputMode::XAxis:
            series.x[j] = row.values[j];
            series.y[j] = index;
            break;
        case ChartInputMode::XAndY:
            // xValues is filled only in XAndY mode, and there its length equals values because
            // readGraphRow rejects unequal counts.
            series.x[j] = row.xValues[j];
            series.y[j] = row.values[j];
            break;
        case ChartInputMode::YAxis:
        case ChartInputMode::YWithLabel:
            series.x[j] = index;
            series.y[j] = row.values[j];
            break;
        }
    }
    switch (mode) {
    case ChartInputMode::XAxis: series.title = row.names[0] + " at X axis"; break;
    case ChartInputMode::YAxis: series.title = row.names[0] + " at Y axis"; break;
    case ChartInputMode::XAndY: series.title = captionNames(mode, row); break;
    case ChartInputMode::YWithLabel:
        series.title = captionNames(mode, row);
        series.texts = row.labels;
        break;
    }
}

bool runChartInput(Workbook& book, const ChartInput& input, AnalysisContext& context,
                   SeriesKind kind, const GraphRowFiller& fill) {
    // With empty hooks, standardChart builds new windows and no check or prepare step runs.
    return runChartInput(book, input, context, kind, fill, ChartTypeHooks{});
}

bool runChartInput(Workbook& book, const ChartInput& input, AnalysisContext& context,
                   SeriesKind kind, const GraphRowFiller& fill, const ChartTypeHooks& hooks) {
    if (!checkGraphTable(input, context))
        return false;
    // Trying the bases here stops a bad one before any window is drawn; setScale parses them again
    // later and then cannot throw.
    const std::optional<ChartOptions>& options = input.options;
    if (options) {
        try {
            if (options->logX)
                parseLogBase(options->baseX);
            if (options->logY)
                parseLogBase(options->baseY);
        } catch (const Error& e) {
            context.showMessage(e.what());
            return false;
        }
    }
    const int firstRow = parseFirstDataRow(input.firstDataRow);
    // With overlay on, a target that findChart does not find makes row 1 open a new window, and
    // later rows go onto the window the previous row drew into.
    const bool overlay = options && options->overlay && !options->overlayTarget.empty();

    // This is the window the last drawn row went into; it is -1 until a row is shown.
    ChartId current = -1;
    for (std::size_t r = 0; r < input.rows.size(); ++r) {
        const auto& cells = input.rows[r];
        // A row whose first cell is blank is skipped silently, which matches checkGraphTable
        // accepting all-blank rows.
        if (cells.empty() || isBlank(cells[0]))
            continue;
        std::optional<GraphRow> row =
            readGraphRow(book, input.mode, static_cast<int>(r) + 1, cells, firstRow, context);
        // Returning here keeps the windows earlier rows drew, and the animation after the loop is
        // not played.
        if (!row || (hooks.check && !hooks.check(*row, context)))
            return false;

        // Place the series: a new window, or the chosen one when overlaying
        // (the window this run drew into when the chosen one is gone).
        ChartId target = -1;
        ChartSpec chart;
        if (overlay) {
            target = context.findChart(options->overlayTarget);
            if (target < 0)
                target = current;
        }
        if (target >= 0) {
            chart = context.chart(target);
            // Both axes become automatic so their ranges cover the added series; the existing
            // series and other settings stay.
            chart.bottom.automatic = true;
            chart.left.automatic = true;
        } else {
            chart = hooks.newChart ? hooks.newChart(*row) : standardChart(input.mode, *row);
        }
        ChartSeries series;
        series.kind = kind;
        // prepare runs before the options, so the options win for axis scales, marks, animation
        // and legend.
        if (hooks.prepare)
            hooks.prepare(chart, series);
        if (options) {
            setScale(chart.bottom, options->logX, options->baseX);
            setScale(chart.left, options->logY, options->baseY);
            series.marks = options->marks;
            if (options->animation)
                chart.animatedSeries = chart.series.size();
            chart.legend = !options->animation;
        }
        // fill runs last, after the hooks and options, so the chart type has the final say before
        // the series is added.
        fill(*row, chart, series);
        chart.series.push_back(std::move(series));
        // An overlaid window is updated in place; a new chart gets its id from showChart, and
        // later rows can overlay onto it.
        if (target >= 0)
            context.updateChart(target, chart);
        else
            target = context.showChart(chart);
        current = target;
    }
    // Only the last window drawn into is animated, and only when at least one row was drawn.
    if (options && options->animation && current >= 0)
        context.playChartAnimation(current);
    return true;
}

} // namespace tallyra
