#pragma once

#include <cstdint>
#include <vector>

namespace tallyra {

// The run-order generator of the designs: state ← state × 22695477 + 1
// (mod 2³²), each draw the bits 16 to 30 of the new state (0..32767). The
// state is 1 when the program starts and is shared by every design, so the
// run orders after a start are always the same ones.
int drawRunOrderNumber();

// The generator's state, and setting it (a script reproducing a design).
std::uint32_t runOrderState();
void setRunOrderState(std::uint32_t state);

// A random permutation of 1..n: starting from 1, 2, …, n, the element at
// each position i = 1 … n − 1 (from 0) is swapped with the one at
// drawRunOrderNumber() mod (i + 1).
std::vector<int> randomRunOrder(int n);

} // namespace tallyra
