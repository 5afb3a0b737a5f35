/*
 * Checks chartToJson by parsing its text back and reading fields. These include the caption and
 * title, each axis's scale, range and labels, and each series' kind, colour, marker and values.
 * They also include extra lines, control limits and the string forms used for values that are not
 * finite.
 */
#include "core/charts/chart_json.h"
#include "support/json_value.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tallyra {
namespace {

using test::JsonParser;
using test::JsonValue;

TEST(ChartJson, DescribesCaptionAxesSeriesAndLines) {
    ChartSpec chart;
    // Quotes and a tab in the caption must survive escaping and read back unchanged.
    chart.caption = "Scatter: \"Weight\"\tkg";
    chart.title = "Weight";
    chart.bottom.title = "Row";
    chart.left.title = "kg";
    chart.left.scale = AxisScale::Logarithmic;
    chart.left.logBase = 2;
    // Setting a range makes the axis non-automatic, and the range is written as given.
    chart.bottom.setRange(0, 10);
    chart.bottom.labels = {{1, "one"}};
    ChartSeries s;
    s.kind = SeriesKind::Point;
    s.title = "W";
    s.color = ChartColor{0, 0, 255};
    s.marker = MarkerStyle::Circle;
    s.x = {1, 2, 3};
    s.y = {0.1, 1.0 / 3, -4}; // -4 cannot be shown on a log axis
    s.highlighted = {1};
    chart.series.push_back(s);
    chart.lines.push_back({0, 0, 1, 2.5});

    const JsonValue j = JsonParser::parse(chartToJson(chart));
    EXPECT_EQ(j["caption"].string, chart.caption);
    EXPECT_EQ(j["title"].string, "Weight");
    const JsonValue& bottom = j["axes"]["bottom"];
    EXPECT_EQ(bottom["scale"].string, "linear");
    EXPECT_FALSE(bottom["automatic"].boolean);
    EXPECT_EQ(bottom["range"].numbers(), (std::vector<double>{0, 10}));
    EXPECT_EQ(bottom["labels"][0]["text"].string, "one");
    const JsonValue& left = j["axes"]["left"];
    EXPECT_EQ(left["scale"].string, "logarithmic");
    EXPECT_EQ(left["logBase"].number, 2);
    // The log axis range covers only the positive values, 0.1 up to 1/3, leaving out -4.
    EXPECT_EQ(left["range"].numbers(), (std::vector<double>{0.1, 1.0 / 3}));
    const JsonValue& series = j["series"][0];
    EXPECT_EQ(series["kind"].string, "point");
    EXPECT_EQ(series["title"].string, "W");
    // The colour 0, 0, 255 is written as a lowercase hex string.
    EXPECT_EQ(series["color"].string, "#0000ff");
    EXPECT_EQ(series["marker"].string, "circle");
    EXPECT_EQ(series["y"].numbers(), s.y); // full precision: 1/3 reads back exactly
    EXPECT_EQ(series["highlighted"][0].number, 1);
    EXPECT_EQ(j["lines"][0].numbers(), (std::vector<double>{0, 0, 1, 2.5}));
}

TEST(ChartJson, ControlLimitsAndNonFiniteValues) {
    ChartSpec chart;
    ChartSeries s;
    s.kind = SeriesKind::ControlChart;
    s.x = {0, 1};
    s.y = {5, 6};
    // Center 5.5, upper limit 9 and an infinite lower limit.
    s.control = ControlLimits{5.5, 9, -INFINITY};
    chart.series.push_back(s);
    ChartSeries steps;
    steps.kind = SeriesKind::Stairs;
    steps.x = {0, 1};
    steps.y = {INFINITY, NAN};
    chart.series.push_back(steps);

    // The left range is worked out from finite values only: the data's low of 5 and the upper
    // limit 9. The stairs' INF and NAN and the -INF limit are left out.
    const JsonValue j = JsonParser::parse(chartToJson(chart));
    const JsonValue& control = j["series"][0]["control"];
    EXPECT_EQ(j["series"][0]["kind"].string, "control-chart");
    EXPECT_EQ(control["center"].number, 5.5);
    EXPECT_EQ(control["upper"].number, 9);
    // Non-finite numbers become the strings INF, -INF and NAN, since JSON numbers cannot hold
    // them.
    EXPECT_EQ(control["lower"].string, "-INF");
    EXPECT_EQ(control["limitPen"]["style"].string, "dot");
    EXPECT_EQ(control["textFormat"].string, "0.00");
    EXPECT_EQ(j["series"][1]["y"][0].string, "INF");
    EXPECT_EQ(j["series"][1]["y"][1].string, "NAN");
    // The value axis spans the finite limit, not the infinite ones.
    EXPECT_EQ(j["axes"]["left"]["range"].numbers(), (std::vector<double>{5, 9}));
    EXPECT_TRUE(j["axes"]["left"]["automatic"].boolean);
}

// Each series kind has a name of its own, so a reader can tell a pie from a line.
TEST(ChartJson, EverySeriesKindIsNamed) {
    const std::pair<SeriesKind, const char*> kinds[] = {
        {SeriesKind::HorizontalLine, "horizontal-line"}, {SeriesKind::Pie, "pie"},
        {SeriesKind::Shape, "shape"},                    {SeriesKind::Arrow, "arrow"},
        {SeriesKind::Point3D, "point-3d"},
    };
    for (const auto& [kind, name] : kinds) {
        ChartSpec chart;
        ChartSeries s;
        s.kind = kind;
        chart.series.push_back(s);
        EXPECT_EQ(JsonParser::parse(chartToJson(chart))["series"][0]["kind"].string, name);
    }
}

} // namespace
} // namespace tallyra
