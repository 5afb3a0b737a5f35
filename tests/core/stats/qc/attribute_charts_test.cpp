/*
 * Tests equal-size attribute control charts (P, NP, C, U) and different-size charts (P, NP, U,
 * General NP) through runAttributeChart and runUnequalChart. Each case builds a fresh workbook
 * with numberColumns, runs the chart into a RecordingContext and reads back the recorded
 * ChartSpec. It checks control limits, highlighted points, series titles and styles. For bad input
 * it checks the single message shown with RunOutcome::ShowDialogAgain and that no chart is drawn.
 * The last test checks every chart kind against the textbook three-sigma formulas over several
 * sample sizes.
 */
#include "core/stats/qc/attribute_charts.h"
#include "core/stats/qc/unequal_attribute_charts.h"
#include "qc_test_data.h"
#include "support/recording_context.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tallyra {
namespace {

using test::numberColumns;
using test::RecordingContext;
using Kind = AttributeChartKind;
using Unequal = UnequalChartKind;
using Strings = std::vector<std::string>;
using Values = std::vector<double>;

// Builds equal-size options that read counts from column C1 headed Count; the sample size and
// historical value are passed as the text a user would type, so their parsing and validation are
// exercised too.
AttributeChartOptions attribute(const char* size, const char* historical = "") {
    AttributeChartOptions o;
    o.data = "C1:Count";
    o.sampleSize = size;
    o.historical = historical;
    return o;
}

// Same for different sizes, with per-sample sizes read from column C2 headed Size, which
// runUnequal and the refusal cases fill.
UnequalChartOptions unequal(const char* historical = "") {
    UnequalChartOptions o;
    o.data = "C1:Count";
    o.sampleSize = "C2:Size";
    o.historical = historical;
    return o;
}

// ---- Equal sample sizes ----

TEST(AttributeCharts, WorkedCases) {
    AttributeChartOptions level = attribute("50");
    level.optionsDialog = true;
    level.confidence = "0.95"; // still three-sigma limits
    AttributeChartOptions ignored = attribute("50", "0.5");
    ignored.optionsDialog = true; // the historical box is ignored then
    // Checking an upper bound of 1.5 on a P chart still yields an expected upper limit of 1 in the
    // cases below, so the reported bound is held to a proportion of at most 1.
    AttributeChartOptions capped = attribute("50");
    capped.optionsDialog = capped.upperChecked = true;
    capped.upperBound = "1.5";
    // Counts 2, 3, 1 and 4 over four samples of 50 give p̄ = 10/200 = 0.05 and p̄(1 − p̄) =
    // 0.0475, so the upper limit is 0.05 + 3·0.0308 ≈ 0.1425; the matching lower limit is
    // negative, and the cases expect 0 instead.
    const double pUpper = 0.05 + 3 * std::sqrt(0.0475 / 50);
    // In the rows below, red lists the indexes the chart must highlight. Historical p 0.5 gives
    // limits 0.5 ± 0.212, so every proportion from 0.02 to 0.08 is marked. NP historical 0.1 with
    // n = 20 centres at 2 with σ = √1.8 ≈ 1.34, so UCL ≈ 6.02 and only the 7 is marked. C over 2,
    // 4, 6, 4 centres at 4 with σ = 2, giving 10 and an unclipped −2. U with historical 10 and
    // size 5 expects a centre of 10/5 = 2.
    const struct {
        const char* name;
        Kind kind;
        Values counts;
        AttributeChartOptions options;
        double center, upper, lower;
        std::vector<std::size_t> red;
    } cases[] = {
        {"P", Kind::P, {2, 3, 1, 4}, attribute("50"), 0.05, pUpper, 0, {}},
        {"P at 0.95", Kind::P, {2, 3, 1, 4}, level, 0.05, pUpper, 0, {}},
        {"P historical ignored", Kind::P, {2, 3, 1, 4}, ignored, 0.05, pUpper, 0, {}},
        {"P bound capped", Kind::P, {2, 3, 1, 4}, capped, 0.05, 1, 0, {}},
        {"P historical", Kind::P, {2, 3, 1, 4}, attribute("50", "0.5"), 0.5,
         0.5 + 3 * std::sqrt(0.25 / 50), 0.5 - 3 * std::sqrt(0.25 / 50), {0, 1, 2, 3}},
        {"NP historical", Kind::NP, {1, 2, 3, 7}, attribute("20", "0.1"), 2,
         2 + 3 * std::sqrt(1.8), 0, {3}},
        {"NP", Kind::NP, {1, 2, 3, 6}, attribute("20"), 3, 3 + 3 * std::sqrt(3 * 0.85), 0, {}},
        {"C", Kind::C, {2, 4, 6, 4}, attribute(""), 4, 10, -2, {}},
        {"C historical", Kind::C, {2, 4, 6, 4}, attribute("", "1"), 1, 4, -2, {2}},
        {"U historical", Kind::U, {1, 2, 3, 4}, attribute("5", "10"), 2,
         2 + 3 * std::sqrt(0.4), 2 - 3 * std::sqrt(0.4), {}},
    };
    // Each case gets its own workbook and context, so recorded charts and messages never carry
    // over; the limits live on the first series' control record.
    for (const auto& c : cases) {
        Workbook book = numberColumns({{"Count", c.counts}});
        RecordingContext ctx;
        ASSERT_EQ(runAttributeChart(c.kind, book, c.options, ctx), RunOutcome::Reported) << c.name;
        const ChartSeries& s = ctx.charts().at(0).series.at(0);
        EXPECT_NEAR(s.control->center, c.center, 1e-12) << c.name;
        EXPECT_NEAR(s.control->upper, c.upper, 1e-12) << c.name;
        EXPECT_NEAR(s.control->lower, c.lower, 1e-12) << c.name;
        // highlighted is compared as a whole vector, so both which indexes are marked and their
        // order matter.
        EXPECT_EQ(s.highlighted, c.red) << c.name;
    }
}

// Places the data in column 12, away from the helper's C1, so captions and axis titles must come
// from the referenced column's header.
TEST(AttributeCharts, TitlesNameTheColumn) {
    // numberColumns only seeds a workbook; the header Defects12 goes in row 1 and the values 2, 3
    // and 4 in rows 2 to 4 of column 12.
    Workbook book = numberColumns({{"A", {1}}});
    book.setTextRC(1, 12, "Defects12");
    for (int r = 2; r < 5; ++r)
        book.setNumberRC(r, 12, r);
    AttributeChartOptions o = attribute("10");
    o.data = "C12:Defects12";
    const struct {
        Kind kind;
        const char* caption;
        const char* valueTitle;
    } cases[] = {{Kind::P, "P Chart: Defects12", "Proportion"},
                 {Kind::NP, "NP Chart: Defects12", "Sample Count"},
                 {Kind::U, "U Chart: Defects12", "Sample Count"},
                 {Kind::C, "C Chart: Defects12", "Sample Count"}};
    for (const auto& c : cases) {
        RecordingContext ctx;
        ASSERT_EQ(runAttributeChart(c.kind, book, o, ctx), RunOutcome::Reported);
        EXPECT_EQ(ctx.charts().at(0).caption, c.caption);
        // The title is the caption with its colon turned into " for", e.g. "P Chart: Defects12"
        // becomes "P Chart for Defects12".
        EXPECT_EQ(ctx.charts().at(0).title, std::string(c.caption).replace(
                                                 std::string(c.caption).find(':'), 1, " for"));
        // Only P is titled "Proportion"; NP, U and C all use "Sample Count".
        EXPECT_EQ(ctx.charts().at(0).left.title, c.valueTitle);
    }
}

// Each refusal must return ShowDialogAgain with exactly one message and no chart. A historical NP
// value of 1.2 parses but is rejected as invalid. A size of 2.5 is refused like 0 and −4. The C
// cases leave the size empty and still reach the count check, where −1 fails. A U count of 6
// exceeds its size of 5.
TEST(AttributeCharts, Refusals) {
    const struct {
        Kind kind;
        AttributeChartOptions options;
        Values counts;
        const char* message;
    } cases[] = {
        {Kind::P, attribute("50", "x"), {1}, "Historical p error!"},
        {Kind::NP, attribute("50", "1.2"), {1}, "Invalid value of Historical p!"},
        {Kind::U, attribute("50", "x"), {1}, "Historical mu error!"},
        {Kind::C, attribute("", "-"), {1}, "Historical mu error!"},
        {Kind::P, attribute(""), {1}, "Sample size null!"},
        {Kind::NP, attribute("2.5"), {1}, "Sample size error!"},
        {Kind::P, attribute("0"), {1}, "Sample size error!"},
        {Kind::U, attribute("0"), {1}, "Sample size error!"},
        {Kind::U, attribute("-4"), {1}, "Sample size error!"},
        {Kind::C, attribute(""), {1, -1}, "Value must be positive!"},
        {Kind::U, attribute("5"), {3, 6}, "Value must be less than sample size!"},
    };
    for (const auto& c : cases) {
        Workbook book = numberColumns({{"Count", c.counts}});
        RecordingContext ctx;
        EXPECT_EQ(runAttributeChart(c.kind, book, c.options, ctx), RunOutcome::ShowDialogAgain);
        EXPECT_EQ(ctx.messages, Strings{c.message});
        EXPECT_TRUE(ctx.charts().empty());
    }
}

// ---- Different sample sizes ----

struct UnequalChart {
    ChartSpec chart;
    const Values& statistic() const { return chart.series.at(0).y; }
    const Values& upper() const { return chart.series.at(1).y; }
    const Values& lower() const { return chart.series.at(2).y; }
    const Values& center() const { return chart.series.at(3).y; }
};

// Counts go to C1 and sizes to C2 to match unequal()'s references. It expects success with no
// messages. When no chart was recorded it returns an empty ChartSpec, so later accessor calls fail
// by exception instead of reading past the vector.
UnequalChart runUnequal(Unequal kind, const Values& counts, const Values& sizes,
                        const UnequalChartOptions& options = unequal()) {
    Workbook book = numberColumns({{"Count", counts}, {"Size", sizes}});
    RecordingContext ctx;
    EXPECT_EQ(runUnequalChart(kind, book, options, ctx), RunOutcome::Reported);
    EXPECT_TRUE(ctx.messages.empty());
    return {ctx.charts().empty() ? ChartSpec{} : ctx.charts().at(0)};
}

TEST(UnequalCharts, PChartStepsPerSample) {
    const UnequalChart c = runUnequal(Unequal::P, {5, 5, 5}, {50, 100, 200});
    // Pooled p̄ = 15/350 ≈ 0.042857. For n = 50, 3√(p̄(1 − p̄)/50) ≈ 0.0859 gives UCL ≈ 0.1288.
    // For n = 200 the half-width shrinks to ≈ 0.0430, giving ≈ 0.0858, hence the stair-stepped
    // limit lines.
    const double p = 15.0 / 350;
    EXPECT_NEAR(c.upper()[0], p + 3 * std::sqrt(p * (1 - p) / 50), 1e-15);
    EXPECT_NEAR(c.upper()[0], 0.1288, 1e-4);
    EXPECT_NEAR(c.upper()[2], 0.0858, 1e-4);
    // Every computed lower limit is negative here, so each is shown as 0.
    EXPECT_EQ(c.lower(), (Values{0, 0, 0}));
    EXPECT_EQ(c.statistic(), (Values{0.1, 0.05, 0.025}));
    EXPECT_EQ(c.center(), (Values{p, p, p}));
    const auto& s = c.chart.series;
    EXPECT_EQ(s[0].title, "P Value");
    EXPECT_EQ(s[0].kind, SeriesKind::Line);
    EXPECT_EQ(s[0].marker, MarkerStyle::Triangle);
    EXPECT_EQ(s[1].title, "UCL");
    EXPECT_EQ(s[1].kind, SeriesKind::Stairs);
    EXPECT_EQ(s[1].color, chart_colors::kRed);
    EXPECT_EQ(s[2].title, "LCL");
    EXPECT_EQ(s[2].kind, SeriesKind::Stairs);
    // For P the centre is one value, so its title carries p̄ to four decimals.
    EXPECT_EQ(s[3].title, "CL = 0.0429");
    EXPECT_EQ(c.chart.caption, "P Chart: Count");
    EXPECT_EQ(c.chart.left.title, "Proportion");
    EXPECT_TRUE(c.chart.legend);
}

TEST(UnequalCharts, NpChartCapsAtTheSampleSizeAndMarksPointsBeyond) {
    // p̄ = 14/36: for n = 3 the formula's upper limit passes 3.
    UnequalChart c = runUnequal(Unequal::NP, {2, 2, 10}, {3, 3, 30});
    // With n = 3, n·p̄ ≈ 1.167 and 3√(1.167·0.611) ≈ 2.53, so the formula gives ≈ 3.70 and the
    // limit is cut to 3.
    EXPECT_EQ(c.upper()[0], 3);
    EXPECT_NEAR(c.center()[2], 30 * 14.0 / 36, 1e-12);
    // The NP centre n·p̄ varies per sample, so CL is a stair line titled without a value.
    EXPECT_EQ(c.chart.series[3].title, "CL");
    EXPECT_EQ(c.chart.series[3].kind, SeriesKind::Stairs);
    EXPECT_EQ(c.chart.series[0].title, "NP Value");
    EXPECT_EQ(c.chart.left.labelSize, 20);

    // Four samples of 100 with 23 defects give p̄ = 0.0575, n·p̄ = 5.75 and UCL ≈ 5.75 + 3·2.33 ≈
    // 12.7, so only the count of 20 is marked; in different-size charts the marks sit on the
    // statistic series.
    c = runUnequal(Unequal::NP, {1, 1, 1, 20}, {100, 100, 100, 100});
    EXPECT_EQ(c.chart.series[0].highlighted, (std::vector<std::size_t>{3}));
}

TEST(UnequalCharts, UAndGeneralNp) {
    // With historical ū = 0.5 the centre stays 0.5 for every size, and for n = 10 the upper limit
    // is 0.5 + 3√(0.5/10).
    UnequalChart c = runUnequal(Unequal::U, {1, 2, 3}, {5, 10, 20}, unequal("0.5"));
    EXPECT_EQ(c.center(), (Values{0.5, 0.5, 0.5}));
    EXPECT_NEAR(c.upper()[1], 0.5 + 3 * std::sqrt(0.05), 1e-15);
    EXPECT_EQ(c.chart.series[3].title, "CL = 0.5000");
    EXPECT_EQ(c.chart.left.title, "Sample Count");

    // General NP plots the score (x − n p̄)/√(n p̄(1 − p̄)) with pooled p̄ = 16/150 ≈ 0.107, so
    // its limits are the constants ±3 around 0; for the second sample, (5 − 5.33)/2.18 ≈ −0.15.
    c = runUnequal(Unequal::GeneralNP, {2, 5, 9}, {40, 50, 60});
    const double p = 16.0 / 150;
    EXPECT_EQ(c.upper(), (Values{3, 3, 3}));
    EXPECT_EQ(c.lower(), (Values{-3, -3, -3}));
    EXPECT_EQ(c.center(), (Values{0, 0, 0}));
    EXPECT_NEAR(c.statistic()[1], (5 - 50 * p) / std::sqrt(50 * p * (1 - p)), 1e-15);
    EXPECT_EQ(c.chart.caption, "General NP Chart: Count");

    // A pooled rate of 0: the statistic is not finite; the chart still opens.
    c = runUnequal(Unequal::GeneralNP, {0, 0}, {10, 20});
    EXPECT_TRUE(std::isnan(c.statistic()[0]));
}

TEST(UnequalCharts, BoundsReplaceTheLinesButNotTheJudgement) {
    UnequalChartOptions lower = unequal();
    lower.optionsDialog = lower.lowerChecked = true;
    lower.lowerBound = "0.15";
    // ū = 11/40: the first sample's 0.1 lies under the bound but above its
    // computed lower limit (0), so it is not marked.
    UnequalChart c = runUnequal(Unequal::U, {1, 2, 8}, {10, 10, 20}, lower);
    // The checked lower bound replaces the drawn LCL on every sample, while UCL stays as computed
    // from ū = 0.275, e.g. 0.275 + 3√0.0275 ≈ 0.772 for n = 10.
    EXPECT_EQ(c.lower(), (Values{0.15, 0.15, 0.15}));
    EXPECT_NEAR(c.upper()[0], 11.0 / 40 + 3 * std::sqrt(11.0 / 40 / 10), 1e-15);
    EXPECT_TRUE(c.chart.series[0].highlighted.empty());

    UnequalChartOptions opened = unequal();
    opened.optionsDialog = true; // confirmed with nothing checked
    c = runUnequal(Unequal::P, {5, 5, 5}, {50, 100, 200}, opened);
    // The same 0.0858 as in PChartStepsPerSample shows the limits are unchanged.
    EXPECT_NEAR(c.upper()[2], 0.0858, 1e-4);
}

// Each different-size refusal returns ShowDialogAgain with one message and no chart. The size must
// name a column, so a fixed "5" is refused, as is naming the data column itself. A historical p of
// −0.1 and a historical ū of 0 parse but are rejected as invalid. Two counts against one size fail
// the length check. A size of 0 fails even for General NP.
TEST(UnequalCharts, Refusals) {
    UnequalChartOptions noSize = unequal();
    noSize.sampleSize = "";
    UnequalChartOptions constant = unequal();
    constant.sampleSize = "5";
    UnequalChartOptions same = unequal();
    same.sampleSize = "C1:Count";
    const struct {
        Unequal kind;
        UnequalChartOptions options;
        Values counts, sizes;
        const char* message;
    } cases[] = {
        {Unequal::P, unequal("p"), {1}, {5}, "Historical p error!"},
        {Unequal::NP, unequal("-0.1"), {1}, {5}, "Invalid value of Historical p!"},
        {Unequal::U, unequal("mu"), {1}, {5}, "Historical mu error!"},
        {Unequal::U, unequal("0"), {1}, {5}, "Invalid value of Historical mu!"},
        {Unequal::P, noSize, {1}, {5}, "Sample size null!"},
        {Unequal::P, constant, {1}, {5}, "Sample size error!"},
        {Unequal::P, same, {1}, {5}, "Please use different columns for data and subgroup size!"},
        {Unequal::P, unequal(), {1, 2}, {5},
         "The following must be the same length: data column and sample size column."},
        {Unequal::NP, unequal(), {1, -2}, {5, 5}, "Value must be positive!"},
        {Unequal::GeneralNP, unequal(), {1, 2}, {5, 0}, "Sample size must be positive!"},
        {Unequal::U, unequal(), {1, 12}, {5, 5}, "Value must be less than sample size!"},
    };
    for (const auto& c : cases) {
        Workbook book = numberColumns({{"Count", c.counts}, {"Size", c.sizes}});
        RecordingContext ctx;
        EXPECT_EQ(runUnequalChart(c.kind, book, c.options, ctx), RunOutcome::ShowDialogAgain);
        EXPECT_EQ(ctx.messages, Strings{c.message});
        EXPECT_TRUE(ctx.charts().empty());
    }
}

// ---- Accuracy: every attribute chart against its textbook limits ----

TEST(AttributeChartAccuracy, LimitsAgreeWithTextbookFormulas) {
    // For each n the twelve counts (7i + 1) mod (n + 1) all lie in 0..n, so no count exceeds the
    // sample size; for n = 2 they cycle 1, 2, 0 and give c̄ = 1 and p = 0.5.
    for (double n : {2.0, 5.0, 25.0, 500.0}) {
        Values counts;
        for (int i = 0; i < 12; ++i)
            counts.push_back(std::fmod(i * 7.0 + 1, n + 1));
        // The reference sum is kept in long double so that its own rounding stays well under the
        // 1e-12 relative tolerance.
        long double sum = 0;
        for (double v : counts)
            sum += v;
        const double cBar = static_cast<double>(sum / counts.size());
        const double p = cBar / n;
        const std::string size = std::to_string(static_cast<int>(n));
        const struct {
            Kind kind;
            double center, sigma;
        } expected[] = {
            {Kind::P, p, std::sqrt(p * (1 - p) / n)},
            {Kind::NP, cBar, std::sqrt(cBar * (1 - p))},
            {Kind::U, p, std::sqrt(p / n)},
            {Kind::C, cBar, std::sqrt(cBar)},
        };
        for (const auto& e : expected) {
            Workbook book = numberColumns({{"Count", counts}});
            RecordingContext ctx;
            ASSERT_EQ(runAttributeChart(e.kind, book, attribute(size.c_str()), ctx),
                      RunOutcome::Reported);
            const ControlLimits& l = *ctx.charts().at(0).series[0].control;
            // Only P's upper limit is clipped at 1, and only the P and NP lower limits at 0. The
            // equal-size NP upper limit is left above n: n = 2 gives 1 + 3√0.5 ≈ 3.12. C and U
            // lower limits may go negative.
            double upper = e.center + 3 * e.sigma, lower = e.center - 3 * e.sigma;
            if (e.kind == Kind::P)
                upper = std::min(upper, 1.0);
            if (e.kind == Kind::P || e.kind == Kind::NP)
                lower = std::max(lower, 0.0);
            // Tolerances scale with the expected value, so an expected limit of exactly 0 demands
            // an exact 0.
            EXPECT_NEAR(l.center, e.center, 1e-12 * e.center) << n;
            EXPECT_NEAR(l.upper, upper, 1e-12 * std::fabs(upper)) << n;
            EXPECT_NEAR(l.lower, lower, 1e-12 * std::fabs(lower)) << n;
        }
        // Different sizes around n.
        Values sizes;
        for (std::size_t i = 0; i < counts.size(); ++i)
            sizes.push_back(n + static_cast<double>(i % 3));
        long double total = 0;
        for (double v : sizes)
            total += v;
        const double rate = static_cast<double>(sum / total);
        const UnequalChart pc = runUnequal(Unequal::P, counts, sizes);
        const UnequalChart npc = runUnequal(Unequal::NP, counts, sizes);
        for (std::size_t j = 0; j < counts.size(); ++j) {
            const double nj = sizes[j];
            const double hp = 3 * std::sqrt(rate * (1 - rate) / nj);
            // Different-size P upper limits are capped at 1, NP upper limits at each sample's own
            // size nj, and NP lower limits at 0.
            EXPECT_NEAR(pc.upper()[j], std::min(rate + hp, 1.0), 1e-12 * (rate + hp)) << n;
            const double np = nj * rate, hnp = 3 * std::sqrt(np * (1 - rate));
            EXPECT_NEAR(npc.upper()[j], std::min(np + hnp, nj), 1e-12 * (np + hnp)) << n;
            EXPECT_NEAR(npc.lower()[j], std::max(np - hnp, 0.0), 1e-12 * (np + hnp)) << n;
        }
    }
}

} // namespace
} // namespace tallyra
