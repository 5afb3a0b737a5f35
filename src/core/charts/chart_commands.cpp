/*
 * Implements the chart script command. Option text is parsed into chart-type settings and a
 * ChartInput, and runChartCommand sends it to the histogram, box-plot or generic chart-type
 * runner. Reverse functions turn a dialog's settings and input back into options, so the same name
 * tables serve both parsing and writing. A single binder from chartBinder defines the option names
 * both for registration and for toCommandLine. Every parse ignores case and surrounding blanks,
 * and unknown text throws Error naming the accepted words.
 */
#include "core/charts/chart_commands.h"

#include "core/charts/box_plot_chart.h"

#include "core/command/command.h"
#include "core/error.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace tallyra {

namespace {

using Opts = ChartCommandOptions;

struct KindName {
    const char* name;
    ChartKind kind;
};
// Serves both directions: parseKind searches by name, kindName by kind. Histogram and boxplot are
// absent because they run their own charts rather than a chart type.
constexpr KindName kKinds[] = {
    {"line", ChartKind::Line},     {"hline", ChartKind::HorizLine}, {"area", ChartKind::Area},
    {"point", ChartKind::Point},   {"bar", ChartKind::Bar},         {"hbar", ChartKind::HorizBar},
    {"pie", ChartKind::Pie},       {"shapes", ChartKind::Shapes},   {"stairs", ChartKind::Stairs},
    {"arrows", ChartKind::Arrows},
};

// The two dialogs that draw their own chart rather than a chart type.
constexpr const char* kHistogramKind = "histogram";
constexpr const char* kBoxPlotKind = "boxplot";

// The histogram types parseHistogramKind accepts, compared by their hyphenated keys.
constexpr HistogramKind kHistogramKinds[] = {
    HistogramKind::Frequency,           HistogramKind::Percent,
    HistogramKind::Density,             HistogramKind::CumulativeFrequency,
    HistogramKind::CumulativePercent,   HistogramKind::CumulativeDensity,
};

struct ModeName {
    const char* name;
    ChartInputMode mode;
};
// value is an alias of y. Since modeName returns the first match, YAxis is always written back as
// y, which parseMode still accepts for a pie.
constexpr ModeName kModes[] = {
    {"x", ChartInputMode::XAxis},
    {"y", ChartInputMode::YAxis},
    {"xy", ChartInputMode::XAndY},
    {"label", ChartInputMode::YWithLabel},
    {"value", ChartInputMode::YAxis},
};

// The bar styles, searched by their lowered display names in chartTypeSettings.
constexpr BarStyle kBarStyles[] = {BarStyle::Rectangle, BarStyle::Pyramid, BarStyle::Cylinder};

std::string lowered(std::string text) {
    // The unsigned char parameter keeps tolower defined for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string trimmed(const std::string& text) {
    // Only spaces and tabs are stripped; an all-blank text becomes empty.
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::vector<std::string> split(const std::string& text, char separator) {
    // Always returns at least one part: empty text gives one empty part, and a trailing separator
    // gives an empty last part, so C1,C2; yields C1,C2 and an empty row.
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}

ChartKind parseKind(const std::string& text) {
    const std::string name = lowered(trimmed(text));
    for (const KindName& k : kKinds)
        if (name == k.name)
            return k.kind;
    // Also reached for histogram and boxplot, so callers test isKind for those first.
    throw Error("Unknown chart kind '" + text +
                "'; use line, hline, area, point, bar, hbar, pie, shapes, stairs, arrows, "
                "histogram or boxplot.");
}

bool isKind(const Opts& options, const char* name) {
    return lowered(trimmed(options.kind)) == name;
}

// "Cumulative Percent" is written cumulative-percent.
std::string histogramKindKey(HistogramKind kind) {
    std::string key = lowered(histogramKindName(kind));
    std::replace(key.begin(), key.end(), ' ', '-');
    return key;
}

HistogramKind parseHistogramKind(const std::string& text) {
    const std::string name = lowered(trimmed(text));
    for (HistogramKind kind : kHistogramKinds)
        if (name == histogramKindKey(kind))
            return kind;
    throw Error("Unknown histogram type '" + text +
                "'; use frequency, percent, density, cumulative-frequency, cumulative-percent "
                "or cumulative-density.");
}

const char* kindName(ChartKind kind) {
    for (const KindName& k : kKinds)
        if (k.kind == kind)
            return k.name;
    return "";
}

ChartInputMode parseMode(const std::string& text, ChartKind kind) {
    const std::string name = lowered(trimmed(text));
    // An empty mode means Y for a pie and X and Y for every other kind.
    if (name.empty())
        return kind == ChartKind::Pie ? ChartInputMode::YAxis : ChartInputMode::XAndY;
    for (const ModeName& m : kModes) {
        if (name != m.name)
            continue;
        // A pie accepts only the Y modes, so x or xy for a pie leaves the loop and reaches the pie
        // message.
        if (kind == ChartKind::Pie && m.mode != ChartInputMode::YAxis &&
            m.mode != ChartInputMode::YWithLabel)
            break;
        return m.mode;
    }
    if (kind == ChartKind::Pie)
        throw Error("Unknown mode '" + text + "' for a pie; use value or label.");
    throw Error("Unknown mode '" + text + "'; use x, y, xy or label.");
}

const char* modeName(ChartInputMode mode) {
    for (const ModeName& m : kModes)
        if (m.mode == mode)
            return m.name;
    return "";
}

// "C12:Name" (what the dialogs list) becomes "C12"; anything else stays.
std::string shortColumnRef(const std::string& cell) {
    const std::string text = trimmed(cell);
    const std::size_t colon = text.find(':');
    // Requires a C, at least one character before the colon and only digits in between. C12:Name
    // and c12:Name give C12, while C:Name, C1a:Name and A1 are returned as written.
    if (colon == std::string::npos || colon < 2 || (text[0] != 'C' && text[0] != 'c'))
        return cell;
    const bool digits = std::all_of(text.begin() + 1, text.begin() + static_cast<long>(colon),
                                    [](unsigned char c) { return std::isdigit(c); });
    return digits ? "C" + text.substr(1, colon - 1) : cell;
}

CommandBinder<Opts> chartBinder() {
    // Built anew on each call; registration and toCommandLine both use it, so they know the same
    // option names.
    return CommandBinder<Opts>("chart", "Graph charts of the chart input dialogs")
        .text("kind", &Opts::kind,
              "line, hline, area, point, bar, hbar, pie, shapes, stairs, arrows, histogram or "
              "boxplot")
        .text("mode", &Opts::mode, "x, y, xy or label (pie: value or label); empty: the first")
        .text("graphs", &Opts::graphs, "the graph rows: C1,C2;C3,C4 (';' between rows)")
        .text("first-row", &Opts::firstDataRow, "the first data row")
        .text("style", &Opts::style,
              "bar: bar, pyramid or cylinder; shapes: rectangle, circle, vertline, horizline, "
              "triangle, inverttriangle, line, diamond, cube or cross")
        .flag("stack", &Opts::stack, "bar: stack each graph's values in one column")
        .text("histogram", &Opts::histogram,
              "histogram: frequency, percent, density, cumulative-frequency, "
              "cumulative-percent or cumulative-density")
        .text("intervals", &Opts::intervals, "histogram: the number of intervals; empty: automatic")
        .flag("options", &Opts::options, "apply the chart options even at their defaults")
        .flag("log-x", &Opts::logX, "logarithmic bottom axis")
        .text("base-x", &Opts::baseX, "its base")
        .flag("log-y", &Opts::logY, "logarithmic left axis")
        .text("base-y", &Opts::baseY, "its base")
        .flag("overlay", &Opts::overlay, "overlay the graphs on the same page")
        .text("target", &Opts::target, "the caption of the chart to overlay on")
        .flag("marks", &Opts::marks, "value marks")
        .flag("animation", &Opts::animation, "animate the last series");
}

} // namespace

ChartTypeSettings chartTypeSettings(const ChartCommandOptions& options) {
    ChartTypeSettings settings;
    settings.kind = parseKind(options.kind);
    const std::string style = lowered(trimmed(options.style));
    // Compared after lowering both sides, so case in the option never matters.
    if (settings.kind == ChartKind::Bar && !style.empty()) {
        const auto found = std::find_if(std::begin(kBarStyles), std::end(kBarStyles),
                                        [&](BarStyle s) { return lowered(barStyleName(s)) == style; });
        if (found == std::end(kBarStyles))
            throw Error("Unknown bar style '" + options.style + "'; use bar, pyramid or cylinder.");
        settings.barStyle = *found;
    } else if (settings.kind == ChartKind::Shapes && !style.empty()) {
        const auto found =
            std::find_if(std::begin(kShapeStyles), std::end(kShapeStyles),
                         [&](ShapeStyle s) { return lowered(shapeStyleName(s)) == style; });
        if (found == std::end(kShapeStyles))
            throw Error("Unknown shape style '" + options.style +
                        "'; use rectangle, circle, vertline, horizline, triangle, "
                        "inverttriangle, line, diamond, cube or cross.");
        settings.shapeStyle = *found;
    } else if (!style.empty()) {
        throw Error("A " + std::string(kindName(settings.kind)) +
                    " chart has no style; style is for bar and shapes charts.");
    }
    // stack is checked apart from style, so a non-bar kind with stack fails even without a style.
    if (options.stack && settings.kind != ChartKind::Bar)
        throw Error("stack is for bar charts only.");
    settings.stack = options.stack;
    return settings;
}

ChartInput chartInputOf(const Workbook& book, const ChartCommandOptions& options) {
    ChartInput input;
    // Checked before parseKind, which would reject these two names.
    if (isKind(options, kHistogramKind) || isKind(options, kBoxPlotKind)) {
        // Their dialogs fix the mode: the histogram reads X, the box plot Y.
        const ChartInputMode fixed =
            isKind(options, kHistogramKind) ? ChartInputMode::XAxis : ChartInputMode::YAxis;
        // The mode is parsed as for a line chart, so x, y, xy, label and value are all recognised
        // here. value passes for a box plot because it means Y.
        if (!trimmed(options.mode).empty() &&
            parseMode(options.mode, ChartKind::Line) != fixed)
            throw Error("A " + lowered(trimmed(options.kind)) + " takes mode " +
                        modeName(fixed) + " only.");
        input.mode = fixed;
    } else {
        input.mode = parseMode(options.mode, parseKind(options.kind));
    }
    input.firstDataRow = options.firstDataRow;
    if (!trimmed(options.graphs).empty()) {
        // Each ';' part is a graph row and each ',' part a cell. Blank cells stay empty so later
        // cells keep their column position; other cells are resolved against the workbook.
        for (const std::string& row : split(options.graphs, ';')) {
            std::vector<std::string> cells;
            for (const std::string& cell : split(row, ',')) {
                const std::string text = trimmed(cell);
                cells.push_back(text.empty() ? text : resolveColumnItem(book, text));
            }
            input.rows.push_back(std::move(cells));
        }
    }
    // Chart options are attached only when a value differs from a default-constructed
    // ChartCommandOptions or a flag is set; otherwise input.options stays unset.
    const ChartCommandOptions defaults;
    const bool given = options.options || options.logX != defaults.logX ||
                       options.baseX != defaults.baseX || options.logY != defaults.logY ||
                       options.baseY != defaults.baseY || options.overlay ||
                       !options.target.empty() || options.marks || options.animation;
    if (given) {
        ChartOptions o;
        o.logX = options.logX;
        o.baseX = options.baseX;
        o.logY = options.logY;
        o.baseY = options.baseY;
        o.overlay = options.overlay;
        // overlay without a target goes to kNewChartEntry; a target without overlay is still
        // copied.
        o.overlayTarget = options.overlay && options.target.empty() ? kNewChartEntry
                                                                    : options.target;
        o.marks = options.marks;
        o.animation = options.animation;
        input.options = o;
    }
    return input;
}

ChartCommandOptions chartCommandOptions(const ChartTypeSettings& settings,
                                        const ChartInput& input) {
    // Reverses chartTypeSettings and chartInputOf for a dialog's state; kindName gives an empty
    // kind for kinds outside the table.
    ChartCommandOptions o;
    o.kind = kindName(settings.kind);
    o.mode = modeName(input.mode);
    if (settings.kind == ChartKind::Bar)
        o.style = lowered(barStyleName(settings.barStyle));
    else if (settings.kind == ChartKind::Shapes)
        o.style = lowered(shapeStyleName(settings.shapeStyle));
    o.stack = settings.kind == ChartKind::Bar && settings.stack;
    o.firstDataRow = input.firstDataRow;

    // Only the cells the mode uses; blank rows at the end change nothing.
    const std::size_t used = static_cast<std::size_t>(graphTableColumns(input.mode));
    std::vector<std::string> rows;
    for (const auto& cells : input.rows) {
        std::string row;
        for (std::size_t c = 0; c < used; ++c) {
            if (c > 0)
                row += ',';
            if (c < cells.size() && !trimmed(cells[c]).empty())
                row += shortColumnRef(cells[c]);
        }
        rows.push_back(trimmed(row).find_first_not_of(',') == std::string::npos ? "" : row);
    }
    while (!rows.empty() && rows.back().empty())
        rows.pop_back();
    for (std::size_t r = 0; r < rows.size(); ++r)
        o.graphs += (r > 0 ? ";" : "") + rows[r];

    // Chart options are written only when the input carries them, matching chartInputOf, which
    // sets them only when a value differs from the defaults.
    if (input.options)
        setChartOptionFields(o, *input.options);
    return o;
}

ChartCommandOptions histogramCommandOptions(const ChartInput& input,
                                            const std::optional<HistogramAttributes>& attributes) {
    ChartTypeSettings line;
    // A default ChartTypeSettings is passed only to reuse the row writing. Its kind and mode are
    // then overwritten or cleared, as the histogram's mode is fixed.
    ChartCommandOptions o = chartCommandOptions(line, input);
    o.kind = kHistogramKind;
    o.mode.clear();
    if (attributes) {
        o.histogram = histogramKindKey(attributes->kind);
        // intervals is written only when chosen, so an automatic count goes out as an empty
        // option.
        if (attributes->chosenIntervals)
            o.intervals = std::to_string(attributes->intervals);
    }
    return o;
}

ChartCommandOptions boxPlotCommandOptions(const ChartInput& input) {
    ChartTypeSettings line;
    ChartCommandOptions o = chartCommandOptions(line, input);
    // As for the histogram, with no extra fields: the box plot's mode is fixed to Y.
    o.kind = kBoxPlotKind;
    o.mode.clear();
    return o;
}

RunOutcome runChartCommand(Workbook& book, const ChartCommandOptions& options,
                           AnalysisContext& context) {
    // The histogram type and interval count are parsed before the graphs are resolved, so a bad
    // type throws before any cell is read.
    if (isKind(options, kHistogramKind)) {
        HistogramAttributes attributes;
        attributes.kind = parseHistogramKind(options.histogram);
        if (!trimmed(options.intervals).empty()) {
            const std::optional<int> count = parseIntervalCount(options.intervals, context);
            // A count parseIntervalCount cannot accept ends the run as Stopped instead of
            // throwing.
            if (!count)
                return RunOutcome::Stopped;
            attributes.chosenIntervals = true;
            attributes.intervals = *count;
        }
        const ChartInput input = chartInputOf(book, options);
        return runHistogramChart(book, input, attributes, context) ? RunOutcome::Reported
                                                                   : RunOutcome::Stopped;
    }
    if (isKind(options, kBoxPlotKind)) {
        const ChartInput input = chartInputOf(book, options);
        return runBoxPlotChart(book, input, context) ? RunOutcome::Reported
                                                     : RunOutcome::Stopped;
    }
    // Settings are parsed before the input, so a bad kind or style fails before the graph cells
    // are resolved.
    const ChartTypeSettings settings = chartTypeSettings(options);
    const ChartInput input = chartInputOf(book, options);
    return runChartType(book, input, settings, context) ? RunOutcome::Reported
                                                        : RunOutcome::Stopped;
}

void registerChartCommands(CommandRegistry& registry) {
    registry.add(chartBinder().build(runChartCommand));
}

CommandLine toCommandLine(const ChartCommandOptions& options) {
    // Uses the same binder as registration, so the written line uses the option names the command
    // accepts.
    return chartBinder().toCommandLine(options);
}

} // namespace tallyra
