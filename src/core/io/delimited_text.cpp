// Delimited text worksheets (tab-separated text, CSV): one record per line.
// Reading streams the file in large blocks; each block is cut at line breaks
// into one piece per core, the pieces are parsed at once and stitched back in
// order. A cut that falls inside a quoted field is found when the piece before
// it does not end exactly at the cut; the rest of the block is then parsed in
// one piece. Fields are parsed in place and whole columns are built before
// they are handed to the sheet.

#include "core/report/text_encoding.h"
#include "core/io/delimited_text.h"

#include "core/error.h"
#include "core/io/fast_decimal.h"
#include "core/worksheet/number_text.h"

#include <fast_float/fast_float.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <optional>
#include <cstdio>
#include <cstring>
#include <future>
#include <memory>
#include <ostream>
#include <thread>
#include <utility>

namespace tallyra {

namespace {

// Bytes each core parses per block.
constexpr std::size_t kPieceSize = 4u << 20;
// Blocks smaller than this are parsed in one piece.
constexpr std::size_t kMinParallelBlock = 1u << 20;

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


struct NotUtf8 {};

// The field without the spaces (and tabs, unless they separate fields)
// around it.
std::string_view trimBlanks(std::string_view field, char sep) {
    auto blank = [sep](char c) { return c == ' ' || (c == '\t' && sep != '\t'); };
    while (!field.empty() && blank(field.front()))
        field.remove_prefix(1);
    while (!field.empty() && blank(field.back()))
        field.remove_suffix(1);
    return field;
}

// The field as a number, with a decimal comma ("1,5") where the dialect
// has them; nullopt when it is no number.
std::optional<double> parseFieldNumber(std::string_view field, bool decimalComma) {
    std::optional<double> number = parseNumberText(field);
    if (!number && decimalComma && field.size() < 64 &&
        std::count(field.begin(), field.end(), ',') == 1 &&
        field.find('.') == std::string_view::npos) {
        std::string dotted(field);
        std::replace(dotted.begin(), dotted.end(), ',', '.');
        number = parseNumberText(dotted);
    }
    return number;
}

// The significant digits of a decimal text, without leading and trailing
// zeros: "0.0150" and "1.5e-2" both give "15".
std::string significantDigits(std::string_view text) {
    std::string digits;
    for (char c : text) {
        if (c == 'e' || c == 'E')
            break;
        if (c >= '0' && c <= '9' && !(digits.empty() && c == '0'))
            digits.push_back(c);
    }
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
    return digits;
}

// A quoted field read as a number, as other programs read the files they
// write with every field quoted: only when the number keeps the text's
// meaning. Codes stay texts: leading zeros ("007"), a leading '+', blanks,
// or more significant digits than a double holds ("12345678901234567890").
std::optional<double> plainNumber(std::string_view field, bool decimalComma) {
    std::size_t lead = !field.empty() && field[0] == '-' ? 1 : 0;
    if (field.size() <= lead || !((field[lead] >= '0' && field[lead] <= '9') || field[lead] == '.'))
        return std::nullopt;
    if (field[lead] == '0' && lead + 1 < field.size() && field[lead + 1] >= '0' &&
        field[lead + 1] <= '9')
        return std::nullopt;
    std::optional<double> number = parseFieldNumber(field, decimalComma);
    if (!number || !std::isfinite(*number))
        return std::nullopt;
    if (significantDigits(field) != significantDigits(shortestNumberText(*number)))
        return std::nullopt;
    return number;
}

// Makes room for `rows` cells in a column being read.
void reserveRows(Sheet::ColumnData& c, std::size_t rows) {
    if (c.types.capacity() >= rows)
        return;
    // Whole huge pages: the estimate is rough anyway.
    c.types.reserve(largeBufferCapacity(rows));
    c.values.reserve(largeBufferCapacity(rows * sizeof(double)) / sizeof(double));
}

class TextParser {
public:
    TextParser(const TextDialect& dialect, bool legacy)
        : sep_(dialect.separator), decimalComma_(dialect.decimalComma), legacy_(legacy) {}

    void setExpectedRows(std::size_t rows) { expectedRows_ = rows; }

    // Parses the complete records of [p, end) and returns where the first
    // incomplete one starts. With `final` everything is consumed.
    const char* parse(const char* p, const char* end, bool final) {
        while (p < end) {
            if (const char* next = parseNumericRecord(p, end)) {
                p = next;
                continue;
            }
            aligned_ = false; // this record may leave columns at other lengths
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
                    while (stop < end && *stop != sep_ && *stop != '\n' && *stop != '\r')
                        ++stop;
                    if (stop == end && !final)
                        return rollBack(recordStart);
                    if (stop == q && closed)
                        storeQuoted(col, text);
                    else
                        storeText(col, text.append(q, stop));
                    p = stop;
                } else if (const char* stop = tryNumber(col, p, end); stop) {
                    p = stop; // the common case: a number parsed in place
                } else {
                    stop = p;
                    while (stop < end && *stop != sep_ && *stop != '\n' && *stop != '\r')
                        ++stop;
                    if (stop == end && !final)
                        return rollBack(recordStart);
                    storeField(col, std::string_view(p, static_cast<std::size_t>(stop - p)));
                    p = stop;
                }
                if (p == end) {
                    complete = true;
                    break;
                }
                // A record ends at LF, CRLF or a lone CR (old Mac files).
                const char c = *p++;
                if (c == '\r') {
                    if (p == end && !final)
                        return rollBack(recordStart); // an LF may open the next block
                    if (p != end && *p == '\n')
                        ++p;
                }
                if (c == '\n' || c == '\r') {
                    complete = true;
                    break;
                }
            }
            if (complete)
                finishRow();
        }
        return p;
    }

    // Appending the rows other parsers read from the text that follows ours,
    // in their order: prepareAppend, then appendColumn for every column
    // (each column by one thread at a time), then finishAppend. Returns the
    // number of columns.
    std::size_t prepareAppend(const std::vector<TextParser*>& pieces) {
        long long rows = row_;
        std::size_t n = columns_.size();
        for (const TextParser* piece : pieces) {
            rows += piece->row_;
            n = std::max(n, piece->columns_.size());
        }
        if (rows > kMaxRows)
            throw Error("The file has more than " + std::to_string(kMaxRows) + " rows.");
        columns_.resize(n);
        return n;
    }

    void appendColumn(std::size_t j, const std::vector<TextParser*>& pieces) {
        auto row = static_cast<std::size_t>(row_);
        for (TextParser* piece : pieces) {
            if (j < piece->columns_.size())
                appendCells(columns_[j], piece->columns_[j], row);
            row += static_cast<std::size_t>(piece->row_);
        }
    }

    void finishAppend(const std::vector<TextParser*>& pieces) {
        for (const TextParser* piece : pieces)
            row_ += piece->row_;
        aligned_ = false;
    }

    std::vector<Sheet::ColumnData>& columns() { return columns_; }

    // Forgets every row but keeps the memory for the next piece.
    void reset() {
        row_ = 0;
        aligned_ = false;
        for (Sheet::ColumnData& c : columns_) {
            c.types.clear();
            c.values.clear();
            c.strings.clear();
        }
    }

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

    // The common record: one short plain number for each column read so
    // far, and every column filled to the same row. It is parsed into a local
    // row first and stored at once, which keeps the loop free of stores.
    // Returns where the next record starts, or null for any other record,
    // which is then read field by field.
    const char* parseNumericRecord(const char* p, const char* end) {
        constexpr std::size_t kMaxFastColumns = 64;
        const std::size_t n = columns_.size();
        if (n == 0 || n > kMaxFastColumns || !isAligned())
            return nullptr;
        double row[kMaxFastColumns];
        for (std::size_t j = 0; j < n; ++j) {
            // The scan declines the last 24 bytes of the buffer, so the
            // character after a number can always be looked at.
            const char* q = scanShortDecimal(p, end, row[j]);
            if (!q)
                return nullptr;
            if (j + 1 < n) {
                if (*q != sep_)
                    return nullptr;
            } else if (*q == '\r') {
                q += q[1] == '\n'; // CRLF or a lone CR
            } else if (*q != '\n') {
                return nullptr;
            }
            p = q + 1;
        }
        for (std::size_t j = 0; j < n; ++j) {
            columns_[j].values.push_back(row[j]);
            columns_[j].types.push_back(kNumber);
        }
        finishRow();
        return p;
    }

    // Whether every column holds exactly the rows read so far.
    bool isAligned() {
        if (!aligned_) {
            const auto rows = static_cast<std::size_t>(row_);
            aligned_ = std::all_of(columns_.begin(), columns_.end(),
                                   [rows](const Sheet::ColumnData& c) { return c.types.size() == rows; });
        }
        return aligned_;
    }

    // Appends the cells of `from` to `to`, which holds `row` rows or fewer.
    static void appendCells(Sheet::ColumnData& to, Sheet::ColumnData& from, std::size_t row) {
        if (from.types.empty())
            return;
        to.types.resize(row, kEmpty);
        to.values.resize(row, 0.0);
        std::size_t needed = row + from.types.size();
        if (to.types.capacity() < needed)
            reserveRows(to, std::max(needed, to.types.capacity() * 2));
        to.types.insert(to.types.end(), from.types.begin(), from.types.end());
        if (from.strings.empty()) {
            to.values.insert(to.values.end(), from.values.begin(), from.values.end());
        } else {
            double offset = static_cast<double>(to.strings.size());
            for (std::size_t i = 0; i < from.types.size(); ++i)
                to.values.push_back(from.types[i] == kText ? from.values[i] + offset
                                                           : from.values[i]);
            std::move(from.strings.begin(), from.strings.end(), std::back_inserter(to.strings));
        }
    }

    Sheet::ColumnData& cell(int col) {
        std::size_t index = static_cast<std::size_t>(col) - 1;
        if (index < columns_.size() && columns_[index].types.size() == static_cast<std::size_t>(row_))
            return columns_[index];
        return newCell(col);
    }

    // A cell in a new column, or after cells this record left empty.
    [[gnu::noinline]] Sheet::ColumnData& newCell(int col) {
        if (col > kMaxCols)
            throw Error("The file has more than " + std::to_string(kMaxCols) + " columns.");
        if (static_cast<std::size_t>(col) > columns_.size()) {
            columns_.resize(static_cast<std::size_t>(col));
            reserveRows(columns_.back(), expectedRows_);
        }
        Sheet::ColumnData& c = columns_[static_cast<std::size_t>(col) - 1];
        std::size_t row = static_cast<std::size_t>(row_);
        if (c.types.size() < row) {
            c.types.resize(row, kEmpty);
            c.values.resize(row, 0.0);
        }
        return c;
    }

    // Parses a number at p that ends the field (at a separator, a line end or
    // the end of the data) and stores it; returns the separator's position, or
    // null when the field is not simply a number. A number running into the
    // end of an unfinished block is left for the slow path.
    const char* tryNumber(int col, const char* p, const char* end) {
        // A digit or a point must lead (after a minus), so "-inf" stays text.
        const char* lead = p != end && *p == '-' ? p + 1 : p;
        if (lead == end || !((*lead >= '0' && *lead <= '9') || *lead == '.'))
            return nullptr;
        double value;
        const char* q = scanShortDecimal(p, end, value);
        if (!q) {
            auto result = fast_float::from_chars(p, end, value);
            if (result.ec != std::errc())
                return nullptr;
            q = result.ptr;
        }
        if (q == end || (*q != sep_ && *q != '\n' && *q != '\r'))
            return nullptr;
        storeNumber(col, value);
        return q;
    }

    void storeNumber(int col, double value) {
        Sheet::ColumnData& c = cell(col);
        c.types.push_back(kNumber);
        c.values.push_back(value);
    }

    // An unquoted field: a number when it is one once the blanks around it
    // are left out, a text (blanks and all) otherwise.
    void storeField(int col, std::string_view field) {
        if (field.empty())
            return;
        if (auto number = parseFieldNumber(trimBlanks(field, sep_), decimalComma_)) {
            storeNumber(col, *number);
            return;
        }
        storeText(col, field);
    }

    // A quoted field: a number when it is a plain number that keeps its text
    // (see plainNumber), a text otherwise.
    void storeQuoted(int col, std::string_view field) {
        if (auto number = plainNumber(field, decimalComma_)) {
            storeNumber(col, *number);
            return;
        }
        storeText(col, field);
    }

    void storeText(int col, std::string_view text) {
        if (text.empty())
            return;
        Sheet::ColumnData& c = cell(col);
        if (legacy_) {
            c.strings.push_back(windows1252ToUtf8(text));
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

    char sep_;
    bool decimalComma_;
    bool legacy_;
    int row_ = 0;
    bool aligned_ = false; // known true: every column holds row_ cells
    std::size_t expectedRows_ = 0;
    std::vector<Sheet::ColumnData> columns_;
};

unsigned parseThreads() {
    unsigned n = std::thread::hardware_concurrency();
    return std::clamp(n, 1u, 8u);
}

// The copy of a block's later pieces into the first parser's columns. It
// runs on a thread of its own while the next block is read; the reading
// thread then joins in, column by column.
class PendingAppend {
public:
    PendingAppend() = default;
    PendingAppend(const PendingAppend&) = delete;
    PendingAppend& operator=(const PendingAppend&) = delete;
    ~PendingAppend() {
        if (worker_.valid())
            worker_.wait();
    }

    void start(TextParser& main, std::vector<TextParser*> pieces) {
        columns_ = main.prepareAppend(pieces);
        main_ = &main;
        pieces_ = std::move(pieces);
        next_ = 0;
        worker_ = std::async(std::launch::async, [this] { work(); });
    }

    // Waits until every piece is in; does nothing when none is pending.
    void finish() {
        if (!main_)
            return;
        std::exception_ptr error;
        try {
            work();
        } catch (...) {
            error = std::current_exception();
        }
        try {
            worker_.get();
        } catch (...) {
            if (!error)
                error = std::current_exception();
        }
        TextParser* main = std::exchange(main_, nullptr);
        if (error)
            std::rethrow_exception(error);
        main->finishAppend(pieces_);
    }

private:
    void work() {
        for (std::size_t j; (j = next_.fetch_add(1)) < columns_;)
            main_->appendColumn(j, pieces_);
    }

    TextParser* main_ = nullptr;
    std::vector<TextParser*> pieces_;
    std::size_t columns_ = 0;
    std::atomic<std::size_t> next_{0};
    std::future<void> worker_;
};

// Parses one block into `main`, cut into pieces parsed at once; returns where
// the first incomplete record starts (the block's end when `final`).
// `helpers` keeps the parsers of the later pieces from block to block; their
// rows are still being copied into `main` by `pending` on return.
const char* parseBlock(TextParser& main, std::vector<std::unique_ptr<TextParser>>& helpers,
                       PendingAppend& pending, const TextDialect& dialect, bool legacy,
                       double rowsPerByte, const char* begin, const char* end, bool final,
                       unsigned threads) {
    std::size_t size = static_cast<std::size_t>(end - begin);
    std::vector<const char*> cuts{begin};
    if (threads > 1 && size >= kMinParallelBlock) {
        for (unsigned k = 1; k < threads; ++k) {
            // Equal pieces: this thread also reads the next block, but
            // meanwhile another one copies the pieces into the columns.
            const char* at = begin + size / threads * k;
            if (at <= cuts.back())
                continue;
            const char* nl = static_cast<const char*>(std::memchr(at, '\n', end - at));
            if (!nl || nl + 1 >= end)
                break;
            cuts.push_back(nl + 1);
        }
    }
    cuts.push_back(end);
    std::size_t pieces = cuts.size() - 1;
    if (pieces == 1)
        return main.parse(begin, end, final);

    if (helpers.size() < pieces)
        helpers.resize(pieces);
    std::vector<std::future<const char*>> done(pieces);
    for (std::size_t i = 1; i < pieces; ++i) {
        if (!helpers[i])
            helpers[i] = std::make_unique<TextParser>(dialect, legacy);
        TextParser* parser = helpers[i].get();
        parser->reset();
        parser->setExpectedRows(
            static_cast<std::size_t>(static_cast<double>(cuts[i + 1] - cuts[i]) * rowsPerByte) + 16);
        bool last = i + 1 == pieces;
        const char* from = cuts[i];
        const char* to = cuts[i + 1];
        done[i] = std::async(std::launch::async, [parser, from, to, last, final] {
            return parser->parse(from, to, last && final);
        });
    }
    auto waitAll = [&] {
        for (std::size_t i = 1; i < pieces; ++i)
            if (done[i].valid())
                done[i].wait();
    };
    const char* reached;
    try {
        reached = main.parse(cuts[0], cuts[1], false);
    } catch (...) {
        waitAll();
        throw;
    }
    std::vector<TextParser*> parsed;
    for (std::size_t i = 1; i < pieces; ++i) {
        if (reached != cuts[i]) {
            // The cut fell inside a record (a quoted line break): what the
            // later pieces read is discarded and the rest parsed in one go.
            waitAll();
            if (!parsed.empty()) {
                pending.start(main, parsed);
                pending.finish();
            }
            return main.parse(reached, end, final);
        }
        try {
            reached = done[i].get();
        } catch (...) {
            waitAll();
            throw;
        }
        parsed.push_back(helpers[i].get());
    }
    pending.start(main, parsed);
    return reached;
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

Workbook parseFile(const std::filesystem::path& path, const TextDialect& dialect,
                   std::string_view kind, bool legacy) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file)
        throw Error("Cannot open the worksheet file '" + path.string() + "': " +
                    std::strerror(errno) + ".");
    std::error_code ec;
    auto fileSize = std::filesystem::file_size(path, ec);

    const unsigned threads = parseThreads();
    // A small file gets a block of its own size.
    std::size_t blockSize = kPieceSize * threads;
    if (!ec && fileSize < blockSize)
        blockSize = std::max<std::size_t>(static_cast<std::size_t>(fileSize) + 1, 64u << 10);
    TextParser parser(dialect, legacy);
    std::vector<std::unique_ptr<TextParser>> helpers;
    PendingAppend pending; // after `helpers`, so it is destroyed before them
    LargeVector<char> block(blockSize);
    std::size_t carried = 0;
    bool first = true;
    double rowsPerByte = 0.0;
    while (true) {
        std::size_t got = std::fread(block.data() + carried, 1, blockSize - carried, file.get());
        if (std::ferror(file.get()))
            throw Error("Cannot read the worksheet file '" + path.string() + "'.");
        const char* begin = block.data();
        const char* end = begin + carried + got;
        bool final = got == 0 || std::feof(file.get());
        if (std::memchr(begin + carried, '\0', got))
            throw Error("'" + path.string() + "' is not a worksheet file: it is neither " +
                        std::string(kind) + " nor a workbook.");
        if (first) {
            first = false;
            if (end - begin >= 3 && std::memcmp(begin, "\xEF\xBB\xBF", 3) == 0)
                begin += 3; // byte order mark
            std::size_t lines = static_cast<std::size_t>(std::count(begin, end, '\n'));
            if (end > begin)
                rowsPerByte = static_cast<double>(lines) / static_cast<double>(end - begin);
            if (!final && lines > 0 && !ec)
                parser.setExpectedRows(static_cast<std::size_t>(
                    static_cast<double>(fileSize) * rowsPerByte * 1.02 + 16));
        }
        pending.finish(); // the previous block's pieces, copied while this one was read
        const char* rest = parseBlock(parser, helpers, pending, dialect, legacy, rowsPerByte * 1.1,
                                      begin, end, final, threads);
        if (final) {
            pending.finish();
            break;
        }
        carried = static_cast<std::size_t>(end - rest);
        if (carried == blockSize)
            throw Error("The worksheet file '" + path.string() + "' has a record longer than " +
                        std::to_string(blockSize >> 20) + " MiB.");
        std::memmove(block.data(), rest, carried);
    }

    Workbook book;
    auto& columns = parser.columns();
    for (std::size_t i = 0; i < columns.size(); ++i)
        book.sheet().setColumnData(static_cast<int>(i) + 1, std::move(columns[i]));
    return book;
}

} // namespace

std::string windows1252ToUtf8(std::string_view bytes) {
    // 0x80..0x9F; the five unassigned bytes keep their C1 code points.
    static const char16_t kHigh[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
        0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (char ch : bytes) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (c < 0x80)
            out.push_back(ch);
        else
            appendUtf8(out, c < 0xA0 ? kHigh[c - 0x80] : c);
    }
    return out;
}

Workbook readDelimitedFile(const std::filesystem::path& path, const TextDialect& dialect,
                           std::string_view kind) {
    try {
        return parseFile(path, dialect, kind, false);
    } catch (const NotUtf8&) {
        return parseFile(path, dialect, kind, true);
    }
}

void appendDelimitedField(std::string& line, const Sheet& sheet, int row, int col,
                          char separator) {
    int type = sheet.typeRC(row, col);
    if (isNumericType(type)) {
        line += shortestNumberText(sheet.numberRC(row, col));
        return;
    }
    std::string text = sheet.textRC(row, col);
    bool quote = text.find_first_of("\r\n\"") != std::string::npos ||
                 text.find(separator) != std::string::npos ||
                 (separator == ';' && text.find(',') != std::string::npos) ||
                 parseNumberText(trimBlanks(text, separator)).has_value();
    if (!quote) {
        line += text;
        return;
    }
    line.push_back('"');
    for (char c : text) {
        if (c == '"')
            line.push_back('"');
        line.push_back(c);
    }
    line.push_back('"');
}

void writeDelimited(const Workbook& book, std::ostream& out, char separator) {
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
                buffer.push_back(separator);
            appendDelimitedField(buffer, sheet, row, col, separator);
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
