/*
 * Builds and reports the analysis-of-variance table of an orthogonal-array experiment with equal
 * level sizes. runFactorialAnalysis first checks the optional interaction grid, whose rows come
 * from interactionRowNames with c = first factor's levels − 1. It then reads the layout and checks
 * that every column's levels are balanced and alike. Finally it sums squares per factor, vacancy
 * column and interaction, and calls poolAndTest before writeFactorialReport, since the report
 * needs the pooled error and the F values.
 */
#include "core/stats/doe/factorial_analysis.h"

#include "core/analysis/context.h"
#include "core/error.h"
#include "core/report/number_format.h"
#include "core/report/report_writer.h"
#include "core/stats/anova/level_codes.h"
#include "core/stats/distributions/distributions.h"
#include "core/stats/doe/orthogonal_layout.h"
#include "core/worksheet/columns.h"
#include "core/worksheet/workbook.h"

#include <algorithm>

namespace tallyra {

namespace {

// "C2:Speed" gives "Speed"; an entry without a colon is its own name.
std::string nameOf(const std::string& entry) {
    const auto colon = entry.find(':');
    return colon == std::string::npos ? entry : entry.substr(colon + 1);
}

bool isColumnReference(const std::string& text) {
    try {
        parseColumnRef(text);
        return true;
    } catch (const Error&) {
        return false;
    }
}

} // namespace

// Pairs run i < j in factor order, each repeated c times: factors A, B, C with c = 2 give A X B, A
// X B, A X C, A X C, B X C, B X C.
std::vector<std::string> interactionRowNames(const std::vector<std::string>& factors, int c) {
    std::vector<std::string> rows;
    for (std::size_t i = 0; i < factors.size(); ++i)
        for (std::size_t j = i + 1; j < factors.size(); ++j)
            for (int r = 0; r < c; ++r)
                rows.push_back(nameOf(factors[i]) + " X " + nameOf(factors[j]));
    return rows;
}

std::optional<std::vector<DeclaredInteraction>>
validateInteractionColumns(const std::vector<std::string>& factors, const std::string& response,
                           const std::vector<std::string>& cells, int c,
                           AnalysisContext& context) {
    std::vector<std::string> filled;
    for (const std::string& cell : cells)
        if (!cell.empty()) filled.push_back(cell);
    auto refuse = [&](const char* message) {
        context.showMessage(message);
        return std::nullopt;
    };
    if (filled.empty()) return refuse("Specify some variables to interaction columns.");
    // The checks run in the documented message order, so input with several faults gets only the
    // first message. Duplicates are counted among filled cells only, so repeated empty cells never
    // clash.
    for (std::size_t i = 0; i < filled.size(); ++i)
        if (std::count(filled.begin(), filled.end(), filled[i]) > 1)
            return refuse("Duplicated columns.");
    for (const std::string& cell : filled) {
        if (cell == response)
            return refuse("Use different columns for each of the following:interaction columns "
                          "and response.");
        if (std::find(factors.begin(), factors.end(), cell) != factors.end())
            return refuse("Use different columns for each of the following:interaction columns "
                          "and factors.");
    }
    const std::vector<std::string> names = interactionRowNames(factors, c);
    std::vector<DeclaredInteraction> declared;
    // Walks the grid one pair at a time, c rows per step: a pair with no filled cell is skipped
    // and a partly filled one is refused. With c = 2 and cells C5, "", C6, C7, pair A X B holds
    // only C5 and is refused.
    for (std::size_t start = 0; start < names.size(); start += static_cast<std::size_t>(c)) {
        DeclaredInteraction interaction{names[start], {}};
        for (int r = 0; r < c; ++r) {
            const std::size_t row = start + static_cast<std::size_t>(r);
            if (row < cells.size() && !cells[row].empty())
                interaction.columns.push_back(cells[row]);
        }
        if (interaction.columns.empty()) continue;
        if (static_cast<int>(interaction.columns.size()) < c)
            return refuse("Not enough columns of interaction.");
        declared.push_back(std::move(interaction));
    }
    // Cells beyond the grid's rows belong to no interaction.
    for (std::size_t row = names.size(); row < cells.size(); ++row)
        if (!cells[row].empty()) return refuse("Not enough columns of interaction.");
    // The column-reference test comes last, so a malformed entry inside a partly filled pair
    // reports the pair message first.
    for (const std::string& cell : filled)
        if (!isColumnReference(cell)) return refuse("Invalid columns of interaction.");
    return declared;
}

// The row count is runEnd minus the first row. No rows, or any Error from parsing the column, the
// row or the levels, gives 0, and runFactorialAnalysis then skips the interactions.
int firstFactorLevels(const Workbook& book, const std::string& factor,
                      const std::string& firstDataRow) {
    try {
        const int col = parseColumnRef(factor);
        const int row = parseFirstDataRow(firstDataRow);
        const int n = book.sheet().runEnd(col, row, false) - row;
        if (n <= 0) return 0;
        return static_cast<int>(codeLevels(book, col, row, n).levels.size());
    } catch (const Error&) {
        return 0;
    }
}

// Example: SSe = 4 and dfe = 2 give mse = 2. Factor A with SS 1 and df 1 (MS 1) is pooled, so SSp
// = 5 and dfp = 3. Factor B with SS 30 and df 1 exceeds SSe, so F = 30 / (5 / 3) = 18 and p =
// FCDFC(18, 1, 3).
void poolAndTest(FactorialTable& t) {
    const double mse = t.SSe / t.dfe;
    t.SSp = t.SSe;
    t.dfp = t.dfe;
    for (auto* list : {&t.factors, &t.interactions})
        for (const FactorialEffect& e : *list)
            if (e.MS() <= mse) {
                t.SSp += e.SS;
                t.dfp += e.df;
            }
    const double msp = t.SSp / t.dfp;
    for (auto* list : {&t.factors, &t.interactions})
        for (FactorialEffect& e : *list) {
            // Testing compares SS with SSe, not MS with mse, so an effect can be both pooled and
            // tested: SS 6 on df 4 has MS 1.5 ≤ 2, yet 6 > 4.
            e.tested = e.SS > t.SSe;
            if (!e.tested) continue;
            e.F = e.MS() / msp;
            e.p = FCDFC(e.F, e.df, t.dfp);
        }
}

namespace {

constexpr const char* kFormat = "0.0000";

std::string number(double v) { return formatReportNumber(v, kFormat); }

std::string effectLine(const FactorialEffect& e) {
    std::string line = e.name + "\t" + std::to_string(e.df) + "\t" + number(e.SS) + "\t" +
                       number(e.MS()) + "\t";
    if (e.tested) line += number(e.F) + "\t" + number(e.p);
    return line;
}

} // namespace

void writeFactorialReport(ReportWriter& report, const std::string& responseName,
                          const FactorialTable& t) {
    report.addReportLine("");
    report.setReportTabs(8, kFormat);
    report.addReportTitle("Analysis of Variance for " + responseName);
    report.addReportLine("");
    report.addReportHeader("Source\tDF\tSS\tMS\tF\tP");
    for (const FactorialEffect& e : t.factors) report.addReportLine(effectLine(e));
    for (const FactorialEffect& e : t.interactions) report.addReportLine(effectLine(e));
    // The error line shows the unpooled SSe / dfe; the adjusted line shows SSp / dfp, the
    // denominator the F values used.
    report.addReportLine("error\t" + std::to_string(t.dfe) + "\t" + number(t.SSe) + "\t" +
                         number(t.SSe / t.dfe) + "\t");
    report.addReportLine("error(adjusted)\t" + std::to_string(t.dfp) + "\t" + number(t.SSp) +
                         "\t" + number(t.SSp / t.dfp) + "\t");
}

RunOutcome runFactorialAnalysis(Workbook& book, const FactorialAnalysisOptions& options,
                                AnalysisContext& context) {
    // The interaction grid is sized by the first factor's levels, as its
    // dialog was when the columns were entered.
    std::vector<DeclaredInteraction> interactions;
    // used collects every column the analysis claims (factors, response and any declared
    // interaction columns) and is what vacancyColumns is given.
    std::vector<std::string> used = options.factors;
    used.push_back(options.response);
    if (options.interactions && options.factors.size() >= 2) {
        // When c is below 1 (one level, or the column cannot be read) the interaction request is
        // dropped without a message.
        const int c = firstFactorLevels(book, options.factors.front(), options.firstDataRow) - 1;
        if (c >= 1) {
            auto declared = validateInteractionColumns(options.factors, options.response,
                                                       options.interactionColumns, c, context);
            if (!declared) return RunOutcome::ShowDialogAgain;
            interactions = std::move(*declared);
            for (const DeclaredInteraction& i : interactions)
                used.insert(used.end(), i.columns.begin(), i.columns.end());
        }
    }

    LayoutEntries entries{options.response, options.factors, vacancyColumns(book, used)};
    if (!validateLayoutEntries(entries, context)) return RunOutcome::ShowDialogAgain;
    const int firstRow = parseFirstDataRow(options.firstDataRow);
    std::optional<OrthogonalLayout> layout =
        readOrthogonalLayout(book, entries, firstRow, context);
    if (!layout) return RunOutcome::ShowDialogAgain;

    // Levels: equal sizes within each column, one size and one number of
    // levels for all.
    int levels = 0;
    std::size_t perLevel = 0;
    // The first column sets perLevel and levels (0 meaning unset), and every later column, vacancy
    // columns included, must match. For example, 9 rows with 3 levels give 3 rows per level.
    for (const LayoutColumn& column : layout->columns) {
        if (!levelsBalanced(column)) {
            context.showMessage("The size of each level is not equal.");
            return RunOutcome::ShowDialogAgain;
        }
        if (column.levels.size() == 1) {
            reportSingleLevel(context.report(), column);
            return RunOutcome::Stopped;
        }
        const std::size_t size = column.codes.size() / column.levels.size();
        if (perLevel != 0 && size != perLevel) {
            context.showMessage("The level size of each factor is not equal.");
            return RunOutcome::ShowDialogAgain;
        }
        if (levels != 0 && static_cast<int>(column.levels.size()) != levels) {
            context.showMessage("Not equal levels of each factor.");
            return RunOutcome::ShowDialogAgain;
        }
        perLevel = size;
        levels = static_cast<int>(column.levels.size());
    }

    const int c = levels - 1;
    const ColumnSumsOfSquares sumOfSquares(layout->response);
    FactorialTable table;
    for (std::size_t j = 0; j < layout->columns.size(); ++j) {
        const double ss = sumOfSquares(layout->columns[j]);
        // Columns before factorCount are the factors; the rest are vacancy columns, summed into
        // the error with c degrees of freedom each.
        if (static_cast<int>(j) < layout->factorCount) {
            table.factors.push_back({layout->columns[j].name, c, ss});
        } else {
            table.SSe += ss;
            table.dfe += c;
        }
    }
    const int n = static_cast<int>(layout->response.size());
    // An interaction's SS sums its c columns, each coded over the same n rows from firstRow as the
    // response, and its df is c × c (3 levels: 2 columns, df 4).
    for (const DeclaredInteraction& i : interactions) {
        double ss = 0;
        for (const std::string& entry : i.columns) {
            const int col = parseColumnRef(entry);
            LevelCodes coded = codeLevels(book, col, firstRow, n);
            ss += sumOfSquares({entry, std::move(coded.levels), std::move(coded.codes)});
        }
        table.interactions.push_back({i.name, c * c, ss});
    }
    poolAndTest(table);

    ReportWriter& report = context.report();
    writeFactorialReport(report, layout->responseName, table);
    report.showReportEnd();
    return RunOutcome::Reported;
}

} // namespace tallyra
