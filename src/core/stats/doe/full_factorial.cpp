/*
 * Builds full factorial designs and writes them to a worksheet. runFullFactorial parses the counts
 * and checks that the factor dialog matches the factor count. It then takes one of two paths. The
 * general path validates the levels with validateGeneralFactors, splits the level values with
 * splitLevelValues and builds with generalFullFactorial. The 2-level path checks the block count
 * against blockChoices and builds with twoLevelFullFactorial. Both paths then seed the run-order
 * generator, draw a random order and pass the design to writeDesign.
 */
#include "core/stats/doe/full_factorial.h"

#include "core/analysis/context.h"
#include "core/error.h"
#include "core/stats/doe/run_order.h"
#include "core/worksheet/cell.h"
#include "core/worksheet/columns.h"

#include <algorithm>

namespace tallyra {

std::vector<int> blockChoices(int factors, int replicates) {
    // The total is n = 2^k × m, and the loop keeps every divisor below n, so k = 2, m = 1 gives n
    // = 4 and the choices {1, 2}; n itself is never offered.
    const int n = (1 << factors) * replicates;
    std::vector<int> choices;
    for (int d = 1; d < n; ++d)
        if (n % d == 0) choices.push_back(d);
    return choices;
}

std::vector<std::string> splitLevelValues(const std::string& text) {
    std::vector<std::string> values;
    std::string current;
    for (char c : text) {
        // Blanks and commas are both separators, and repeated separators give no empty values, so
        // "a, b" yields "a" and "b".
        if (c == ' ' || c == ',') {
            if (!current.empty()) values.push_back(std::move(current));
            current.clear();
        } else {
            current += c;
        }
    }
    // Keeps a trailing value that no separator closed; an empty or all-separator text gives an
    // empty list.
    if (!current.empty()) values.push_back(std::move(current));
    return values;
}

bool validateGeneralFactors(const std::vector<std::string>& levels,
                            const std::vector<std::string>& levelValues,
                            AnalysisContext& context) {
    std::vector<int> counts;
    // Every Levels entry is checked before any Level Values entry, so the first bad level count
    // decides the message.
    for (const std::string& text : levels) {
        if (text.empty()) {
            context.showMessage("The number of levels must be an integer between 2 and 5.");
            return false;
        }
        int count = 0;
        try {
            count = parseIntegerText(text);
        } catch (const Error&) {
            context.showMessage("Input number error.");
            return false;
        }
        if (count < 2 || count > 5) {
            context.showMessage("The number of levels must be an integer between 2 and 5.");
            return false;
        }
        counts.push_back(count);
    }
    for (std::size_t i = 0; i < counts.size(); ++i) {
        // A row with no Level Values entry counts as empty text, which gives zero values and so
        // always fails, since every count here is at least 2.
        const std::string text = i < levelValues.size() ? levelValues[i] : std::string();
        if (static_cast<int>(splitLevelValues(text).size()) != counts[i]) {
            context.showMessage("Number of values does not equal the number of levels specified.");
            return false;
        }
    }
    return true;
}

FactorialDesign twoLevelFullFactorial(const TwoLevelFactors& factors, int replicates,
                                      int blocks) {
    FactorialDesign d;
    const int k = static_cast<int>(factors.names.size());
    d.names = factors.names;
    for (int j = 0; j < k; ++j)
        d.levels.push_back({factors.lows[static_cast<std::size_t>(j)],
                            factors.highs[static_cast<std::size_t>(j)]});
    // The 64-bit shift gives 2^k runs per replicate without overflowing int before the multiply.
    d.runs = (std::int64_t{1} << k) * replicates;
    d.settings.resize(static_cast<std::size_t>(d.runs * k));
    for (std::int64_t r = 0; r < d.runs; ++r)
        for (int j = 0; j < k; ++j)
            d.settings[static_cast<std::size_t>(r * k + j)] = (r >> j) & 1;
    d.blockColumn = true;
    // The division is exact because runFullFactorial only passes a block count taken from
    // blockChoices, which divides the run count.
    d.runsPerBlock = d.runs / blocks;
    return d;
}

FactorialDesign generalFullFactorial(const std::vector<std::string>& names,
                                     const std::vector<std::vector<std::string>>& values,
                                     int replicates) {
    FactorialDesign d;
    const int k = static_cast<int>(names.size());
    d.names = names;
    d.levels = values;
    std::int64_t perReplicate = 1;
    for (const auto& v : values) perReplicate *= static_cast<std::int64_t>(v.size());
    d.runs = perReplicate * replicates;
    d.settings.resize(static_cast<std::size_t>(d.runs * k));
    // Count through the mixed radix, last factor fastest.
    std::vector<std::uint8_t> digits(static_cast<std::size_t>(k), 0);
    // The digits hold the current level combination, and after the last combination every digit
    // wraps to zero, which starts the next replicate; for 2 and 3 levels the order is (0,0),
    // (0,1), (0,2), (1,0), (1,1), (1,2).
    for (std::int64_t r = 0; r < d.runs; ++r) {
        std::copy(digits.begin(), digits.end(), d.settings.begin() + r * k);
        for (int j = k - 1; j >= 0; --j) {
            auto& digit = digits[static_cast<std::size_t>(j)];
            if (++digit < values[static_cast<std::size_t>(j)].size()) break;
            digit = 0;
        }
    }
    d.blockColumn = true; // every run in block 1
    return d;
}

RunOutcome runFullFactorial(Workbook& book, const FullFactorialOptions& options,
                            AnalysisContext& context) {
    const int k = parseDesignCount(options.factors, 2, 10, "number of factors");
    const int m = parseDesignCount(options.replicates, 1, 10, "number of replicates");
    // An empty factor dialog, or one sized for a different factor count, sends the user back to
    // reset the factors.
    if (static_cast<int>(options.names.size()) != k) {
        context.showMessage("Please reset factors.");
        return RunOutcome::ShowDialogAgain;
    }

    FactorialDesign design;
    if (options.general) {
        if (!validateGeneralFactors(options.levels, options.levelValues, context))
            return RunOutcome::ShowDialogAgain;
        std::vector<std::vector<std::string>> values;
        // The run count is computed and checked against the worksheet rows before
        // generalFullFactorial allocates the settings.
        std::int64_t runs = m;
        for (const std::string& text : options.levelValues) {
            values.push_back(splitLevelValues(text));
            runs *= static_cast<std::int64_t>(values.back().size());
        }
        if (auto problem = designSizeProblem(runs, kMaxRows)) {
            context.showMessage(*problem);
            return RunOutcome::ShowDialogAgain;
        }
        design = generalFullFactorial(options.names, values, m);
    } else {
        const int blocks = parseIntegerText(options.blocks);
        const std::vector<int> choices = blockChoices(k, m);
        // A block count that is not a proper divisor of the runs throws here instead of returning
        // ShowDialogAgain.
        if (std::find(choices.begin(), choices.end(), blocks) == choices.end())
            throw Error("The number of blocks must divide the " + std::to_string((1 << k) * m) +
                        " runs and be fewer than them.");
        const TwoLevelFactors factors =
            completeTwoLevelFactors({options.names, options.lows, options.highs}, k);
        design = twoLevelFullFactorial(factors, m, blocks);
    }

    // The seed is applied before the order is drawn, so a given seed reproduces the same run
    // order.
    applyRunOrderSeed(options.seed);
    const std::vector<int> order = randomRunOrder(static_cast<int>(design.runs));
    writeDesign(context.worksheetForOutput(book), design, order);
    return RunOutcome::Reported;
}

} // namespace tallyra
