/*
 * Catalogues the seventeen nonlinear models by one shared index: names, parameter counts, start
 * values, evaluators and equation text. Models 0–6 are fitted directly by closedFormFit, through
 * linearising transforms or the line-fit helpers, and evaluated by closedFormValue. Models 7–15
 * are fixed curves and 16 is the user model; iterativeModelFunction returns these for an iterative
 * fit, with fixed curves starting from modelStartValues. The user model chooses a function and a
 * power by index into userFunctionItems and userPowerItems, which modelEquation also uses to print
 * it.
 */
#include "core/stats/regression/nonlinear_models.h"

#include "core/report/number_format.h"
#include "core/stats/timeseries/line_fits.h"

#include <cmath>
#include <numbers>

namespace tallyra {

namespace {

double sqr(double v) {
    return v * v;
}

// Line v = intercept + slope·u from centred sums, all in single precision.
std::vector<double> floatLine(const std::vector<float>& u, const std::vector<float>& v) {
    const float count = static_cast<float>(u.size());
    float su = 0, sv = 0;
    for (std::size_t i = 0; i < u.size(); ++i) {
        su += u[i];
        sv += v[i];
    }
    const float uMean = su / count, vMean = sv / count;
    float suu = 0, suv = 0;
    for (std::size_t i = 0; i < u.size(); ++i) {
        suu += (u[i] - uMean) * (u[i] - uMean);
        suv += (u[i] - uMean) * (v[i] - vMean);
    }
    const float slope = suv / suu;
    const float intercept = vMean - slope * uMean;
    return {intercept, slope};
}

// y = a·x² + b·x + c in single precision: the trend quadratic with x in
// place of the time index.
std::vector<double> floatQuadratic(const std::vector<double>& x, const std::vector<double>& y) {
    // QuadraticFit's three results are unpacked in the order a, b, c, matching the model's c[0]·x²
    // + c[1]·x + c[2].
    auto [a, b, c] = QuadraticFit(x, y);
    return {a, b, c};
}

// The item is an index into userPowerItems: 0 (^1) falls to the default, 3 is x⁴, 4 is x⁵ and 5 is
// 1/x. For example, x = 2 with item 4 gives sqr(4)·2 = 32.
double userPower(int item, double x) {
    switch (item) {
    case 1: return x * x;
    case 2: return x * x * x;
    case 3: return sqr(x * x);
    case 4: return sqr(x * x) * x;
    case 5: return 1 / x;
    default: return x;
    }
}

// The item is an index into userFunctionItems: 0 (blank) leaves v unchanged through the default,
// and 1 (ZERO) drops the term. Inputs outside a function's domain follow <cmath>, so log of a
// negative value gives NaN.
double userFunction(int item, double v) {
    switch (item) {
    case 1: return 0;
    case 2: return std::abs(v);
    case 3: return std::exp(v);
    case 4: return std::log(v);
    case 5: return std::log2(v);
    case 6: return std::log10(v);
    case 7: return std::sin(v);
    case 8: return std::cos(v);
    case 9: return std::sqrt(v);
    case 10: return std::tan(v);
    case 11: return std::acos(v);
    case 12: return std::asin(v);
    case 13: return std::atan(v);
    default: return v;
    }
}

} // namespace

const std::vector<std::string>& nonlinearModelNames() {
    static const std::vector<std::string> names{
        "simple exponential equation1(Y = a * Exp[b*X])",
        "simple exponential equation2(Y = a * Exp[b/X])",
        "simple power equation(Y = a * X^[b])",
        "hyperbola equation(1/Y = a + b/X)",
        "logarithm equation(Y = a + blnX)",
        "S Curve(Y = 1/(a + b * Exp[-X]))",
        "parabola(Y = a * X^2 + b * X + c)",
        "Eckerle4(Y = B[0]/B[1] * Exp(-0.5*Sqr((X-B[2])/B[1])))",
        "Thurber(Y = (B[0] + B[1]*X + B[2]*Sqr(X) + B[3]*IntPower(X,3))/(1.0 + B[4]*X + "
        "B[5]*Sqr(X) + B[6]*IntPower(X,3)))",
        "Rat42(Y = B[0] / (1.0 + Exp(B[1]-B[2]*X )))",
        "Misra1c(Y = B[0]*(1-Power(1+2*B[1]*X,-0.5)))",
        "MGH09(Y = B[0]*(Sqr(X) + X*B[1]) / (Sqr(X) + X*B[2]+B[3]))",
        "Chwirut2(Y = Exp(-B[0]*X)/(B[1] + X*B[2]))",
        "MGH10(Y = B[0]*Exp(B[1]/(B[2]+X)))",
        "Roszman1(Y =  B[0]-B[1]*X - ArcTan(B[2]/(X-B[3]))/PI)",
        "Rat43(Y =  B[0] / Power((1.0 + Exp(B[1]-B[2]*X)),1/B[3]))",
        "User Define",
    };
    return names;
}

const std::vector<std::string>& userFunctionItems() {
    static const std::vector<std::string> items{" ",     "ZERO", "ABS", "EXP",    "LOG",
                                                "LOG2",  "LOG10", "SIN", "COS",   "SQRT",
                                                "TAN",   "ArcCOS", "ArcSIN", "ArcTAN"};
    return items;
}

const std::vector<std::string>& userPowerItems() {
    static const std::vector<std::string> items{"^1", "^2", "^3", "^4", "^5", "^[-1]"};
    return items;
}

bool isClosedFormModel(int model) {
    return model >= 0 && model <= 6;
}

// The counts are in the same order as nonlinearModelNames: 8 (Thurber) has 7 coefficients and 16
// (the user model) has 3.
int modelParameterCount(int model) {
    static const int counts[kNonlinearModelCount] = {2, 2, 2, 2, 2, 2, 3, 3, 7, 3, 2, 4, 3, 3, 4, 4, 3};
    return counts[model];
}

// Each list has modelParameterCount(model) entries. Closed-form models and the user model get an
// empty vector.
std::vector<double> modelStartValues(int model) {
    switch (model) {
    case 7: return {1, 10, 500};
    case 8: return {1000, 1000, 400, 40, 0.7, 0.3, 0.03};
    case 9: return {100, 1, 0.1};
    case 10: return {500, 0.0001};
    case 11: return {25, 39, 41.5, 39};
    case 12: return {0.1, 0.01, 0.02};
    case 13: return {2, 400000, 25000};
    case 14: return {0.1, -0.00001, 1000, -100};
    case 15: return {100, 10, 1, 1};
    default: return {};
    }
}

// Every model outside 7–15 gets the user form Y = b0 + b1·g1(x^p1) + b2·g2(x^p2), with user
// captured by value. For example, EXP with ^2 makes the second term b1·exp(x²).
RegressFunction iterativeModelFunction(int model, const UserModel& user) {
    using B = const std::vector<double>&;
    switch (model) {
    case 7: return [](B b, double x) { return b[0] / b[1] * std::exp(-0.5 * sqr((x - b[2]) / b[1])); };
    case 8:
        return [](B b, double x) {
            return (b[0] + b[1] * x + b[2] * x * x + b[3] * x * x * x) /
                   (1.0 + b[4] * x + b[5] * x * x + b[6] * x * x * x);
        };
    case 9: return [](B b, double x) { return b[0] / (1.0 + std::exp(b[1] - b[2] * x)); };
    case 10: return [](B b, double x) { return b[0] * (1 - std::pow(1 + 2 * b[1] * x, -0.5)); };
    case 11: return [](B b, double x) { return b[0] * (x * x + x * b[1]) / (x * x + x * b[2] + b[3]); };
    case 12: return [](B b, double x) { return std::exp(-b[0] * x) / (b[1] + x * b[2]); };
    case 13: return [](B b, double x) { return b[0] * std::exp(b[1] / (b[2] + x)); };
    case 14:
        return [](B b, double x) {
            return b[0] - b[1] * x - std::atan(b[2] / (x - b[3])) / std::numbers::pi;
        };
    case 15:
        return [](B b, double x) { return b[0] / std::pow(1.0 + std::exp(b[1] - b[2] * x), 1 / b[3]); };
    default:
        return [user](B b, double x) {
            return b[0] + b[1] * userFunction(user.function1, userPower(user.power1, x)) +
                   b[2] * userFunction(user.function2, userPower(user.power2, x));
        };
    }
}

// Model 0 counts only points with y > 0 and model 2 only points with x > 0 and y > 0, since those
// fits take logarithms; other models count every point. The negated tests also exclude NaN.
int closedFormUsablePoints(int model, const std::vector<double>& x, const std::vector<double>& y) {
    int count = 0;
    for (std::size_t i = 0; i < y.size(); ++i) {
        if (model == 0 && !(y[i] > 0)) continue;
        if (model == 2 && !(x[i] > 0 && y[i] > 0)) continue;
        ++count;
    }
    return count;
}

std::optional<std::vector<double>> closedFormFit(int model, const std::vector<double>& x,
                                                 const std::vector<double>& y) {
    // No fit is attempted when no point is usable, which for models other than 0 and 2 means only
    // empty data.
    if (closedFormUsablePoints(model, x, y) == 0) return std::nullopt;
    FitCoefficients fit{};
    if (model == 0) {
        ExpFit(fit, x, y);
        return std::vector<double>{fit[0], fit[1]};
    }
    if (model == 2) {
        PowerFit(fit, x, y);
        return std::vector<double>{fit[0], fit[1]};
    }
    if (model == 6) return floatQuadratic(x, y);
    // Models 1, 3, 4 and 5 become straight lines in (u, v). Model 1 uses ln y = ln a + b/x, model
    // 3 uses 1/y = a + b/x, model 4 uses y = a + b·ln x, and model 5, the default case, uses 1/y =
    // a + b·e^(−x).
    std::vector<float> u(x.size()), v(y.size());
    for (std::size_t i = 0; i < x.size(); ++i) {
        switch (model) {
        case 1: u[i] = static_cast<float>(1 / x[i]), v[i] = static_cast<float>(std::log(y[i])); break;
        case 3: u[i] = static_cast<float>(1 / x[i]), v[i] = static_cast<float>(1 / y[i]); break;
        case 4: u[i] = static_cast<float>(std::log(x[i])), v[i] = static_cast<float>(y[i]); break;
        default: u[i] = static_cast<float>(std::exp(-x[i])), v[i] = static_cast<float>(1 / y[i]); break;
        }
    }
    std::vector<double> line = floatLine(u, v);
    // For model 1 the intercept is ln a, so exp recovers a, computed in single precision; an
    // intercept of ln 2 gives a = 2.
    if (model == 1) line[0] = static_cast<float>(std::exp(static_cast<float>(line[0])));
    return line;
}

// The default case is the parabola, model 6, which needs three coefficients.
double closedFormValue(int model, const std::vector<double>& c, double x) {
    switch (model) {
    case 0: return c[0] * std::exp(c[1] * x);
    case 1: return c[0] * std::exp(c[1] / x);
    case 2: return c[0] * std::pow(x, c[1]);
    case 3: return 1 / (c[0] + c[1] / x);
    case 4: return c[0] + c[1] * std::log(x);
    case 5: return 1 / (c[0] + c[1] * std::exp(-x));
    default: return c[0] * x * x + c[1] * x + c[2];
    }
}

// n(i) formats coefficient i with the report's number picture; each case mirrors the formula in
// the model's name.
std::string modelEquation(int model, const std::vector<double>& c, const std::string& format,
                          const UserModel& user) {
    auto n = [&](std::size_t i) { return formatReportNumber(c[i], format); };
    switch (model) {
    case 0: return "Y = " + n(0) + "* e^(" + n(1) + "*X)";
    case 1: return "Y = " + n(0) + "* e^(" + n(1) + "/X)";
    case 2: return "Y = " + n(0) + "*X^" + n(1);
    case 3: return "1/Y = " + n(0) + "+" + n(1) + "/X";
    case 4: return "Y = " + n(0) + "+" + n(1) + "lnX";
    case 5: return "Y = 1/(" + n(0) + "+" + n(1) + "* e^(-X))";
    case 6: return "Y = " + n(0) + "*X^2 +" + n(1) + "*X+" + n(2);
    case 7: return "Y = " + n(0) + "/" + n(1) + "*e^(-0.5*Sqr((X-" + n(2) + ")/" + n(1) + "))";
    case 8:
        return "Y = (" + n(0) + "+" + n(1) + "*X +" + n(2) + "*Sqr(X) +" + n(3) +
               "*IntPower(X,3))/(1.0 + " + n(4) + "*X +" + n(5) + "*Sqr(X) +" + n(6) +
               "*IntPower(X,3))";
    case 9: return "Y = " + n(0) + "/(1.0 + e^(" + n(1) + "-" + n(2) + "*X ))";
    case 10: return "Y = " + n(0) + "*(1-Power(1+2*" + n(1) + "*X,-0.5))";
    case 11:
        return "Y = " + n(0) + "*(Sqr(X) + X*" + n(1) + ") / (Sqr(X) + X*" + n(2) + "+" + n(3) + "))";
    case 12: return "Y = e^(-" + n(0) + "*X)/(" + n(1) + "+X*" + n(2) + ")";
    case 13: return "Y = " + n(0) + "*e^(" + n(1) + "/(" + n(2) + "+X))";
    case 14: return "Y = " + n(0) + "-" + n(1) + "*X - ArcTan(" + n(2) + "/(X-" + n(3) + "))/PI";
    case 15: return "Y = " + n(0) + "/Power((1.0 + e^(" + n(1) + "-" + n(2) + "*X)),1/" + n(3) + ")";
    default: {
        // The user functions and powers are printed by their list text, so a blank function shows
        // as a space before "(X".
        const auto& f = userFunctionItems();
        const auto& p = userPowerItems();
        return "Y = " + n(0) + "+" + n(1) + "*" + f[user.function1] + "(X" + p[user.power1] + ")+" +
               n(2) + "*" + f[user.function2] + "(X" + p[user.power2] + ")";
    }
    }
}

} // namespace tallyra
