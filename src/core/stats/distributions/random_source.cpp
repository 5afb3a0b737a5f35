/*
 * Seeds the program-wide RandomSource from two clocks, and makes each reseed discard any pending
 * normal so that a seed fixes both sequences.
 */
#include "core/stats/distributions/random_source.h"

#include <chrono>

namespace tallyra {

RandomSource::RandomSource() {
    const auto now = std::chrono::system_clock::now().time_since_epoch().count();
    const auto tick = std::chrono::steady_clock::now().time_since_epoch().count();
    seed(static_cast<std::uint64_t>(now) ^ (static_cast<std::uint64_t>(tick) << 32));
}

void RandomSource::seed(std::uint64_t seed) {
    engine_.seed(seed);
    // Dropping the spare makes the first normal() after a reseed depend only on the new seed.
    hasSpare_ = false;
}

RandomSource& randomSource() {
    static RandomSource source;
    return source;
}

} // namespace tallyra
