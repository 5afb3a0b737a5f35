/*
 * Tests the Excel reader and writer, both through whole round trips and through byte streams built
 * by hand. Round-trip tests build a Workbook and save it with writeWorksheetFile in a temporary
 * directory. They read it back and compare every cell with expectSameCells, which requires numbers
 * to be bit-identical. Hand-built tests assemble records with le16, le32, le64, rec and cellHead,
 * wrap them in a sheet with workbookStream, then in a compound file made by writeCompoundFile or
 * laid out sector by sector in miniStreamCompoundFile. Limit and damage tests expect an Error that
 * names the sheet or the file, with nothing written.
 */
#include "core/error.h"
#include "core/io/compound_file.h"
#include "core/io/worksheet_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <sstream>

namespace tallyra {
namespace {

using test::TempDir;

const std::string kData = std::string(TALLYRA_TEST_DATA) + "/excel/";

// Each call gets its own fresh temporary directory, so the write never meets an existing file and
// the file is gone when the function returns.
Workbook roundTrip(const Workbook& book) {
    TempDir dir;
    auto path = dir.file("book.xls");
    writeWorksheetFile(book, path, FileFormat::Excel);
    return readWorksheetFile(path);
}

// The type a cell reads back with: formulas are saved as their values.
int savedType(int type) {
    // A negative type, such as -n, is expected back as n; types of zero and above are expected
    // unchanged.
    return type < 0 ? -type : type;
}

void expectSameCells(const Sheet& expected, const Sheet& actual) {
    EXPECT_EQ(actual.name(), expected.name());
    ASSERT_EQ(actual.lastRow(), expected.lastRow()) << expected.name();
    ASSERT_EQ(actual.lastCol(), expected.lastCol()) << expected.name();
    for (int r = 1; r <= expected.lastRow(); ++r)
        for (int c = 1; c <= expected.lastCol(); ++c) {
            int type = savedType(expected.typeRC(r, c));
            ASSERT_EQ(actual.typeRC(r, c), type) << expected.name() << " " << r << "," << c;
            if (type == kNumber)
                EXPECT_EQ(std::bit_cast<std::uint64_t>(actual.numberRC(r, c)),
                          std::bit_cast<std::uint64_t>(expected.numberRC(r, c)))
                    << r << "," << c << ": " << expected.numberRC(r, c);
            else
                EXPECT_EQ(actual.textRC(r, c), expected.textRC(r, c)) << r << "," << c;
        }
}

TEST(ExcelWorksheet, RoundTripKeepsEveryCellOfEverySheet) {
    // The values cover both signed zeros, subnormals down to 5e-324, the largest double and
    // decimals with no exact binary form. They also cover integers on either side of the RK bound:
    // 536870911 and -536870912 are the ends of that range, and 536870912 lies one past it.
    const double numbers[] = {0.1,
                              1.0 / 3,
                              -1e300,
                              0.0,
                              -0.0,
                              42,
                              -7,
                              536870911, // largest integer of an RK value
                              -536870912,
                              536870912,
                              9007199254740992.0,
                              123456789012345.67,
                              0.01,
                              12.34,
                              -0.05,
                              1.5,
                              1e-300,
                              5e-324,
                              std::numeric_limits<double>::max()};
    // Texts that look like errors, formulas, booleans or numbers, or that carry tabs, newlines,
    // edge spaces or characters outside the basic plane, must come back as the same text and not
    // be reinterpreted.
    const char* texts[] = {"Größe",      "日本語テキスト", "😀 and 𝄞", "tab\tand\nnewline",
                           "  spaced  ", "#DIV/0!",        "=1+2",    "TRUE",
                           "1.5"};

    Workbook book;
    Sheet& first = book.sheet();
    first.setName("Données");
    int row = 1;
    for (double v : numbers)
        first.setNumberRC(row++, 1, v);
    row = 1;
    for (const char* t : texts)
        first.setTextRC(row++, 3, t); // column 2 stays empty
    first.setBooleanRC(1, 4, true);
    first.setBooleanRC(3, 4, false);
    // The same seven error strings are set here so that each known error value is written as an
    // error cell and read back unchanged.
    const char* errors[] = {"#NULL!", "#DIV/0!", "#VALUE!", "#REF!", "#NAME?", "#NUM!", "#N/A"};
    row = 1;
    for (const char* e : errors)
        first.setErrorRC(row++, 5, e);
    first.setFormulaNumberRC(30, 7, 2.0 / 3);
    first.setFormulaTextRC(31, 7, "from a formula");
    // 8000 'x' plus Ω is 8001 characters, and the one non-Latin character makes every character
    // take two bytes: 8001 × 2 = 16,002.
    first.setTextRC(40, 2, std::string(8000, 'x') + "Ω"); // 16,002 bytes: past a record
    // After this insert the workbook has three sheets, as the check on numSheets requires; sheet 2
    // gets no cells, so an empty sheet is round-tripped too.
    book.insertSheets(2, 2);
    book.sheetAt(2).setName("Empty");
    Sheet& third = book.sheetAt(3);
    third.setName("Third sheet");
    third.setTextRC(1, 1, "Größe"); // shared with the first sheet
    // Column 256 is the last column the format accepts, as the limit test below shows, so this
    // cell sits on the edge.
    third.setNumberRC(200, 256, 7);
    book.setSheet(3);

    Workbook back = roundTrip(book);
    ASSERT_EQ(back.numSheets(), 3);
    for (int s = 1; s <= 3; ++s)
        expectSameCells(book.sheetAt(s), back.sheetAt(s));
}

TEST(ExcelWorksheet, ManyTextsCrossTheStringTableRecordsIntact) {
    // Lengths and widths vary so that records end at every kind of place:
    // between texts, inside one-byte and two-byte texts, at their headers.
    std::mt19937 random(7);
    Workbook book;
    std::vector<std::string> pool;
    for (int i = 0; i < 1500; ++i) {
        std::string s;
        // Half the texts put a two-byte character at every third position, e.g. length 5 gives
        // "€xx€x", forcing the wide form; the rest stay one byte per character.
        bool wide = random() % 2;
        int length = 1 + static_cast<int>(random() % 400);
        for (int k = 0; k < length; ++k)
            s += wide && k % 3 == 0 ? "€" : std::string(1, static_cast<char>('a' + random() % 26));
        pool.push_back(s);
    }
    for (int r = 1; r <= 2500; ++r) // repeats share one table entry
        book.setTextRC(r, 1 + r % 3, pool[random() % pool.size()]);
    // The longest texts allowed, starting in the middle of a record.
    std::string wide;
    // 8192 characters is the longest text accepted, and one more is refused in the limit test
    // below. As two-byte characters this takes 16,384 bytes, so it must continue across records.
    for (int k = 0; k < 8192; ++k)
        wide += "語";
    book.setTextRC(3000, 1, wide);
    book.setTextRC(3001, 1, std::string(8192, 'q'));
    // A short text after the longest ones checks that reading resumes at the right place once they
    // end.
    book.setTextRC(3002, 1, "after");
    expectSameCells(book.sheet(), roundTrip(book).sheet());
}

TEST(ExcelWorksheet, CellsExcelCannotHoldAreSavedAsTheNearestCell) {
    Workbook book;
    Sheet& sheet = book.sheet();
    // NaN and both infinities are expected back as the error #NUM!, since no number cell is kept
    // for them.
    sheet.setNumberRC(1, 1, std::numeric_limits<double>::quiet_NaN());
    sheet.setNumberRC(2, 1, std::numeric_limits<double>::infinity());
    sheet.setNumberRC(3, 1, -std::numeric_limits<double>::infinity());
    sheet.setErrorRC(4, 1, "#SPILL?"); // no such error code: kept as text
    sheet.setName("a/b:c*d?e[f]g\\h and more than thirty-one");
    book.insertSheets(2, 2);
    book.sheetAt(2).setName("SHEET3"); // clashes with "Sheet3" regardless of case
    book.sheetAt(3).setName("'quoted'");

    Workbook back = roundTrip(book);
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(back.typeRC(r, 1), kError);
        EXPECT_EQ(back.textRC(r, 1), "#NUM!");
    }
    EXPECT_EQ(back.typeRC(4, 1), kText);
    EXPECT_EQ(back.textRC(4, 1), "#SPILL?");
    EXPECT_EQ(back.sheetAt(1).name(), "a_b_c_d_e_f_g_h and more than t");
    EXPECT_EQ(back.sheetAt(2).name(), "SHEET3");
    EXPECT_EQ(back.sheetAt(3).name(), "_quoted_");
    // The first sheet keeps its default name. A second sheet equal to it except for case is
    // expected back with " (2)" appended, so names stay distinct when compared without regard to
    // case.
    Workbook clash;
    clash.insertSheets(2, 1);
    clash.sheetAt(2).setName("sheet1");
    EXPECT_EQ(roundTrip(clash).sheetAt(2).name(), "sheet1 (2)");
}

TEST(ExcelWorksheet, FullHeightSheetRoundTrips) {
    // 65,536 rows of ten columns: over 7 MB, so the FAT needs DIFAT sectors.
    std::mt19937_64 random(3);
    std::uniform_real_distribution<double> value(-1e6, 1e6);
    Workbook book;
    for (int c = 1; c <= 10; ++c)
        for (int r = 1; r <= 65536; ++r)
            book.setNumberRC(r, c, c == 1 ? r : value(random));
    book.setTextRC(65536, 10, "last");
    TempDir dir;
    auto path = dir.file("tall.xls");
    writeWorksheetFile(book, path, FileFormat::Excel);
    // The header lists at most 109 FAT sectors, each mapping 128 sectors of 512 bytes: 109 × 128 ×
    // 512 = 7,143,424 bytes. A larger file therefore needs DIFAT sectors.
    EXPECT_GT(std::filesystem::file_size(path), 109u * 128 * 512);
    expectSameCells(book.sheet(), readWorksheetFile(path).sheet());
}

TEST(ExcelWorksheet, SheetsBeyondTheFormatAreRefusedBeforeWriting) {
    struct Case {
        int row, col;
        bool fits;
        const char* limit;
    };
    // Each limit is tried at its last allowed value and one past it: 65,536 rows and 256 columns
    // fit, while 65,537 rows and 257 columns do not.
    const Case cases[] = {{65536, 1, true, ""},
                          {65537, 1, false, "65,536 rows"},
                          {1, 256, true, ""},
                          {1, 257, false, "256 columns"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.col));
        Workbook book;
        // The oversized cell goes on a second sheet named "Wide", so the error must name that
        // sheet and not the first.
        book.insertSheets(2, 1);
        book.sheetAt(2).setName("Wide");
        book.sheetAt(2).setNumberRC(c.row, c.col, 1.5);
        std::ostringstream out;
        if (c.fits) {
            // Writing to a stream must succeed first; the round trip then checks that the edge
            // cell survives.
            writeExcelWorksheet(book, out);
            Workbook back = roundTrip(book);
            EXPECT_EQ(back.sheetAt(2).numberRC(c.row, c.col), 1.5);
            continue;
        }
        try {
            writeExcelWorksheet(book, out);
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find("'Wide'"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.limit), std::string::npos) << e.what();
        }
        // A refused workbook leaves the stream empty, so the limits are checked before any byte is
        // written.
        EXPECT_TRUE(out.str().empty());

        TempDir dir;
        // A failed save must leave the existing file's contents as they were, and the directory
        // must hold only that file afterwards, so no partial or temporary file stays behind.
        auto path = dir.write("old.xls", "previous contents");
        EXPECT_THROW(writeWorksheetFile(book, path, FileFormat::Excel), Error);
        EXPECT_EQ(TempDir::read(path), "previous contents");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.file("")), {}), 1);
    }

    Workbook longText;
    // One character past the 8192-character text limit is refused in the same way.
    longText.setTextRC(2, 3, std::string(8193, 'x'));
    std::ostringstream out;
    EXPECT_THROW(writeExcelWorksheet(longText, out), Error);
    EXPECT_TRUE(out.str().empty());
}

TEST(ExcelWorksheet, ReadsDatesBooleansErrorsAndFormulasOfAnotherWriter) {
    Workbook book = readWorksheetFile(kData + "xlwt_1900.xls");
    ASSERT_EQ(book.numSheets(), 2);
    EXPECT_EQ(book.sheetAt(2).name(), "Leer");
    EXPECT_EQ(book.sheetAt(2).lastRow(), 0);
    const Sheet& s = book.sheetAt(1);
    EXPECT_EQ(s.name(), "Mesures");
    EXPECT_EQ(s.textRC(1, 6), "Formula");
    struct Cell {
        int row, col, type;
        double number;
        const char* text;
    };
    // Numbers are the stored serial values. Dates are day counts with the time of day as the
    // fraction, and durations are fractions of a day, e.g. 30 hours = 30 / 24 = 1.25.
    const Cell cells[] = {
        {2, 1, kNumber, 45000, ""},                 // 2023-03-15
        {3, 1, kNumber, 2958465, ""},               // 9999-12-31
        {4, 1, kNumber, 100000, ""},                // 2173-10-14
        {2, 2, kNumber, 45000.52101273148, ""},     // with 12:30:15.5, to the last bit
        {2, 3, kNumber, 1.25, ""},                  // 30 hours
        {3, 3, kNumber, 0.0000115740740740741, ""}, // one second
        {2, 4, kBoolean, 1, "TRUE"},
        {3, 4, kBoolean, 0, "FALSE"},
        {2, 5, kError, 0, "#DIV/0!"},
        {3, 5, kError, 0, "#N/A"},
        {2, 6, kFormulaNumber, 1.0 / 3, ""},
        {3, 6, kFormulaBoolean, 1, "TRUE"},
        {4, 6, kFormulaError, 0, "#VALUE!"},
        {6, 1, kNumber, 0.1, ""},
        {6, 2, kText, 0, "Größe"},
    };
    for (const Cell& c : cells) {
        SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.col));
        EXPECT_EQ(s.typeRC(c.row, c.col), c.type);
        // numberRC is checked for every cell: error and text cells must read as 0, and booleans,
        // plain or from a formula, must read as 1 or 0.
        EXPECT_EQ(s.numberRC(c.row, c.col), c.number);
        // An empty expected text means only the type and number are checked.
        if (*c.text) {
            EXPECT_EQ(s.textRC(c.row, c.col), c.text);
        }
    }

    // Dates of a workbook counting from 1904 are moved to the 1900 count;
    // plain numbers are not.
    Workbook mac = readWorksheetFile(kData + "xlwt_1904.xls");
    EXPECT_EQ(mac.numberRC(1, 1), 1462);
    EXPECT_EQ(mac.numberRC(2, 1), 45000);
    EXPECT_EQ(mac.numberRC(3, 1), 45000.5);
    EXPECT_EQ(mac.numberRC(4, 1), 7.5);
}

// ---- Workbooks built record by record ----

std::string le16(unsigned v) {
    // Little-endian, low byte first: 0x1234 gives the bytes 0x34 then 0x12. Only the low 16 bits
    // of v reach the output.
    return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}
std::string le32(std::uint32_t v) {
    return le16(v & 0xFFFF) + le16(v >> 16);
}
std::string le64(double v) {
    // The double is written as its bit pattern, low 32-bit word first.
    auto bits = std::bit_cast<std::uint64_t>(v);
    return le32(static_cast<std::uint32_t>(bits)) + le32(static_cast<std::uint32_t>(bits >> 32));
}
std::string rec(unsigned type, const std::string& data) {
    // A record is its type, its payload length and the payload; tests build whole streams by
    // concatenating these.
    return le16(type) + le16(static_cast<unsigned>(data.size())) + data;
}
std::string cellHead(unsigned row, unsigned col) {
    // Rows and columns count from zero here, so cellHead(0, 0) is read back as cell 1,1. The third
    // field is always written as 15.
    return le16(row) + le16(col) + le16(15);
}
// A FORMULA record whose result is text, a boolean or an error (type 0, 1, 2).
std::string formula(unsigned row, unsigned col, unsigned resultType, unsigned value) {
    // The value byte carries the boolean or error code: type 1 with value 0 reads back as FALSE,
    // and type 2 with 0x17 as #REF!. A text result (type 0) takes its text from the STRING record
    // that follows.
    return rec(0x0006, cellHead(row, col) + std::string(1, static_cast<char>(resultType)) + '\0' +
                           std::string(1, static_cast<char>(value)) + std::string(3, '\0') +
                           le16(0xFFFF) + le16(0) + le32(0) + le16(0));
}

// A workbook stream of one sheet. BIFF5 names and texts are in code page 1252.
std::string workbookStream(bool biff8, const std::string& globalsExtra,
                           const std::string& sheetName, const std::string& cells) {
    // biff8 selects the version word, the extra fields at the end of each header record, a flag
    // byte before the sheet name and 32-bit row fields in the dimensions record.
    std::string version = le16(biff8 ? 0x0600 : 0x0500);
    std::string tail = biff8 ? le32(0) + le32(6) : "";
    std::string name = biff8
                           ? std::string(1, static_cast<char>(sheetName.size())) + '\0' + sheetName
                           : std::string(1, static_cast<char>(sheetName.size())) + sheetName;
    // The globals are the header record, any records the caller passes in, then the code-page
    // record.
    std::string globals = rec(0x0809, version + le16(5) + le16(0x0DBB) + le16(0x07CC) + tail) +
                          globalsExtra + rec(0x0042, le16(biff8 ? 1200 : 1252));
    std::string boundSheetData = std::string(6, '\0') + name;
    std::string eof = rec(0x000A, "");
    // The sheet's start offset counts every byte before it: the globals so far, the sheet record's
    // 4-byte header and payload, and the end record. The payload is the same size as
    // boundSheetData because le32(offset) plus two bytes stand in for its six zero bytes. E.g. for
    // BIFF5 with the name "T", G bytes of globals give G + 4 + 8 + 4.
    auto offset =
        static_cast<std::uint32_t>(globals.size() + 4 + boundSheetData.size() + eof.size());
    globals += rec(0x0085, le32(offset) + std::string(2, '\0') + name) + eof;
    std::string dims = biff8 ? le32(0) + le32(10) + le16(0) + le16(10) + le16(0)
                             : le16(0) + le16(10) + le16(0) + le16(10) + le16(0);
    return globals + rec(0x0809, version + le16(0x10) + le16(0x0DBB) + le16(0x07CC) + tail) +
           rec(0x0200, dims) + cells + eof;
}

std::string compoundFile(std::string_view streamName, const std::string& stream) {
    std::ostringstream out;
    std::string_view parts[] = {stream};
    // The stream goes in as the only part, under the name the caller chooses, such as "Book" or
    // "Other".
    writeCompoundFile(out, streamName, parts);
    return out.str();
}

// A compound file whose stream lies in the mini stream, as other writers
// store streams shorter than 4096 bytes.
std::string miniStreamCompoundFile(const std::string& stream) {
    // Layout: the header, then container sectors 0 to n-1 holding the mini stream, the mini FAT at
    // n, the directory at n+1 and the one FAT sector at n+2. E.g. a 200-byte stream needs 4 mini
    // sectors of 64 bytes, padded to 256 bytes and then to one 512-byte sector. So n = 1, with the
    // mini FAT at 1, the directory at 2 and the FAT at 3.
    std::size_t miniSectors = (stream.size() + 63) / 64;
    std::string container = stream + std::string(miniSectors * 64 - stream.size(), '\0');
    container += std::string((512 - container.size() % 512) % 512, '\0');
    auto containerSectors = static_cast<std::uint32_t>(container.size() / 512);
    std::string miniFat;
    // The mini FAT chains mini sector i to i+1, ends the chain at the last sector and marks the
    // rest unused. Its 128 four-byte entries fill one sector, so the stream must fit in 128 × 64 =
    // 8,192 bytes.
    for (std::size_t i = 0; i < 128; ++i)
        miniFat += le32(i + 1 < miniSectors    ? static_cast<std::uint32_t>(i + 1)
                        : i + 1 == miniSectors ? 0xFFFFFFFE
                                               : 0xFFFFFFFF);
    // Names are stored as UTF-16 by putting each ASCII character in the even byte. The length
    // field counts bytes including the terminator, e.g. "Workbook" gives (8 + 1) × 2 = 18. Both
    // sibling links are left empty, and only the root has a child, entry 1.
    auto entry = [](std::string_view name, char type, std::uint32_t child, std::uint32_t start,
                    std::uint32_t size) {
        std::string e(128, '\0');
        for (std::size_t i = 0; i < name.size(); ++i)
            e[2 * i] = name[i];
        std::memcpy(&e[0x40], le16(static_cast<unsigned>(name.size() + 1) * 2).data(), 2);
        e[0x42] = type;
        e[0x43] = 1;
        std::string links = le32(0xFFFFFFFF) + le32(0xFFFFFFFF) + le32(child);
        std::memcpy(&e[0x44], links.data(), 12);
        std::string place = le32(start) + le32(size);
        std::memcpy(&e[0x74], place.data(), 8);
        return e;
    };
    // Root Entry holds the mini-stream container from sector 0, sized in whole mini sectors.
    // Workbook starts at mini sector 0 with the exact stream length. 256 zero bytes pad the
    // directory to one 512-byte sector of four entries.
    std::string dir =
        entry("Root Entry", 5, 1, 0, static_cast<std::uint32_t>(miniSectors * 64)) +
        entry("Workbook", 2, 0xFFFFFFFF, 0, static_cast<std::uint32_t>(stream.size())) +
        std::string(256, '\0');
    std::uint32_t miniFatSector = containerSectors, dirSector = containerSectors + 1,
                  fatSector = containerSectors + 2;
    std::string fat;
    // The FAT chains the container sectors, gives the mini FAT and the directory one-sector
    // chains, marks its own sector with a value of its own and leaves the rest unused. Its 128
    // entries cover one sector, so n + 3 must not exceed 128.
    for (std::uint32_t i = 0; i < 128; ++i)
        fat += le32(i + 1 < containerSectors                                            ? i + 1
                    : i + 1 == containerSectors || i == miniFatSector || i == dirSector ? 0xFFFFFFFE
                    : i == fatSector                                                    ? 0xFFFFFFFD
                                     : 0xFFFFFFFF);
    // The header points at the directory sector and at the mini FAT sector, and lists the FAT
    // sector in the first of its 109 FAT slots.
    std::string header = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + std::string(16, '\0') + le16(0x3E) +
                         le16(3) + le16(0xFFFE) + le16(9) + le16(6) + std::string(10, '\0') +
                         le32(1) + le32(dirSector) + le32(0) + le32(4096) + le32(miniFatSector) +
                         le32(1) + le32(0xFFFFFFFE) + le32(0) + le32(fatSector);
    for (int i = 1; i < 109; ++i)
        header += le32(0xFFFFFFFF);
    return header + container + miniFat + dir + fat;
}

// 42 << 2 | 2 = 170: the value sits above two flag bits, with the integer bit set, so it reads
// back as 42. In BIFF8 the first record gives 3 and 5 at zero-based row 0, columns 1 and 2. The
// STRING record declares 5 characters but holds 3 one-byte ones; the next record starts with flag
// 1, so Ω and d follow as two-byte characters.
TEST(ExcelWorksheet, ReadsExcel5AndFormulaTextsBuiltByHand) {
    // BIFF5: texts in the workbook's code page, a text formula result.
    std::string biff5Cells = rec(0x0204, cellHead(0, 0) + le16(3) + "Ma\xDF") +
                             rec(0x0203, cellHead(1, 0) + le64(0.1)) +
                             rec(0x027E, cellHead(2, 0) + le32(42 << 2 | 2)) +
                             rec(0x0205, cellHead(3, 0) + std::string("\x2A\x01", 2)) +
                             formula(4, 0, 0, 0) + rec(0x0207, le16(4) + "\xE9t\xE9!");
    // BIFF8: a text result continued in a CONTINUE record that turns to two
    // bytes a character, after a shared formula record.
    std::string biff8Cells = rec(0x00BD, le16(0) + le16(1) + le16(15) + le32(3 << 2 | 2) +
                                             le16(15) + le32(5 << 2 | 2) + le16(2)) +
                             formula(1, 0, 0, 0) + rec(0x04BC, std::string(8, '\0')) +
                             rec(0x0207, le16(5) + '\0' + "abc") +
                             rec(0x003C, std::string("\x01", 1) + le16(0x3A9) + le16('d')) +
                             formula(2, 0, 1, 0) + formula(3, 0, 2, 0x17) +
                             // "" as an empty-text result and as an empty STRING record
                             formula(4, 0, 3, 0) + formula(5, 0, 0, 0) +
                             rec(0x0207, le16(0) + '\0') + rec(0x0203, cellHead(6, 0) + le64(8));

    TempDir dir;
    struct Case {
        const char* file;
        std::string bytes;
    };
    // The same BIFF8 cells are read both from a regular compound file and from one whose stream
    // lies in the mini stream; only the BIFF5 stream is stored under the name "Book".
    const Case cases[] = {
        {"biff5.xls", compoundFile("Book", workbookStream(false, "", "Blatt \xC4", biff5Cells))},
        {"biff8.xls", compoundFile("Workbook", workbookStream(true, "", "Formeln", biff8Cells))},
        {"mini.xls", miniStreamCompoundFile(workbookStream(true, "", "Formeln", biff8Cells))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Workbook book = readWorksheetFile(dir.write(c.file, c.bytes));
        if (c.file == std::string("biff5.xls")) {
            EXPECT_EQ(book.sheet().name(), "Blatt Ä");
            EXPECT_EQ(book.textRC(1, 1), "Maß");
            EXPECT_EQ(book.numberRC(2, 1), 0.1);
            EXPECT_EQ(book.numberRC(3, 1), 42);
            EXPECT_EQ(book.typeRC(4, 1), kError);
            EXPECT_EQ(book.textRC(4, 1), "#N/A");
            EXPECT_EQ(book.typeRC(5, 1), kFormulaText);
            EXPECT_EQ(book.textRC(5, 1), "été!");
        } else {
            EXPECT_EQ(book.sheet().name(), "Formeln");
            EXPECT_EQ(book.numberRC(1, 2), 3);
            EXPECT_EQ(book.numberRC(1, 3), 5);
            EXPECT_EQ(book.typeRC(2, 1), kFormulaText);
            EXPECT_EQ(book.textRC(2, 1), "abcΩd");
            EXPECT_EQ(book.typeRC(3, 1), kFormulaBoolean);
            EXPECT_EQ(book.textRC(3, 1), "FALSE");
            EXPECT_EQ(book.typeRC(4, 1), kFormulaError);
            EXPECT_EQ(book.textRC(4, 1), "#REF!");
            EXPECT_EQ(book.typeRC(5, 1), kEmpty); // a formula giving "" shows nothing
            EXPECT_EQ(book.typeRC(6, 1), kEmpty);
            EXPECT_EQ(book.numberRC(7, 1), 8);
        }
    }
}

// A shared text spanning three records (each continuation repeats the width
// flag, here turning to two bytes a character) and a BIFF8 LABEL record, as
// other writers store texts.
TEST(ExcelWorksheet, ReadsTextsAcrossRecordsAndLabelsBuiltByHand) {
    // 3564 two-byte Ω characters for the third record.
    std::string wide;
    for (int i = 0; i < 3564; ++i)
        wide += le16(0x3A9); // Ω
    // The text declares 20,000 characters: 8,213 + 8,223 + 3,564. The first two payloads are both
    // 8,224 bytes (4 + 4 + 2 + 1 + 8,213 and 1 + 8,223), so the breaks fall where full records
    // end. Each continuation starts with its own width flag, 0 and then 1.
    std::string sst = rec(0x00FC, le32(1) + le32(1) + le16(20000) + '\0' + std::string(8213, 'a')) +
                      rec(0x003C, '\0' + std::string(8223, 'b')) + rec(0x003C, '\x01' + wide);
    // Cell 0,0 refers to shared text 0; the LABEL record at row 1 holds its own two characters
    // with flag 1, read as "Ωx".
    std::string cells = rec(0x00FD, cellHead(0, 0) + le32(0)) +
                        rec(0x0204, cellHead(1, 0) + le16(2) + '\x01' + le16(0x3A9) + le16('x'));
    TempDir dir;
    Workbook book = readWorksheetFile(
        dir.write("texts.xls", compoundFile("Workbook", workbookStream(true, sst, "T", cells))));
    std::string omegas;
    for (int i = 0; i < 3564; ++i)
        omegas += "Ω";
    EXPECT_EQ(book.textRC(1, 1), std::string(8213, 'a') + std::string(8223, 'b') + omegas);
    EXPECT_EQ(book.textRC(2, 1), "Ωx");
}

TEST(ExcelWorksheet, UnreadableFilesGiveAnErrorNamingTheFile) {
    Workbook book;
    for (int r = 1; r <= 300; ++r) {
        book.setNumberRC(r, 1, r / 7.0);
        book.setTextRC(r, 2, "text " + std::to_string(r));
    }
    std::ostringstream out;
    writeExcelWorksheet(book, out);
    const std::string good = out.str();

    std::mt19937 random(11);
    // The garbage keeps the first 8 bytes of a valid file, so a check on those bytes alone does
    // not reject it.
    std::string garbage = good.substr(0, 8);
    for (int i = 0; i < 6000; ++i)
        garbage.push_back(static_cast<char>(random()));
    // A workbook whose globals carry a record the reader must take as password protection; the
    // error must then mention "password".
    std::string filePass = workbookStream(true, rec(0x002F, le16(0) + le16(0x1234) + le16(0x5678)),
                                          "Secret", rec(0x0203, cellHead(0, 0) + le64(1)));

    TempDir dir;
    // Every file must give an Error whose message contains its path. The hand-built ones carry a
    // text flags byte with all bits set, a dimensions record with a row field of 60000 and a
    // 9000-byte record.
    std::vector<std::pair<std::string, std::string>> files = {
        {"empty.xls", ""},
        {"garbage.xls", garbage},
        {"header-only.xls", good.substr(0, 512)},
        {"locked.xls", compoundFile("Workbook", filePass)},
        {"no-workbook.xls", compoundFile("Other", filePass)},
        // Damage a reader that trusts the records misreads.
        {"string-flags.xls",
         compoundFile("Workbook",
                      workbookStream(true,
                                     rec(0x00FC, le32(1) + le32(1) + le16(3) + "\xFF" + "abc"), "S",
                                     ""))},
        {"two-sizes.xls",
         compoundFile("Workbook", workbookStream(true, "", "S",
                                                 rec(0x0200, le32(0) + le32(60000) + le16(0) +
                                                                 le16(200) + le16(0))))},
        {"long-record.xls",
         compoundFile("Workbook",
                      workbookStream(true, "", "S", rec(0x0207, std::string(9000, 'x'))))},
    };
    // Cuts every 1531 bytes from byte 600 (600, 2131, 3662, …) end the good file at many unaligned
    // places.
    for (std::size_t cut = 600; cut < good.size(); cut += 1531)
        files.emplace_back("cut" + std::to_string(cut) + ".xls", good.substr(0, cut));
    // missing.xls is never written, so its path points at no file.
    files.emplace_back("missing.xls", "");
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        auto path = name == "missing.xls" ? dir.file(name) : dir.write(name, bytes);
        try {
            readExcelWorksheet(path);
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << e.what();
            if (name == "locked.xls") {
                EXPECT_NE(std::string(e.what()).find("password"), std::string::npos) << e.what();
            }
        }
    }
    // Reading through readWorksheetFile must also throw, not only readExcelWorksheet.
    EXPECT_THROW(readWorksheetFile(dir.file("garbage.xls")), Error);
}

} // namespace
} // namespace tallyra
