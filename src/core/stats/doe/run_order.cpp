/*
 * Advances one file-wide state that drawing, reading and setting all share, so a run order depends
 * on every draw made before it; randomRunOrder uses n − 1 draws per call.
 */
#include "core/stats/doe/run_order.h"

#include <numeric>
#include <utility>

namespace tallyra {

namespace {

std::uint32_t state = 1;

} // namespace

int drawRunOrderNumber() {
    state = state * 22695477u + 1u; // wraps modulo 2³²
    return static_cast<int>((state >> 16) & 0x7fffu);
}

std::uint32_t runOrderState() { return state; }

void setRunOrderState(std::uint32_t value) { state = value; }

std::vector<int> randomRunOrder(int n) {
    std::vector<int> order(static_cast<std::size_t>(n > 0 ? n : 0));
    std::iota(order.begin(), order.end(), 1);
    for (int i = 1; i < n; ++i) {
        // For i = 2 a draw of 7 gives j = 7 mod 3 = 1.
        const int j = drawRunOrderNumber() % (i + 1);
        std::swap(order[static_cast<std::size_t>(i)], order[static_cast<std::size_t>(j)]);
    }
    return order;
}

} // namespace tallyra
