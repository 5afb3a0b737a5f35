/*
 * Serializes the pareto, probability-plot and capability charts with chartToJson, parses the text
 * back with the test JSON parser, and reads fields by key path, checking what scripts see of each.
 */
#include "core/charts/chart_json.h"
#include "core/stats/qc/capability.h"
#include "core/stats/qc/pareto.h"
#include "core/stats/qc/probability_plot.h"
#include "support/json_value.h"

#include <gtest/gtest.h>

namespace tallyra {
namespace {

using test::JsonValue;

// What scripts read of these charts: the second axis and the series on it,
// the probability scale, and the LSL and USL lines' pens and marks.
TEST(QcMoreJson, DescribesTheNewChartPieces) {
    // The labels B, A, B give counts 2 and 1: the left axis runs 0 to the total 3, and the
    // cumulative line starts at 2/3 of 100, that is 200/3.
    JsonValue pareto = test::JsonParser::parse(
        chartToJson(paretoChart(paretoFromLabels({"B", "A", "B"}), "Defects")));
    EXPECT_EQ(pareto["axes"]["right"]["title"].string, "Cumulative[%]");
    EXPECT_EQ(pareto["axes"]["right"]["range"].numbers(), (std::vector<double>{0, 100}));
    EXPECT_EQ(pareto["axes"]["left"]["range"].numbers(), (std::vector<double>{0, 3}));
    // A series on the left axis has no "axis" key at all; only the right-axis series names one.
    EXPECT_FALSE(pareto["series"][0].has("axis"));
    EXPECT_EQ(pareto["series"][1]["axis"].string, "right");
    EXPECT_EQ(pareto["series"][1]["y"].numbers()[0], 200.0 / 3);

    JsonValue normal = test::JsonParser::parse(chartToJson(
        probabilityPlotChart(StatWeibullPlot({1, 2, 4}), ProbabilityScale::Weibull, "Life")));
    EXPECT_EQ(normal["axes"]["left"]["probability"].string, "weibull");
    EXPECT_EQ(normal["lines"].size(), 1u);
    // lineStyles runs parallel to lines, so index 0 holds the reference line's dotted pen.
    EXPECT_EQ(normal["lineStyles"][0]["pen"]["style"].string, "dot");

    const std::vector<double> values{9.8, 10.1, 10.0, 10.3, 9.9, 10.2};
    // The limits are LSL 9.5 and USL 10.5. lineStyles[1] carries the USL mark, and lines[0] begins
    // at the LSL position 9.5.
    const CapabilityResult r = capabilityAnalysis({values}, 9.5, 10.5);
    JsonValue capa = test::JsonParser::parse(chartToJson(capabilityChart(values, r, "D")));
    EXPECT_EQ(capa["series"][0]["inLegend"].boolean, false);
    EXPECT_EQ(capa["series"][1]["axis"].string, "right");
    EXPECT_EQ(capa["lineStyles"].size(), 2u);
    EXPECT_EQ(capa["lineStyles"][1]["mark"].string, "USL");
    EXPECT_EQ(capa["lineStyles"][1]["pen"]["width"].asNumber(), 3);
    EXPECT_EQ(capa["lines"][0].numbers()[0], 9.5);
}

} // namespace
} // namespace tallyra
