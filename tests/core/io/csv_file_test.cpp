#include "core/error.h"
#include "core/io/csv_file.h"
#include "core/io/worksheet_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sstream>

namespace tallyra {
namespace {

using test::TempDir;

// A cell as the test expects it: a number, a text, or empty.
struct Cell {
    int row, col;
    int type;
    double number = 0;
    std::string text = {};
};

TEST(CsvWorksheet, DialectsAreReadCellForCell) {
    const struct {
        const char* name;
        std::string bytes;
        std::vector<Cell> cells;
        int rows, cols;
    } cases[] = {
        {"plain.csv", "A,B\n1,2.5\n", {{2, 1, kNumber, 1}, {2, 2, kNumber, 2.5}}, 2, 2},
        {"quotes.csv", "A,B\n\"x, y\",\"say \"\"hi\"\"\"\n",
         {{2, 1, kText, 0, "x, y"}, {2, 2, kText, 0, "say \"hi\""}}, 2, 2},
        {"linebreak.csv", "A,B\r\n\"two\r\nlines\",3\r\n4,5\r\n",
         {{2, 1, kText, 0, "two\r\nlines"}, {2, 2, kNumber, 3}, {3, 1, kNumber, 4}}, 3, 2},
        {"semicolon.csv", "A;B\n1,5;\"a;b\"\n-2;x,y\n",
         {{2, 1, kNumber, 1.5}, {2, 2, kText, 0, "a;b"}, {3, 1, kNumber, -2},
          {3, 2, kText, 0, "x,y"}}, 3, 2},
        {"bom.csv", "\xEF\xBB\xBFName,V\n\xC3\xA9t\xC3\xA9,1\n",
         {{1, 1, kText, 0, "Name"}, {2, 1, kText, 0, "\xC3\xA9t\xC3\xA9"}}, 2, 2},
        {"cp1252.csv", "Caf\xE9,\x80\x96\n",
         {{1, 1, kText, 0, "Caf\xC3\xA9"}, {1, 2, kText, 0, "\xE2\x82\xAC\xE2\x80\x93"}}, 1, 2},
        {"empty_fields.csv", "A,B,C\n,,3\n\"\",x,\n",
         {{2, 1, kEmpty}, {2, 2, kEmpty}, {2, 3, kNumber, 3}, {3, 1, kEmpty},
          {3, 2, kText, 0, "x"}, {3, 3, kEmpty}}, 3, 3},
        // Line ends of every system, also mixed in one file; a CR ends a
        // record but stays inside quotes.
        {"cr_only.csv", "A,B\r1,2\r\"x\ry\",4\r",
         {{2, 1, kNumber, 1}, {2, 2, kNumber, 2}, {3, 1, kText, 0, "x\ry"}, {3, 2, kNumber, 4}}, 3, 2},
        {"mixed_ends.csv", "A,B\r\n1,2\r3,\"q\"\n5,6",
         {{2, 2, kNumber, 2}, {3, 1, kNumber, 3}, {3, 2, kText, 0, "q"}, {4, 2, kNumber, 6}}, 4, 2},
        // Blanks around an unquoted number are not part of it; a text keeps them.
        {"padded.csv", "A,B,C\n 1.5,2 ,\t-3\t\n x ,1 2,\n",
         {{2, 1, kNumber, 1.5}, {2, 2, kNumber, 2}, {2, 3, kNumber, -3}, {3, 1, kText, 0, " x "},
          {3, 2, kText, 0, "1 2"}}, 3, 3},
        // Quoted plain numbers are numbers (every field quoted, R's quoted
        // factor codes); codes whose text a number would not keep stay texts.
        {"quoted_numbers.csv",
         "\"A\",\"B\",\"C\",\"D\"\n\"12\",\"-2.50\",\"0.30000000000000004\",\"1e-07\"\n"
         "\"007\",\"+1\",\" 3\",\"12345678901234567890\"\n\"0\",\"-0.5\",\"1,5\",\"12\"x\n",
         {{2, 1, kNumber, 12}, {2, 2, kNumber, -2.5}, {2, 3, kNumber, 0.30000000000000004},
          {2, 4, kNumber, 1e-07}, {3, 1, kText, 0, "007"}, {3, 2, kText, 0, "+1"},
          {3, 3, kText, 0, " 3"}, {3, 4, kText, 0, "12345678901234567890"}, {4, 1, kNumber, 0},
          {4, 2, kNumber, -0.5}, {4, 3, kText, 0, "1,5"}, {4, 4, kText, 0, "12x"}}, 4, 4},
        // R's write.csv2: semicolons, decimal commas, quoted names and row
        // names; only the semicolons split every record alike.
        {"write_csv2.csv",
         "\"\";\"Ozone\";\"Wind\";\"Month\"\n\"1\";41;7,4;\"5\"\n\"2\";36;8;\"5\"\n"
         "\"5\";NA;14,3;\"5\"\n",
         {{1, 2, kText, 0, "Ozone"}, {2, 1, kNumber, 1}, {2, 2, kNumber, 41}, {2, 3, kNumber, 7.4},
          {2, 4, kNumber, 5}, {3, 3, kNumber, 8}, {4, 2, kText, 0, "NA"}, {4, 3, kNumber, 14.3}},
         4, 4},
        // Semicolons with decimal points: a comma is no decimal mark there.
        {"semicolon_points.csv", "A;B\n1.5;\"1,5\"\n",
         {{2, 1, kNumber, 1.5}, {2, 2, kText, 0, "1,5"}}, 2, 2},
        {"no_final_newline.csv", "A,B\n1,\"open", {{2, 1, kNumber, 1}, {2, 2, kText, 0, "open"}}, 2, 2},
        // Records of other widths between all-number ones.
        {"ragged.csv", "A,B,C\n1,2,3\n4,,6\n7,8\n9,10,11\n1,2,3,4\n5,6,7\n8,9,10,11\n12,13,14,15\n",
         {{3, 2, kEmpty}, {4, 3, kEmpty}, {5, 3, kNumber, 11}, {6, 4, kNumber, 4}, {7, 4, kEmpty},
          {8, 4, kNumber, 11}, {9, 4, kNumber, 15}}, 9, 4},
        {"crlf.csv", "A,B\r\n1.5,-2\r\n3,4\r\n5,6\r\n7,8\r\n",
         {{2, 1, kNumber, 1.5}, {2, 2, kNumber, -2}, {4, 2, kNumber, 6}, {5, 2, kNumber, 8}}, 5, 2},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Workbook book = readWorksheetFile(dir.write(c.name, c.bytes));
        EXPECT_EQ(book.lastRow(), c.rows);
        EXPECT_EQ(book.lastCol(), c.cols);
        for (const Cell& cell : c.cells) {
            EXPECT_EQ(book.typeRC(cell.row, cell.col), cell.type) << cell.row << "," << cell.col;
            if (cell.type == kNumber) {
                EXPECT_EQ(book.numberRC(cell.row, cell.col), cell.number);
            }
            if (cell.type == kText) {
                EXPECT_EQ(book.textRC(cell.row, cell.col), cell.text);
            }
        }
    }
}

TEST(CsvWorksheet, SeparatorIsDetectedOrGiven) {
    EXPECT_EQ(detectCsvSeparator("a,b\n1,2\n"), ',');
    EXPECT_EQ(detectCsvSeparator("a;b;c\n1,5;2,5;3\n"), ';');
    EXPECT_EQ(detectCsvSeparator("\"a;b;c\",d\n"), ','); // quoted semicolons do not count
    EXPECT_EQ(detectCsvSeparator("single\n"), ',');
    // More commas than semicolons, but only the semicolons split evenly.
    EXPECT_EQ(detectCsvSeparator("a;b;c\n1,5;2,25;3,125\n4;5;6\n"), ';');
    EXPECT_EQ(detectCsvSeparator("a;b\r1,5;2\r3;4,5\r"), ';');
    // A comma file whose texts hold semicolons.
    EXPECT_EQ(detectCsvSeparator("name,note\nx,a;b\ny,c\n"), ',');
    // A record cut off at the end of the head is not counted.
    EXPECT_EQ(detectCsvSeparator("a;b\n1,5;2,5\n3,5;4", false), ';');
    EXPECT_TRUE(detectDecimalComma("a;b\n1,5;2\n"));
    EXPECT_TRUE(detectDecimalComma("a;b\n1;2\n"));
    EXPECT_FALSE(detectDecimalComma("a;b\n1.5;\"1,5\"\n"));
    TempDir dir;
    auto path = dir.write("forced.csv", "A;B\n1;2\n");
    EXPECT_EQ(readWorksheetFile(path, ',').lastCol(), 1);
    EXPECT_EQ(readWorksheetFile(path).lastCol(), 2);
    EXPECT_EQ(readWorksheetFile(dir.write("semi.txt", "A;B\n1;2\n"), ';').lastCol(), 2);
    EXPECT_EQ(parseCsvSeparator("semicolon"), ';');
    EXPECT_THROW(parseCsvSeparator("pipe"), Error);
}

TEST(CsvWorksheet, RoundTripKeepsEveryCellInBothSeparators) {
    Workbook book;
    book.setTextRC(1, 1, "Name");
    book.setTextRC(1, 2, "Value");
    book.setTextRC(2, 1, "comma, and; semicolon");
    book.setTextRC(3, 1, "quote \"q\"\nand line");
    book.setTextRC(4, 1, "007"); // codes that look like numbers stay texts
    book.setTextRC(5, 1, "1,5");
    book.setTextRC(6, 1, "+1");
    book.setTextRC(7, 1, " 12 ");
    book.setTextRC(8, 1, "\rcarriage return");
    book.setNumberRC(2, 2, 0.1);
    book.setNumberRC(3, 2, 1.0 / 3);
    book.setNumberRC(4, 2, -1e300);
    book.setNumberRC(7, 4, 42);
    book.setNumberRC(8, 2, 0.30000000000000004);
    book.setNumberRC(9, 2, 45293.000011574074); // a date and time one second past midnight
    for (char separator : {',', ';'}) {
        SCOPED_TRACE(separator);
        std::ostringstream out;
        writeCsvWorksheet(book, out, separator);
        TempDir dir;
        Workbook back = readWorksheetFile(dir.write("out.csv", out.str()));
        ASSERT_EQ(back.lastRow(), book.lastRow());
        ASSERT_EQ(back.lastCol(), book.lastCol());
        for (int r = 1; r <= book.lastRow(); ++r)
            for (int c = 1; c <= book.lastCol(); ++c) {
                EXPECT_EQ(back.typeRC(r, c), book.typeRC(r, c)) << r << "," << c;
                EXPECT_EQ(back.textRC(r, c), book.textRC(r, c)) << r << "," << c;
            }
    }
}

TEST(CsvWorksheet, ReaderFollowsTheContentNotTheName) {
    TempDir dir;
    const struct {
        const char* name;
        std::string bytes;
        int cols;
    } cases[] = {
        {"comma.xls", "A,B,C\n1,2,3\n", 3},
        {"semicolon.xlsx", "A;B\n1;2\n", 2},
        {"tabs.xls", "A\tB\n1\t2\n", 2},
        {"noext", "A,B\n1,2\n", 2},
        {"comma.txt", "A,B\n1,2\n", 1}, // a .txt is tab-separated, commas and all
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Workbook book = readWorksheetFile(dir.write(c.name, c.bytes));
        EXPECT_EQ(book.lastCol(), c.cols);
        EXPECT_EQ(book.lastRow(), 2);
    }
}

// Blocks are cut into pieces parsed at once: records with quoted line breaks
// around every possible cut must come back whole and in order.
TEST(CsvWorksheet, LargeFileWithQuotedLineBreaksKeepsEveryRecordInOrder) {
    std::string text = "N,Note,X\n";
    const int rows = 300000;
    for (int i = 0; i < rows; ++i) {
        text += std::to_string(i) + ",";
        text += i % 3 == 0 ? "\"line " + std::to_string(i) + "\nnext, \"\"q\"\"\"" : "plain";
        text += "," + std::to_string(i * 0.5) + "\n";
    }
    TempDir dir;
    Workbook book = readWorksheetFile(dir.write("big.csv", text));
    ASSERT_EQ(book.lastRow(), rows + 1);
    for (int i = 0; i < rows; i += 997) {
        ASSERT_EQ(book.numberRC(i + 2, 1), i);
        ASSERT_EQ(book.numberRC(i + 2, 3), i * 0.5);
        ASSERT_EQ(book.textRC(i + 2, 2),
                  i % 3 == 0 ? "line " + std::to_string(i) + "\nnext, \"q\"" : "plain");
    }
}

} // namespace
} // namespace tallyra
