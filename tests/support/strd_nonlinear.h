/*
 * Loads each certified non-linear problem by reading its .dat file with readStrd. Parameter lines
 * are taken from the header, the response comes from data column 0 and the predictor from column
 * 1, and a model is chosen by name through detail::certifiedModel. Nelson is built by a separate
 * branch. correctDigits scores a fitted value against a certified one, and certifiedNonlinearNames
 * lists every problem the loader accepts.
 */
#pragma once

// The 27 certified non-linear least-squares problems: their data, both
// published start vectors, the certified parameters, standard deviations and
// residual sum of squares, and each model as a function f(b, x). Nelson has
// two predictors and a logarithmic response: its x is the row number and its
// y is log(y).

#include "support/strd.h"

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace tallyra::test {

struct CertifiedNonlinearProblem {
    std::string name;
    // b holds the parameters in header order, so b[0] is the first parameter, b1.
    std::function<double(const std::vector<double>& b, double x)> model;
    std::vector<double> x, y;
    // start[0] and start[1] are the two start vectors, each with one entry per parameter.
    std::vector<double> start[2];
    std::vector<double> certified, certifiedSd;
    double certifiedRss = 0;
};

// Built once on first call and returned by reference.
inline const std::vector<std::string>& certifiedNonlinearNames() {
    static const std::vector<std::string> names{
        "Misra1a", "Chwirut2", "Chwirut1", "Lanczos3", "Gauss1",  "Gauss2",   "DanWood",
        "Misra1b", "Kirby2",   "Hahn1",    "Nelson",   "MGH17",   "Lanczos1", "Lanczos2",
        "Gauss3",  "Misra1c",  "Misra1d",  "Roszman1", "ENSO",    "MGH09",    "Thurber",
        "BoxBOD",  "Rat42",    "MGH10",    "Eckerle4", "Rat43",   "Bennett5"};
    return names;
}

namespace detail {

using Model = std::function<double(const std::vector<double>&, double)>;

inline double sq(double v) { return v * v; }

// Picks the formula by exact name or by name prefix; any other name throws.
inline Model certifiedModel(const std::string& name) {
    const double pi = std::numbers::pi;
    // Misra1a and BoxBOD share one exponential-rise formula.
    if (name == "Misra1a" || name == "BoxBOD")
        return [](const auto& b, double x) { return b[0] * (1 - std::exp(-b[1] * x)); };
    if (name == "Chwirut1" || name == "Chwirut2")
        return [](const auto& b, double x) { return std::exp(-b[0] * x) / (b[1] + b[2] * x); };
    // rfind(prefix, 0) == 0 is a prefix test, matching Lanczos1, Lanczos2 and Lanczos3 with one
    // formula.
    if (name.rfind("Lanczos", 0) == 0)
        return [](const auto& b, double x) {
            return b[0] * std::exp(-b[1] * x) + b[2] * std::exp(-b[3] * x) +
                   b[4] * std::exp(-b[5] * x);
        };
    // Gauss1, Gauss2 and Gauss3 share one formula: an exponential plus two Gaussian peaks.
    if (name.rfind("Gauss", 0) == 0)
        return [](const auto& b, double x) {
            return b[0] * std::exp(-b[1] * x) + b[2] * std::exp(-sq(x - b[3]) / sq(b[4])) +
                   b[5] * std::exp(-sq(x - b[6]) / sq(b[7]));
        };
    if (name == "DanWood") return [](const auto& b, double x) { return b[0] * std::pow(x, b[1]); };
    if (name == "Misra1b")
        return [](const auto& b, double x) { return b[0] * (1 - 1 / sq(1 + b[1] * x / 2)); };
    if (name == "Kirby2")
        return [](const auto& b, double x) {
            return (b[0] + b[1] * x + b[2] * x * x) / (1 + b[3] * x + b[4] * x * x);
        };
    // Hahn1 and Thurber share one cubic-over-cubic rational form.
    if (name == "Hahn1" || name == "Thurber")
        return [](const auto& b, double x) {
            return (b[0] + b[1] * x + b[2] * x * x + b[3] * x * x * x) /
                   (1 + b[4] * x + b[5] * x * x + b[6] * x * x * x);
        };
    if (name == "MGH17")
        return [](const auto& b, double x) {
            return b[0] + b[1] * std::exp(-x * b[3]) + b[2] * std::exp(-x * b[4]);
        };
    if (name == "Misra1c")
        return [](const auto& b, double x) { return b[0] * (1 - 1 / std::sqrt(1 + 2 * b[1] * x)); };
    if (name == "Misra1d")
        return [](const auto& b, double x) { return b[0] * b[1] * x / (1 + b[1] * x); };
    if (name == "Roszman1")
        return [pi](const auto& b, double x) {
            return b[0] - b[1] * x - std::atan(b[2] / (x - b[3])) / pi;
        };
    if (name == "ENSO")
        return [pi](const auto& b, double x) {
            // One period is fixed at 12, and two more periods, b[3] and b[6], are fitted.
            return b[0] + b[1] * std::cos(2 * pi * x / 12) + b[2] * std::sin(2 * pi * x / 12) +
                   b[4] * std::cos(2 * pi * x / b[3]) + b[5] * std::sin(2 * pi * x / b[3]) +
                   b[7] * std::cos(2 * pi * x / b[6]) + b[8] * std::sin(2 * pi * x / b[6]);
        };
    if (name == "MGH09")
        return [](const auto& b, double x) {
            return b[0] * (x * x + x * b[1]) / (x * x + x * b[2] + b[3]);
        };
    if (name == "Rat42")
        return [](const auto& b, double x) { return b[0] / (1 + std::exp(b[1] - b[2] * x)); };
    if (name == "MGH10")
        return [](const auto& b, double x) { return b[0] * std::exp(b[1] / (x + b[2])); };
    if (name == "Eckerle4")
        return [](const auto& b, double x) {
            return b[0] / b[1] * std::exp(-0.5 * sq((x - b[2]) / b[1]));
        };
    if (name == "Rat43")
        return [](const auto& b, double x) {
            return b[0] / std::pow(1 + std::exp(b[1] - b[2] * x), 1 / b[3]);
        };
    if (name == "Bennett5")
        return [](const auto& b, double x) { return b[0] * std::pow(b[1] + x, -1 / b[2]); };
    throw std::runtime_error("no certified non-linear problem " + name);
}

} // namespace detail

// Reads `folder`/`name`.dat.
inline CertifiedNonlinearProblem readCertifiedNonlinear(const std::string& folder,
                                                        const std::string& name) {
    // With folder "data" and name "Misra1a" this reads "data/Misra1a.dat".
    const StrdFile file = readStrd(folder + "/" + name + ".dat");
    CertifiedNonlinearProblem p;
    p.name = name;
    // "  bk =   start1   start2   certified   sd"
    for (const std::string& line : file.header) {
        std::istringstream fields(line);
        std::string label, equals;
        double s1 = 0, s2 = 0, value = 0, sd = 0;
        // A line counts as a parameter only if it yields a label, "=" and four numbers, such as
        // "b1 = 1 2 3.5 0.1".
        if (!(fields >> label >> equals >> s1 >> s2 >> value >> sd)) continue;
        if (label.size() < 2 || label[0] != 'b' || equals != "=") continue;
        // The four vectors are all filled on the same lines, so they keep equal length and header
        // order.
        p.start[0].push_back(s1);
        p.start[1].push_back(s2);
        p.certified.push_back(value);
        p.certifiedSd.push_back(sd);
    }
    // Throws when the header holds no such label.
    p.certifiedRss = file.certified("Residual Sum of Squares");
    p.y = file.column(0);
    detail::Model model;
    if (name == "Nelson") {
        // Kept behind shared_ptr, so every copy of the returned function shares one copy of the
        // predictor columns.
        auto x1 = std::make_shared<std::vector<double>>(file.column(1));
        auto x2 = std::make_shared<std::vector<double>>(file.column(2));
        for (double& v : p.y) v = std::log(v);
        // The row numbers 0, 1, 2 and so on become x, so the model can find each row's two
        // predictors.
        for (std::size_t i = 0; i < p.y.size(); ++i) p.x.push_back(static_cast<double>(i));
        model = [x1, x2](const std::vector<double>& b, double row) {
            // The row number comes back as a double and is turned back into an index: 2.0 selects
            // the third row.
            const auto i = static_cast<std::size_t>(row);
            return b[0] - b[1] * (*x1)[i] * std::exp(-b[2] * (*x2)[i]);
        };
    } else {
        p.x = file.column(1);
        model = detail::certifiedModel(name);
    }
    p.model = std::move(model);
    return p;
}

// Log relative error: the number of leading digits of `value` that agree
// with `certified` (0 for a value that is not finite, at most 16).
inline double correctDigits(double value, double certified) {
    // Checked first, because an exact match would make the logarithm below infinite.
    if (value == certified) return 16;
    if (!std::isfinite(value)) return 0;
    // With a certified value of 0 the absolute error is used: 1e-5 gives 5 digits. Otherwise the
    // relative error is used: 1.0001 against 1 gives 4 digits.
    const double digits = certified == 0 ? -std::log10(std::abs(value))
                                         : -std::log10(std::abs(value - certified) /
                                                       std::abs(certified));
    // Clamps the score to the range 0 to 16.
    return digits < 0 ? 0 : (digits > 16 ? 16 : digits);
}

} // namespace tallyra::test
