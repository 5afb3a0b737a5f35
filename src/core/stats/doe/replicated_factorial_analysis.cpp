/*
 * Analyses a replicated factorial experiment with all its interactions.
 * runReplicatedFactorialAnalysis checks the entries and reads the layout without vacancy columns.
 * It requires every combination of levels to occur equally often and at least twice, then calls
 * replicatedFactorialTable and writes the analysis of variance. The table starts from the marginal
 * sums of squares of every subset of factors. Inclusion and exclusion turn those into each term's
 * own sum of squares, and the error is what the terms leave of the total.
 */
#include "core/stats/doe/replicated_factorial_analysis.h"

#include "core/analysis/context.h"
#include "core/numeric/sums.h"
#include "core/report/number_format.h"
#include "core/report/report_writer.h"
#include "core/stats/distributions/distributions.h"
#include "core/stats/doe/orthogonal_layout.h"
#include "core/worksheet/columns.h"
#include "core/worksheet/workbook.h"

#include <algorithm>
#include <map>

namespace tallyra {

namespace {

// The number format used for every report value and for the report's tab setting.
constexpr const char* kFormat = "0.0000";
// Terms of a model: every subset of at most this many factors.
constexpr int kMaxFactors = 10;

std::string number(double v) { return formatReportNumber(v, kFormat); }

// Σ n_c (ȳ_c − ȳ)² over the groups of runs that share the levels of the
// factors in `subset` (a bit mask), on the shifted response.
long double marginalSS(const std::vector<double>& y, const std::vector<std::vector<int>>& codes,
                       const std::vector<int>& levels, unsigned subset) {
    // Groups are keyed by the subset's level codes read as a mixed-radix number, so each
    // combination gets its own key: with 3 and 2 levels and codes (2, 1), key = (0·3 + 2)·2 + 1 =
    // 5.
    std::map<long long, std::pair<long double, long double>> groups; // key -> (sum, count)
    long double total = 0;
    for (std::size_t i = 0; i < y.size(); ++i) {
        long long key = 0;
        for (std::size_t j = 0; j < codes.size(); ++j)
            if (subset & (1u << j))
                key = key * levels[j] + codes[j][i];
        auto& g = groups[key];
        g.first += y[i];
        g.second += 1;
        total += y[i];
    }
    const long double grand = total / static_cast<long double>(y.size());
    long double ss = 0;
    for (const auto& [key, g] : groups) {
        const long double d = g.first / g.second - grand;
        ss += g.second * d * d;
    }
    return ss;
}

} // namespace

ReplicatedFactorialTable replicatedFactorialTable(const std::vector<double>& response,
                                                  const std::vector<std::vector<int>>& codes,
                                                  const std::vector<int>& levels,
                                                  const std::vector<std::string>& names) {
    const ShiftedValues shifted = shiftNearZero(response);
    const std::vector<double>& y = shifted.values;
    // Sums of squares are formed on the shifted values and scaled by unit² only when they are
    // stored.
    const long double unit2 = static_cast<long double>(shifted.unit) * shifted.unit;
    const unsigned f = static_cast<unsigned>(codes.size());
    // The mask has one bit per factor; the cap of 10 factors keeps the marginal table at 1024
    // entries at most.
    const unsigned all = (1u << f) - 1;

    // Index 0, the empty subset, stays zero and is never read.
    std::vector<long double> marginal(all + 1, 0.0L);
    for (unsigned s = 1; s <= all; ++s)
        marginal[s] = marginalSS(y, codes, levels, s);

    ReplicatedFactorialTable t;
    // Terms by order, and within an order by the factors' entry order.
    std::vector<unsigned> subsets;
    for (unsigned s = 1; s <= all; ++s)
        subsets.push_back(s);
    // The stable sort by term order keeps ascending masks within an order, so with factors A, B, C
    // the terms run A, B, C, A X B, A X C, B X C, A X B X C.
    std::stable_sort(subsets.begin(), subsets.end(), [](unsigned a, unsigned b) {
        return __builtin_popcount(a) < __builtin_popcount(b);
    });
    long double modelSS = 0;
    for (unsigned s : subsets) {
        // The term's own part: inclusion and exclusion over its sub-terms.
        long double ss = 0;
        // Walks every submask of s down to zero and adds marginal[sub], signed by the parity of
        // the factors it lacks; for A X B this gives SS(AB) − SS(A) − SS(B).
        for (unsigned sub = s;; sub = (sub - 1) & s) {
            if (sub != 0) {
                const int sign = ((__builtin_popcount(s) - __builtin_popcount(sub)) % 2) ? -1 : 1;
                ss += sign * marginal[sub];
            }
            if (sub == 0)
                break;
        }
        // Rounding can leave the difference slightly negative, so it is clamped to zero.
        ss = std::max<long double>(ss, 0);
        ReplicatedEffect e;
        e.df = 1;
        for (unsigned j = 0; j < f; ++j)
            if (s & (1u << j)) {
                e.factors.push_back(static_cast<int>(j));
                e.name += (e.name.empty() ? "" : " X ") + names[j];
                // A term's degrees of freedom are the product of (levels − 1) over its factors.
                e.df *= levels[j] - 1;
            }
        e.SS = static_cast<double>(ss * unit2);
        modelSS += ss;
        t.effects.push_back(std::move(e));
    }
    long double total = 0, sumSquares = 0;
    for (double v : y)
        total += v;
    const long double grand = total / static_cast<long double>(y.size());
    for (double v : y)
        sumSquares += (v - grand) * (v - grand);
    t.SST = static_cast<double>(sumSquares * unit2);
    t.dft = static_cast<int>(y.size()) - 1;
    // The error is what the model leaves of the total, clamped at zero; with every interaction in
    // the model this is the spread within cells.
    t.SSe = static_cast<double>(std::max<long double>(sumSquares - modelSS, 0) * unit2);
    int cells = 1;
    for (int l : levels)
        cells *= l;
    // Error degrees of freedom are runs minus cells: two 2-level factors in 3 replicates give 12 −
    // 4 = 8, with a total of 11 and 1 for each of the three terms. The caller requires n ≥
    // 2·cells, so dfe is positive.
    t.dfe = static_cast<int>(y.size()) - cells;
    const double mse = t.SSe / t.dfe;
    for (ReplicatedEffect& e : t.effects) {
        // A zero error mean square sets F and p to zero instead of dividing by zero.
        e.F = mse > 0 ? (e.SS / e.df) / mse : 0;
        e.p = mse > 0 ? FCDFC(e.F, e.df, t.dfe) : 0;
    }
    return t;
}

RunOutcome runReplicatedFactorialAnalysis(Workbook& book,
                                          const ReplicatedFactorialAnalysisOptions& options,
                                          AnalysisContext& context) {
    if (options.response.empty() || options.factors.empty()) {
        context.showMessage("Invalid response and factors.\r\nToo few items.");
        return RunOutcome::ShowDialogAgain;
    }
    // The factor cap keeps the term masks within kMaxFactors bits.
    if (options.factors.size() > kMaxFactors) {
        context.showMessage("Use at most 10 factors.");
        return RunOutcome::ShowDialogAgain;
    }
    LayoutEntries entries{options.response, options.factors, {}};
    // The false argument means no vacancy columns are needed, because a replicated design takes
    // its error from its replicates.
    if (!validateLayoutEntries(entries, context, false))
        return RunOutcome::ShowDialogAgain;
    std::optional<OrthogonalLayout> layout =
        readOrthogonalLayout(book, entries, parseFirstDataRow(options.firstDataRow), context);
    if (!layout)
        return RunOutcome::ShowDialogAgain;

    std::vector<std::vector<int>> codes;
    std::vector<int> levels;
    std::vector<std::string> names;
    long long cells = 1;
    for (const LayoutColumn& column : layout->columns) {
        // A single-level factor stops the run after the report line that names it.
        if (column.levels.size() == 1) {
            reportSingleLevel(context.report(), column);
            return RunOutcome::Stopped;
        }
        codes.push_back(column.codes);
        levels.push_back(static_cast<int>(column.levels.size()));
        names.push_back(column.name);
        cells *= static_cast<long long>(column.levels.size());
    }
    // Every combination of levels the same number of times, twice or more.
    const auto n = static_cast<long long>(layout->response.size());
    std::map<long long, long long> runs;
    for (long long i = 0; i < n; ++i) {
        long long key = 0;
        for (std::size_t j = 0; j < codes.size(); ++j)
            key = key * levels[j] + codes[j][static_cast<std::size_t>(i)];
        ++runs[key];
    }
    // Balanced means that all `cells` combinations occur and each occurs as often as the first.
    const bool balanced = static_cast<long long>(runs.size()) == cells &&
                          std::all_of(runs.begin(), runs.end(), [&](const auto& r) {
                              return r.second == runs.begin()->second;
                          });
    // With equal counts, n ≥ 2·cells means every combination has at least two runs, which leaves
    // positive error degrees of freedom.
    if (!balanced || n < 2 * cells) {
        context.showMessage("Every combination of the factors' levels must be run the same "
                            "number of times, at least twice (the replicates).");
        return RunOutcome::ShowDialogAgain;
    }

    const ReplicatedFactorialTable t =
        replicatedFactorialTable(layout->response, codes, levels, names);
    ReportWriter& report = context.report();
    report.addReportLine("");
    report.setReportTabs(8, kFormat);
    report.addReportTitle("Analysis of Variance for " + layout->responseName);
    report.addReportLine("");
    report.addReportHeader("Source\tDF\tSS\tMS\tF\tP");
    for (const ReplicatedEffect& e : t.effects)
        report.addReportLine(e.name + "\t" + std::to_string(e.df) + "\t" + number(e.SS) + "\t" +
                             number(e.SS / e.df) + "\t" + number(e.F) + "\t" + number(e.p));
    // The error and total rows leave the F and P columns empty.
    report.addReportLine("error\t" + std::to_string(t.dfe) + "\t" + number(t.SSe) + "\t" +
                         number(t.SSe / t.dfe) + "\t");
    report.addReportLine("total\t" + std::to_string(t.dft) + "\t" + number(t.SST) + "\t");
    report.showReportEnd();
    return RunOutcome::Reported;
}

} // namespace tallyra
