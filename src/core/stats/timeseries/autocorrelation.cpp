#include "core/stats/timeseries/autocorrelation.h"

#include "core/error.h"
#include "core/numeric/sums.h"

#include <Eigen/Core>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace tallyra {

int defaultLagCount(int n) {
    if (n <= 1)
        return 0;
    // Guarded against log10 landing a hair above an exact power of ten.
    return static_cast<int>(std::ceil(10.0 * std::log10(static_cast<double>(n)) - 1e-9));
}

namespace {

// x − x̄ with the mean taken exactly enough: subtracting the rounded mean
// is exact for values near it, and the remainders' own mean removes the
// rounding of the first.
std::vector<double> centred(const std::vector<double>& x) {
    const double n = static_cast<double>(x.size());
    const double rounded = accurateSum(x) / n;
    std::vector<double> d(x.size());
    for (std::size_t t = 0; t < x.size(); ++t)
        d[t] = x[t] - rounded;
    const double rest = accurateSum(d) / n;
    for (double& v : d)
        v -= rest;
    return d;
}

// Σ_t d_t·d_{t+j} for the lags j0 … j0 + kBlock − 1 at once: each value is
// loaded once per block and the independent sums keep the pipeline full.
constexpr std::size_t kBlock = 8;

void lagProductBlock(const std::vector<double>& d, std::size_t j0, std::size_t count,
                     double* sums) {
    const std::size_t n = d.size();
    double acc[kBlock] = {};
    const double* p = d.data();
    // Every lag of the block has a partner for t < n − (j0 + count − 1).
    const std::size_t common = n > j0 + count - 1 ? n - (j0 + count - 1) : 0;
    if (count == kBlock) {
        // A fixed-size array keeps the eight sums in vector registers.
        using Block = Eigen::Array<double, static_cast<int>(kBlock), 1>;
        Block sum = Block::Zero();
        for (std::size_t t = 0; t < common; ++t)
            sum += p[t] * Eigen::Map<const Block>(p + t + j0);
        for (std::size_t k = 0; k < kBlock; ++k)
            acc[k] = sum(static_cast<Eigen::Index>(k));
    } else {
        for (std::size_t t = 0; t < common; ++t)
            for (std::size_t k = 0; k < count; ++k)
                acc[k] += p[t] * p[t + j0 + k];
    }
    // The remaining terms of the shorter lags.
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t end = n - (j0 + k);
        for (std::size_t t = common; t < end; ++t)
            acc[k] += p[t] * p[t + j0 + k];
        sums[k] = acc[k];
    }
}

} // namespace

std::vector<double> AutoCov(const std::vector<double>& x, int lags) {
    const int n = static_cast<int>(x.size());
    if (lags < 0)
        lags = defaultLagCount(n);
    if (x.empty())
        return {};
    if (lags > n)
        throw Error("AutoCov: more lags than values");
    const std::vector<double> d = centred(x);
    std::vector<double> c(static_cast<std::size_t>(lags));
    for (std::size_t j0 = 0; j0 < c.size(); j0 += kBlock)
        lagProductBlock(d, j0, std::min(kBlock, c.size() - j0), c.data() + j0);
    for (double& v : c)
        v /= n;
    return c;
}

std::vector<double> ACF(const std::vector<double>& x, int lags) {
    std::vector<double> c = AutoCov(x, lags);
    if (c.empty())
        return c;
    const double c0 = c[0];
    for (double& v : c)
        v /= c0;
    return c;
}

std::vector<double> PACF(const std::vector<double>& rho) {
    if (rho.size() < 2)
        return {};
    const std::size_t L = rho.size();
    std::vector<double> result;
    result.reserve(L - 1);
    std::vector<double> phi, previous; // φ_{k,1} … φ_{k,k}, index from 0
    double v = rho[0];
    for (std::size_t k = 1; k < L; ++k) {
        double num = rho[k];
        for (std::size_t i = 1; i < k; ++i)
            num -= previous[i - 1] * rho[k - i];
        const double phiKK = num / v;
        phi.assign(k, 0.0);
        for (std::size_t i = 1; i < k; ++i)
            phi[i - 1] = previous[i - 1] - phiKK * previous[k - i - 1];
        phi[k - 1] = phiKK;
        v *= 1 - phiKK * phiKK;
        result.push_back(phiKK);
        std::swap(phi, previous);
    }
    return result;
}

} // namespace tallyra
