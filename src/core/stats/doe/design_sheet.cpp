/*
 * Writes a factorial design into the active sheet and checks the dialog's size and count texts.
 * writeDesign builds each column in full before storing it: run order, standard order, an optional
 * block column, then one column per factor, each with a text header in row 1. Factor levels are
 * parsed once into numbers or texts, and each run's settings are read from a flat byte array
 * holding k entries per run. The parsing helpers throw Error with the message the user sees, and
 * applyRunOrderSeed sets the run-order state only when a seed is given.
 */
#include "core/stats/doe/design_sheet.h"

#include "core/error.h"
#include "core/stats/doe/run_order.h"
#include "core/worksheet/cell.h"
#include "core/worksheet/columns.h"
#include "core/worksheet/number_text.h"
#include "core/worksheet/workbook.h"

#include <algorithm>
#include <charconv>

namespace tallyra {

// Index 0 gives "A", and index 2 gives "C".
std::string factorLetter(int index) { return std::string(1, static_cast<char>('A' + index)); }

// Each list is resized to count entries, so it is padded or cut, and blanks are filled: a missing
// name becomes its letter, a missing low becomes -1 and a missing high becomes 1.
TwoLevelFactors completeTwoLevelFactors(TwoLevelFactors f, int count) {
    const auto n = static_cast<std::size_t>(count);
    f.names.resize(n);
    f.lows.resize(n);
    f.highs.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        if (f.names[i].empty()) f.names[i] = factorLetter(static_cast<int>(i));
        if (f.lows[i].empty()) f.lows[i] = "-1";
        if (f.highs[i].empty()) f.highs[i] = "1";
    }
    return f;
}

std::optional<std::string> designSizeProblem(std::int64_t runs, std::int64_t rowLimit) {
    // The header takes one row, so the runs must fit in rowLimit - 1: with rowLimit 100, 99 runs
    // pass and 100 fail.
    if (runs + 1 <= rowLimit)
        return std::nullopt;
    return "The design has " + std::to_string(runs) + " runs; a worksheet holds " +
           std::to_string(rowLimit - 1) + " runs below its header row.";
}

namespace {

// One column of cells from row 1, in the store's bulk form.
class ColumnBuilder {
public:
    ColumnBuilder(std::int64_t rows, bool texts = false) {
        data_.types.reserve(static_cast<std::size_t>(rows));
        data_.values.reserve(static_cast<std::size_t>(rows));
        // A text cell keeps an index into strings in values, so only text columns reserve that
        // list.
        if (texts) data_.strings.reserve(static_cast<std::size_t>(rows));
    }
    void number(double v) {
        data_.types.push_back(kNumber);
        data_.values.push_back(v);
    }
    void text(const std::string& t) {
        data_.types.push_back(kText);
        // The number stored for a text cell is its string's position in strings; a header written
        // first gets 0.
        data_.values.push_back(static_cast<double>(data_.strings.size()));
        data_.strings.push_back(t);
    }
    Sheet::ColumnData take() { return std::move(data_); }

private:
    Sheet::ColumnData data_;
};

// A level as a cell: a number when its whole text reads as one.
struct LevelCell {
    bool numeric = false;
    double value = 0;
    std::string text;
};

} // namespace

void writeDesign(Workbook& target, const FactorialDesign& design,
                 const std::vector<int>& runOrder) {
    Sheet& sheet = target.sheet();
    const std::int64_t n = design.runs;
    const int k = design.factorCount();
    int col = 1;

    // n + 1 rows: one header and one per run.
    ColumnBuilder runs(n + 1), standard(n + 1);
    runs.text("RunOrder");
    standard.text("StdOrder");
    for (std::int64_t i = 0; i < n; ++i) {
        runs.number(static_cast<double>(i + 1));
        // runOrder[i] is the 1-based standard-order number of the run placed at position i.
        standard.number(runOrder[static_cast<std::size_t>(i)]);
    }
    sheet.setColumnData(col++, runs.take());
    sheet.setColumnData(col++, standard.take());

    if (design.blockColumn) {
        ColumnBuilder blocks(n + 1);
        blocks.text("Blocks");
        for (std::int64_t i = 0; i < n; ++i) {
            const std::int64_t s = runOrder[static_cast<std::size_t>(i)];
            const std::int64_t c = design.runsPerBlock;
            // Blocks are numbered from standard order in groups of runsPerBlock: with 4 per block,
            // standard runs 1 to 4 are block 1 and run 5 is block 2; without a positive block
            // size, every run is block 1.
            blocks.number(c > 0 ? static_cast<double>((s + c - 1) / c) : 1.0);
        }
        sheet.setColumnData(col++, blocks.take());
    }

    std::vector<std::vector<LevelCell>> cells(static_cast<std::size_t>(k));
    std::vector<ColumnBuilder> factors;
    factors.reserve(static_cast<std::size_t>(k));
    for (int j = 0; j < k; ++j) {
        for (const std::string& level : design.levels[static_cast<std::size_t>(j)]) {
            LevelCell cell;
            cell.text = level;
            if (auto v = parseNumberText(level)) {
                cell.numeric = true;
                cell.value = *v;
            }
            cells[static_cast<std::size_t>(j)].push_back(std::move(cell));
        }
        const auto& levelCells = cells[static_cast<std::size_t>(j)];
        // A column reserves string space only when one of its levels is text; in a mix, each level
        // is written in its own kind.
        factors.emplace_back(n + 1, std::any_of(levelCells.begin(), levelCells.end(),
                                                [](const LevelCell& c) { return !c.numeric; }));
        factors.back().text(design.names[static_cast<std::size_t>(j)]);
    }
    // Row by row: each run's settings are read once, in one place.
    for (std::int64_t i = 0; i < n; ++i) {
        // Standard order is 1-based, so run is the zero-based row of settings, and settings[j]
        // indexes factor j's level list.
        const std::int64_t run = runOrder[static_cast<std::size_t>(i)] - 1;
        const std::uint8_t* settings = design.settings.data() + run * k;
        for (int j = 0; j < k; ++j) {
            const LevelCell& cell = cells[static_cast<std::size_t>(j)][settings[j]];
            if (cell.numeric)
                factors[static_cast<std::size_t>(j)].number(cell.value);
            else
                factors[static_cast<std::size_t>(j)].text(cell.text);
        }
    }
    // Factor columns follow the fixed ones, so their column numbers shift by one when the block
    // column is written.
    for (ColumnBuilder& factor : factors) sheet.setColumnData(col++, factor.take());
}

int parseDesignCount(const std::string& text, int low, int high, const std::string& what) {
    const int value = parseIntegerText(text);
    // Both ends of [low, high] are accepted; the message names the count through what.
    if (value < low || value > high)
        throw Error("The " + what + " must be from " + std::to_string(low) + " to " +
                    std::to_string(high) + ".");
    return value;
}

void applyRunOrderSeed(const std::string& seed) {
    if (seed.empty())
        return;
    std::uint32_t value = 0;
    const char* end = seed.data() + seed.size();
    // from_chars on an unsigned 32-bit value rejects signs, leading blanks and values above
    // 4294967295, and the ptr check rejects trailing text such as "12a".
    auto [ptr, ec] = std::from_chars(seed.data(), end, value);
    if (ec != std::errc() || ptr != end)
        throw Error("The seed '" + seed + "' must be an integer from 0 to 4294967295.");
    setRunOrderState(value);
}

} // namespace tallyra
