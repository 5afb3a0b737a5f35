/*
 * Registers the command-line forms of the control charts and turns options structs back into
 * command lines. Each chart has one binder function that maps option names to struct fields. The
 * same binder builds the registered command and serves toCommandLine, so the two directions use
 * one field list. limitOptions appends the shared limit-option fields after each chart's own.
 */
#include "core/stats/qc/qc_commands.h"

#include "core/command/command.h"
#include "core/stats/qc/ewma_chart.h"
#include "core/stats/qc/variables_charts.h"

namespace tallyra {

namespace {

// The options dialog's fields, shared by every control chart.
template <class Options>
CommandBinder<Options>& limitOptions(CommandBinder<Options>& binder, bool withConfidence) {
    // The flag is bound first; the binder's chain order is the order of the options.
    binder.flag("options", &Options::optionsDialog,
                "the options dialog has been opened: its level and bounds apply");
    // Without confidence the field keeps the struct's default text "0.9973".
    if (withConfidence)
        binder.text("confidence", &Options::confidence, "\"Confident Level :\"");
    // Returns the same binder so callers can return it directly after their own fields.
    return binder.flag("upper-bound", &Options::upperChecked, "place a bound on the upper limit")
        .text("upper", &Options::upperBound, "the upper bound")
        .flag("lower-bound", &Options::lowerChecked, "place a bound on the lower limit")
        .text("lower", &Options::lowerBound, "the lower bound");
}

CommandBinder<XbarChartOptions> xbarBinder() {
    using O = XbarChartOptions;
    // Only the X bar chart adds historical mean and sigma.
    CommandBinder<O> b("xbar-chart", "X bar (or individuals) control chart");
    b.column("data", &O::data, "the data column")
        .text("subgroup-size", &O::subgroupSize, "an integer, or an ID column")
        .text("historical-mean", &O::historicalMean, "optional")
        .text("historical-sigma", &O::historicalSigma, "optional")
        .text("first-row", &O::firstDataRow, "the first data row");
    return limitOptions(b, true);
}

// R and S charts bind the same fields and differ only in name and summary.
template <class O>
CommandBinder<O> spreadBinder(const char* name, const char* summary) {
    CommandBinder<O> b(name, summary);
    b.column("data", &O::data, "the data column")
        .text("subgroup-size", &O::subgroupSize, "an integer, or an ID column")
        .text("first-row", &O::firstDataRow, "the first data row");
    return limitOptions(b, true);
}

CommandBinder<RChartOptions> rBinder() {
    return spreadBinder<RChartOptions>("r-chart", "R control chart");
}

CommandBinder<SChartOptions> sBinder() {
    return spreadBinder<SChartOptions>("s-chart", "S control chart");
}

CommandBinder<AttributeChartOptions> attributeBinder(AttributeChartKind kind) {
    using O = AttributeChartOptions;
    // Both arrays are indexed by the kind's underlying value, so each entry's position must match
    // that value.
    static const char* const names[] = {"p-chart", "np-chart", "u-chart", "c-chart"};
    static const char* const summaries[] = {
        "P chart (proportion defective), samples of one size",
        "NP chart (number defective), samples of one size",
        "U chart (defects per unit), samples of one size", "C chart (defects per sample)"};
    const auto i = static_cast<std::size_t>(kind);
    // P and NP take a historical proportion; U and C take a historical mean.
    const bool proportion = kind == AttributeChartKind::P || kind == AttributeChartKind::NP;
    CommandBinder<O> b(names[i], summaries[i]);
    b.column("data", &O::data, "the counts column");
    // The C chart gets no sample-size option.
    if (kind != AttributeChartKind::C)
        b.text("sample-size", &O::sampleSize, "the sample size, an integer");
    b.text(proportion ? "historical-p" : "historical-mu", &O::historical, "optional")
        .text("first-row", &O::firstDataRow, "the first data row");
    return limitOptions(b, true);
}

CommandBinder<UnequalChartOptions> unequalBinder(UnequalChartKind kind) {
    using O = UnequalChartOptions;
    // Indexed the same way as the attribute arrays, by the kind's underlying value.
    static const char* const names[] = {"p-chart-unequal", "np-chart-unequal",
                                        "u-chart-unequal", "general-np-chart"};
    static const char* const summaries[] = {
        "P chart, samples of different sizes", "NP chart, samples of different sizes",
        "U chart, samples of different sizes",
        "General (standardised) NP chart, samples of different sizes"};
    const auto i = static_cast<std::size_t>(kind);
    CommandBinder<O> b(names[i], summaries[i]);
    // Here sample-size is a column reference, unlike the integer text of the attribute charts.
    b.column("data", &O::data, "the counts column")
        .column("sample-size", &O::sampleSize, "the column of sample sizes")
        .text(kind == UnequalChartKind::U ? "historical-mu" : "historical-p", &O::historical,
              "optional")
        .text("first-row", &O::firstDataRow, "the first data row");
    // false: these charts expose no confidence option.
    return limitOptions(b, false);
}

// The weight option starts from the struct's default text "0.2".
CommandBinder<EwmaChartOptions> ewmaBinder() {
    using O = EwmaChartOptions;
    CommandBinder<O> b("ewma-chart", "EWMA control chart");
    b.column("data", &O::data, "the data column")
        .text("subgroup-size", &O::subgroupSize, "an integer, or an ID column")
        .text("weight", &O::weight, "the weight of the EWMA")
        .text("first-row", &O::firstDataRow, "the first data row");
    return limitOptions(b, true);
}

// The kinds registerControlChartCommands walks through, one command each: four attribute and four
// unequal-size charts.
constexpr AttributeChartKind kAttributeKinds[] = {AttributeChartKind::P, AttributeChartKind::NP,
                                                  AttributeChartKind::U, AttributeChartKind::C};
constexpr UnequalChartKind kUnequalKinds[] = {UnequalChartKind::P, UnequalChartKind::NP,
                                              UnequalChartKind::U, UnequalChartKind::GeneralNP};

} // namespace

void registerControlChartCommands(CommandRegistry& registry) {
    registry.add(xbarBinder().build(runXbarChart));
    registry.add(rBinder().build(runRChart));
    registry.add(sBinder().build(runSChart));
    // The lambda captures kind by value, so each registered command runs its own kind.
    for (AttributeChartKind kind : kAttributeKinds)
        registry.add(attributeBinder(kind).build(
            [kind](Workbook& book, const AttributeChartOptions& o, AnalysisContext& context) {
                return runAttributeChart(kind, book, o, context);
            }));
    for (UnequalChartKind kind : kUnequalKinds)
        registry.add(unequalBinder(kind).build(
            [kind](Workbook& book, const UnequalChartOptions& o, AnalysisContext& context) {
                return runUnequalChart(kind, book, o, context);
            }));
    registry.add(ewmaBinder().build(runEwmaChart));
}

// Each call builds a fresh binder; the options are read through the same field list as
// registration.
CommandLine toCommandLine(const XbarChartOptions& options) {
    return xbarBinder().toCommandLine(options);
}

CommandLine toCommandLine(const RChartOptions& options) {
    return rBinder().toCommandLine(options);
}

CommandLine toCommandLine(const SChartOptions& options) {
    return sBinder().toCommandLine(options);
}

CommandLine toCommandLine(AttributeChartKind kind, const AttributeChartOptions& options) {
    return attributeBinder(kind).toCommandLine(options);
}

CommandLine toCommandLine(UnequalChartKind kind, const UnequalChartOptions& options) {
    return unequalBinder(kind).toCommandLine(options);
}

CommandLine toCommandLine(const EwmaChartOptions& options) {
    return ewmaBinder().toCommandLine(options);
}

} // namespace tallyra
