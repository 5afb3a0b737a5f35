#pragma once

#include "core/report/report_document.h"
#include "core/worksheet/cell.h"
#include "core/worksheet/workbook.h"
#include "support/recording_context.h"

#include <string>
#include <vector>

namespace tallyra::test {

// A worksheet with the named series in columns 1, 2, …, values from row 2.
inline Workbook
seriesBook(const std::vector<std::pair<std::string, std::vector<double>>>& columns) {
    Workbook book;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const int col = static_cast<int>(c) + 1;
        book.setTextRC(1, col, columns[c].first);
        for (std::size_t i = 0; i < columns[c].second.size(); ++i)
            book.setNumberRC(static_cast<int>(i) + 2, col, columns[c].second[i]);
    }
    return book;
}

inline std::vector<std::string> reportLines(const RecordingContext& context) {
    std::vector<std::string> out;
    if (context.reportDocument())
        for (const auto& p : context.reportDocument()->paragraphs())
            out.push_back(p.text());
    return out;
}

// The lines of a column from row 1 down to the last used row, numbers in
// their shortest form, text as is.
inline std::vector<std::string> columnTexts(const Workbook& book, int col) {
    std::vector<std::string> out;
    for (int row = 1; row <= book.lastRow(); ++row) {
        if (book.typeRC(row, col) == kEmpty) continue;
        out.push_back(book.textRC(row, col));
    }
    return out;
}

} // namespace tallyra::test
