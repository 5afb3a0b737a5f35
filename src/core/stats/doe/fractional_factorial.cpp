/*
 * Generates two-level fractional factorial designs. fractionChoices decides which fractions a
 * factor count allows, and defaultGenerators picks a set of base factors for each added factor.
 * fractionalFactorial fills the 2^(k−p) base columns in standard order and derives the rest from
 * the generators. runFractionalFactorial parses the dialog texts, seeds the run-order generator
 * and writes the design in random run order.
 */
#include "core/stats/doe/fractional_factorial.h"

#include "core/analysis/context.h"
#include "core/error.h"
#include "core/stats/doe/run_order.h"
#include "core/worksheet/columns.h"

#include <algorithm>

namespace tallyra {

std::vector<int> fractionChoices(int factors) {
    std::vector<int> choices;
    // p is offered while 2^(k−p) runs exceed k: for 5 factors, p = 1 (16 runs) and p = 2 (8 runs)
    // qualify, but p = 3 (4 runs) does not.
    for (int p = 1; p < factors && (1 << (factors - p)) > factors; ++p)
        choices.push_back(p);
    return choices;
}

std::string fractionItemText(int factors, int p) {
    return "1/" + std::to_string(1 << p) + " fraction\t\t" + std::to_string(1 << (factors - p)) +
           "\t\t2**(" + std::to_string(factors) + "-" + std::to_string(p) + ")";
}

namespace {

// Takes size consecutive base indices from start, wrapping at base: (2, 3, 4) gives 2, 3, 0.
std::vector<int> cyclicProduct(int start, int size, int base) {
    std::vector<int> members;
    for (int t = 0; t < size; ++t)
        members.push_back((start + t) % base);
    return members;
}

long long binomial(int n, int k) {
    long long c = 1;
    // After step i, c equals C(n − k + i, i), so each division is exact.
    for (int i = 1; i <= k; ++i)
        c = c * (n - k + i) / i;
    return c;
}

} // namespace

std::vector<std::vector<int>> defaultGenerators(int factors, int p) {
    const int e = factors - p;
    std::vector<std::vector<int>> generators;
    if (p == 1) {
        generators.push_back(cyclicProduct(0, e, e));
    } else if (e >= p) {
        for (int m = 0; m < p; ++m)
            generators.push_back(cyclicProduct(m, e - 1, e));
    } else {
        int remaining = p;
        for (int size = e - 1; size > 0; --size) {
            const long long candidates = binomial(e, size);
            const int members =
                candidates >= remaining - 1 ? remaining - 1 : static_cast<int>(candidates);
            for (int m = 0; m < members; ++m)
                generators.push_back(cyclicProduct(m, size, e));
            remaining -= members;
            if (remaining == 1) break;
        }
        generators.push_back(cyclicProduct(0, e, e));
    }
    return generators;
}

FactorialDesign fractionalFactorial(const TwoLevelFactors& factors, int p, int replicates) {
    FactorialDesign d;
    const int k = static_cast<int>(factors.names.size());
    const int e = k - p;
    d.names = factors.names;
    for (int j = 0; j < k; ++j)
        d.levels.push_back({factors.lows[static_cast<std::size_t>(j)],
                            factors.highs[static_cast<std::size_t>(j)]});
    d.runs = (std::int64_t{1} << e) * replicates;
    d.settings.resize(static_cast<std::size_t>(d.runs * k));
    const std::vector<std::vector<int>> generators = defaultGenerators(k, p);
    for (std::int64_t r = 0; r < d.runs; ++r) {
        std::uint8_t* run = d.settings.data() + r * k;
        // Base column j is bit j of r, so each replicate repeats the 2^e pattern.
        for (int j = 0; j < e; ++j)
            run[j] = (r >> j) & 1;
        for (int g = 0; g < p; ++g) {
            // A generated factor is high when an even number of its base factors are low, matching
            // the product of their −1/+1 codes: base levels 1, 0, 0 under {0,1,2} give two lows,
            // so high.
            int lows = 0;
            for (int base : generators[static_cast<std::size_t>(g)])
                lows += run[base] == 0;
            run[e + g] = lows % 2 == 0 ? 1 : 0;
        }
    }
    return d;
}

namespace {

// "1/8" (or "1/8 fraction", or the plain p) as p.
int parseFraction(const std::string& text, int factors) {
    // Only the text before the first blank counts. A denominator that is not a power of two leaves
    // p at −1, which no choice matches, so Error is thrown.
    std::string t = text.substr(0, text.find(' '));
    int p = -1;
    if (t.rfind("1/", 0) == 0) {
        const int denominator = parseIntegerText(t.substr(2));
        for (int q = 1; q < 31; ++q)
            if ((1 << q) == denominator) p = q;
    } else {
        p = parseIntegerText(t);
    }
    const std::vector<int> choices = fractionChoices(factors);
    if (std::find(choices.begin(), choices.end(), p) == choices.end())
        throw Error("The fraction '" + text + "' is not offered for " + std::to_string(factors) +
                    " factors.");
    return p;
}

} // namespace

RunOutcome runFractionalFactorial(Workbook& book, const FractionalFactorialOptions& options,
                                  AnalysisContext& context) {
    const int k = parseDesignCount(options.factors, 3, 10, "number of factors");
    const int m = parseDesignCount(options.replicates, 1, 10, "number of replicates");
    const int p = parseFraction(options.fraction, k);
    // The name list must already hold k entries; Low and High texts are completed by
    // completeTwoLevelFactors.
    if (static_cast<int>(options.names.size()) != k) {
        context.showMessage("Please reset factors.");
        return RunOutcome::ShowDialogAgain;
    }
    // The seed is applied after all parsing and before randomRunOrder draws, so a parse error
    // leaves the generator untouched.
    applyRunOrderSeed(options.seed);
    const TwoLevelFactors factors =
        completeTwoLevelFactors({options.names, options.lows, options.highs}, k);
    const FactorialDesign design = fractionalFactorial(factors, p, m);
    const std::vector<int> order = randomRunOrder(static_cast<int>(design.runs));
    writeDesign(context.worksheetForOutput(book), design, order);
    return RunOutcome::Reported;
}

} // namespace tallyra
