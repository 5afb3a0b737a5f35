#pragma once

#include <cstdint>

namespace tallyra {

// Cell type codes as analyses see them through Sheet::typeRC. A formula cell
// keeps the cached result of its formula and reports the negated code of that
// result: -1 is a formula whose value is a number.
enum CellType : std::int8_t {
    kEmpty = 0,
    kNumber = 1,
    kText = 2,
    kBoolean = 3,
    kError = 4,
    kFormulaNumber = -1,
    kFormulaText = -2,
    kFormulaBoolean = -3,
    kFormulaError = -4,
};

// True for the codes whose value is a number (1 and -1).
inline bool isNumericType(int type) { return type == kNumber || type == kFormulaNumber; }

// Limits of a sheet, in rows and columns counted from 1.
inline constexpr int kMaxRows = 1 << 30;
inline constexpr int kMaxCols = 16384;

} // namespace tallyra
