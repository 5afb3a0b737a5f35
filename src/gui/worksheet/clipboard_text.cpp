/*
 * Converts worksheet ranges to and from the text forms used on the clipboard. rangeToTabText and
 * rangeToHtml walk a range row by row. They take each cell's text from gridCellText, so numbers
 * appear as the grid writes them. The tab form quotes awkward fields through quotedField, and
 * parseTabText reads that form back into rows of fields, undoing the quoting.
 */
#include "gui/worksheet/clipboard_text.h"

#include "core/worksheet/sheet.h"
#include "gui/worksheet/cell_text.h"

namespace tallyra {

namespace {

// Quotes only when needed. A leading quote would otherwise be read back as an opening quote, and a
// tab or line break would split the field. Example: a"b stays as it is, while "x becomes """x".
QString quotedField(const QString& text) {
    bool needsQuotes =
        text.startsWith('"') || text.contains('\t') || text.contains('\n') || text.contains('\r');
    if (!needsQuotes) return text;
    QString doubled = text;
    doubled.replace('"', QStringLiteral("\"\""));
    return '"' + doubled + '"';
}

} // namespace

QString rangeToTabText(const Sheet& sheet, const CellRange& range) {
    QString out;
    for (int row = range.row1; row <= range.row2; ++row) {
        for (int col = range.col1; col <= range.col2; ++col) {
            // Tabs go only between fields, so a row of three cells gets two tabs and no trailing
            // one.
            if (col > range.col1) out += '\t';
            out += quotedField(gridCellText(sheet, row, col));
        }
        // Every row ends with \n, the last one included; parseTabText does not count that final
        // break as another row.
        out += '\n';
    }
    return out;
}

QString rangeToHtml(const Sheet& sheet, const CellRange& range) {
    QString out = QStringLiteral("<table>\n");
    for (int row = range.row1; row <= range.row2; ++row) {
        out += QStringLiteral("<tr>");
        for (int col = range.col1; col <= range.col2; ++col) {
            out += QStringLiteral("<td>");
            // Escaping keeps cell text such as < or & from being read as markup.
            out += gridCellText(sheet, row, col).toHtmlEscaped();
            out += QStringLiteral("</td>");
        }
        out += QStringLiteral("</tr>\n");
    }
    out += QStringLiteral("</table>\n");
    return out;
}

// field collects the current field and fields collects the current row. atFieldStart is true right
// after a tab or line break, and only then does a quote open a quoted field.
QList<QStringList> parseTabText(const QString& text) {
    QList<QStringList> rows;
    QStringList fields;
    QString field;
    const qsizetype n = text.size();
    qsizetype i = 0;
    bool atFieldStart = true;
    // A line break always closes the field in progress, even an empty one, so an empty line yields
    // a row with one empty field.
    auto endRow = [&] {
        fields.append(field);
        field.clear();
        rows.append(fields);
        fields.clear();
        atFieldStart = true;
    };
    while (i < n) {
        QChar c = text[i];
        if (atFieldStart && c == '"') {
            // Quoted field: up to the quote that is not doubled.
            ++i;
            while (i < n) {
                if (text[i] == '"') {
                    if (i + 1 < n && text[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += text[i++];
            }
            // Characters after the closing quote, up to the next tab or break, join the same
            // field.
            atFieldStart = false;
            continue;
        }
        atFieldStart = false;
        if (c == '\t') {
            fields.append(field);
            field.clear();
            atFieldStart = true;
            ++i;
        } else if (c == '\n' || c == '\r') {
            // \r\n counts as one break; skipping the \n keeps it from ending an extra empty row.
            if (c == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
            ++i;
            endRow();
        } else {
            field += c;
            ++i;
        }
    }
    // The last line had no line break of its own.
    if (!field.isEmpty() || !fields.isEmpty() || (n > 0 && !atFieldStart)) endRow();
    return rows;
}

} // namespace tallyra
