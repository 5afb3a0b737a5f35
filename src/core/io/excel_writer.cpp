// Excel 97-2003 workbooks (BIFF8 in a compound file), written by hand: the
// records other programs need to open the file and nothing else. Texts go
// to the shared string table; numbers that an RK value holds bit for bit go
// to RK/MULRK records, the others to NUMBER records.

#include "core/error.h"
#include "core/io/compound_file.h"
#include "core/io/worksheet_file.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ostream>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tallyra {

namespace {

constexpr int kExcelMaxRows = 65536;
constexpr int kExcelMaxCols = 256;
constexpr std::size_t kMaxRecordData = 8224;
// Excel itself keeps 32,767 characters in a cell, but FreeXL reads no
// shared string that spans more than two records; from the start of a record
// that is at least 8,221 characters.
constexpr std::size_t kMaxTextLength = 8192;
constexpr std::size_t kMaxSheetNameLength = 31;
constexpr std::uint16_t kCellXf = 15;

// Record types.
constexpr std::uint16_t kBof = 0x0809, kEof = 0x000A, kCodepage = 0x0042, kWindow1 = 0x003D,
                        kDateMode = 0x0022, kFont = 0x0031, kXf = 0x00E0, kStyle = 0x0293,
                        kBoundSheet = 0x0085, kSst = 0x00FC, kExtSst = 0x00FF, kContinue = 0x003C,
                        kDimensions = 0x0200, kWindow2 = 0x023E, kNumber = 0x0203, kRk = 0x027E,
                        kMulRk = 0x00BD, kLabelSst = 0x00FD, kBoolErr = 0x0205;

// A little-endian byte buffer of records.
class Biff {
  public:
    std::string bytes;

    std::size_t size() const { return bytes.size(); }
    void u8(unsigned v) { bytes.push_back(static_cast<char>(v & 0xFF)); }
    void u16(unsigned v) {
        char b[2] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
        bytes.append(b, 2);
    }
    void u32(std::uint32_t v) {
        char b[4];
        put32(b, v);
        bytes.append(b, 4);
    }
    void f64(double v) {
        std::uint64_t bits;
        std::memcpy(&bits, &v, 8);
        u32(static_cast<std::uint32_t>(bits));
        u32(static_cast<std::uint32_t>(bits >> 32));
    }
    void patch32(std::size_t pos, std::uint32_t v) { put32(&bytes[pos], v); }

    // Starts a record and returns its position; end() fills in its length.
    std::size_t begin(std::uint16_t type) {
        std::size_t pos = bytes.size();
        u16(type);
        u16(0);
        return pos;
    }
    void end(std::size_t pos) {
        std::size_t length = bytes.size() - pos - 4;
        bytes[pos + 2] = static_cast<char>(length & 0xFF);
        bytes[pos + 3] = static_cast<char>(length >> 8);
    }
    // Data bytes written so far in the record that starts at `pos`.
    std::size_t recordLength(std::size_t pos) const { return bytes.size() - pos - 4; }

  private:
    static void put32(char* p, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            p[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    }
};

std::u16string toUtf16(std::string_view s) {
    std::u16string out;
    out.reserve(s.size());
    std::size_t i = 0, n = s.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        char32_t cp = 0xFFFD;
        std::size_t extra = c < 0x80             ? 0
                            : (c & 0xE0) == 0xC0 ? 1
                            : (c & 0xF0) == 0xE0 ? 2
                            : (c & 0xF8) == 0xF0 ? 3
                                                 : 9;
        bool valid = extra != 9 && i + extra < n;
        if (valid) {
            cp = extra == 0 ? c : c & (0x3F >> extra);
            for (std::size_t k = 1; k <= extra; ++k) {
                unsigned char d = static_cast<unsigned char>(s[i + k]);
                if ((d & 0xC0) != 0x80) {
                    valid = false;
                    break;
                }
                cp = cp << 6 | (d & 0x3F);
            }
        }
        static constexpr char32_t kMinForLength[4] = {0, 0x80, 0x800, 0x10000};
        if (!valid || cp < kMinForLength[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000)) {
            out.push_back(u'\uFFFD'); // an invalid byte stands for one replacement character
            ++i;
            continue;
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += extra + 1;
    }
    return out;
}

// Texts whose characters all fit in one byte are stored one byte per character.
bool needsTwoBytes(const std::u16string& s) {
    return std::any_of(s.begin(), s.end(), [](char16_t c) { return c > 0xFF; });
}

void putChars(Biff& b, const char16_t* chars, std::size_t count, bool wide) {
    for (std::size_t i = 0; i < count; ++i) {
        if (wide)
            b.u16(chars[i]);
        else
            b.u8(chars[i]);
    }
}

double decodeRk(std::uint32_t rk) {
    double v;
    if (rk & 2) {
        v = static_cast<double>(static_cast<std::int32_t>(rk) >> 2);
    } else {
        std::uint64_t bits = static_cast<std::uint64_t>(rk & 0xFFFFFFFC) << 32;
        std::memcpy(&v, &bits, 8);
    }
    return (rk & 1) ? v / 100 : v;
}

bool sameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The RK form of a finite value when one reads back bit for bit: a 30-bit
// integer or the top 30 bits of the double, either possibly scaled by 100.
bool encodeRk(double v, std::uint32_t& rk) {
    for (std::uint32_t scaled = 0; scaled < 2; ++scaled) {
        double x = scaled ? v * 100 : v;
        if (x >= -(1 << 29) && x < (1 << 29) && x == std::floor(x)) {
            auto candidate =
                static_cast<std::uint32_t>(static_cast<std::int32_t>(x)) << 2 | 2 | scaled;
            if (sameBits(decodeRk(candidate), v)) {
                rk = candidate;
                return true;
            }
        }
        std::uint64_t bits;
        std::memcpy(&bits, &x, 8);
        if ((bits & 0x3FFFFFFFFull) == 0) {
            auto candidate = static_cast<std::uint32_t>(bits >> 32) | scaled;
            if (sameBits(decodeRk(candidate), v)) {
                rk = candidate;
                return true;
            }
        }
    }
    return false;
}

// Error codes of BOOLERR records by their text.
int errorCode(std::string_view text) {
    static const std::pair<std::string_view, int> kCodes[] = {
        {"#NULL!", 0x00}, {"#DIV/0!", 0x07}, {"#VALUE!", 0x0F}, {"#REF!", 0x17},
        {"#NAME?", 0x1D}, {"#NUM!", 0x24},   {"#N/A", 0x2A}};
    for (const auto& [name, code] : kCodes)
        if (text == name) return code;
    return -1;
}

constexpr int kNumError = 0x24;

class SharedStrings {
  public:
    std::uint32_t add(std::string text) {
        ++total_;
        auto [it, inserted] =
            index_.try_emplace(std::move(text), static_cast<std::uint32_t>(order_.size()));
        if (inserted) order_.push_back(&it->first);
        return it->second;
    }

    // SST and EXTSST records. `b` must start at the beginning of the stream:
    // EXTSST holds absolute positions. A string continued in a CONTINUE
    // record repeats its one-or-two-byte flag there; a string's header and a
    // two-byte character are never split, and a string that would reach into
    // a third record starts in a record of its own.
    void write(Biff& b) const {
        std::size_t record = b.begin(kSst);
        b.u32(total_);
        b.u32(static_cast<std::uint32_t>(order_.size()));
        const std::size_t perBucket = std::max<std::size_t>(8, (order_.size() + 127) / 128);
        std::vector<std::pair<std::uint32_t, std::uint16_t>> buckets;
        auto room = [&] { return kMaxRecordData - b.recordLength(record); };
        auto nextRecord = [&] {
            b.end(record);
            record = b.begin(kContinue);
        };
        for (std::size_t i = 0; i < order_.size(); ++i) {
            std::u16string s = toUtf16(*order_[i]);
            bool wide = needsTwoBytes(s);
            std::size_t charSize = wide ? 2 : 1;
            std::size_t fitsHere = room() < 3 ? 0 : (room() - 3) / charSize;
            if ((fitsHere == 0 && !s.empty()) || room() < 3 ||
                s.size() > fitsHere + (kMaxRecordData - 1) / charSize)
                nextRecord();
            if (i % perBucket == 0)
                buckets.emplace_back(static_cast<std::uint32_t>(b.size()),
                                     static_cast<std::uint16_t>(b.size() - record));
            b.u16(static_cast<unsigned>(s.size()));
            b.u8(wide ? 1 : 0);
            std::size_t done = 0;
            while (done < s.size()) {
                std::size_t n = std::min(s.size() - done, room() / charSize);
                if (n == 0) {
                    nextRecord();
                    b.u8(wide ? 1 : 0);
                    continue;
                }
                putChars(b, s.data() + done, n, wide);
                done += n;
            }
        }
        b.end(record);

        std::size_t ext = b.begin(kExtSst);
        b.u16(static_cast<unsigned>(perBucket));
        for (const auto& [position, offset] : buckets) {
            b.u32(position);
            b.u16(offset);
            b.u16(0);
        }
        b.end(ext);
    }

  private:
    std::unordered_map<std::string, std::uint32_t> index_;
    std::vector<const std::string*> order_;
    std::uint32_t total_ = 0;
};

void writeBof(Biff& b, unsigned kind) {
    std::size_t r = b.begin(kBof);
    b.u16(0x0600); // BIFF8
    b.u16(kind);   // 0x0005 workbook globals, 0x0010 worksheet
    b.u16(0x0DBB); // build identifier
    b.u16(0x07CC); // build year
    b.u32(0x00000041);
    b.u32(0x00000006); // lowest version that can read the file
    b.end(r);
}

void writeEof(Biff& b) {
    b.end(b.begin(kEof));
}

std::string cellName(int row, int col) {
    return "row " + std::to_string(row) + ", column " + std::to_string(col);
}

class SheetWriter {
  public:
    SheetWriter(const Sheet& sheet, bool selected, SharedStrings& strings)
        : sheet_(sheet), selected_(selected), strings_(strings) {}

    std::string write() {
        const int rows = sheet_.lastRow(), cols = sheet_.lastCol();
        b_.bytes.reserve(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols) * 8 + 256);
        writeBof(b_, 0x0010);
        std::size_t r = b_.begin(kDimensions);
        b_.u32(0);
        b_.u32(static_cast<std::uint32_t>(rows)); // one past the last row
        b_.u16(0);
        b_.u16(static_cast<unsigned>(cols));
        b_.u16(0);
        b_.end(r);
        for (int row = 1; row <= rows; ++row)
            writeRow(row, cols);
        r = b_.begin(kWindow2);
        b_.u16(selected_ ? 0x06B6 : 0x00B6); // grid, headers, zeros, outline; selected tab
        b_.u16(0);
        b_.u16(0);
        b_.u32(0x40); // default grid colour
        b_.u16(0);
        b_.u16(0);
        b_.u32(0);
        b_.end(r);
        writeEof(b_);
        return std::move(b_.bytes);
    }

  private:
    void writeRow(int row, int cols) {
        const unsigned r = static_cast<unsigned>(row - 1);
        int col = 1;
        while (col <= cols) {
            int type = sheet_.typeRC(row, col);
            if (type == kEmpty) {
                ++col;
                continue;
            }
            if (isNumericType(type)) {
                double v = sheet_.numberRC(row, col);
                std::uint32_t rk;
                if (std::isfinite(v) && encodeRk(v, rk)) {
                    // Runs of RK values share one MULRK record.
                    int first = col;
                    rks_.assign(1, rk);
                    while (++col <= cols && isNumericType(sheet_.typeRC(row, col))) {
                        double next = sheet_.numberRC(row, col);
                        if (!std::isfinite(next) || !encodeRk(next, rk)) break;
                        rks_.push_back(rk);
                    }
                    writeRks(r, static_cast<unsigned>(first - 1));
                    continue;
                }
                if (std::isfinite(v)) {
                    std::size_t p = b_.begin(kNumber);
                    cellHeader(r, col);
                    b_.f64(v);
                    b_.end(p);
                } else {
                    writeBoolErr(r, col, kNumError, true); // no cell holds NaN or infinities
                }
            } else if (type == kBoolean || type == kFormulaBoolean) {
                writeBoolErr(r, col, sheet_.numberRC(row, col) != 0.0 ? 1 : 0, false);
            } else {
                std::string text = sheet_.textRC(row, col);
                int code = (type == kError || type == kFormulaError) ? errorCode(text) : -1;
                if (code >= 0) {
                    writeBoolErr(r, col, code, true);
                } else {
                    if (text.size() > kMaxTextLength && toUtf16(text).size() > kMaxTextLength)
                        throw Error("The text in " + cellName(row, col) + " of the sheet '" +
                                    sheet_.name() + "' is longer than 8,192 characters, the most " +
                                    "this program saves in a cell of an Excel workbook.");
                    std::size_t p = b_.begin(kLabelSst);
                    cellHeader(r, col);
                    b_.u32(strings_.add(std::move(text)));
                    b_.end(p);
                }
            }
            ++col;
        }
    }

    void cellHeader(unsigned row, int col) {
        b_.u16(row);
        b_.u16(static_cast<unsigned>(col - 1));
        b_.u16(kCellXf);
    }

    void writeBoolErr(unsigned row, int col, int value, bool isError) {
        std::size_t p = b_.begin(kBoolErr);
        cellHeader(row, col);
        b_.u8(static_cast<unsigned>(value));
        b_.u8(isError ? 1 : 0);
        b_.end(p);
    }

    void writeRks(unsigned row, unsigned firstCol) {
        if (rks_.size() == 1) {
            std::size_t p = b_.begin(kRk);
            b_.u16(row);
            b_.u16(firstCol);
            b_.u16(kCellXf);
            b_.u32(rks_[0]);
            b_.end(p);
            return;
        }
        std::size_t p = b_.begin(kMulRk);
        b_.u16(row);
        b_.u16(firstCol);
        for (std::uint32_t rk : rks_) {
            b_.u16(kCellXf);
            b_.u32(rk);
        }
        b_.u16(firstCol + static_cast<unsigned>(rks_.size()) - 1);
        b_.end(p);
    }

    const Sheet& sheet_;
    bool selected_;
    SharedStrings& strings_;
    Biff b_;
    std::vector<std::uint32_t> rks_;
};

// Sheet names as Excel accepts them: at most 31 characters, none of
// : \ / ? * [ ], not starting or ending with an apostrophe, unique without
// regard to case.
std::vector<std::u16string> excelSheetNames(const Workbook& book) {
    std::vector<std::u16string> names;
    std::unordered_set<std::u16string> taken;
    auto folded = [](std::u16string s) {
        for (char16_t& c : s)
            if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
        return s;
    };
    auto cut = [](std::u16string s, std::size_t length) {
        if (s.size() > length) {
            s.resize(length);
            if (!s.empty() && s.back() >= 0xD800 && s.back() < 0xDC00)
                s.pop_back(); // never split a surrogate pair
        }
        return s;
    };
    for (int i = 1; i <= book.numSheets(); ++i) {
        std::u16string name = toUtf16(book.sheetAt(i).name());
        for (char16_t& c : name)
            if (std::u16string_view(u":\\/?*[]").find(c) != std::u16string_view::npos || c < 0x20)
                c = u'_';
        name = cut(name, kMaxSheetNameLength);
        if (!name.empty() && name.front() == u'\'') name.front() = u'_';
        if (!name.empty() && name.back() == u'\'') name.back() = u'_';
        if (name.empty()) name = toUtf16("Sheet" + std::to_string(i));
        std::u16string unique = name;
        for (int k = 2; taken.count(folded(unique)); ++k) {
            std::u16string suffix = toUtf16(" (" + std::to_string(k) + ")");
            unique = cut(name, kMaxSheetNameLength - suffix.size()) + suffix;
        }
        taken.insert(folded(unique));
        names.push_back(unique);
    }
    return names;
}

void writeGlobals(Biff& b, const std::vector<std::u16string>& names, int currentSheet,
                  const SharedStrings& strings, std::vector<std::size_t>& sheetOffsetFields) {
    writeBof(b, 0x0005);
    std::size_t r = b.begin(kCodepage);
    b.u16(1200); // texts are UTF-16
    b.end(r);

    r = b.begin(kWindow1);
    for (unsigned v : {0x0000u, 0x0000u, 0x4000u, 0x2000u, 0x0038u})
        b.u16(v);
    b.u16(static_cast<unsigned>(currentSheet)); // the tab shown, from 0
    b.u16(0);                                   // first tab in view
    b.u16(1);                                   // one tab selected
    b.u16(0x0258);                              // tab bar width ratio
    b.end(r);

    r = b.begin(kDateMode);
    b.u16(0); // dates count from 1900
    b.end(r);

    // Font index 4 does not exist in the format, so five records make
    // indexes 0 to 3 and 5.
    for (int i = 0; i < 5; ++i) {
        r = b.begin(kFont);
        b.u16(200); // 10 points, in twentieths
        b.u16(0);
        b.u16(0x7FFF); // automatic colour
        b.u16(400);    // normal weight
        b.u16(0);
        b.u8(0);
        b.u8(0);
        b.u8(0);
        b.u8(0);
        b.u8(5);
        b.u8(0);
        for (char c : std::string_view("Arial"))
            b.u8(static_cast<unsigned char>(c));
        b.end(r);
    }

    // Fifteen style formats (the first is Normal), then the one cell format
    // every cell uses.
    for (int i = 0; i <= kCellXf; ++i) {
        bool style = i < kCellXf;
        r = b.begin(kXf);
        b.u16(0);                       // font
        b.u16(0);                       // number format: General
        b.u16(style ? 0xFFF5 : 0x0001); // locked; a style has no parent, a cell the Normal style
        b.u8(0x20);                     // bottom aligned
        b.u8(0);
        b.u8(0);
        b.u8(style && i > 0 ? 0xF4 : 0x00);
        b.u32(0);
        b.u32(0);
        b.u16(0x20C0); // pattern colours: automatic
        b.end(r);
    }

    r = b.begin(kStyle);
    b.u16(0x8000); // built-in style on XF 0
    b.u8(0);       // Normal
    b.u8(0xFF);
    b.end(r);

    for (const std::u16string& name : names) {
        r = b.begin(kBoundSheet);
        sheetOffsetFields.push_back(b.size());
        b.u32(0); // the sheet's position, filled in once known
        b.u8(0);  // visible
        b.u8(0);  // worksheet
        bool wide = needsTwoBytes(name);
        b.u8(static_cast<unsigned>(name.size()));
        b.u8(wide ? 1 : 0);
        putChars(b, name.data(), name.size(), wide);
        b.end(r);
    }

    strings.write(b);
    writeEof(b);
}

} // namespace

void writeExcelWorksheet(const Workbook& book, std::ostream& out) {
    for (int i = 1; i <= book.numSheets(); ++i) {
        const Sheet& sheet = book.sheetAt(i);
        if (sheet.lastRow() > kExcelMaxRows)
            throw Error("The sheet '" + sheet.name() + "' has " + std::to_string(sheet.lastRow()) +
                        " rows; an Excel workbook holds at most 65,536 rows per sheet.");
        if (sheet.lastCol() > kExcelMaxCols)
            throw Error("The sheet '" + sheet.name() + "' has " + std::to_string(sheet.lastCol()) +
                        " columns; an Excel workbook holds at most 256 columns per sheet.");
    }

    // Sheets first: they fill the string table that the globals hold.
    SharedStrings strings;
    std::vector<std::string> sheets;
    for (int i = 1; i <= book.numSheets(); ++i)
        sheets.push_back(SheetWriter(book.sheetAt(i), i == book.sheetNumber(), strings).write());

    Biff globals;
    std::vector<std::size_t> offsetFields;
    writeGlobals(globals, excelSheetNames(book), book.sheetNumber() - 1, strings, offsetFields);

    std::size_t position = globals.size();
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        if (position > 0x7FFFFFFF) break; // too large: the container refuses it below
        globals.patch32(offsetFields[i], static_cast<std::uint32_t>(position));
        position += sheets[i].size();
    }
    std::vector<std::string_view> parts{globals.bytes};
    parts.insert(parts.end(), sheets.begin(), sheets.end());
    writeCompoundFile(out, "Workbook", parts);
}

} // namespace tallyra
