#pragma once

#include "core/worksheet/workbook.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace tallyra::test {

// A workbook of named numeric columns from row 2 (row 1 holds the names).
inline Workbook numberColumns(const std::vector<std::pair<std::string, std::vector<double>>>& cols) {
    Workbook b;
    for (std::size_t c = 0; c < cols.size(); ++c) {
        const int col = static_cast<int>(c) + 1;
        b.setTextRC(1, col, cols[c].first);
        for (std::size_t r = 0; r < cols[c].second.size(); ++r)
            b.setNumberRC(static_cast<int>(r) + 2, col, cols[c].second[r]);
    }
    return b;
}

// Measurements without a pattern a chart could hide: a smooth wave plus a
// jagged part.
inline std::vector<double> measurements(std::size_t count) {
    std::vector<double> v(count);
    for (std::size_t i = 0; i < count; ++i)
        v[i] = 10 + 3 * std::sin(0.7 * static_cast<double>(i)) +
               0.37 * static_cast<double>((i * 7919) % 13);
    return v;
}

} // namespace tallyra::test
