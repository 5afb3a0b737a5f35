/*
 * Tests the matrix one-way ANOVA, where each matrix column is a group. TMtxAnova takes data and
 * alpha, Recalc computes, and WriteResultToStrings formats a seven-column table with the given
 * separator; ANOVA1 returns the raw sums. The tests cover a worked table, degenerate layouts that
 * yield INF or NAN, property defaults, auto-update into a StringGrid, and certified reference sets
 * read from the test data directory.
 */
#include "core/error.h"
#include "core/stats/anova/mtx_anova.h"
#include "support/strd.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>

namespace tallyra {
namespace {

// The row count comes from the first group, so every group given here has that same length.
Eigen::MatrixXd columns(std::initializer_list<std::vector<double>> groups) {
    Eigen::MatrixXd m(static_cast<Eigen::Index>(groups.begin()->size()),
                      static_cast<Eigen::Index>(groups.size()));
    Eigen::Index j = 0;
    for (const auto& g : groups) {
        for (std::size_t i = 0; i < g.size(); ++i)
            m(static_cast<Eigen::Index>(i), j) = g[i];
        ++j;
    }
    return m;
}

// Data and alpha are set before Recalc, and the table is written with tabs so each line can be
// compared cell by cell.
std::vector<std::string> tableOf(const Eigen::MatrixXd& data, double alpha = 0.05) {
    TMtxAnova anova;
    anova.setData(data);
    anova.setAlpha(alpha);
    anova.Recalc();
    std::vector<std::string> lines;
    anova.WriteResultToStrings(lines, "\t");
    return lines;
}

TEST(Anova1, TableOfTwoGroupsOfFive) {
    // The means are 3 and 5.2 with grand mean 4.1, so SSB = 5*(1.1^2 + 1.1^2) = 12.1 and SSW = 10
    // + 14.8 = 24.8. Then MSW = 24.8/8 = 3.1, F = 12.1/3.1 = 3.9032, and 5.3177 is the 5% critical
    // F for 1 and 8 degrees of freedom.
    EXPECT_EQ(tableOf(columns({{1, 2, 3, 4, 5}, {3, 4, 5, 6, 8}})),
              (std::vector<std::string>{
                  "Source\tSum Sqr.\tDeg. Free.\tMean Sqr.\tProb.\tF-ratio\tF-critical",
                  "Between grp.\t12.1000\t1\t12.1000\t0.0836\t3.9032\t5.3177",
                  "Within grp.\t24.8000\t8\t3.1000\t\t\t",
                  "Total\t36.9000\t9\t\t\t\t",
              }));
}

TEST(Anova1, DegenerateLayouts) {
    // Equal means: F = 0, p = 1.
    EXPECT_EQ(tableOf(columns({{1, 2, 3}, {3, 2, 1}}))[1],
              "Between grp.\t0.0000\t1\t0.0000\t1.0000\t0.0000\t7.7086");
    // Constant groups with different means: a decisive F.
    EXPECT_EQ(tableOf(columns({{2, 2}, {5, 5}, {7, 7}}))[1],
              "Between grp.\t25.3333\t2\t12.6667\t0.0000\tINF\t9.5521");
    // One observation per group: no error degrees of freedom, so no test.
    std::vector<std::string> single = tableOf(columns({{1}, {4}, {6}}));
    // With three groups of one, dfW = 3 - 3 = 0, so MSW = 0/0 is NAN, which carries into P, F and
    // the critical value. SST = 12.6667 comes from 1, 4, 6 about their mean 11/3.
    EXPECT_EQ(single[1], "Between grp.\t12.6667\t2\t6.3333\tNAN\tNAN\tNAN");
    EXPECT_EQ(single[2], "Within grp.\t0.0000\t\tNAN\t\t\t");
    EXPECT_EQ(single[3], "Total\t12.6667\t2\t\t\t\t");
    // Alpha outside 0..1: no critical value.
    const std::string line = tableOf(columns({{1, 2}, {3, 5}}), 1.5)[1];
    // Only the last cell, the critical value, is checked here.
    EXPECT_EQ(line.substr(line.rfind('\t')), "\tNAN");
}

TEST(Anova1, ComponentProperties) {
    TMtxAnova anova;
    EXPECT_EQ(anova.Alpha(), 0.05);
    EXPECT_TRUE(anova.IsAnova1());
    EXPECT_EQ(anova.FmtString(), "0.0000");
    // A replication count below 1 is raised to 1.
    anova.setReplications(0);
    EXPECT_EQ(anova.Replications(), 1);
    anova.Recalc(); // no data: nothing happens
    EXPECT_EQ(anova.Result().SST, 0);

    StringGrid grid;
    anova.setData(columns({{1, 2, 3, 4, 5}, {3, 4, 5, 6, 8}}));
    // With a result destination and auto-update on, setAlpha alone triggers the recomputation. The
    // grid is indexed (column, row), so cell(6, 1) is the Between row's critical F at alpha 0.01.
    anova.setResultDest(&grid);
    anova.setAutoUpdate(true);
    anova.setAlpha(0.01); // recomputes and fills the grid
    EXPECT_EQ(grid.colCount(), 7);
    EXPECT_EQ(grid.rowCount(), 4);
    EXPECT_EQ(grid.cell(6, 1), "11.2586");
    EXPECT_EQ(grid.cell(0, 3), "Total");
}

// Certified one-way results: every sum of squares, mean square and F to at
// least 10 significant digits, the offset sets SmLs07-09 included.
TEST(Anova1, CertifiedReferenceData) {
    for (const char* name : {"SiRstv", "SmLs01", "SmLs02", "SmLs03", "SmLs04", "SmLs05", "SmLs06",
                             "SmLs07", "SmLs08", "SmLs09", "AtmWtAg"}) {
        SCOPED_TRACE(name);
        test::StrdFile file =
            test::readStrd(std::string(TALLYRA_TEST_DATA) + "/strd/anova/" + name + ".dat");
        // Finds the first header line starting with the label and reads the numbers after the two
        // source words: degrees of freedom, sum of squares, mean square and F.
        auto certifiedRow = [&](const std::string& label) {
            for (const std::string& line : file.header)
                if (line.rfind(label, 0) == 0) {
                    // "Between Treatment  8 1.68E+00 ...": skip the source's two words.
                    std::istringstream in(line);
                    std::string source, kind;
                    in >> source >> kind;
                    std::vector<double> v;
                    for (double x; in >> x;)
                        v.push_back(x);
                    return v;
                }
            throw std::runtime_error("no " + label);
        };
        const std::vector<double> between = certifiedRow("Between ");
        const std::vector<double> within = certifiedRow("Within ");

        // The map keys groups by level in ascending order, so the matrix columns follow level
        // order. Every level must have as many values as the first, which the ASSERT checks.
        std::map<double, std::vector<double>> groups;
        for (const auto& row : file.rows)
            groups[row.at(0)].push_back(row.at(1));
        Eigen::MatrixXd data(static_cast<Eigen::Index>(groups.begin()->second.size()),
                             static_cast<Eigen::Index>(groups.size()));
        Eigen::Index j = 0;
        for (const auto& [level, values] : groups) {
            ASSERT_EQ(static_cast<Eigen::Index>(values.size()), data.rows());
            for (std::size_t i = 0; i < values.size(); ++i)
                data(static_cast<Eigen::Index>(i), j) = values[i];
            ++j;
        }
        const Anova1Result r = ANOVA1(data, 0.05);
        // A relative error below 1e-10 means about ten matching significant digits. This uses
        // std::abs, not the integer abs.
        auto digits = [](double got, double want) { return std::abs(got - want) / std::abs(want); };
        // Degrees of freedom are whole numbers and are compared exactly.
        EXPECT_EQ(r.dfB, between[0]);
        EXPECT_EQ(r.dfW, within[0]);
        EXPECT_LT(digits(r.SSB, between[1]), 1e-10) << r.SSB;
        EXPECT_LT(digits(r.MSB, between[2]), 1e-10) << r.MSB;
        EXPECT_LT(digits(r.F, between[3]), 1e-10) << r.F;
        EXPECT_LT(digits(r.SSW, within[1]), 1e-10) << r.SSW;
        EXPECT_LT(digits(r.MSW, within[2]), 1e-10) << r.MSW;
        // The certified total is taken as the sum of the certified Between and Within sums of
        // squares.
        EXPECT_LT(digits(r.SST, between[1] + within[1]), 1e-10) << r.SST;
    }
}

} // namespace
} // namespace tallyra
