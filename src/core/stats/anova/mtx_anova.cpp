/*
 * Computes a balanced one-way analysis of variance and lays it out as a text table. ANOVA1 treats
 * the matrix columns as groups, gets the sums of squares from groupedSumsOfSquares, and derives
 * the degrees of freedom, mean squares, F, its p-value and the critical F. TMtxAnova holds the
 * data and options and stores ANOVA1's result on Recalc. It fills a StringGrid with that result,
 * and WriteResultToStrings reads the grid row by row into delimited lines.
 */
#include "core/stats/anova/mtx_anova.h"

#include "core/error.h"
#include "core/numeric/sums.h"
#include "core/report/number_format.h"
#include "core/stats/distributions/distributions.h"

#include <limits>
#include <span>

namespace tallyra {

void StringGrid::setSize(int cols, int rows) {
    cols_ = cols;
    rows_ = rows;
    cells_.assign(static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows), {});
}

const std::string& StringGrid::cell(int col, int row) const {
    // Column-major indexing: cell (2, 1) of a 7 × 4 grid is element 2 · 4 + 1 = 9. at() throws
    // std::out_of_range past the end.
    return cells_.at(static_cast<std::size_t>(col) * static_cast<std::size_t>(rows_) +
                     static_cast<std::size_t>(row));
}

void StringGrid::setCell(int col, int row, std::string text) {
    cells_.at(static_cast<std::size_t>(col) * static_cast<std::size_t>(rows_) +
              static_cast<std::size_t>(row)) = std::move(text);
}

Anova1Result ANOVA1(const Eigen::MatrixXd& data, double alpha) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    const auto r = static_cast<std::size_t>(data.rows());
    const auto k = static_cast<std::size_t>(data.cols());
    std::vector<std::span<const double>> groups;
    for (std::size_t j = 0; j < k; ++j)
        groups.emplace_back(data.data() + j * r, r);
    const GroupedSumsOfSquares ss = groupedSumsOfSquares(groups);

    Anova1Result res;
    res.SSB = ss.between;
    res.SSW = ss.within;
    res.SST = ss.total;
    res.dfB = static_cast<double>(k) - 1;
    // Each group loses one degree of freedom: r = 5 and k = 3 give dfB = 2, dfW = 12 and dfT = 14.
    res.dfW = (static_cast<double>(r) - 1) * static_cast<double>(k);
    res.dfT = res.dfB + res.dfW;
    res.MSB = res.SSB / res.dfB;
    res.MSW = res.SSW / res.dfW;
    try {
        // Order matters: the dfW = 0 case is tested before the SSB and SSW cases below.
        if (res.dfW == 0) {
            // One observation per group: no error variance, so no test.
            res.F = nan;
            res.p = nan;
        } else if (res.SSB == 0) {
            res.F = 0;
            res.p = 1;
        } else if (res.SSW != 0) {
            res.F = res.MSB / res.MSW;
            res.p = FCDFC(res.F, res.dfB, res.dfW);
        } else {
            // SSB > 0 with SSW = 0 means the groups differ but have no spread inside them, so F is
            // infinite.
            res.F = std::numeric_limits<double>::infinity();
            res.p = 0;
        }
        // Fcrit is computed in every case, including dfW = 0.
        res.Fcrit = FCDFInv(1 - alpha, res.dfB, res.dfW);
    } catch (const Error& e) {
        throw Error(std::string("ANOVA1 : ") + e.what());
    }
    return res;
}

void TMtxAnova::setAlpha(double alpha) {
    alpha_ = alpha;
    if (autoUpdate_) Recalc();
}

void TMtxAnova::setIsAnova1(bool on) {
    isAnova1_ = on;
    if (autoUpdate_) Recalc();
}

void TMtxAnova::Recalc() {
    // Without data, the previous result and the grid contents stay as they were.
    if (data_.size() < 1) return;
    result_ = ANOVA1(data_, alpha_);
    if (dest_) {
        // SetupResultGrid resizes the destination, which clears it before the numbers are written.
        SetupResultGrid(*dest_);
        WriteResultToGrid(*dest_);
    }
}

void TMtxAnova::SetupResultGrid(StringGrid& grid) const {
    grid.setSize(7, 4);
    const char* header[] = {"Source", "Sum Sqr.", "Deg. Free.", "Mean Sqr.",
                            "Prob.",  "F-ratio",  "F-critical"};
    for (int c = 0; c < 7; ++c)
        grid.setCell(c, 0, header[c]);
    grid.setCell(0, 1, "Between grp.");
    grid.setCell(0, 2, "Within grp.");
    grid.setCell(0, 3, "Total");
}

// Only the between-groups row gets p, F and Fcrit; those cells stay empty in the other rows.
void TMtxAnova::WriteResultToGrid(StringGrid& grid) const {
    const Anova1Result& r = result_;
    auto number = [this](double v) { return formatReportNumber(v, fmt_); };
    auto df = [](double v) { return formatReportNumber(v, "#"); };
    grid.setCell(1, 1, number(r.SSB));
    grid.setCell(2, 1, df(r.dfB));
    grid.setCell(3, 1, number(r.MSB));
    grid.setCell(4, 1, number(r.p));
    grid.setCell(5, 1, number(r.F));
    grid.setCell(6, 1, number(r.Fcrit));
    grid.setCell(1, 2, number(r.SSW));
    grid.setCell(2, 2, df(r.dfW));
    grid.setCell(3, 2, number(r.MSW));
    grid.setCell(1, 3, number(r.SST));
    grid.setCell(2, 3, df(r.dfT));
}

void TMtxAnova::WriteResultToStrings(std::vector<std::string>& lines,
                                     std::string_view delimiter) const {
    // A local grid, so ResultDest is left untouched; the table yields four lines, the header
    // first.
    StringGrid grid;
    SetupResultGrid(grid);
    WriteResultToGrid(grid);
    for (int row = 0; row < grid.rowCount(); ++row) {
        std::string line;
        for (int col = 0; col < grid.colCount(); ++col) {
            if (col > 0) line += delimiter;
            line += grid.cell(col, row);
        }
        lines.push_back(std::move(line));
    }
}

} // namespace tallyra
