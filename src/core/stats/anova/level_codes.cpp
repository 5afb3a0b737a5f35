/*
 * Turns a factor column's cell texts into level codes. A hash map numbers each distinct text when
 * it first appears. The levels are then sorted by text, and every code is renumbered to its
 * level's rank.
 */
#include "core/stats/anova/level_codes.h"

#include "core/worksheet/workbook.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>

namespace tallyra {

LevelCodes codeLevels(const Workbook& book, int col, int firstRow, int count) {
    // Codes in order of first appearance, then renumbered in text order.
    LevelCodes out;
    out.codes.reserve(static_cast<std::size_t>(count));
    std::unordered_map<std::string, int> seen;
    for (int i = 0; i < count; ++i) {
        // seen.size() before the insertion is the next free code; a text already present keeps its
        // code.
        auto [it, added] =
            seen.try_emplace(book.textRC(firstRow + i, col), static_cast<int>(seen.size()));
        if (added) out.levels.push_back(it->first);
        out.codes.push_back(it->second);
    }
    std::vector<int> byText(out.levels.size());
    std::iota(byText.begin(), byText.end(), 0);
    std::sort(byText.begin(), byText.end(),
              [&](int a, int b) { return out.levels[a] < out.levels[b]; });
    std::vector<int> rank(byText.size());
    std::vector<std::string> sorted;
    sorted.reserve(byText.size());
    // rank maps an old code to its sorted position. Texts b, a, b, c give codes 0 1 0 2 and levels
    // b a c. byText is 1 0 2 and rank is 1 0 2, so the codes become 1 0 1 2 with levels a b c.
    for (std::size_t r = 0; r < byText.size(); ++r) {
        rank[static_cast<std::size_t>(byText[r])] = static_cast<int>(r);
        sorted.push_back(std::move(out.levels[static_cast<std::size_t>(byText[r])]));
    }
    out.levels = std::move(sorted);
    for (int& code : out.codes)
        code = rank[static_cast<std::size_t>(code)];
    return out;
}

} // namespace tallyra
