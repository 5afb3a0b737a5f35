// Excel 5.0 to 2003 workbooks (BIFF5 and BIFF8), read record by record from
// the workbook stream of the compound file: the globals first (sheets, shared
// strings, number formats and cell formats, the date system), then each
// sheet's cell records straight into column data. Every count and length a
// record declares is checked against the record before it is used.

#include "core/report/text_encoding.h"
#include "core/error.h"
#include "core/io/compound_file.h"
#include "core/io/number_format.h"
#include "core/io/worksheet_file.h"

#include <iconv.h>

#include <algorithm>
#include <cstring>
#include <fstream>

namespace tallyra {

namespace {

constexpr int kExcelMaxCols = 256;
// Days from the 1904 date system's day 0 to the 1900 system's.
constexpr double k1904Offset = 1462;

std::uint16_t get16(const char* p) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(p[0]) |
                                      static_cast<unsigned char>(p[1]) << 8);
}

std::uint32_t get32(const char* p) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | static_cast<unsigned char>(p[i]);
    return v;
}

double getDouble(const char* p) {
    std::uint64_t bits = get32(p) | static_cast<std::uint64_t>(get32(p + 4)) << 32;
    double v;
    std::memcpy(&v, &bits, 8);
    return v;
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

std::string errorText(unsigned code) {
    switch (code) {
    case 0x00:
        return "#NULL!";
    case 0x07:
        return "#DIV/0!";
    case 0x0F:
        return "#VALUE!";
    case 0x17:
        return "#REF!";
    case 0x1D:
        return "#NAME?";
    case 0x24:
        return "#NUM!";
    default:
        return "#N/A";
    }
}


std::string utf16ToUtf8(const std::u16string& s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        char32_t c = s[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 &&
            s[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;
        }
        appendUtf8(out, c);
    }
    return out;
}

// Text of a BIFF5 workbook, in its code page; Latin-1 when the code page is
// unknown to the system.
std::string codepageToUtf8(std::string_view bytes, unsigned codepage) {
    std::string name = codepage == 367                          ? "ASCII"
                       : codepage == 10000 || codepage == 32768 ? "MACINTOSH"
                       : codepage == 32769                      ? "CP1252"
                                                                : "CP" + std::to_string(codepage);
    iconv_t cd = iconv_open("UTF-8", name.c_str());
    if (cd != reinterpret_cast<iconv_t>(-1)) {
        std::string out(bytes.size() * 4 + 4, '\0');
        char* in = const_cast<char*>(bytes.data());
        std::size_t inLeft = bytes.size();
        char* dest = out.data();
        std::size_t outLeft = out.size();
        std::size_t done = iconv(cd, &in, &inLeft, &dest, &outLeft);
        iconv_close(cd);
        if (done != static_cast<std::size_t>(-1)) {
            out.resize(out.size() - outLeft);
            return out;
        }
    }
    std::string out;
    for (char c : bytes)
        appendUtf8(out, static_cast<unsigned char>(c));
    return out;
}

// Walks the records of a BIFF5 or BIFF8 workbook stream.
class BiffReader {
  public:
    struct SheetEntry {
        std::uint32_t offset;
        unsigned kind; // 0 worksheet, 2 chart, 1 and 6 macro sheets
        std::string name;
    };

    // Reads and checks the workbook globals.
    explicit BiffReader(std::string stream) : s_(std::move(stream)) {
        std::size_t pos = 0;
        std::uint16_t type, length;
        const char* d;
        if (!next(pos, type, length, d) || type != 0x0809 || length < 4)
            throw Error("it does not start with a workbook record");
        const unsigned version = get16(d);
        if (version != 0x0600 && version != 0x0500)
            throw Error("only Excel 5.0 to 2003 workbooks can be read");
        biff8_ = version == 0x0600;
        checkRecords();
        std::vector<int> xfFormats;
        std::vector<std::pair<int, std::string>> formats;
        while (next(pos, type, length, d) && type != 0x000A) {
            if (type == 0x002F) {
                throw Error("the workbook is password-protected");
            } else if (type == 0x0085) {
                if (length < 8)
                    throw Error("a sheet name is damaged");
                std::size_t at = 6;
                std::string name = biff8_ ? readUnicode(d, length, at, 1) : readByteString(d, length, at);
                sheets_.push_back({get32(d), static_cast<unsigned char>(d[5]), std::move(name)});
            } else if (type == 0x0022 && length >= 2) {
                date1904_ = get16(d) == 1;
            } else if (type == 0x0042 && length >= 2) {
                codepage_ = get16(d);
            } else if (type == 0x00FC) {
                readSharedStrings(pos - 4 - length);
            } else if (type == 0x041E) {
                if (length < 3)
                    throw Error("a number format is damaged");
                std::size_t at = 2;
                std::string code = biff8_ ? readUnicode(d, length, at, 2) : readByteString(d, length, at);
                formats.emplace_back(get16(d), std::move(code));
            } else if (type == 0x00E0) {
                if (length < 4)
                    throw Error("a cell format is damaged");
                xfFormats.push_back(get16(d + 2));
            }
        }
        for (int id : xfFormats) {
            auto code = std::find_if(formats.begin(), formats.end(),
                                     [id](const auto& f) { return f.first == id; });
            dateXfs_.push_back(isDateFormat(id, code == formats.end() ? std::string_view() : code->second));
        }
    }

    const std::vector<SheetEntry>& sheets() const { return sheets_; }

    // The cells of the sheet whose substream starts at `offset`.
    std::vector<Sheet::ColumnData> readSheet(std::uint32_t offset) {
        std::vector<Sheet::ColumnData> columns;
        std::size_t pos = offset;
        std::uint16_t type, length;
        const char* d;
        int depth = 0;
        bool awaitingString = false;
        unsigned pendingRow = 0, pendingCol = 0;
        while (next(pos, type, length, d)) {
            if (type == 0x0809) {
                ++depth; // charts embedded in the sheet nest their own substreams
                continue;
            }
            if (type == 0x000A && --depth <= 0) break;
            if (depth != 1) continue;
            if (awaitingString) {
                if (type == 0x0207) {
                    put(columns, pendingRow, pendingCol, kFormulaText, 0.0, readString(pos - 4 - length));
                    awaitingString = false;
                    continue;
                }
                // Shared, array and table formulas may come between a
                // formula and its text result.
                if (type == 0x04BC || type == 0x0221 || type == 0x0236) continue;
                awaitingString = false;
            }
            if (length < 6) continue; // no cell record
            const unsigned row = get16(d), col = get16(d + 2), xf = get16(d + 4);
            switch (type) {
            case 0x0203: // NUMBER
                if (length >= 14) putNumber(columns, row, col, xf, kNumber, getDouble(d + 6));
                break;
            case 0x027E: // RK
                if (length >= 10) putNumber(columns, row, col, xf, kNumber, decodeRk(get32(d + 6)));
                break;
            case 0x00BD: // MULRK: column of the first, then (xf, rk) pairs, then the last column
                for (unsigned i = 0; 4 + 6 * i + 6 <= length - 2u; ++i)
                    putNumber(columns, row, col + i, get16(d + 4 + 6 * i), kNumber,
                              decodeRk(get32(d + 6 + 6 * i)));
                break;
            case 0x00FD: // LABELSST
                if (length >= 10) {
                    std::uint32_t index = get32(d + 6);
                    if (index >= strings_.size())
                        throw Error("a text cell refers to a text the workbook does not hold");
                    put(columns, row, col, kText, 0.0, strings_[index]);
                }
                break;
            case 0x0204: // LABEL
            case 0x00D6: // RSTRING
                if (length >= 8) {
                    std::size_t at = 6;
                    put(columns, row, col, kText, 0.0,
                        biff8_ ? readUnicode(d, length, at, 2) : readByteString(d, length, at, 2));
                }
                break;
            case 0x0205: // BOOLERR
                if (length >= 8) {
                    if (d[7])
                        put(columns, row, col, kError, 0.0, errorText(static_cast<unsigned char>(d[6])));
                    else
                        put(columns, row, col, kBoolean, d[6] ? 1.0 : 0.0, {});
                }
                break;
            case 0x0006: // FORMULA: only its cached result is kept
                if (length >= 14) {
                    if (get16(d + 12) != 0xFFFF) {
                        putNumber(columns, row, col, xf, kFormulaNumber, getDouble(d + 6));
                    } else if (d[6] == 0) {
                        pendingRow = row;
                        pendingCol = col;
                        awaitingString = true; // the text follows in a STRING record
                    } else if (d[6] == 1) {
                        put(columns, row, col, kFormulaBoolean, d[8] ? 1.0 : 0.0, {});
                    } else if (d[6] == 2) {
                        put(columns, row, col, kFormulaError, 0.0, errorText(static_cast<unsigned char>(d[8])));
                    }
                    // 3: "", an empty cell as the sheet shows it
                }
                break;
            default:
                break;
            }
        }
        return columns;
    }

  private:
    // The record at `pos`: its type, length and data; false at the end of
    // the stream or at a record cut short by it.
    bool next(std::size_t& pos, std::uint16_t& type, std::uint16_t& length, const char*& data) {
        if (pos + 4 > s_.size()) return false;
        type = get16(&s_[pos]);
        length = get16(&s_[pos + 2]);
        if (pos + 4 + length > s_.size()) return false;
        data = &s_[pos + 4];
        pos += 4 + static_cast<std::size_t>(length);
        return true;
    }

    void putNumber(std::vector<Sheet::ColumnData>& columns, unsigned row, unsigned col, unsigned xf,
                   std::int8_t type, double value) {
        // Dates of the 1904 system are counted from 1900 like every other.
        if (date1904_ && xf < dateXfs_.size() && dateXfs_[xf]) value += k1904Offset;
        put(columns, row, col, type, value, {});
    }

    // Stores a cell; an empty text leaves the cell empty.
    static void put(std::vector<Sheet::ColumnData>& columns, unsigned row, unsigned col,
                    std::int8_t type, double value, std::string_view text) {
        const bool isText = type == kText || type == kError || type == kFormulaText ||
                            type == kFormulaError;
        if (col >= static_cast<unsigned>(kExcelMaxCols) || row >= 65536u || (isText && text.empty()))
            return;
        if (col >= columns.size()) columns.resize(col + 1);
        Sheet::ColumnData& c = columns[col];
        if (row >= c.types.size()) {
            c.types.resize(row + 1, kEmpty);
            c.values.resize(row + 1, 0.0);
        }
        c.types[row] = type;
        c.values[row] = value;
        if (isText) {
            c.values[row] = static_cast<double>(c.strings.size());
            c.strings.emplace_back(text);
        }
    }

    // A BIFF8 unicode string at `at` of a record: a character count of
    // `countBytes` bytes, option flags, then the characters, one or two bytes
    // each; `at` moves past them.
    std::string readUnicode(const char* d, std::size_t length, std::size_t& at, int countBytes) {
        if (at + static_cast<std::size_t>(countBytes) + 1 > length)
            throw Error("a text is damaged");
        std::size_t count = countBytes == 1 ? static_cast<unsigned char>(d[at]) : get16(d + at);
        at += static_cast<std::size_t>(countBytes);
        const unsigned flags = static_cast<unsigned char>(d[at++]);
        if (flags & 8) at += 2; // rich text runs
        if (flags & 4) at += 4; // phonetic data
        const std::size_t width = (flags & 1) ? 2 : 1;
        if (at + count * width > length)
            throw Error("a text is longer than its record");
        std::u16string text;
        text.reserve(count);
        for (std::size_t i = 0; i < count; ++i, at += width)
            text.push_back(width == 2 ? static_cast<char16_t>(get16(d + at))
                                      : static_cast<unsigned char>(d[at]));
        return utf16ToUtf8(text);
    }

    // A BIFF5 string in the workbook's code page: a count of `countBytes`
    // bytes, then the bytes.
    std::string readByteString(const char* d, std::size_t length, std::size_t& at, int countBytes = 1) {
        if (at + static_cast<std::size_t>(countBytes) > length)
            throw Error("a text is damaged");
        std::size_t count = countBytes == 1 ? static_cast<unsigned char>(d[at]) : get16(d + at);
        at += static_cast<std::size_t>(countBytes);
        if (at + count > length)
            throw Error("a text is longer than its record");
        std::string text = codepageToUtf8(std::string_view(d + at, count), codepage_);
        at += count;
        return text;
    }

    // The text of a STRING record at `pos`, continued in CONTINUE records.
    std::string readString(std::size_t pos) {
        std::size_t p = pos;
        std::uint16_t type = 0, length = 0;
        const char* d = nullptr;
        if (!next(p, type, length, d) || length < 2) return {};
        std::size_t count = get16(d);
        if (!biff8_)
            return codepageToUtf8(std::string_view(d + 2, std::min<std::size_t>(count, length - 2)),
                                  codepage_);
        if (length < 3) return {};
        std::u16string text;
        bool wide = d[2] & 1;
        std::size_t at = 3;
        while (text.size() < count) {
            if (at >= length) {
                // The rest is in a CONTINUE record that repeats the width flag.
                if (!next(p, type, length, d) || type != 0x003C || length < 1) break;
                wide = d[0] & 1;
                at = 1;
                continue;
            }
            if (wide) {
                if (at + 2 > length) break;
                text.push_back(static_cast<char16_t>(get16(d + at)));
                at += 2;
            } else {
                text.push_back(static_cast<unsigned char>(d[at]));
                at += 1;
            }
        }
        return utf16ToUtf8(text);
    }

    // Every record must fit the stream and the format's record size, and a
    // sheet has at most one DIMENSIONS record, within the format's limits.
    void checkRecords() const {
        std::size_t pos = 0;
        int dimensions = 0;
        while (pos + 4 <= s_.size()) {
            std::uint16_t type = get16(&s_[pos]), length = get16(&s_[pos + 2]);
            if (length > 8224) throw Error("a record is longer than the format allows");
            if (pos + 4 + length > s_.size()) throw Error("the workbook is incomplete");
            const char* d = &s_[pos + 4];
            if (type == 0x0809) {
                dimensions = 0;
            } else if (type == 0x0200) {
                bool valid = biff8_ ? length >= 14 && get32(d + 4) <= 65536 && get16(d + 10) <= 256
                                    : length >= 10 && get16(d + 6) <= 256;
                if (++dimensions > 1 || !valid) throw Error("the size of a sheet is damaged");
            }
            pos += 4 + static_cast<std::size_t>(length);
        }
    }

    // Reads the shared string table (SST and its CONTINUE records): a string
    // may run on into the next record, which then starts with its width flag.
    // No count or length may reach past the records.
    void readSharedStrings(std::size_t pos) {
        std::vector<std::string_view> parts;
        std::uint16_t type = 0, length = 0;
        const char* d = nullptr;
        next(pos, type, length, d); // the caller has read this record already
        parts.emplace_back(d, length);
        std::size_t after = pos;
        while (next(after, type, length, d) && type == 0x003C) {
            parts.emplace_back(d, length);
            pos = after;
        }
        if (parts[0].size() < 8) throw Error("its string table is damaged");
        const std::uint32_t count = get32(parts[0].data() + 4);
        std::size_t part = 0, at = 8;
        auto damaged = [] { throw Error("its string table is damaged"); };
        // Skips `bytes` raw bytes that may run on into the next records.
        auto skip = [&](std::size_t bytes) {
            while (bytes > 0) {
                if (at == parts[part].size()) {
                    if (++part == parts.size()) damaged();
                    at = 0;
                }
                std::size_t n = std::min(bytes, parts[part].size() - at);
                at += n;
                bytes -= n;
            }
        };
        // Each string takes at least three bytes: a larger count is damaged.
        std::size_t bytes = 0;
        for (std::string_view p : parts) bytes += p.size();
        if (count > bytes / 3) damaged();
        strings_.reserve(count);
        std::u16string text;
        for (std::uint32_t i = 0; i < count; ++i) {
            if (at == parts[part].size()) {
                if (++part == parts.size()) damaged();
                at = 0;
            }
            std::string_view p = parts[part];
            if (at + 3 > p.size()) damaged();
            std::size_t chars = get16(p.data() + at);
            unsigned flags = static_cast<unsigned char>(p[at + 2]);
            at += 3;
            std::size_t runs = 0, extra = 0;
            if (flags & 8) {
                if (at + 2 > p.size()) damaged();
                runs = get16(p.data() + at);
                at += 2;
            }
            if (flags & 4) {
                if (at + 4 > p.size()) damaged();
                extra = get32(p.data() + at);
                at += 4;
            }
            std::size_t width = (flags & 1) ? 2 : 1;
            text.clear();
            while (chars > 0) {
                if (at == parts[part].size()) {
                    // A continued string repeats its width flag.
                    if (++part == parts.size() || parts[part].empty()) damaged();
                    width = (parts[part][0] & 1) ? 2 : 1;
                    at = 1;
                }
                const std::string_view q = parts[part];
                std::size_t n = std::min(chars, (q.size() - at) / width);
                if (n == 0) damaged();
                for (std::size_t k = 0; k < n; ++k, at += width)
                    text.push_back(width == 2 ? static_cast<char16_t>(get16(q.data() + at))
                                              : static_cast<unsigned char>(q[at]));
                chars -= n;
            }
            strings_.push_back(utf16ToUtf8(text));
            skip(4 * runs);
            skip(extra);
        }
    }

    std::string s_;
    bool biff8_ = true;
    bool date1904_ = false;
    unsigned codepage_ = 1252;
    std::vector<SheetEntry> sheets_;
    std::vector<std::string> strings_;
    std::vector<bool> dateXfs_; // by cell format: whether it shows dates
};

std::string readFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes;
    if (in) {
        in.seekg(0, std::ios::end);
        std::streamoff size = in.tellg();
        in.seekg(0);
        if (size > 0) {
            bytes.resize(static_cast<std::size_t>(size));
            in.read(bytes.data(), size);
            bytes.resize(static_cast<std::size_t>(in.gcount()));
        }
    }
    if (!in) throw Error("the file cannot be read");
    return bytes;
}

Workbook readWorkbook(const std::filesystem::path& path) {
    std::string bytes = readFileBytes(path);
    auto stream = readCompoundFileStream(bytes, {"Workbook"});
    if (!stream) stream = readCompoundFileStream(bytes, {"Book"}); // Excel 5.0 and 95
    if (!stream) throw Error("the file holds no workbook");
    bytes = std::string();

    BiffReader reader(std::move(*stream));
    // Charts and macro sheets hold no cells and are left out.
    Workbook book;
    int made = 0;
    for (const BiffReader::SheetEntry& entry : reader.sheets()) {
        if (entry.kind != 0) continue;
        std::vector<Sheet::ColumnData> columns = reader.readSheet(entry.offset);
        if (++made > 1) book.insertSheets(made, 1);
        Sheet& sheet = book.sheetAt(made);
        if (!entry.name.empty()) sheet.setName(entry.name);
        for (std::size_t c = 0; c < columns.size(); ++c)
            if (!columns[c].types.empty())
                sheet.setColumnData(static_cast<int>(c) + 1, std::move(columns[c]));
    }
    book.setSheet(1);
    return book;
}

} // namespace

Workbook readExcelWorksheet(const std::filesystem::path& path) {
    try {
        return readWorkbook(path);
    } catch (const Error& e) {
        throw Error("Cannot read the Excel workbook '" + path.string() + "': " + e.what() + ".");
    } catch (const std::bad_alloc&) {
        throw Error("Cannot read the Excel workbook '" + path.string() +
                    "': there is not enough memory.");
    }
}

} // namespace tallyra
