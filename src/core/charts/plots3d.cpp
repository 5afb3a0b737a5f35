/*
 * Reads three worksheet columns (Z, Y, X) for the contour, surface, bubble and 3-D dot plots and
 * turns them into chart descriptions. Each run first goes through readPlotColumns, which shows its
 * own message and returns nullopt when the input is bad; the run then returns ShowDialogAgain
 * without drawing. Otherwise the run builds a ChartSpec and hands it to the context. The contour
 * run parses its style and smoothing before reading, and the dot plot may rewrite an existing
 * chart window instead of opening a new one.
 */
#include "core/charts/plots3d.h"

#include "core/analysis/context.h"
#include "core/charts/chart_input.h"
#include "core/error.h"
#include "core/worksheet/columns.h"
#include "core/worksheet/sheet.h"
#include "core/worksheet/workbook.h"

#include <algorithm>
#include <cctype>

namespace tallyra {

namespace {

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Only spaces and tabs are stripped, at both ends; an all-blank text becomes empty. For example "
// Lines " gives "Lines".
std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Z comes first: columns named Depth, North and East give "Depth*North*East" for the captions.
std::string names(const PlotData& data) {
    return data.zName + "*" + data.yName + "*" + data.xName;
}

// Only a logarithmic axis gets a base; a linear axis keeps whatever logBase it already had.
// runDot3DPlot validates the bases inside a try before it calls this.
void setScale(ChartAxis& axis, bool logarithmic, const std::string& base) {
    axis.scale = logarithmic ? AxisScale::Logarithmic : AxisScale::Linear;
    if (logarithmic)
        axis.logBase = parseLogBase(base);
}

} // namespace

std::optional<PlotData> readPlotColumns(const Workbook& book, const PlotColumns& columns,
                                        AnalysisContext& context) {
    // The checks run in a fixed order and each one returns at its first message, so only one
    // problem is shown per attempt.
    if (columns.z.empty() || columns.y.empty() || columns.x.empty()) {
        context.showMessage("Invalid columns.Too few items!");
        return std::nullopt;
    }
    if (columns.z == columns.y || columns.z == columns.x || columns.y == columns.x) {
        context.showMessage("Use different columns for each of the following: Z ,Y and X.");
        return std::nullopt;
    }
    int zCol = 0, yCol = 0, xCol = 0, firstRow = 0;
    try {
        zCol = parseColumnRef(columns.z);
        yCol = parseColumnRef(columns.y);
        xCol = parseColumnRef(columns.x);
        // Any Error from the three references or the first row ends in the same single message.
        firstRow = parseFirstDataRow(columns.firstDataRow);
    } catch (const Error&) {
        context.showMessage("Data null or error!");
        return std::nullopt;
    }
    // countDataRows shows its own message when it returns 0, so nothing more is said here, and the
    // remaining columns are not counted.
    const int nz = countDataRows(&book, zCol, firstRow, context);
    if (nz == 0)
        return std::nullopt;
    const int ny = countDataRows(&book, yCol, firstRow, context);
    if (ny == 0)
        return std::nullopt;
    const int nx = countDataRows(&book, xCol, firstRow, context);
    if (nx == 0)
        return std::nullopt;
    // For example, counts 10, 10 and 9 stop here; equal counts allow all three columns to be read
    // with the one length nz.
    if (nz != ny || nz != nx) {
        context.showMessage("The following must be the same length: Z, Y and X.");
        return std::nullopt;
    }
    PlotData data;
    // nz serves for all three reads because the counts were just shown to be equal, so index i of
    // each vector comes from the same worksheet row.
    data.z = book.sheet().numbers(zCol, firstRow, nz);
    data.y = book.sheet().numbers(yCol, firstRow, nz);
    data.x = book.sheet().numbers(xCol, firstRow, nz);
    data.zName = book.textRC(1, zCol);
    data.yName = book.textRC(1, yCol);
    data.xName = book.textRC(1, xCol);
    return data;
}

ContourStyle parseContourStyle(const std::string& text) {
    const std::string name = lowered(trimmed(text));
    // An empty box falls back to bands, the same as the ContourOptions default.
    if (name.empty() || name == "bands")
        return ContourStyle::Bands;
    if (name == "lines")
        return ContourStyle::Lines;
    throw Error("Unknown contour style '" + text + "'; use bands or lines.");
}

std::optional<int> parseSmoothing(const std::string& text) {
    try {
        // Both a non-integer text and a value outside 0..kMaxContourSmoothing end as nullopt. The
        // Error is dropped because the caller shows kInvalidSmoothing.
        const int value = parseIntegerText(text);
        if (value >= 0 && value <= kMaxContourSmoothing)
            return value;
    } catch (const Error&) {
    }
    return std::nullopt;
}

ChartSpec contourChart(const PlotData& data, ContourStyle style, int smoothing) {
    ChartSpec chart;
    chart.caption = "Contour plot " + names(data);
    GridChart grid =
        buildValueGrid(data.x, data.y, data.z, data.xName, data.yName, GridRowOrder::Descending);
    grid.type = GridChartType::Contour;
    grid.contourStyle = style;
    grid.smoothing = smoothing;
    chart.grid = std::move(grid);
    chart.bottom.title = data.xName;
    chart.left.title = data.yName;
    return chart;
}

ChartSpec surfaceChart(const PlotData& data) {
    ChartSpec chart;
    chart.caption = "3D Surface Plot " + names(data);
    GridChart grid =
        buildValueGrid(data.x, data.y, data.z, data.xName, data.yName, GridRowOrder::Ascending);
    grid.type = GridChartType::Surface;
    chart.grid = std::move(grid);
    chart.bottom.title = data.xName;
    // Unlike the contour plot, the surface puts Z on the left axis and Y on the depth axis.
    chart.left.title = data.zName;
    chart.depth = ChartAxis{};
    chart.depth->title = data.yName;
    return chart;
}

ChartSpec bubbleChart(const PlotData& data) {
    ChartSpec chart;
    chart.caption = "Bubble";
    chart.legend = false;
    chart.grid = buildBubbleGrid(data.x, data.y, data.z);
    chart.bottom.title = data.xName;
    chart.left.title = data.yName;
    return chart;
}

RunOutcome runContourPlot(Workbook& book, const ContourOptions& options,
                          AnalysisContext& context) {
    // An unknown style throws Error out of the run instead of returning ShowDialogAgain; smoothing
    // and columns are checked only after it.
    const ContourStyle style = parseContourStyle(options.style);
    const std::optional<int> smoothing = parseSmoothing(options.smoothing);
    if (!smoothing) {
        context.showMessage(kInvalidSmoothing);
        return RunOutcome::ShowDialogAgain;
    }
    const std::optional<PlotData> data = readPlotColumns(book, options, context);
    if (!data)
        return RunOutcome::ShowDialogAgain;
    context.showChart(contourChart(*data, style, *smoothing));
    return RunOutcome::Reported;
}

RunOutcome runSurfacePlot(Workbook& book, const SurfaceOptions& options,
                          AnalysisContext& context) {
    const std::optional<PlotData> data = readPlotColumns(book, options, context);
    if (!data)
        return RunOutcome::ShowDialogAgain;
    context.showChart(surfaceChart(*data));
    return RunOutcome::Reported;
}

RunOutcome runBubblePlot(Workbook& book, const BubbleOptions& options, AnalysisContext& context) {
    const std::optional<PlotData> data = readPlotColumns(book, options, context);
    if (!data)
        return RunOutcome::ShowDialogAgain;
    const auto negative = std::find_if(data->z.begin(), data->z.end(),
                                       [](double r) { return r < 0; });
    if (negative != data->z.end()) {
        // This is the worksheet row of the first negative radius. For example, first data row 2
        // with the negative at index 3 gives row 5.
        const long row = parseFirstDataRow(options.firstDataRow) + (negative - data->z.begin());
        context.showMessage("Negative radius at row " + std::to_string(row) +
                            ": a bubble's radius cannot be negative.");
        return RunOutcome::ShowDialogAgain;
    }
    context.showChart(bubbleChart(*data));
    return RunOutcome::Reported;
}

RunOutcome runDot3DPlot(Workbook& book, const Dot3DOptions& options, AnalysisContext& context) {
    // A default-constructed object supplies the reference values; the options flag, or any field
    // that differs from them, turns the chart options on.
    const Dot3DOptions defaults;
    const bool useOptions = options.options || options.logX || options.logY ||
                            options.baseX != defaults.baseX || options.baseY != defaults.baseY ||
                            options.overlay || !options.target.empty() || options.marks ||
                            options.animation;
    const std::optional<PlotData> data = readPlotColumns(book, options, context);
    if (!data)
        return RunOutcome::ShowDialogAgain;
    if (useOptions) {
        try {
            if (options.logX)
                parseLogBase(options.baseX);
            if (options.logY)
                parseLogBase(options.baseY);
        } catch (const Error& e) {
            context.showMessage(e.what());
            return RunOutcome::ShowDialogAgain;
        }
    }

    // Placed like a graph row: the chosen window when overlaying, else a new one.
    ChartId target = -1;
    ChartSpec chart;
    // An overlay needs the options on, a non-empty target and something other than the new-chart
    // entry. A negative id, here or from findChart, leads to a new window further down.
    if (useOptions && options.overlay && !options.target.empty() &&
        options.target != kNewChartEntry)
        target = context.findChart(options.target);
    if (target >= 0) {
        // The existing chart is copied, changed and written back with updateChart. Its bottom and
        // left axes go back to automatic before the options may set their scale.
        chart = context.chart(target);
        chart.bottom.automatic = true;
        chart.left.automatic = true;
    }
    ChartSeries series;
    series.kind = SeriesKind::Point3D;
    series.title = data->zName;
    series.marker = MarkerStyle::Circle;
    if (useOptions) {
        setScale(chart.bottom, options.logX, options.baseX);
        setScale(chart.left, options.logY, options.baseY);
        series.marks = options.marks;
        // This is the index the new series takes once it is pushed below, for example 2 when the
        // chart already holds two series.
        if (options.animation)
            chart.animatedSeries = chart.series.size();
        chart.legend = !options.animation;
    }
    chart.title = "3D Dot Plot of " + data->zName;
    chart.titleFontSize = 12;
    chart.caption = "3D dot plot " + names(*data);
    chart.bottom.title = data->xName;
    chart.bottom.titleFontSize = kAxisTitleFontSize;
    chart.left.title = data->zName;
    chart.left.titleFontSize = kAxisTitleFontSize;
    chart.depth = ChartAxis{};
    chart.depth->title = data->yName;
    chart.depth->titleFontSize = kAxisTitleFontSize;
    chart.view3DPercent = 50;
    // The axes are swapped for the 3-D view: y carries Z (the left axis) and z carries Y (the
    // depth axis), which matches the titles set above.
    series.x = data->x;
    series.y = data->z;
    series.z = data->y;
    chart.series.push_back(std::move(series));
    if (target >= 0)
        context.updateChart(target, chart);
    else
        target = context.showChart(chart);
    if (useOptions && options.animation)
        context.playChartAnimation(target);
    return RunOutcome::Reported;
}

} // namespace tallyra
