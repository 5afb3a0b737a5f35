/*
 * Tests building grid charts from data columns. buildValueGrid lays (x, y, z) triples into a table
 * whose columns and rows are the distinct x and y values, labelled at three decimals. Each cell
 * shows the z of the first data row whose formatted x and y match that cell's labels, or stays
 * empty when no row matches. Fixed cases and a brute-force reference on random data both check it,
 * and a final test covers the unlabelled bubble grid.
 */
#include "core/charts/grid_chart.h"

#include <gtest/gtest.h>

#include <random>

namespace tallyra {
namespace {

using Texts = std::vector<std::string>;

// {3, 2, 2, 1} still counts 3 because only adjacent repeats are merged. 1.0001 and 1.0002 count
// apart although both would print as 1.000.
TEST(GridChart, CountDistinctSortedComparesWithTheLastNewValue) {
    EXPECT_EQ(countDistinctSorted({}), 0);
    EXPECT_EQ(countDistinctSorted({4}), 1);
    EXPECT_EQ(countDistinctSorted({1, 1, 2, 3, 3, 3}), 3);
    EXPECT_EQ(countDistinctSorted({3, 2, 2, 1}), 3);
    EXPECT_EQ(countDistinctSorted({1.0001, 1.0002}), 2);
}

TEST(GridChart, BuildsTheGridOfDistinctValuesWithTheFirstMatchingRow) {
    struct Case {
        const char* name;
        std::vector<double> x, y, z;
        GridRowOrder order;
        Texts columns, rows;
        Texts cells; // row-major
    };
    // In the duplicate case, (1, 5) occurs twice and its first z, 7, is kept. In the collision
    // case, the distinct x values 1.0001 and 1.0002 share the label 1.000, so both columns take
    // the first row with that label, z = 1.
    const Case cases[] = {
        {"full grid, y descending",
         {1, 2, 1, 2, 1, 2}, {10, 10, 20, 20, 30, 30}, {1, 2, 3, 4, 5, 6},
         GridRowOrder::Descending,
         {"1.000", "2.000"}, {"30.000", "20.000", "10.000"},
         {"5.000", "6.000", "3.000", "4.000", "1.000", "2.000"}},
        {"full grid, y ascending",
         {2, 1, 2, 1}, {10, 10, 20, 20}, {1, 2, 3, 4},
         GridRowOrder::Ascending,
         {"1.000", "2.000"}, {"10.000", "20.000"},
         {"2.000", "1.000", "4.000", "3.000"}},
        {"missing combination stays empty",
         {1, 2, 1}, {10, 10, 20}, {1, 2, 3},
         GridRowOrder::Ascending,
         {"1.000", "2.000"}, {"10.000", "20.000"},
         {"1.000", "2.000", "3.000", ""}},
        {"duplicate (x, y): the upper row wins",
         {1, 1, 1}, {5, 5, 6}, {7, 9, -0.0001},
         GridRowOrder::Ascending,
         {"1.000"}, {"5.000", "6.000"},
         {"7.000", "0.000"}},
        {"third-decimal collision: equal labels, first match in both columns",
         {1.0002, 1.0001, 2}, {5, 5, 5}, {1, 2, 3},
         GridRowOrder::Descending,
         {"1.000", "1.000", "2.000"}, {"5.000"},
         {"1.000", "1.000", "3.000"}},
        {"one row",
         {-1.5}, {2.25}, {8},
         GridRowOrder::Descending,
         {"-1.500"}, {"2.250"},
         {"8.000"}},
    };
    // Each axis carries two label rows: row 0 holds the formatted distinct values and row 1 the
    // axis name in its first entry.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GridChart g = buildValueGrid(c.x, c.y, c.z, "X", "Y", c.order);
        EXPECT_EQ(g.columnCount, static_cast<int>(c.columns.size()));
        EXPECT_EQ(g.rowCount, static_cast<int>(c.rows.size()));
        EXPECT_EQ(g.columnLabelCount, 2);
        EXPECT_EQ(g.rowLabelCount, 2);
        EXPECT_EQ(g.columnLabels[0], c.columns);
        EXPECT_EQ(g.rowLabels[0], c.rows);
        EXPECT_EQ(g.columnLabels[1][0], "X");
        EXPECT_EQ(g.rowLabels[1][0], "Y");
        EXPECT_EQ(g.cells, c.cells);
    }
}

// The table searched from its top for every cell, the obvious way.
Texts searchedCells(const GridChart& g, const std::vector<double>& x,
                    const std::vector<double>& y, const std::vector<double>& z) {
    // The reference scans every data row for every cell and keeps the first one whose formatted x
    // and y equal the cell's labels, or leaves the cell empty. That is quadratic work, which is
    // fine for at most 25 rows.
    Texts cells;
    for (int l = 0; l < g.rowCount; ++l)
        for (int k = 0; k < g.columnCount; ++k) {
            std::string cell;
            for (std::size_t i = 0; i < x.size(); ++i)
                if (formatGridNumber(x[i]) == g.columnLabels[0][static_cast<std::size_t>(k)] &&
                    formatGridNumber(y[i]) == g.rowLabels[0][static_cast<std::size_t>(l)]) {
                    cell = formatGridNumber(z[i]);
                    break;
                }
            cells.push_back(cell);
        }
    return cells;
}

TEST(GridChart, HashedCellsEqualASearchOfTheTableOnRandomData) {
    // The fixed seed makes all 200 trials reproducible, and the trial number in the failure
    // message pins down the failing input.
    std::mt19937 random(17);
    // Few distinct values, some apart only after the third decimal.
    const double values[] = {0, 0.5, 1, 1.0004, 1.0006, -0.0004, 2};
    std::uniform_int_distribution<int> pick(0, 6), size(1, 25);
    std::uniform_real_distribution<double> anyZ(-100, 100);
    // Each trial draws 1 to 25 rows from seven values, so duplicate (x, y) pairs and empty cells
    // are both common.
    for (int trial = 0; trial < 200; ++trial) {
        const int n = size(random);
        std::vector<double> x, y, z;
        for (int i = 0; i < n; ++i) {
            x.push_back(values[pick(random)]);
            y.push_back(values[pick(random)]);
            z.push_back(anyZ(random));
        }
        for (GridRowOrder order : {GridRowOrder::Ascending, GridRowOrder::Descending}) {
            const GridChart g = buildValueGrid(x, y, z, "X", "Y", order);
            ASSERT_EQ(g.cells, searchedCells(g, x, y, z)) << "trial " << trial;
        }
    }
}

// Each input row becomes one table row of x, y and size, with a single empty label per row and no
// legend.
TEST(GridChart, BubbleGridHoldsOneRowPerDataRowWithoutLabels) {
    const GridChart g = buildBubbleGrid({1, 2}, {3, 4.5}, {0.25, 10});
    EXPECT_EQ(g.type, GridChartType::Bubble);
    EXPECT_EQ(g.rowCount, 2);
    EXPECT_EQ(g.columnCount, 3);
    EXPECT_EQ(g.rowLabelCount, 1);
    EXPECT_EQ(g.columnLabelCount, 1);
    EXPECT_FALSE(g.legend);
    EXPECT_EQ(g.cells, (Texts{"1.000", "3.000", "0.250", "2.000", "4.500", "10.000"}));
    EXPECT_EQ(g.rowLabels[0], (Texts{"", ""}));
}

} // namespace
} // namespace tallyra
