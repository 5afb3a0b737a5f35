/*
 * Gives the session's text control a document laid out by TabbedTextLayout, plus its own clipboard
 * handling. Copying turns the selected character range into a ReportDocument and writes it three
 * ways: RTF under both RTF MIME names (measured with widths_), HTML, and tab-separated plain text.
 * Pasting prefers RTF. It is parsed into paragraphs and inserted run by run with each run's style
 * and each paragraph's tab stops, as one undo step. Data without RTF, or RTF that fails to parse,
 * goes to the base class paste.
 */
#include "gui/session/session_edit.h"

#include "core/error.h"
#include "core/report/report_files.h"
#include "gui/session/report_text_document.h"
#include "gui/session/tabbed_text_layout.h"

#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>

#include <sstream>

namespace tallyra {

namespace {

// Both names are written on copy and checked on paste, so RTF offered under either name is
// recognised.
const char* const kRtfTypes[] = {"text/rtf", "application/rtf"};

} // namespace

SessionEdit::SessionEdit(QWidget* parent) : QPlainTextEdit(parent) {
    // The layout is set before setDocument, which expects a QPlainTextDocumentLayout;
    // TabbedTextLayout derives from it.
    auto* doc = new QTextDocument(this);
    doc->setDocumentLayout(new TabbedTextLayout(doc));
    setDocument(doc);
}

QMimeData* SessionEdit::createMimeDataFromSelection() const {
    auto* data = new QMimeData;
    QTextCursor cursor = textCursor();
    // With no selection the clipboard gets an empty QMimeData rather than null.
    if (!cursor.hasSelection()) return data;
    ReportDocument selection =
        reportFromTextDocument(*document(), cursor.selectionStart(), cursor.selectionEnd());
    std::ostringstream rtf;
    // widths_ is mutable so this const method can fill its font caches while measuring.
    writeReportRtf(selection, rtf, widths_.function());
    QByteArray bytes = QByteArray::fromStdString(rtf.str());
    for (const char* type : kRtfTypes)
        data->setData(type, bytes);
    std::ostringstream html;
    writeReportHtml(selection, html);
    data->setHtml(QString::fromStdString(html.str()));
    // Cells stay tab-separated; a selection ending inside a line has no
    // final line break.
    QString plain = QString::fromStdString(selection.plainText());
    // Example: selecting "a\tb" inside one line gives plainText "a\tb\n"; the selected text does
    // not end in a paragraph separator, so the "\n" is chopped.
    if (plain.endsWith('\n') && !cursor.selectedText().endsWith(QChar::ParagraphSeparator))
        plain.chop(1);
    data->setText(plain);
    return data;
}

bool SessionEdit::canInsertFromMimeData(const QMimeData* source) const {
    for (const char* type : kRtfTypes)
        if (source->hasFormat(type)) return true;
    return QPlainTextEdit::canInsertFromMimeData(source);
}

void SessionEdit::insertFromMimeData(const QMimeData* source) {
    for (const char* type : kRtfTypes) {
        if (!source->hasFormat(type)) continue;
        QByteArray bytes = source->data(type);
        ReportDocument pasted;
        try {
            pasted = readRtf(std::string_view(bytes.constData(), bytes.size()));
        } catch (const Error&) {
            break; // not usable: paste the plain text instead
        }
        QTextCursor cursor = textCursor();
        cursor.beginEditBlock();
        // Pasted paragraphs replace the selection.
        cursor.removeSelectedText();
        bool first = true;
        for (const ReportParagraph& p : pasted.paragraphs()) {
            // The first paragraph joins the block at the caret and keeps that block's format; each
            // later one starts a new block carrying its own tab stops.
            if (!first) cursor.insertBlock(blockFormatWithTabs(p.tabStops));
            first = false;
            for (const TextRun& run : p.runs)
                cursor.insertText(QString::fromStdString(run.text), toCharFormat(run.style));
        }
        cursor.endEditBlock();
        // The caret ends after the last pasted run.
        setTextCursor(cursor);
        return;
    }
    // Reached when no RTF type is present, or when the first one present fails to parse.
    QPlainTextEdit::insertFromMimeData(source);
}

} // namespace tallyra
