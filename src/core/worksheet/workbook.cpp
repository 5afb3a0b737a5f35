/*
 * Keeps the workbook's sheets as heap-allocated Sheets in order, with a zero-based index of the
 * current one, so a Sheet reference stays valid while sheets are inserted around it. Its revision
 * sums the sheets' revisions and the number of sheets ever added, so both cell edits and new
 * sheets change it, and clone copies every sheet along with both counters.
 */
#include "core/worksheet/workbook.h"

#include "core/error.h"

#include <algorithm>
#include <string>

namespace tallyra {

Workbook::Workbook() { sheets_.push_back(std::make_unique<Sheet>("Sheet1")); }

void Workbook::setSheet(int number) {
    sheetAt(number); // validates
    current_ = number - 1;
}

Sheet& Workbook::sheetAt(int number) {
    if (number < 1 || number > numSheets())
        throw Error("Sheet " + std::to_string(number) + " does not exist (the workbook has " +
                    std::to_string(numSheets()) + " sheets).");
    return *sheets_[number - 1];
}

const Sheet& Workbook::sheetAt(int number) const {
    // Reuses the non-const overload so the range check and its error message live in one place.
    return const_cast<Workbook*>(this)->sheetAt(number);
}

void Workbook::insertSheets(int position, int count) {
    if (count <= 0)
        return;
    // A position past the end appends; for example, with 3 sheets, position 10 becomes 4.
    position = std::clamp(position, 1, numSheets() + 1);
    // Name new sheets after the highest number in use, so names stay unique.
    int next = numSheets() + 1;
    auto nameTaken = [this](const std::string& name) {
        return std::any_of(sheets_.begin(), sheets_.end(),
                           [&](const auto& s) { return s->name() == name; });
    };
    for (int i = 0; i < count; ++i) {
        // For example, with 2 sheets named Sheet1 and Sheet3 and count 1, next starts at 3, Sheet3
        // is taken, and the new sheet becomes Sheet4.
        while (nameTaken("Sheet" + std::to_string(next)))
            ++next;
        sheets_.insert(sheets_.begin() + (position - 1 + i),
                       std::make_unique<Sheet>("Sheet" + std::to_string(next)));
    }
    // Keeps the same sheet current when the insertion lands at or before it.
    if (current_ >= position - 1)
        current_ += count;
    sheetsAdded_ += static_cast<std::uint64_t>(count);
}

std::uint64_t Workbook::revision() const {
    std::uint64_t sum = sheetsAdded_;
    for (const auto& s : sheets_)
        sum += s->revision();
    return sum;
}

bool Workbook::isEmpty() const {
    return std::all_of(sheets_.begin(), sheets_.end(),
                       [](const auto& s) { return s->lastRow() == 0; });
}

Workbook Workbook::clone() const {
    Workbook copy;
    copy.sheets_.clear();
    for (const auto& sheet : sheets_)
        copy.sheets_.push_back(std::make_unique<Sheet>(*sheet));
    copy.current_ = current_;
    copy.sheetsAdded_ = sheetsAdded_;
    return copy;
}

} // namespace tallyra
