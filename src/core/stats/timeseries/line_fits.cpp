/*
 * Closed-form least-squares curve fits. LineFit solves a weighted straight line from centred sums.
 * ExpFit and PowerFit both go through one helper: it moves the points to logarithms, drops those
 * that have no logarithm, fits a line with LineFit and exponentiates the intercept. QuadraticFit
 * solves a parabola from centred sums in single precision, and QuadraticTrendFit calls it with the
 * time index 1 … n as x.
 */
#include "core/stats/timeseries/line_fits.h"

#include "core/error.h"

#include <cmath>
#include <vector>

namespace tallyra {

void LineFit(FitCoefficients& coefficients, std::span<const double> x, std::span<const double> y,
             std::span<const double> weights) {
    if (x.size() != y.size()) throw Error("LinRegress : X.Length <> Y.Length");
    if (!weights.empty() && weights.size() != x.size())
        throw Error("LinRegress : (Weights.Length <> X.Length) or Weights.Complex)");
    const std::size_t n = x.size();
    // With an empty weights span every point counts once, so s becomes n and the means are plain
    // averages.
    auto w = [&](std::size_t i) { return weights.empty() ? 1.0 : weights[i]; };
    double s = 0, sx = 0, sy = 0;
    for (std::size_t i = 0; i < n; ++i) {
        s += w(i);
        sx += w(i) * x[i];
        sy += w(i) * y[i];
    }
    // Centred sums give the same line as the raw normal equations without
    // cancelling away the digits of series far from zero.
    const double mx = sx / s, my = sy / s;
    double sxx = 0, sxy = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double dx = x[i] - mx;
        sxx += w(i) * dx * dx;
        sxy += w(i) * dx * (y[i] - my);
    }
    // A constant x leaves sxx at 0, so b1 and the intercept come out NaN or infinite instead of
    // throwing.
    const double b1 = sxy / sxx;
    coefficients = {my - b1 * mx, b1};
}

namespace {

// The log-linear fit shared by ExpFit and PowerFit: `logX` says whether x
// enters as ln x (power) or as is (exponential).
bool logLinearFit(FitCoefficients& coefficients, std::span<const double> x,
                  std::span<const double> y, std::span<const double> weights, bool logX) {
    if (x.size() != y.size()) throw Error("X.Lenght <> Y.Length");
    std::vector<double> fx, fy, fw;
    for (std::size_t i = 0; i < x.size(); ++i) {
        // The negated comparisons also drop NaN values, since a NaN fails y > 0 and x > 0.
        if (!(y[i] > 0) || (logX && !(x[i] > 0))) continue;
        fx.push_back(logX ? std::log(x[i]) : x[i]);
        fy.push_back(std::log(y[i]));
        // The y² weight offsets the log transform's shrinking of residuals at large y; for
        // example, y = 10 weighs 100 against 1 for y = 1.
        double w = y[i] * y[i];
        // Points past the end of a shorter weights span keep the y² weight alone.
        if (!weights.empty() && i < weights.size()) w *= weights[i];
        fw.push_back(w);
    }
    if (fx.empty()) return false;
    FitCoefficients line{};
    LineFit(line, fx, fy, fw);
    // For example, an intercept of ln 2 and a slope of 0.5 give a = 2 and b = 0.5, so y =
    // 2·e^(0.5x).
    coefficients = {std::exp(line[0]), line[1]};
    return true;
}

} // namespace

bool ExpFit(FitCoefficients& coefficients, std::span<const double> x, std::span<const double> y,
            std::span<const double> weights) {
    return logLinearFit(coefficients, x, y, weights, false);
}

bool PowerFit(FitCoefficients& coefficients, std::span<const double> x, std::span<const double> y,
              std::span<const double> weights) {
    return logLinearFit(coefficients, x, y, weights, true);
}

std::array<float, 3> QuadraticTrendFit(std::span<const double> y) {
    std::vector<double> t(y.size());
    for (std::size_t i = 0; i < t.size(); ++i)
        t[i] = static_cast<double>(i + 1);
    return QuadraticFit(t, y);
}

std::array<float, 3> QuadraticFit(std::span<const double> x, std::span<const double> y) {
    const std::size_t n = y.size();
    // An empty series gives a count of 0 and NaN means.
    const float count = static_cast<float>(n);
    float st = 0, sy = 0, sq = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(x[i]);
        st += t;
        sy += static_cast<float>(y[i]);
        sq += t * t;
    }
    const float tMean = st / count, yMean = sy / count, qMean = sq / count;
    float stt = 0, sqq = 0, stq = 0, sty = 0, sqy = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(x[i]);
        const float dt = t - tMean;
        const float dq = t * t - qMean;
        const float dy = static_cast<float>(y[i]) - yMean;
        stt += dt * dt;
        sqq += dq * dq;
        stq += dt * dq;
        sty += dy * dt;
        sqy += dy * dq;
    }
    // Cramer's rule solves the two centred normal equations, sty = b·stt + a·stq and sqy = b·stq +
    // a·sqq, for a. b then comes back from the first equation, and c makes the curve pass through
    // the means.
    const float a = (sty * stq - sqy * stt) / (stq * stq - stt * sqq);
    const float b = (sty - stq * a) / stt;
    const float c = yMean - b * tMean - a * qMean;
    return {a, b, c};
}

} // namespace tallyra
