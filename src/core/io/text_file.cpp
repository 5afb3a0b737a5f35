// Tab-separated text worksheets: one row per line, fields split at tabs.
// Reading streams the file in large blocks and parses each field in place
// (std::from_chars), building whole columns before handing them to the sheet.

#include "core/error.h"
#include "core/io/worksheet_file.h"
#include "core/worksheet/number_text.h"

#include <charconv>
#include <cmath>

#include <fast_float/fast_float.h>
#include <cstdio>
#include <cstring>
#include <memory>
#include <ostream>

namespace tallyra {

namespace {

constexpr std::size_t kBlockSize = 4u << 20;

bool isValidUtf8(std::string_view s) {
    std::size_t i = 0, n = s.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        std::size_t extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2
                          : (c & 0xF8) == 0xF0 ? 3 : 4;
        if (extra > 0 && (extra == 4 || c == 0xC0 || c == 0xC1 || c > 0xF4 || i + extra >= n))
            return false;
        for (std::size_t k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                return false;
        i += extra + 1;
    }
    return true;
}

std::string latin1ToUtf8(std::string_view s) {
    std::string out;
    out.reserve(s.size() + s.size() / 8);
    for (char ch : s) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out.push_back(ch);
        } else {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

struct NotUtf8 {};

class TextParser {
public:
    explicit TextParser(bool latin1) : latin1_(latin1) {}

    void setExpectedRows(std::size_t rows) { expectedRows_ = rows; }

    // Parses the complete records of [p, end) and returns where the first
    // incomplete one starts. With `final` everything is consumed.
    const char* parse(const char* p, const char* end, bool final) {
        while (p < end) {
            const char* recordStart = p;
            int col = 0;
            bool complete = false;
            while (true) {
                ++col;
                if (p < end && *p == '"') {
                    std::string text;
                    const char* q = p + 1;
                    bool closed = false;
                    while (q < end) {
                        const char* quote = static_cast<const char*>(std::memchr(q, '"', end - q));
                        if (!quote)
                            break;
                        text.append(q, quote);
                        if (quote + 1 < end && quote[1] == '"') {
                            text.push_back('"');
                            q = quote + 2;
                        } else if (quote + 1 == end && !final) {
                            break; // a doubled quote may follow in the next block
                        } else {
                            q = quote + 1;
                            closed = true;
                            break;
                        }
                    }
                    if (!closed && !final)
                        return rollBack(recordStart);
                    if (!closed) { // unterminated at the end of the file: keep it as text
                        text.assign(p + 1, end);
                        q = end;
                    }
                    // Anything between the closing quote and the separator is kept.
                    const char* stop = q;
                    while (stop < end && *stop != '\t' && *stop != '\n')
                        ++stop;
                    text.append(q, stop);
                    if (!text.empty() && text.back() == '\r' && (stop == end || *stop == '\n'))
                        text.pop_back();
                    storeText(col, text);
                    p = stop;
                } else if (const char* stop = tryNumber(col, p, end); stop) {
                    p = stop; // the common case: a number parsed in place
                } else {
                    stop = p;
                    while (stop < end && *stop != '\t' && *stop != '\n')
                        ++stop;
                    if (stop == end && !final)
                        return rollBack(recordStart);
                    const char* fieldEnd = stop;
                    if (fieldEnd > p && fieldEnd[-1] == '\r' && (stop == end || *stop == '\n'))
                        --fieldEnd;
                    storeField(col, std::string_view(p, static_cast<std::size_t>(fieldEnd - p)));
                    p = stop;
                }
                if (p == end) {
                    complete = true;
                    break;
                }
                if (*p++ == '\n') {
                    complete = true;
                    break;
                }
            }
            if (complete)
                finishRow();
        }
        return p;
    }

    int rows() const { return row_; }
    std::vector<Sheet::ColumnData>& columns() { return columns_; }

private:
    // Forgets the cells of an incomplete record; it is parsed again, whole,
    // with the next block.
    const char* rollBack(const char* recordStart) {
        std::size_t row = static_cast<std::size_t>(row_);
        for (Sheet::ColumnData& c : columns_) {
            while (c.types.size() > row) {
                if (c.types.back() == kText)
                    c.strings.pop_back();
                c.types.pop_back();
                c.values.pop_back();
            }
        }
        return recordStart;
    }

    Sheet::ColumnData& cell(int col) {
        if (col > kMaxCols)
            throw Error("The file has more than " + std::to_string(kMaxCols) + " columns.");
        if (static_cast<std::size_t>(col) > columns_.size()) {
            columns_.resize(static_cast<std::size_t>(col));
            Sheet::ColumnData& c = columns_.back();
            c.types.reserve(expectedRows_);
            c.values.reserve(expectedRows_);
        }
        Sheet::ColumnData& c = columns_[static_cast<std::size_t>(col) - 1];
        std::size_t row = static_cast<std::size_t>(row_);
        if (c.types.size() < row) {
            c.types.resize(row, kEmpty);
            c.values.resize(row, 0.0);
        }
        return c;
    }

    // Parses a number at p that ends the field (at a tab, a line end or the
    // end of the data) and stores it; returns the separator's position, or
    // null when the field is not simply a number. A number running into the
    // end of an unfinished block is left for the slow path.
    const char* tryNumber(int col, const char* p, const char* end) {
        // A digit or a point must lead (after a minus), so "-inf" stays text.
        const char* lead = p != end && *p == '-' ? p + 1 : p;
        if (lead == end || !((*lead >= '0' && *lead <= '9') || *lead == '.'))
            return nullptr;
        double value;
        auto result = fast_float::from_chars(p, end, value);
        if (result.ec != std::errc())
            return nullptr;
        const char* q = result.ptr;
        if (q == end || (*q != '\t' && *q != '\n' && !(*q == '\r' && q + 1 < end && q[1] == '\n')))
            return nullptr;
        if (*q == '\r')
            ++q;
        Sheet::ColumnData& c = cell(col);
        c.types.push_back(kNumber);
        c.values.push_back(value);
        return q;
    }

    void storeField(int col, std::string_view field) {
        if (field.empty())
            return;
        if (auto number = parseNumberText(field)) {
            Sheet::ColumnData& c = cell(col);
            c.types.push_back(kNumber);
            c.values.push_back(*number);
            return;
        }
        storeText(col, field);
    }

    void storeText(int col, std::string_view text) {
        if (text.empty())
            return;
        Sheet::ColumnData& c = cell(col);
        if (latin1_) {
            c.strings.push_back(latin1ToUtf8(text));
        } else {
            if (!isValidUtf8(text))
                throw NotUtf8{};
            c.strings.emplace_back(text);
        }
        c.types.push_back(kText);
        c.values.push_back(static_cast<double>(c.strings.size() - 1));
    }

    void finishRow() {
        if (row_ == kMaxRows)
            throw Error("The file has more than " + std::to_string(kMaxRows) + " rows.");
        ++row_;
    }

    bool latin1_;
    int row_ = 0;
    std::size_t expectedRows_ = 0;
    std::vector<Sheet::ColumnData> columns_;
};

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

Workbook parseTextFile(const std::filesystem::path& path, bool latin1) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file)
        throw Error("Cannot open the worksheet file '" + path.string() + "': " +
                    std::strerror(errno) + ".");
    std::error_code ec;
    auto fileSize = std::filesystem::file_size(path, ec);

    TextParser parser(latin1);
    std::unique_ptr<char[]> block(new char[kBlockSize]);
    std::size_t carried = 0;
    bool first = true;
    while (true) {
        std::size_t got = std::fread(block.get() + carried, 1, kBlockSize - carried, file.get());
        if (std::ferror(file.get()))
            throw Error("Cannot read the worksheet file '" + path.string() + "'.");
        const char* begin = block.get();
        const char* end = begin + carried + got;
        bool final = got == 0 || std::feof(file.get());
        if (std::memchr(begin + carried, '\0', got))
            throw Error("'" + path.string() +
                        "' is not a worksheet file: it is neither tab-separated text nor an "
                        "Excel workbook.");
        if (first) {
            first = false;
            if (end - begin >= 3 && std::memcmp(begin, "\xEF\xBB\xBF", 3) == 0)
                begin += 3; // byte order mark
            std::size_t lines = 0;
            for (const char* q = begin; q < end; ++q)
                lines += *q == '\n';
            if (!final && lines > 0 && !ec)
                parser.setExpectedRows(static_cast<std::size_t>(
                    static_cast<double>(fileSize) / static_cast<double>(end - begin) *
                        static_cast<double>(lines) * 1.02 + 16));
        }
        const char* rest = parser.parse(begin, end, final);
        if (final)
            break;
        carried = static_cast<std::size_t>(end - rest);
        if (carried == kBlockSize)
            throw Error("The worksheet file '" + path.string() +
                        "' has a line longer than 4 MiB.");
        std::memmove(block.get(), rest, carried);
    }

    Workbook book;
    auto& columns = parser.columns();
    for (std::size_t i = 0; i < columns.size(); ++i)
        book.sheet().setColumnData(static_cast<int>(i) + 1, std::move(columns[i]));
    return book;
}

void appendField(std::string& line, const Sheet& sheet, int row, int col) {
    int type = sheet.typeRC(row, col);
    if (isNumericType(type)) {
        line += shortestNumberText(sheet.numberRC(row, col));
        return;
    }
    std::string text = sheet.textRC(row, col);
    if (text.find_first_of("\t\r\n\"") == std::string::npos) {
        line += text;
        return;
    }
    // Quote fields that would break the layout; quotes inside are doubled.
    line.push_back('"');
    for (char c : text) {
        if (c == '"')
            line.push_back('"');
        line.push_back(c);
    }
    line.push_back('"');
}

} // namespace

Workbook readTextWorksheet(const std::filesystem::path& path) {
    try {
        return parseTextFile(path, false);
    } catch (const NotUtf8&) {
        return parseTextFile(path, true);
    }
}

void writeTextWorksheet(const Workbook& book, std::ostream& out) {
    const Sheet& sheet = book.sheet();
    int lastRow = sheet.lastRow(), lastCol = sheet.lastCol();
    std::string buffer;
    buffer.reserve(1 << 20);
    for (int row = 1; row <= lastRow; ++row) {
        int used = lastCol;
        while (used > 0 && sheet.typeRC(row, used) == kEmpty)
            --used;
        for (int col = 1; col <= used; ++col) {
            if (col > 1)
                buffer.push_back('\t');
            appendField(buffer, sheet, row, col);
        }
        buffer.push_back('\n');
        if (buffer.size() > (1u << 20) - 4096) {
            out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            buffer.clear();
        }
    }
    out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
}

} // namespace tallyra
