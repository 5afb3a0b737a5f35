// Excel 5.0 to 2003 workbooks (BIFF5 and BIFF8). FreeXL gives the numbers
// and texts. It reports booleans and error values alike as integers, skips
// formula cells and turns date cells into text that has lost fractions of
// seconds; so a pass of our own over the cell records afterwards puts in
// booleans, error values, the cached results of formulas and the exact
// numbers behind dates. FreeXL trusts the file's structure, so we read the
// container ourselves, check the records it would misread and hand it a clean
// copy.

#include "core/report/text_encoding.h"
#include "core/error.h"
#include "core/io/compound_file.h"
#include "core/io/worksheet_file.h"

#include <freexl.h>
#include <iconv.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <random>

namespace tallyra {

namespace {

constexpr int kExcelMaxCols = 256;
// A cell FreeXL gave as a date, until its number is known.
constexpr std::int8_t kPendingDate = 100;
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

// A cell found by our own pass over the records.
struct ScannedCell {
    unsigned row = 0, col = 0;
    std::int8_t type = kEmpty;
    double value = 0.0;
    std::string text;
};

// Walks the records of a BIFF5 or BIFF8 workbook stream.
class BiffScanner {
  public:
    struct SheetEntry {
        std::uint32_t offset;
        unsigned kind; // 0 worksheet, 2 chart, 1 and 6 macro sheets
    };

    // Reads the workbook globals and checks the records that FreeXL reads
    // without checking them itself (it crashes on damaged ones).
    explicit BiffScanner(std::string stream) : s_(std::move(stream)) {
        std::size_t pos = 0;
        std::uint16_t type, length;
        const char* d;
        if (!next(pos, type, length, d) || type != 0x0809 || length < 4)
            throw Error("it does not start with a workbook record");
        biff8_ = get16(d) == 0x0600;
        checkRecords();
        while (next(pos, type, length, d) && type != 0x000A) {
            if (type == 0x002F) {
                throw Error("the workbook is password-protected");
            } else if (type == 0x0085) {
                std::size_t nameBytes = length < 7 ? 0
                                        : biff8_
                                            ? 2 + std::size_t{static_cast<unsigned char>(d[6])} *
                                                      ((length > 7 && (d[7] & 1)) ? 2 : 1)
                                            : 1 + std::size_t{static_cast<unsigned char>(d[6])};
                if (length < 8 || 6 + nameBytes > length) throw Error("a sheet name is damaged");
                sheets_.push_back({get32(d), static_cast<unsigned char>(d[5])});
            } else if (type == 0x0022 && length >= 2) {
                date1904_ = get16(d) == 1;
            } else if (type == 0x0042 && length >= 2) {
                codepage_ = get16(d);
            } else if (type == 0x00FC) {
                checkSharedStrings(pos - 4 - length);
            } else if (type == 0x041E) {
                // A number format's text must fit its record.
                std::size_t need = biff8_ ? (length < 5 ? 5 : 5 + std::size_t{get16(d + 2)} *
                                                                  ((d[4] & 1) ? 2 : 1))
                                          : (length < 3 ? 3 : 3 + std::size_t{static_cast<unsigned char>(d[2])});
                if (need > length) throw Error("a number format is damaged");
            }
        }
    }

    const std::vector<SheetEntry>& sheets() const { return sheets_; }
    bool date1904() const { return date1904_; }

    // Reports the number, boolean, error and formula cells of the sheet whose
    // substream starts at `offset`, in file order.
    void scanSheet(std::uint32_t offset, const std::function<void(ScannedCell&)>& report) {
        std::size_t pos = offset;
        std::uint16_t type, length;
        const char* d;
        int depth = 0;
        ScannedCell cell, pendingText;
        bool awaitingString = false;
        while (next(pos, type, length, d)) {
            if (type == 0x0809) {
                ++depth; // charts embedded in the sheet nest their own substreams
                continue;
            }
            if (type == 0x000A && --depth <= 0) break;
            if (depth != 1) continue;
            if (awaitingString) {
                if (type == 0x0207) {
                    pendingText.text = readString(pos - 4 - length);
                    report(pendingText);
                    awaitingString = false;
                    continue;
                }
                // Shared, array and table formulas may come between a
                // formula and its text result.
                if (type == 0x04BC || type == 0x0221 || type == 0x0236) continue;
                awaitingString = false;
            }
            cell.text.clear();
            if (length >= 4) {
                cell.row = get16(d);
                cell.col = get16(d + 2);
            }
            switch (type) {
            case 0x0203: // NUMBER
                if (length >= 14) reportNumber(cell, kNumber, getDouble(d + 6), report);
                break;
            case 0x027E: // RK
                if (length >= 10) reportNumber(cell, kNumber, decodeRk(get32(d + 6)), report);
                break;
            case 0x00BD: // MULRK
                if (length >= 6) {
                    unsigned first = cell.col;
                    for (unsigned i = 0; 6 + 6 * i + 4 <= length - 2u; ++i) {
                        cell.col = first + i;
                        reportNumber(cell, kNumber, decodeRk(get32(d + 6 + 6 * i)), report);
                    }
                }
                break;
            case 0x0205: // BOOLERR
                if (length >= 8) {
                    cell.type = d[7] ? kError : kBoolean;
                    cell.value = d[7] ? 0.0 : (d[6] ? 1.0 : 0.0);
                    if (d[7]) cell.text = errorText(static_cast<unsigned char>(d[6]));
                    report(cell);
                }
                break;
            case 0x0006: // FORMULA: only its cached result is kept
                if (length >= 14) {
                    if (get16(d + 12) != 0xFFFF) {
                        reportNumber(cell, kFormulaNumber, getDouble(d + 6), report);
                    } else if (d[6] == 0) {
                        pendingText = cell;
                        pendingText.type = kFormulaText;
                        awaitingString = true; // the text follows in a STRING record
                    } else if (d[6] == 1 || d[6] == 2) {
                        cell.type = d[6] == 1 ? kFormulaBoolean : kFormulaError;
                        cell.value = d[6] == 1 && d[8] ? 1.0 : 0.0;
                        if (d[6] == 2) cell.text = errorText(static_cast<unsigned char>(d[8]));
                        report(cell);
                    } else if (d[6] == 3) {
                        cell.type = kFormulaText; // "", an empty cell as the sheet shows it
                        report(cell);
                    }
                }
                break;
            default:
                break;
            }
        }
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

    static void reportNumber(ScannedCell& cell, std::int8_t type, double value,
                             const std::function<void(ScannedCell&)>& report) {
        cell.type = type;
        cell.value = value;
        report(cell);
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

    // FreeXL reads records one after the other into a fixed buffer and
    // allocates a sheet's cells at each DIMENSIONS record: overlong records,
    // a record cut off by the end of the stream and a repeated or short
    // DIMENSIONS record corrupt its memory.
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

    // Walks the shared string table (SST and its CONTINUE records) as FreeXL
    // will, so that no count or length in it reaches past its records.
    void checkSharedStrings(std::size_t pos) {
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
        std::uint32_t count = get32(parts[0].data() + 4);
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
            std::size_t width = (flags & 1) ? 2 : 1, records = 1;
            while (chars > 0) {
                if (at == parts[part].size()) {
                    // A continued string repeats its width flag.
                    if (++part == parts.size() || parts[part].empty()) damaged();
                    width = (parts[part][0] & 1) ? 2 : 1;
                    at = 1;
                    ++records;
                }
                std::size_t n = std::min(chars, (parts[part].size() - at) / width);
                if (n == 0) damaged();
                chars -= n;
                at += n * width;
            }
            if (records > 2)
                throw Error("it holds a text too long for this reader (over 8,000 characters)");
            skip(4 * runs);
            skip(extra);
        }
    }

    std::string s_;
    bool biff8_ = true;
    bool date1904_ = false;
    unsigned codepage_ = 1252;
    std::vector<SheetEntry> sheets_;
};

std::string freexlReason(int code) {
    switch (code) {
    case FREEXL_FILE_NOT_FOUND:
        return "the file cannot be opened";
    case FREEXL_INSUFFICIENT_MEMORY:
        return "there is not enough memory";
    case FREEXL_INVALID_CFBF_HEADER:
    case FREEXL_CFBF_READ_ERROR:
    case FREEXL_CFBF_SEEK_ERROR:
    case FREEXL_CFBF_INVALID_SIGNATURE:
    case FREEXL_CFBF_INVALID_SECTOR_SIZE:
    case FREEXL_CFBF_EMPTY_FAT_CHAIN:
    case FREEXL_CFBF_ILLEGAL_FAT_ENTRY:
    case FREEXL_INVALID_MINI_STREAM:
    case FREEXL_CFBF_ILLEGAL_MINI_FAT_ENTRY:
        return "the file is damaged or incomplete";
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
        return "the file holds no workbook";
    case FREEXL_INVALID_CHARACTER:
    case FREEXL_UNSUPPORTED_CHARSET:
        return "its texts use a character set that cannot be converted";
    default:
        return "the workbook is damaged (error " + std::to_string(code) + ")";
    }
}

class FreexlFile {
  public:
    explicit FreexlFile(const std::filesystem::path& path) {
        int rc = freexl_open(path.c_str(), &handle_);
        if (rc != FREEXL_OK) throw Error(freexlReason(rc));
        // FreeXL gives up on some string tables (a text spanning more than
        // two records) without an error code.
        if (!handle_) throw Error("the workbook is damaged or holds a text too long to be read");
    }
    ~FreexlFile() { freexl_close(handle_); }
    FreexlFile(const FreexlFile&) = delete;
    FreexlFile& operator=(const FreexlFile&) = delete;

    unsigned info(unsigned short what) const {
        unsigned value = FREEXL_UNKNOWN;
        check(freexl_get_info(handle_, what, &value));
        return value;
    }
    void check(int rc) const {
        if (rc != FREEXL_OK) throw Error(freexlReason(rc));
    }
    const void* handle() const { return handle_; }

  private:
    const void* handle_ = nullptr;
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

// One sheet's cells as FreeXL gives them; dates wait for their numbers.
std::vector<Sheet::ColumnData> readFreexlSheet(const FreexlFile& file, unsigned index) {
    const void* h = file.handle();
    file.check(freexl_select_active_worksheet(h, static_cast<unsigned short>(index)));
    unsigned rows = 0;
    unsigned short cols = 0;
    file.check(freexl_worksheet_dimensions(h, &rows, &cols));
    if (rows > 65536 || cols > kExcelMaxCols)
        throw Error("a sheet claims more rows or columns than the format allows");
    std::vector<Sheet::ColumnData> columns(cols);
    for (Sheet::ColumnData& c : columns) {
        c.types.assign(rows, kEmpty);
        c.values.assign(rows, 0.0);
    }
    for (unsigned r = 0; r < rows; ++r)
        for (unsigned short c = 0; c < cols; ++c) {
            FreeXL_CellValue cell;
            file.check(freexl_get_cell_value(h, r, c, &cell));
            Sheet::ColumnData& column = columns[c];
            switch (cell.type) {
            case FREEXL_CELL_INT:
                column.types[r] = kNumber;
                column.values[r] = cell.value.int_value;
                break;
            case FREEXL_CELL_DOUBLE:
                column.types[r] = kNumber;
                column.values[r] = cell.value.double_value;
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
                if (cell.value.text_value && *cell.value.text_value) {
                    column.types[r] = kText;
                    column.values[r] = static_cast<double>(column.strings.size());
                    column.strings.emplace_back(cell.value.text_value);
                }
                break;
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                column.types[r] = kPendingDate;
                break;
            default:
                break;
            }
        }
    return columns;
}

// Puts a cell of our own pass into the columns read by FreeXL.
void applyScannedCell(std::vector<Sheet::ColumnData>& columns, const ScannedCell& cell,
                      bool date1904) {
    if (cell.col >= static_cast<unsigned>(kExcelMaxCols)) return;
    if (cell.col >= columns.size()) columns.resize(cell.col + 1);
    Sheet::ColumnData& c = columns[cell.col];
    if (cell.row >= c.types.size()) {
        if (cell.type == kNumber) return; // FreeXL has seen every plain number there is
        c.types.resize(cell.row + 1, kEmpty);
        c.values.resize(cell.row + 1, 0.0);
    }
    std::int8_t& type = c.types[cell.row];
    double& value = c.values[cell.row];
    if (cell.type == kNumber) {
        // Plain numbers only replace the text FreeXL made of a date.
        if (type == kPendingDate) {
            type = kNumber;
            value = date1904 ? cell.value + k1904Offset : cell.value;
        }
        return;
    }
    if (cell.type == kFormulaText && cell.text.empty()) {
        type = kEmpty; // a formula giving "": the cell shows nothing
        value = 0.0;
        return;
    }
    type = cell.type;
    value = cell.value;
    if (cell.type == kError || cell.type == kFormulaText || cell.type == kFormulaError) {
        value = static_cast<double>(c.strings.size());
        c.strings.push_back(cell.text);
    }
}

// A copy of the workbook stream in a fresh container of our own, for FreeXL:
// its container code trusts directory entries and overruns its buffers on
// damaged ones, so it only ever sees a container we have checked and written.
class CleanCopy {
  public:
    CleanCopy(std::string_view streamName, const std::string& stream) {
        std::random_device entropy;
        path_ = std::filesystem::temp_directory_path() /
                ("tallyra-" + std::to_string(entropy()) + std::to_string(entropy()) + ".xls");
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        std::string_view parts[] = {stream};
        writeCompoundFile(out, streamName, parts);
        out.close();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(path_, ignored);
            throw Error("no temporary copy can be written to " + path_.parent_path().string());
        }
    }
    ~CleanCopy() {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    CleanCopy(const CleanCopy&) = delete;
    CleanCopy& operator=(const CleanCopy&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

Workbook readWorkbook(const std::filesystem::path& path) {
    std::string bytes = readFileBytes(path);
    std::string_view streamName = "Workbook";
    auto stream = readCompoundFileStream(bytes, {streamName});
    if (!stream) {
        streamName = "Book"; // Excel 5.0 and 95
        stream = readCompoundFileStream(bytes, {streamName});
    }
    if (!stream) throw Error("the file holds no workbook");
    bytes = std::string();

    CleanCopy copy(streamName, *stream);
    BiffScanner scanner(std::move(*stream));
    FreexlFile file(copy.path());
    if (file.info(FREEXL_BIFF_PASSWORD) == FREEXL_BIFF_OBFUSCATED)
        throw Error("the workbook is password-protected");
    unsigned version = file.info(FREEXL_BIFF_VERSION);
    if (version != FREEXL_BIFF_VER_5 && version != FREEXL_BIFF_VER_8)
        throw Error("only Excel 5.0 to 2003 workbooks can be read");

    // FreeXL may count every sheet or only the worksheets; charts and macro
    // sheets hold no cells and are left out either way.
    unsigned count = file.info(FREEXL_BIFF_SHEET_COUNT);
    std::vector<BiffScanner::SheetEntry> entries = scanner.sheets();
    std::vector<bool> isWorksheet(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
        isWorksheet[i] = entries[i].kind == 0;
    if (count != entries.size()) {
        std::erase_if(entries, [](const auto& e) { return e.kind != 0; });
        if (count != entries.size()) throw Error("its list of sheets is inconsistent");
        isWorksheet.assign(entries.size(), true);
    }

    Workbook book;
    int made = 0;
    for (unsigned i = 0; i < count; ++i) {
        if (!isWorksheet[i]) continue;
        const char* name = nullptr;
        file.check(freexl_get_worksheet_name(file.handle(), static_cast<unsigned short>(i), &name));
        std::vector<Sheet::ColumnData> columns = readFreexlSheet(file, i);
        scanner.scanSheet(entries[i].offset, [&](const ScannedCell& cell) {
            applyScannedCell(columns, cell, scanner.date1904());
        });
        for (const Sheet::ColumnData& c : columns)
            for (std::int8_t type : c.types)
                if (type == kPendingDate) throw Error("a date cell has no value");
        if (++made > 1) book.insertSheets(made, 1);
        Sheet& sheet = book.sheetAt(made);
        if (name && *name) sheet.setName(name);
        for (std::size_t c = 0; c < columns.size(); ++c)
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
