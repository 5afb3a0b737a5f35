#pragma once

#include <string>
#include <vector>

namespace tallyra {

class Workbook;

// The levels of a factor column: its distinct cell texts in the order of
// their character codes ("10" before "2"), and for each observation the
// index of its level. Sorting observations by code is sorting them by text.
struct LevelCodes {
    std::vector<std::string> levels;
    std::vector<int> codes;
};

// Codes the texts of `count` cells of column `col` from `firstRow` down.
LevelCodes codeLevels(const Workbook& book, int col, int firstRow, int count);

} // namespace tallyra
