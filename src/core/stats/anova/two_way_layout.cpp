/*
 * Checks the three column entries of the two-way dialogs, reads the row-1 names, and arranges the
 * response into a complete two-way layout. readTwoWayLayout codes the factor levels and
 * stable-sorts the records by row level, then column level. It then checks that every row level
 * has the same record count and the same column sequence, and that every cell has the same size.
 * It copies values into a (q·n) × h matrix and stores cell means alongside. The failure outcome is
 * updated as it goes, so the caller knows whether to reopen the dialog or stop.
 */
#include "core/stats/anova/two_way_layout.h"

#include "core/analysis/context.h"
#include "core/stats/anova/level_codes.h"
#include "core/worksheet/columns.h"
#include "core/worksheet/workbook.h"

#include <algorithm>
#include <numeric>

namespace tallyra {

// Empty boxes are checked before duplicates, so an empty box yields only the first message.
bool validateTwoWayEntries(const TwoWayColumns& columns, AnalysisContext& context) {
    const std::string& a = columns.response;
    const std::string& b = columns.rowFactor;
    const std::string& c = columns.columnFactor;
    if (a.empty() || b.empty() || c.empty()) {
        context.showMessage("Invalid row factor.Too few items!");
        return false;
    }
    if (a == b || a == c || b == c) {
        context.showMessage("Use different columns for each of the following: response ,row "
                            "factor and column factor.");
        return false;
    }
    return true;
}

// Each name is the worksheet text in row 1 of the parsed column.
TwoWayNames twoWayNames(const Workbook& book, const TwoWayColumns& columns) {
    return {book.textRC(1, parseColumnRef(columns.response)),
            book.textRC(1, parseColumnRef(columns.rowFactor)),
            book.textRC(1, parseColumnRef(columns.columnFactor))};
}

std::optional<TwoWayLayout> readTwoWayLayout(const Workbook& book, const TwoWayColumns& columns,
                                             AnalysisContext& context, RunOutcome& failure) {
    const int responseCol = parseColumnRef(columns.response);
    const int rowCol = parseColumnRef(columns.rowFactor);
    const int colCol = parseColumnRef(columns.columnFactor);
    const int firstRow = parseFirstDataRow(columns.firstDataRow);

    // Preset so every early return until the structure checks reports ShowDialogAgain.
    failure = RunOutcome::ShowDialogAgain;
    const int n = countDataRows(&book, responseCol, firstRow, context);
    if (n == 0) return std::nullopt;
    const int nRow = countFilledRows(&book, rowCol, firstRow, context);
    if (nRow == 0) return std::nullopt;
    const int nCol = countFilledRows(&book, colCol, firstRow, context);
    if (nCol == 0) return std::nullopt;
    // All three columns must have the same number of records.
    if (n != nRow || n != nCol) {
        context.showMessage(
            "The following must be the same length: row factor,column factor and response.");
        return std::nullopt;
    }

    // Records in the order row level, column level, worksheet row (codes
    // sort as their texts do).
    const LevelCodes rows = codeLevels(book, rowCol, firstRow, n);
    const LevelCodes cols = codeLevels(book, colCol, firstRow, n);
    const std::vector<int>& rowText = rows.codes;
    const std::vector<int>& colText = cols.codes;
    std::vector<std::size_t> order(rowText.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Stable, so records of one cell keep their worksheet order. For example, rows coded 1,0,1,0
    // with columns 0,0,1,1 sort to record indices 1,3,0,2.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return rowText[a] != rowText[b] ? rowText[a] < rowText[b] : colText[a] < colText[b];
    });

    // Records per row level, the first level's count being the reference.
    TwoWayLayout layout;
    std::size_t perLevel = 0;
    // Walks runs of equal row codes. With 12 records and 3 row levels, each run must hold 4
    // records, or the sample-size message is shown.
    for (std::size_t i = 0; i < order.size();) {
        std::size_t end = i;
        while (end < order.size() && rowText[order[end]] == rowText[order[i]])
            ++end;
        if (layout.rowLevels.empty())
            perLevel = end - i;
        else if (end - i != perLevel) {
            context.showMessage("The sample size of each factor is not equal.");
            return std::nullopt;
        }
        // The code indexes rows.levels, giving the level's text.
        layout.rowLevels.push_back(rows.levels[static_cast<std::size_t>(rowText[order[i]])]);
        i = end;
    }

    // Every row level must carry the first level's sequence of column levels,
    // and every cell the same number of observations, or values would land
    // in the wrong cells.
    failure = RunOutcome::Stopped;
    const std::size_t q = layout.rowLevels.size();
    // Compares each later row block with the first block position by position. For blocks of 4,
    // record i·4 + t must have the column code of record t.
    for (std::size_t i = 1; i < q; ++i)
        for (std::size_t t = 0; t < perLevel; ++t)
            if (colText[order[i * perLevel + t]] != colText[order[t]]) {
                context.showMessage("Data error!");
                return std::nullopt;
            }
    std::vector<std::size_t> cellSizes;
    // Runs of equal column codes in the first block give the column levels in order and the size
    // of each cell. Because the block is non-empty when n > 0, cellSizes has a first element.
    for (std::size_t t = 0; t < perLevel;) {
        std::size_t end = t;
        while (end < perLevel && colText[order[end]] == colText[order[t]])
            ++end;
        layout.columnLevels.push_back(cols.levels[static_cast<std::size_t>(colText[order[t]])]);
        cellSizes.push_back(end - t);
        t = end;
    }
    const std::size_t reps = cellSizes.front();
    if (std::any_of(cellSizes.begin(), cellSizes.end(), [&](std::size_t s) { return s != reps; })) {
        context.showMessage("Data error!");
        return std::nullopt;
    }

    const std::size_t h = layout.columnLevels.size();
    layout.replicates = static_cast<int>(reps);
    layout.replicated = reps > 1;
    const std::vector<double> values = book.sheet().numbers(responseCol, firstRow, n);
    layout.data.resize(static_cast<Eigen::Index>(q * reps), static_cast<Eigen::Index>(h));
    layout.cellMeans.resize(static_cast<Eigen::Index>(q), static_cast<Eigen::Index>(h));
    for (std::size_t i = 0; i < q; ++i)
        for (std::size_t j = 0; j < h; ++j) {
            // The cell sum is kept in long double before dividing by reps.
            long double sum = 0;
            for (std::size_t k = 0; k < reps; ++k) {
                // Within row block i, cells lie one after another in reps-sized groups. For
                // perLevel 6 and reps 2, cell (1, 2) reads sorted positions 10 and 11.
                double x = values[order[i * perLevel + j * reps + k]];
                layout.data(static_cast<Eigen::Index>(i * reps + k), static_cast<Eigen::Index>(j)) =
                    x;
                sum += x;
            }
            layout.cellMeans(static_cast<Eigen::Index>(i), static_cast<Eigen::Index>(j)) =
                static_cast<double>(sum / static_cast<long double>(reps));
        }
    // Success is reported through failure as well as through the returned layout.
    failure = RunOutcome::Reported;
    return layout;
}

} // namespace tallyra
