/*
 * Converts between the core report model (paragraphs of styled runs with tab stops in points) and
 * a QTextDocument. Character styles map to QTextCharFormat in both directions, and toTextStyle
 * fills anything the format leaves unset from a base font. Tab stops are scaled by
 * tabPixelsPerPoint on the way in and divided by it on the way out, so a round trip gives back the
 * points rounded to twentieths. fillTextDocument writes one block per paragraph, and
 * reportFromTextDocument reads a character range back as paragraphs.
 */
#include "gui/session/report_text_document.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>

namespace tallyra {

double tabPixelsPerPoint() {
    // Qt scales tab positions by the paint device's dpi over the screen's
    // logical dpi, so positions are pixels at that dpi.
    double dpi = 96;
    // With AA_Use96Dpi set, or with no primary screen, the scale stays 96/72, so a 72-point stop
    // is laid out at 96 pixels.
    if (QGuiApplication::testAttribute(Qt::AA_Use96Dpi))
        dpi = 96;
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        dpi = std::round(screen->logicalDotsPerInchY());
    return dpi / 72.0;
}

QTextCharFormat toCharFormat(const TextStyle& style) {
    QTextCharFormat format;
    format.setFontFamilies(QStringList{QString::fromStdString(style.family)});
    format.setFontPointSize(style.pointSize);
    format.setFontWeight(style.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(style.italic);
    format.setFontUnderline(style.underline);
    format.setForeground(QColor(style.color.red, style.color.green, style.color.blue));
    return format;
}

TextStyle toTextStyle(const QTextCharFormat& format, const QFont& base) {
    TextStyle style;
    QStringList families = format.fontFamilies().toStringList();
    // Some formats carry only the single FontFamily property and no families list, so that
    // property is used as a fallback before the base font.
    if (families.isEmpty() && format.hasProperty(QTextFormat::FontFamily))
        families.append(format.stringProperty(QTextFormat::FontFamily));
    style.family = (families.isEmpty() ? base.family() : families.first()).toStdString();
    style.pointSize =
        format.hasProperty(QTextFormat::FontPointSize) ? format.fontPointSize() : base.pointSizeF();
    // A non-positive size (none in the format and a pixel-sized base font) falls back to the
    // report's base size.
    if (style.pointSize <= 0) style.pointSize = kReportBaseSize;
    // Any weight at or above DemiBold counts as bold, so semibold text survives the round trip as
    // bold.
    style.bold = format.hasProperty(QTextFormat::FontWeight)
                     ? format.fontWeight() >= QFont::DemiBold
                     : base.bold();
    style.italic =
        format.hasProperty(QTextFormat::FontItalic) ? format.fontItalic() : base.italic();
    // Underline is not taken from the base font; a format without it reads as not underlined.
    style.underline = format.fontUnderline();
    // Without a foreground brush the style keeps its default colour.
    if (format.foreground().style() != Qt::NoBrush) {
        QColor c = format.foreground().color();
        style.color =
            Color{static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
                  static_cast<std::uint8_t>(c.blue())};
    }
    return style;
}

QTextBlockFormat blockFormatWithTabs(const std::vector<double>& tabStops) {
    QTextBlockFormat format;
    QList<QTextOption::Tab> tabs;
    double scale = tabPixelsPerPoint();
    for (double stop : tabStops)
        tabs.append(QTextOption::Tab(stop * scale, QTextOption::LeftTab));
    format.setTabPositions(tabs);
    return format;
}

std::vector<double> tabStopsOf(const QTextBlockFormat& format) {
    std::vector<double> stops;
    double scale = tabPixelsPerPoint();
    for (const QTextOption::Tab& tab : format.tabPositions())
        stops.push_back(std::round(tab.position / scale * 20) / 20);
    return stops;
}

void fillTextDocument(QTextDocument& document, const ReportDocument& report) {
    // The undo setting is saved and restored so the fill itself does not become an undoable step.
    bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    document.clear();
    QTextCursor cursor(&document);
    // One edit block into the empty document: Qt then lays the text out
    // lazily instead of block by block.
    cursor.beginEditBlock();
    bool first = true;
    for (const ReportParagraph& p : report.paragraphs()) {
        QTextBlockFormat blockFormat = blockFormatWithTabs(p.tabStops);
        if (p.header) blockFormat.setProperty(kHeaderRowProperty, true);
        QTextCharFormat markFormat =
            p.runs.empty() ? QTextCharFormat() : toCharFormat(p.runs.front().style);
        // clear() leaves one empty block; the first paragraph reuses it, so the document gets no
        // leading empty line. The block's char format takes the first run's style, so an empty
        // paragraph still shows that style.
        if (first) {
            cursor.setBlockFormat(blockFormat);
            cursor.setBlockCharFormat(markFormat);
            first = false;
        } else {
            cursor.insertBlock(blockFormat, markFormat);
        }
        for (const TextRun& run : p.runs)
            cursor.insertText(QString::fromStdString(run.text), toCharFormat(run.style));
    }
    cursor.endEditBlock();
    document.setUndoRedoEnabled(undo);
}

ReportDocument reportFromTextDocument(const QTextDocument& document, int from, int to) {
    ReportDocument report;
    // characterCount() counts the final paragraph separator, which is not part of any range.
    int end = document.characterCount() - 1; // without the final paragraph mark
    if (to < 0 || to > end) to = end;
    from = std::max(0, from);
    QFont base = document.defaultFont();
    // Starts at the block holding `from` and walks on while blocks begin at or before `to`.
    for (QTextBlock block = document.findBlock(from); block.isValid() && block.position() <= to;
         block = block.next()) {
        ReportParagraph paragraph;
        paragraph.tabStops = tabStopsOf(block.blockFormat());
        paragraph.header = block.blockFormat().boolProperty(kHeaderRowProperty);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            QTextFragment fragment = it.fragment();
            // Clips each fragment to [from, to): a fragment at 10 of length 8 with from 12 and to
            // 15 gives a = 12, b = 15, and the text mid(2, 3).
            int a = std::max(fragment.position(), from);
            int b = std::min(fragment.position() + fragment.length(), to);
            if (a >= b) continue;
            QString text = fragment.text().mid(a - fragment.position(), b - a);
            // Line separators and object characters are not report text.
            text.replace(QChar::LineSeparator, QLatin1Char(' '));
            text.remove(QChar::ObjectReplacementCharacter);
            paragraph.runs.push_back(
                {text.toStdString(), toTextStyle(fragment.charFormat(), base)});
        }
        report.appendParagraph(std::move(paragraph));
        // Stops once this block, counted with its paragraph separator, reaches past `to`.
        if (block.position() + block.length() > to) break;
    }
    return report;
}

} // namespace tallyra
