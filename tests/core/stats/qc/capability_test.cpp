/*
 * Tests process capability analysis. capabilityAnalysis on subgrouped data is compared against an
 * independent long-double computation of the mean, the within and overall sigma, the Cp/Pp family
 * and normal-tail PPM. Worked cases pin withinSigma, overallSigma and capabilityC4. The command
 * tests run "capability" through commandRegistry on a fixture workbook and check the report lines
 * and the histogram with its two density curves and USL line. They also cover grouping by an ID
 * column and each refusal message, which returns RunOutcome::Stopped with nothing drawn or
 * reported.
 */
#include "core/command/command.h"
#include "core/report/number_format.h"
#include "core/report/report_document.h"
#include "core/stats/qc/capability.h"
#include "core/worksheet/workbook.h"
#include "support/recording_context.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace tallyra {
namespace {

using test::RecordingContext;
using test::lines;
using Numbers = std::vector<double>;
using Groups = std::vector<Numbers>;

// 23 measurements around 10.
Numbers measurements() {
    // The values are deterministic: a sine of amplitude 0.37 plus a step of 0.05 per position mod
    // 4, so they stay within about 9.63 to 10.52, and some spec pairs below cut into them.
    Numbers v;
    for (int i = 0; i < 23; ++i)
        v.push_back(10 + 0.37 * std::sin(1.7 * i) + 0.05 * (i % 4));
    return v;
}

// The textbook computation in long double, straight from the definitions.
struct Independent {
    // mean is the grand mean; within is the pooled subgroup deviation over c4(d + 1); overall is
    // the sample deviation of all values over c4(n).
    long double mean = 0, within = 0, overall = 0;
};
// Table entries cover n = 2 to 25, indexed by n − 2; past 25 the approximation 4(n − 1)/(4n − 3)
// is used, so n = 26 gives 100/101. It expects a whole n of at least 2.
long double c4Of(long double n) {
    static const long double table[] = {0.7979L, 0.8862L, 0.9213L, 0.9400L, 0.9515L, 0.9594L,
                                        0.9650L, 0.9693L, 0.9727L, 0.9754L, 0.9776L, 0.9794L,
                                        0.9810L, 0.9823L, 0.9835L, 0.9845L, 0.9854L, 0.9862L,
                                        0.9869L, 0.9876L, 0.9882L, 0.9887L, 0.9892L, 0.9896L};
    return n <= 25 ? table[static_cast<int>(n) - 2] : 4 * (n - 1) / (4 * n - 3);
}
// Pools each value's squared deviation from its own subgroup mean with d = Σ(size − 1) degrees of
// freedom; the overall spread uses deviations from the grand mean with n − 1.
Independent independent(const Groups& groups) {
    Independent r;
    long double sum = 0, pooled = 0, n = 0, d = 0;
    for (const Numbers& g : groups) {
        long double gs = 0;
        for (double x : g)
            gs += x;
        const long double gm = gs / g.size();
        for (double x : g)
            pooled += (x - gm) * (x - gm);
        sum += gs;
        n += g.size();
        d += g.size() - 1;
    }
    r.mean = sum / n;
    long double total = 0;
    for (const Numbers& g : groups)
        for (double x : g)
            total += (x - r.mean) * (x - r.mean);
    r.within = std::sqrt(pooled / d) / c4Of(d + 1);
    r.overall = std::sqrt(total / (n - 1)) / c4Of(n);
    return r;
}

// A relative comparison at 1e-12; it divides by want, so a want of 0 must be checked separately,
// as the observed PPM is below.
void expectRelative(double got, long double want, const char* what) {
    EXPECT_LE(std::fabs((got - want) / want), 1e-12L) << what << ": " << got << " vs " << (double)want;
}

TEST(Capability, IndicesAndPpmAgreeWithTheTextbookComputation) {
    const Numbers v = measurements();
    // Constant size 5 over 23 values: four subgroups of 5 and one of 3, d = 18.
    const Groups groups{{v.begin(), v.begin() + 5},       {v.begin() + 5, v.begin() + 10},
                        {v.begin() + 10, v.begin() + 15}, {v.begin() + 15, v.begin() + 20},
                        {v.begin() + 20, v.end()}};
    // The pairs range from one around the data to a wide 8..11 with nothing outside, which
    // exercises the zero branch, and a narrow 9.9..10.2 that values surely pass.
    for (const auto& [lsl, usl] : {std::pair{9.5, 10.6}, std::pair{8.0, 11.0},
                                   std::pair{9.9, 10.2}}) {
        const CapabilityResult r = capabilityAnalysis(groups, lsl, usl);
        const Independent t = independent(groups);
        expectRelative(r.mean, t.mean, "mean");
        expectRelative(r.sigmaWithin, t.within, "within");
        expectRelative(r.sigmaOverall, t.overall, "overall");
        const long double sw = t.within, so = t.overall, m = t.mean;
        expectRelative(*r.cp, (usl - lsl) / (6 * sw), "Cp");
        expectRelative(*r.cpu, (usl - m) / (3 * sw), "CpU");
        expectRelative(*r.cpl, (m - lsl) / (3 * sw), "CpL");
        expectRelative(*r.cpk, std::min((usl - m) / (3 * sw), (m - lsl) / (3 * sw)), "Cpk");
        expectRelative(*r.pp, (usl - lsl) / (6 * so), "Pp");
        expectRelative(*r.ppk, std::min((usl - m) / (3 * so), (m - lsl) / (3 * so)), "Ppk");
        for (const auto& [ppm, s] : {std::pair{&r.within, sw}, std::pair{&r.overall, so}}) {
            // Expected PPM is 10^6 times the normal tail beyond each limit, ½·erfc(z/√2) with z
            // the distance in sigmas; a limit 3σ away gives about 1350 ppm.
            const long double below = 1e6L * 0.5L * std::erfc((m - lsl) / (s * std::sqrt(2.0L)));
            const long double above = 1e6L * 0.5L * std::erfc((usl - m) / (s * std::sqrt(2.0L)));
            expectRelative(*ppm->below, below, "PPM < LSL");
            expectRelative(*ppm->above, above, "PPM > USL");
            expectRelative(ppm->total, below + above, "PPM Total");
        }
        long double outside = 0;
        for (double x : v)
            outside += (x < lsl) + (x > usl);
        // Observed PPM is the share of the 23 raw values strictly outside the limits; with none
        // outside it must be exactly 0.
        if (outside > 0)
            expectRelative(r.observed.total, 1e6L * outside / 23, "observed");
        else
            EXPECT_EQ(r.observed.total, 0);
    }
}

TEST(Capability, WorkedCases) {
    // Subgroups of one value: the moving range over 1.128.
    Groups singles{{1}, {4}, {2}, {7}};
    // The ranges 3, 2 and 5 average 10/3, so the within sigma is about 2.955.
    EXPECT_DOUBLE_EQ(withinSigma(singles), (3.0 + 2 + 5) / 3 * 0.88652482269503554615);
    // 30 values: overall sigma is s / (29·4/117).
    Numbers thirty(30);
    std::iota(thirty.begin(), thirty.end(), 1.0);
    // The values 1..30 have Σ(x − 15.5)² = 30·(30² − 1)/12 = 2247.5, and c4 for n = 30 is
    // 4·29/117.
    const double s = std::sqrt(2247.5 / 29);
    EXPECT_NEAR(overallSigma(thirty), s / (29.0 * 4 / 117), 1e-13);
    // The table's ends, and the approximation beyond.
    EXPECT_EQ(capabilityC4(2), 0.7979);
    EXPECT_EQ(capabilityC4(19), 0.9862);
    EXPECT_EQ(capabilityC4(25), 0.9896);
    // 26 is the first size past the table, so c4 = 4·25/(4·26 − 3) = 100/101.
    EXPECT_DOUBLE_EQ(capabilityC4(26), 100.0 / 101);

    // Only USL; values on a limit are not outside.
    const Groups g{{1, 2, 3}, {3, 4, 5}};
    // With only a USL, the two-sided and lower indices stay empty, Cpk equals CpU and Ppk equals
    // PPU. Of the six values only 5 exceeds 4, so observed PPM above is 10^6/6, and the totals
    // equal that one side.
    CapabilityResult r = capabilityAnalysis(g, std::nullopt, 4.0);
    EXPECT_FALSE(r.cp || r.cpl || r.pp || r.ppl);
    EXPECT_EQ(*r.cpk, *r.cpu);
    EXPECT_EQ(*r.ppk, *r.ppu);
    EXPECT_FALSE(r.observed.below);
    EXPECT_EQ(*r.observed.above, 1e6 / 6);
    EXPECT_EQ(r.observed.total, *r.observed.above);
    EXPECT_EQ(r.within.total, *r.within.above);
    // The values 1 and 5 lie exactly on the limits and are not counted.
    r = capabilityAnalysis(g, 1.0, 5.0);
    EXPECT_EQ(r.observed.total, 0);

    // A historical sigma replaces the within sigma, not the overall one.
    r = capabilityAnalysis(g, 0.0, 6.0, 3.5, 2.0);
    EXPECT_EQ(r.mean, 3.5);
    EXPECT_EQ(r.sigmaWithin, 2.0);
    EXPECT_DOUBLE_EQ(*r.cp, 6.0 / 12);
    EXPECT_DOUBLE_EQ(r.sigmaOverall, overallSigma({1, 2, 3, 3, 4, 5}));
}

// Data in C1 (23 values), IDs in C2, a text in C3.
Workbook fixture() {
    // C1 holds the 23 measurements under "Diameter" and C2 text IDs cycling "10", "2", "B". C3 is
    // a copy of C1 except row 5, which becomes a text cell so that the data-type warning can be
    // triggered.
    Workbook b;
    b.setTextRC(1, 1, "Diameter");
    b.setTextRC(1, 2, "Batch");
    b.setTextRC(1, 3, "Bad");
    const Numbers v = measurements();
    for (int i = 0; i < 23; ++i) {
        b.setNumberRC(i + 2, 1, v[i]);
        b.setTextRC(i + 2, 2, i % 3 == 0 ? "10" : i % 3 == 1 ? "2" : "B");
        b.setNumberRC(i + 2, 3, v[i]);
    }
    b.setTextRC(5, 3, "n/a");
    return b;
}

TEST(Capability, ReportAndChart) {
    Workbook book = fixture();
    RecordingContext ctx;
    // With only a USL, the report shows "*" for the LSL and for every quantity that needs it.
    EXPECT_EQ(commandRegistry().execute("capability data=C1 subgroup=5 usl=10.6", book, ctx),
              RunOutcome::Reported);
    const std::vector<std::string> got = lines(ctx);
    // 37 lines: the 7 header lines plus the 30 labelled lines checked below.
    ASSERT_EQ(got.size(), 37u);
    const std::vector<std::string> head{
        "", "Process Capability Analysis:Diameter", "", "Process Data", "USL\t10.6000", "LSL\t*",
        "Sample N\t23"};
    EXPECT_EQ(std::vector<std::string>(got.begin(), got.begin() + 7), head);
    const std::vector<std::string> labels{
        "Mean", "StDev(Within)", "StDev(Overall)", "", "Potential(Within) Capability", "Cp",
        "CpU", "CpL", "Cpk", "", "Overall Capability", "Pp", "PPU", "PPL", "Ppk", "",
        "Observed Performance", "PPM < LSL", "PPM > USL", "PPM Total", "",
        "Within Performance", "PPM < LSL", "PPM > USL", "PPM Total", "",
        "Overall Performance", "PPM < LSL", "PPM > USL", "PPM Total"};
    for (std::size_t i = 0; i < labels.size(); ++i)
        EXPECT_EQ(got[7 + i].substr(0, got[7 + i].find('\t')), labels[i]);
    EXPECT_EQ(got[12], "Cp\t*");
    EXPECT_EQ(got[14], "CpL\t*");
    EXPECT_EQ(got[24], "PPM < LSL\t*");
    EXPECT_EQ(ctx.reportDocument()->reportEndCount(), 1);

    ASSERT_EQ(ctx.charts().size(), 1u);
    const ChartSpec& chart = ctx.charts()[0];
    EXPECT_EQ(chart.caption, "CAPA : Diameter");
    EXPECT_EQ(chart.title, "Process Capability Analysis for Diameter\n");
    ASSERT_EQ(chart.series.size(), 3u);
    const ChartSeries& histogram = chart.series[0];
    EXPECT_EQ(histogram.kind, SeriesKind::Histogram);
    EXPECT_FALSE(histogram.inLegend);
    EXPECT_EQ(std::accumulate(histogram.y.begin(), histogram.y.end(), 0.0), 23);
    EXPECT_EQ(chart.left.title, "Frequence");
    EXPECT_EQ(chart.left.maximum, *std::max_element(histogram.y.begin(), histogram.y.end()));
    for (int k = 1; k <= 2; ++k) {
        const ChartSeries& curve = chart.series[k];
        EXPECT_EQ(curve.title, k == 1 ? "Within" : "Overall");
        EXPECT_TRUE(curve.rightAxis && curve.inLegend);
        EXPECT_EQ(curve.pen.width, 2);
        EXPECT_EQ(curve.pen.style, k == 1 ? PenStyle::Solid : PenStyle::Dash);
        // Each density curve has 3·23 + 18 = 87 points; it starts 3/23 of the histogram's x-span
        // below its first x and steps by 1/69 of that span.
        EXPECT_EQ(curve.x.size(), 3u * 23 + 18);
        const double bMin = histogram.x.front(), bMax = histogram.x.back();
        EXPECT_NEAR(curve.x[0], bMin - 3 * (bMax - bMin) / 23, 1e-12);
        EXPECT_NEAR(curve.x[1] - curve.x[0], (bMax - bMin) / 69, 1e-12);
    }
    ASSERT_TRUE(chart.right);
    EXPECT_EQ(chart.right->title, "Probability Density");
    const double top = std::max(*std::max_element(chart.series[1].y.begin(), chart.series[1].y.end()),
                                *std::max_element(chart.series[2].y.begin(), chart.series[2].y.end()));
    EXPECT_EQ(chart.right->maximum, top);
    ASSERT_EQ(chart.lines.size(), 1u);
    EXPECT_EQ(chart.lines[0].mark, "USL");
    EXPECT_EQ(chart.lines[0].x1, 10.6);
    // The USL is a vertical line reaching the left axis maximum, which equals the tallest bar,
    // drawn red, dashed and 3 wide.
    EXPECT_EQ(chart.lines[0].y2, chart.left.maximum);
    EXPECT_EQ(*chart.lines[0].pen, (ChartPen{chart_colors::kRed, 3, PenStyle::Dash}));
    // The bottom axis spans both the histogram and the USL.
    EXPECT_LE(chart.bottom.minimum, histogram.x.front());
    EXPECT_GE(chart.bottom.maximum, 10.6);
}

TEST(Capability, IdColumnGroupsOfAnySize) {
    Workbook book = fixture();
    RecordingContext ctx;
    // subgroup=C2 groups values by their ID text rather than by position, so the subgroup sizes
    // are 8, 8 and 7.
    commandRegistry().execute("capability data=C1 subgroup=C2 lsl=9 usl=11", book, ctx);
    ASSERT_TRUE(ctx.messages.empty()) << ctx.messages[0];
    const Numbers v = measurements();
    Groups groups(3); // "10", "2", "B" in byte order
    for (int i = 0; i < 23; ++i)
        groups[static_cast<std::size_t>(i % 3)].push_back(v[i]);
    const Independent t = independent(groups);
    std::vector<std::string> got = lines(ctx);
    // Only the within sigma depends on grouping, so it alone is compared, at the four decimals the
    // report prints.
    EXPECT_EQ(got[8], "StDev(Within)\t" + formatReportNumber(double(t.within), "0.0000"));
}

// When several inputs are bad, only the first check in the dialog's order reports: mean=x with
// sigma=y names the mean, and lsl=x without a subgroup names the subgroup size. first-row=24
// leaves one value, and subgroup=C4 names an empty column.
TEST(Capability, RefusalsInTheDialogsOrder) {
    Workbook book = fixture();
    const struct {
        const char* command;
        const char* message;
    } cases[] = {
        {"capability data= subgroup=5 usl=1", "Data null or error."},
        {"capability data=C1 mean=x sigma=y subgroup=5 usl=1", "Historical mean error!"},
        {"capability data=C1 sigma=y subgroup= usl=1", "Historical sigma error!"},
        {"capability data=C1 sigma=0 subgroup=5 usl=1", "Historical sigma error!"},
        {"capability data=C1 lsl=x", "Subgroup size null!"},
        {"capability data=C1 subgroup=five lsl=x", "Subgroup size error!"},
        {"capability data=C1 subgroup=0 usl=1", "Subgroup size must be positive!"},
        {"capability data=C1 subgroup=C1 usl=1", "Please use different columns for data and subgroup size!"},
        {"capability data=C1 subgroup=5 lsl=x usl=y", "Lower specification limit error!"},
        {"capability data=C1 subgroup=5 lsl=1 usl=y", "Upper specification limit error!"},
        {"capability data=C1 subgroup=5", "You didn't specify any lower or upper specification limit."},
        {"capability data=C1 subgroup=5 lsl=2 usl=2", "The lower specification limit must be below the upper one."},
        {"capability data=C1 subgroup=5 lsl=1 first-row=24", "Not enough data."},
        {"capability data=C1 subgroup=C4 lsl=1", "Data null or error!"},
    };
    for (const auto& c : cases) {
        RecordingContext ctx;
        EXPECT_EQ(commandRegistry().execute(c.command, book, ctx), RunOutcome::Stopped) << c.command;
        if (c.message) {
            EXPECT_EQ(ctx.messages, std::vector<std::string>{c.message}) << c.command;
        }
        EXPECT_TRUE(ctx.charts().empty()) << c.command;
        EXPECT_TRUE(lines(ctx).empty()) << c.command;
    }
    // An ID column of another length, and a text cell in the data.
    book.setTextRC(25, 2, "X");
    RecordingContext ctx;
    commandRegistry().execute("capability data=C1 subgroup=C2 lsl=1", book, ctx);
    EXPECT_EQ(ctx.messages, std::vector<std::string>{"The following must be the same length: data "
                                                     "column and subgroup size column."});
    RecordingContext text;
    // C3's text cell at row 5 produces a warning naming that row, and no chart.
    commandRegistry().execute("capability data=C3 subgroup=5 lsl=1", book, text);
    EXPECT_EQ(text.warnings, std::vector<std::string>{"Invalid data type at row 5."});
    EXPECT_TRUE(text.charts().empty());
}

} // namespace
} // namespace tallyra
