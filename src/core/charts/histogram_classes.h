#pragma once

#include "core/charts/chart_description.h"

#include <cstddef>
#include <vector>

namespace tallyra {

// The class-forming rule of every histogram: it recognises data recorded to
// a fixed number of decimals and gives them one class per recorded value
// when there are few of them.

// The number of decimals a value is recorded to: the fraction is shifted
// left one digit at a time until nothing is left (below 0.00001) or a run of
// nines shows a representation error. A negative value counts like its
// absolute value.
int decimalsOf(double value);

struct DataResolution {
    double resolution = 1;     // 10^-decimals
    int decimals = 0;          // the largest count of decimals
    bool fixedDecimals = true; // the decimal flag: all values recorded alike
};

// The data resolution of `values` (any order). Going through the sorted
// values, the largest count of decimals so far is kept; a value with fewer
// decimals than that clears the decimal flag. Empty input gives resolution 1
// with the flag set.
DataResolution dataResolution(const std::vector<double>& values);

// The automatic number of classes for n values: trunc(1.87·(n−1)^0.4 + 0.5)
// in single precision (0 for n ≤ 1), at most kMaxAutomaticClasses, which a
// chart window still draws as separate bars (the formula reaches it at about
// 21,000 values and gives 470 classes for a million).
inline constexpr int kMaxAutomaticClasses = 100;
int automaticClassCount(std::size_t n);

struct HistogramClasses {
    std::vector<double> centres;
    double width = 0;      // distance between centres (the bar width)
    double resolution = 1; // the data resolution, the bottom axis's increment
    bool discrete = false; // one class per recorded value
};

// The class centres of `values` (at least one value). `chosenCount` is the
// number of intervals the user asked for, 0 for the automatic number.
// - Discrete case (decimal flag set, N ≤ 20, and min = 0 or max/min ≤ 10):
//   centres min, min + d, ... (d the resolution); automatically
//   trunc((max − min)/d + 0.5) + 1 of them, at least 2.
// - Otherwise, the general case: k classes of width w = (max − min)/k (single
//   precision) with centres from min − d/2 + w/2 on. Constant data get width
//   d so that the classes do not collapse onto one point.
// Throws Error("Histogram : Bins.Length < 1") when no class can be formed.
HistogramClasses histogramClasses(const std::vector<double>& values, int chosenCount = 0);

// The number of values per class. Class boundaries lie halfway between
// consecutive centres; a value on a boundary (within a few units of
// rounding) counts in the upper class; values below the first or above the
// last boundary count in the first or last class. A single centre takes
// every value. Throws Error("Histogram : Bins.Length < 1") without centres.
std::vector<double> countInClasses(const std::vector<double>& values,
                                   const std::vector<double>& centres);

} // namespace tallyra
