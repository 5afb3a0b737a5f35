#pragma once

#include <cmath>
#include <cstdint>
#include <random>

namespace tallyra {

// The program's one uniform pseudo-random generator (64-bit Mersenne Twister,
// std::mt19937_64, so a seeded sequence is the same on every platform) with
// the standard normal draws taken from it. Seeded from the clock when first
// used; seed() makes a run reproducible (the batch runner's seed option).
// Not thread-safe: every command runs on the main thread.
class RandomSource {
public:
    // Seeded from the system clock.
    RandomSource();
    explicit RandomSource(std::uint64_t seed) { this->seed(seed); }

    // Restarts the sequence: the same seed gives the same draws.
    void seed(std::uint64_t seed);

    // A uniform draw on the open interval (2^-52, 1 - 2^-52), that is
    // (2.220446049250313e-16, 0.9999999999999998): never 0 or 1, so logarithms
    // and ratios of draws stay finite.
    double uniform() {
        for (;;) {
            const double u = static_cast<double>(engine_() >> 11) * 0x1p-53;
            if (u > 0x1p-52 && u < 1 - 0x1p-52)
                return u;
        }
    }

    // A seed drawn from the sequence: a dialog run records it in its command,
    // so the run can be repeated exactly from the history.
    std::uint64_t nextSeed() { return engine_(); }

    // A standard normal draw (Marsaglia's polar method: two normals per
    // accepted pair of uniforms, the second kept for the next call).
    double normal() {
        if (hasSpare_) {
            hasSpare_ = false;
            return spare_;
        }
        double v1, v2, s;
        do {
            v1 = 2 * uniform() - 1;
            v2 = 2 * uniform() - 1;
            s = v1 * v1 + v2 * v2;
        } while (s >= 1 || s == 0);
        const double factor = std::sqrt(-2 * std::log(s) / s);
        spare_ = v2 * factor;
        hasSpare_ = true;
        return v1 * factor;
    }

private:
    std::mt19937_64 engine_;
    double spare_ = 0;
    bool hasSpare_ = false;
};

// The program-wide source, created (and seeded from the clock) on first use.
RandomSource& randomSource();

} // namespace tallyra
