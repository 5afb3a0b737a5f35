// The grid's pieces that work on text and cells alone: clipboard text,
// references, sorting and the sparse cell formats.

#include "core/worksheet/sheet.h"
#include "gui/worksheet/cell_formats.h"
#include "gui/worksheet/cell_text.h"
#include "gui/worksheet/clipboard_text.h"
#include "gui/worksheet/goto_dialog.h"
#include "gui/worksheet/range_sort.h"

#include <QtTest>

using namespace tallyra;

// Registers the list-of-rows type with Qt's meta-type system so that QTest can hold it in a data
// column.
Q_DECLARE_METATYPE(QList<QStringList>)

class WorksheetTextTest : public QObject {
    Q_OBJECT
  private slots:
    void parseTabText_data();
    void parseTabText();
    void tabTextRoundTripsAwkwardFields();
    void parseReference_data();
    void parseReference();
    void sortOrdersTypesAndKeepsEmptyCellsLast();
    void formatsShiftWithRowsAndColumns();
    void numbersRoundToFitTheirColumn_data();
    void numbersRoundToFitTheirColumn();
};

// Line breaks split the text into rows and tabs split rows into fields. A final line break ends
// the last row without adding an empty one, while a blank line between rows gives a row with one
// empty field.
void WorksheetTextTest::parseTabText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::newRow("lines") << "1\t2\n3\t4\n" << QList<QStringList>{{"1", "2"}, {"3", "4"}};
    QTest::newRow("no final break") << "a\tb" << QList<QStringList>{{"a", "b"}};
    // A CR before the LF is dropped with the break, so it never appears in the fields.
    QTest::newRow("crlf") << "a\r\nb\r\n" << QList<QStringList>{{"a"}, {"b"}};
    QTest::newRow("empty fields") << "\tx\t\n" << QList<QStringList>{{"", "x", ""}};
    QTest::newRow("blank line") << "a\n\nb\n" << QList<QStringList>{{"a"}, {""}, {"b"}};
    // A field that starts with a quote runs to its closing quote, so it can hold tabs and line
    // breaks, and a doubled quote inside it stands for one quote. A quote later in a field is kept
    // as it is.
    QTest::newRow("quoted tab and break") << "\"a\tb\"\t\"c\nd\"\n"
                                          << QList<QStringList>{{"a\tb", "c\nd"}};
    QTest::newRow("doubled quote") << "\"say \"\"hi\"\"\"\n" << QList<QStringList>{{"say \"hi\""}};
    QTest::newRow("quote inside field") << "5\" pipe\t2\n" << QList<QStringList>{{"5\" pipe", "2"}};
    // Empty input gives no rows at all, not one row with an empty field.
    QTest::newRow("empty") << "" << QList<QStringList>{};
}

void WorksheetTextTest::parseTabText() {
    QFETCH(QString, text);
    QFETCH(QList<QStringList>, rows);
    // The qualified name calls the free parser rather than this slot of the same name.
    QCOMPARE(tallyra::parseTabText(text), rows);
}

void WorksheetTextTest::tabTextRoundTripsAwkwardFields() {
    Sheet sheet;
    // Each awkward field has to come back unchanged after being written and parsed again. The tab,
    // the leading quote and the line break each need quoting by the writer, and the number 0.1
    // must be written as the text "0.1".
    sheet.setTextRC(1, 1, "tab\there");
    sheet.setTextRC(1, 2, "\"quoted\" start");
    sheet.setTextRC(2, 1, "two\nlines");
    sheet.setNumberRC(2, 2, 0.1);
    QString text = rangeToTabText(sheet, {1, 1, 2, 2});
    QList<QStringList> rows = tallyra::parseTabText(text);
    QCOMPARE(rows, (QList<QStringList>{{"tab\there", "\"quoted\" start"}, {"two\nlines", "0.1"}}));
    // The HTML copy of the same range escapes the quote characters inside its table cell.
    QVERIFY(rangeToHtml(sheet, {1, 1, 2, 2}).contains("<td>&quot;quoted&quot; start</td>"));
}

void WorksheetTextTest::parseReference_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("row1");
    QTest::addColumn<int>("col1");
    QTest::addColumn<int>("row2");
    QTest::addColumn<int>("col2");
    // Letters give the column and digits give the row, with A to Z as 1 to 26 and AA as 27. The
    // result lists row then column for each corner.
    QTest::newRow("cell") << "B12" << true << 12 << 2 << 12 << 2;
    // Surrounding blanks and lower case are accepted. A range written from either corner comes out
    // with the smaller row and column first, so C10:A2 equals A2:C10.
    QTest::newRow("lower case range") << " a2:c10 " << true << 2 << 1 << 10 << 3;
    QTest::newRow("reversed range") << "C10:A2" << true << 2 << 1 << 10 << 3;
    QTest::newRow("two letters") << "AA1" << true << 1 << 27 << 1 << 27;
    // The row limit is checked at its edge: this row is accepted, and the next case, one more, is
    // rejected.
    QTest::newRow("last row") << "A1073741824" << true << 1073741824 << 1 << 1073741824 << 1;
    QTest::newRow("row 0") << "B0" << false << 0 << 0 << 0 << 0;
    QTest::newRow("past last row") << "A1073741825" << false << 0 << 0 << 0 << 0;
    QTest::newRow("past last column") << "XFE1" << false << 0 << 0 << 0 << 0;
    QTest::newRow("digits first") << "1A" << false << 0 << 0 << 0 << 0;
    QTest::newRow("empty") << "" << false << 0 << 0 << 0 << 0;
}

void WorksheetTextTest::parseReference() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    // Invalid text yields an empty optional, so the expected corners are only read for valid
    // cases.
    std::optional<CellRange> range = GotoDialog::parseReference(text);
    QCOMPARE(range.has_value(), valid);
    if (valid) {
        QFETCH(int, row1);
        QFETCH(int, col1);
        QFETCH(int, row2);
        QFETCH(int, col2);
        QCOMPARE(*range, (CellRange{row1, col1, row2, col2}));
    }
}

// Rows 3 and any row above 7 in column 1 are left empty. Row 3 is the empty key that has to end up
// last.
void WorksheetTextTest::sortOrdersTypesAndKeepsEmptyCellsLast() {
    // Column 1 is the key, column 2 tags each row so that moves can be seen.
    Sheet sheet;
    sheet.setTextRC(1, 1, "banana");
    sheet.setNumberRC(2, 1, 10);
    sheet.setTextRC(4, 1, "Apple");
    sheet.setNumberRC(5, 1, 2);
    sheet.setBooleanRC(6, 1, true);
    sheet.setNumberRC(7, 1, 2);
    for (int row = 1; row <= 7; ++row)
        sheet.setNumberRC(row, 2, row);
    auto tags = [&] {
        QList<int> out;
        for (int row = 1; row <= 7; ++row)
            out << int(sheet.numberRC(row, 2));
        return out;
    };

    // Sorts rows 1 to 7 of both columns on column 1 ascending. The second member of each pair is
    // the direction flag, which the later call sets to true for descending.
    std::vector<int> order = sortRangeRows(sheet, {1, 1, 7, 2}, {{1, false}});
    // Numbers (2 and 2 stable, then 10), texts without regard to case, logical, empty.
    QCOMPARE(tags(), (QList<int>{5, 7, 2, 4, 1, 6, 3}));
    // The returned vector maps each new position to the 0-based offset of the row that moved
    // there. Position 0 now holds old row 5, so the first entry is 4.
    QCOMPARE(order, (std::vector<int>{4, 6, 1, 3, 0, 5, 2}));
    QCOMPARE(sheet.typeRC(7, 1), int(kEmpty));

    // Descending on column 1, then on column 2, reverses the type order to logical, texts,
    // numbers, and the empty key still goes last. The two 2s tie on column 1, so column 2 puts tag
    // 7 ahead of tag 5.
    sortRangeRows(sheet, {1, 1, 7, 2}, {{1, true}, {2, true}});
    QCOMPARE(tags(), (QList<int>{6, 1, 4, 2, 7, 5, 3}));
}

void WorksheetTextTest::formatsShiftWithRowsAndColumns() {
    CellFormat two;
    two.decimals = 2;
    SheetFormats formats;
    formats.set(3, 2, two);
    formats.set(5, 4, two);
    // Inserting two rows at row 3 moves every format at row 3 or below down by two: (3, 2) goes to
    // (5, 2) and (5, 4) to (7, 4).
    formats.insertRows(3, 2);
    QVERIFY(!formats.at(3, 2));
    QVERIFY(formats.at(5, 2));
    QVERIFY(formats.at(7, 4));
    // Deleting column 1 moves later columns left by one: (5, 2) goes to (5, 1) and (7, 4) to (7,
    // 3).
    formats.deleteCols(1, 1);
    QVERIFY(formats.at(5, 1));
    QVERIFY(formats.at(7, 3));
    // Deleting row 5 drops the format that sat on it and moves (7, 3) up to (6, 3).
    formats.deleteRows(5, 1);
    QVERIFY(!formats.at(5, 1));
    QVERIFY(formats.at(6, 3));
    // Extracting a range that covers both remaining positions finds just the one entry left.
    QCOMPARE(formats.extract({1, 1, 100, 100}).size(), std::size_t(1));
    formats.set(6, 3, CellFormat()); // the default format removes the entry
    QVERIFY(formats.empty());
}

void WorksheetTextTest::numbersRoundToFitTheirColumn_data() {
    QTest::addColumn<double>("value");
    // The available width is the width of this sample text in the same font metrics, so the
    // expected text is exactly what fits.
    QTest::addColumn<QString>("room"); // the text whose width the column has
    QTest::addColumn<QString>("shown");
    QTest::newRow("fits") << 0.25 << "0.25"
                          << "0.25";
    QTest::newRow("million in full") << 1e6 << "1000000"
                                     << "1000000";
    // The product 0.37 * 3 is not exactly 1.11 in binary. The shown text must stop at the digits
    // that fit, without the noise.
    QTest::newRow("binary noise") << 0.37 * 3 << "1.11"
                                  << "1.11";
    // With room for only six digits, 123456.789 is rounded to a whole number instead of being cut
    // off.
    QTest::newRow("fewer digits") << 123456.789 << "123457"
                                  << "123457";
    QTest::newRow("exponent") << 1.5e20 << "1.5e+20"
                              << "1.5e+20";
    // When not even a rounded number fits, the cell shows "#".
    QTest::newRow("no room") << 123456.789 << "#"
                             << "#";
}

void WorksheetTextTest::numbersRoundToFitTheirColumn() {
    QFETCH(double, value);
    QFETCH(QString, room);
    QFETCH(QString, shown);
    QFontMetrics metrics(QFont("DejaVu Sans", 10));
    QCOMPARE(fitNumberText(value, metrics, metrics.horizontalAdvance(room)), shown);
    // The grid's plain number text ignores width: a very small value switches to exponent form,
    // while 0.00012 stays in plain notation.
    QCOMPARE(gridNumberText(1e-7), QString("1e-07"));
    QCOMPARE(gridNumberText(0.00012), QString("0.00012"));
}

QTEST_MAIN(WorksheetTextTest)
#include "worksheet_text_test.moc"
