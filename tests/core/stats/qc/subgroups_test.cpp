/*
 * Tests how a data column is split into subgroups. parseSubgroupSize turns the size text into
 * either a constant or an ID column, recording a message when it refuses. readSubgroups builds a
 * matrix with one subgroup per row, or refuses with a message. The row statistics and c4 then work
 * on such matrices.
 */
#include "core/stats/qc/subgroups.h"
#include "core/worksheet/workbook.h"
#include "support/recording_context.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tallyra {
namespace {

using test::RecordingContext;

// C1 "X": 1..6; C2 "ID": texts; C3 "Short": two values.
Workbook fixture(const std::vector<std::string>& ids) {
    // Only C1 always holds data; C2 gets as many IDs as the caller passes, so an empty list leaves
    // the ID column blank.
    Workbook b;
    b.setTextRC(1, 1, "X");
    b.setTextRC(1, 2, "ID");
    b.setTextRC(1, 3, "Short");
    for (int i = 0; i < 6; ++i)
        b.setNumberRC(i + 2, 1, i + 1);
    for (std::size_t i = 0; i < ids.size(); ++i)
        b.setTextRC(static_cast<int>(i) + 2, 2, ids[i]);
    b.setNumberRC(2, 3, 1);
    b.setNumberRC(3, 3, 2);
    return b;
}

// The second argument to parseSubgroupSize is the data column 1, which is why "C1:X" is refused as
// the same column.
TEST(SubgroupSize, ParsesConstantsAndColumnsWithTheirMessages) {
    const struct {
        const char* text;
        std::optional<SubgroupLayout> layout;
        int value;
        const char* message;
    } cases[] = {
        {"5", SubgroupLayout::Constant, 5, nullptr},
        {" 1", SubgroupLayout::Constant, 1, nullptr},
        {"C2:ID", SubgroupLayout::IdColumn, 2, nullptr},
        {"", std::nullopt, 0, "Subgroup size null!"},
        {"0", std::nullopt, 0, "Subgroup size must be positive!"},
        {"-3", std::nullopt, 0, "Subgroup size must be positive!"},
        {"2.5", std::nullopt, 0, "Subgroup size error!"},
        {"Cx:ID", std::nullopt, 0, "Subgroup size error!"},
        {"C1:X", std::nullopt, 0, "Please use different columns for data and subgroup size!"},
    };
    for (const auto& c : cases) {
        // A fresh context per case, so each failing case must leave exactly its own message.
        RecordingContext ctx;
        auto size = parseSubgroupSize(c.text, 1, ctx);
        ASSERT_EQ(size.has_value(), c.layout.has_value()) << c.text;
        if (size) {
            EXPECT_EQ(size->layout, *c.layout);
            // A constant layout reports its size, and an ID layout its column number.
            EXPECT_EQ(size->layout == SubgroupLayout::Constant ? size->size : size->idColumn,
                      c.value);
            EXPECT_TRUE(ctx.messages.empty());
        } else {
            EXPECT_EQ(ctx.messages, std::vector<std::string>{c.message}) << c.text;
        }
    }
}

TEST(Subgroups, ConstantSize) {
    Workbook book = fixture({});
    RecordingContext ctx;
    // The values 1 to 6 in pairs give three rows; row 2 is {5, 6}. A constant layout has no
    // labels.
    auto groups = readSubgroups(book, 1, {SubgroupLayout::Constant, 2, 0}, 2, ctx);
    ASSERT_TRUE(groups);
    EXPECT_EQ(groups->count(), 3);
    EXPECT_EQ(groups->size(), 2);
    EXPECT_EQ(groups->data(2, 0), 5);
    EXPECT_EQ(groups->data(2, 1), 6);
    EXPECT_TRUE(groups->labels.empty());

    // A size above the column's length: one subgroup of everything.
    groups = readSubgroups(book, 1, {SubgroupLayout::Constant, 9, 0}, 2, ctx);
    ASSERT_TRUE(groups);
    EXPECT_EQ(groups->count(), 1);
    EXPECT_EQ(groups->size(), 6);

    // 4 does not divide 6, so the read is refused with the multiple-of-size message.
    groups = readSubgroups(book, 1, {SubgroupLayout::Constant, 4, 0}, 2, ctx);
    EXPECT_FALSE(groups);
    EXPECT_EQ(ctx.messages, std::vector<std::string>{"This method requires the length of data "
                                                     "is integral multiple of subgroup size."});
}

TEST(Subgroups, IdColumnSortsTextsByBytesAndKeepsWorksheetOrder) {
    // The X values 1 to 6 take these IDs row by row: "1" gets 3 and 5, "10" gets 2 and 6, "2" gets
    // 1 and 4.
    Workbook book = fixture({"2", "10", "1", "2", "1", "10"});
    RecordingContext ctx;
    auto groups = readSubgroups(book, 1, {SubgroupLayout::IdColumn, 0, 2}, 2, ctx);
    ASSERT_TRUE(groups);
    // The labels are sorted by bytes, so "10" comes before "2".
    EXPECT_EQ(groups->labels, (std::vector<std::string>{"1", "10", "2"}));
    SubgroupMatrix expected(3, 2);
    // Rows are filled in label order, each holding its values in worksheet order.
    expected << 3, 5, 2, 6, 1, 4;
    EXPECT_EQ(groups->data, expected);
}

TEST(Subgroups, IdColumnRefusals) {
    const struct {
        std::vector<std::string> ids;
        const char* message;
    } cases[] = {
        {{"a", "a", "b", "b", "c"},
         "The following must be the same length: data column and subgroup size column."},
        {{"a", "a", "b", "b", "b", "c"}, "The length of subgroups is not equal."},
        {{}, "Data null or error!"},
    };
    for (const auto& c : cases) {
        Workbook book = fixture(c.ids);
        RecordingContext ctx;
        EXPECT_FALSE(readSubgroups(book, 1, {SubgroupLayout::IdColumn, 0, 2}, 2, ctx));
        EXPECT_EQ(ctx.messages, std::vector<std::string>{c.message});
    }
}

TEST(Subgroups, RowStatistics) {
    SubgroupMatrix m(2, 3);
    // The second row is the first shifted by about 1e9 and narrowed; its spread must survive the
    // large offset.
    m << 1, 2, 6, 1e9 + 1, 1e9 + 2, 1e9 + 3;
    EXPECT_EQ(meanRows(m), (std::vector<double>{3, 1e9 + 2}));
    EXPECT_EQ(rangeRows(m), (std::vector<double>{5, 2}));
    const auto s = stdRows(m);
    // For 1, 2, 6: mean 3, squared deviations 4 + 1 + 9 = 14, divided by n − 1 = 2 gives 7.
    EXPECT_NEAR(s[0], std::sqrt(7.0), 1e-15);
    EXPECT_DOUBLE_EQ(s[1], 1.0); // two-pass: no cancellation at 1e9
}

TEST(Subgroups, C4ThroughLogGamma) {
    // c4(2) = sqrt(2/π) exactly; c4(5) is checked to full double precision.
    EXPECT_NEAR(c4(2), std::sqrt(2 / M_PI), 1e-15);
    EXPECT_NEAR(c4(5), 0.9399856029866257, 1e-15);
    // Far beyond where Γ(n/2) overflows: still finite, near 1 − 1/(4n).
    EXPECT_NEAR(c4(500), 1 - 1 / (4.0 * 500), 1e-5);
    EXPECT_TRUE(std::isfinite(c4(100000)));
}

} // namespace
} // namespace tallyra
