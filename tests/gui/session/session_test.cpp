/*
 * Qt Test suite for TSession, the rich-text view that analyses write their reports into. The tests
 * write reports through the ReportWriter calls and inspect the result through toReportDocument,
 * which gives paragraphs with their text runs, styles and tab stops. The tests cover find and
 * replace with wrap-around, saving and loading in several formats, clipboard copy and paste, and
 * the edit-menu enabling rules. They also cover closing inside an MDI area and changing the base
 * font. Helpers set the text and selection straight on the rich edit, and ScopedMessageRecorder
 * collects the message texts that the checks compare.
 */
#include "core/report/report_files.h"
#include "gui/message_box.h"
#include "gui/session/search_dialog.h"
#include "gui/session/session.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QClipboard>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QtTest>

using namespace tallyra;
using test::TempDir;

namespace {

// The descriptive statistics' report shape.
void writeReport(ReportWriter& report) {
    // With these short values the stops come out 70 points apart, nine of them, from 0 to 560.
    report.setReportTabs(9, "0.00000");
    // writeReport adds four paragraphs: a blank line, the title, the header and one data row.
    report.addReportLine("");
    report.addReportTitle("Descriptive Statistics");
    report.addReportHeader("Variable\tN\tMean");
    report.addReportLine("Weight\t10.00000\t3.50000\t");
    report.showReportEnd();
}

// Replaces the session's text by typing-free means and places the caret.
void setText(TSession& session, const QString& text, int caret) {
    // The caret position is set so that later searches start from a known place.
    session.richEdit()->setPlainText(text);
    QTextCursor cursor = session.richEdit()->textCursor();
    cursor.setPosition(caret);
    session.richEdit()->setTextCursor(cursor);
}

// The anchor goes at from and the caret at to, so selectionStart is the smaller of the two.
void select(TSession& session, int from, int to) {
    QTextCursor cursor = session.richEdit()->textCursor();
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    session.richEdit()->setTextCursor(cursor);
}

} // namespace

class SessionTest : public QObject {
    Q_OBJECT
  private slots:
    void welcomeTextOnFirstShow();
    void reportAttributesPersistAndTabsAreInPoints();
    void findFromSelectionAndFromCaret();
    void replaceAllFromTheMiddle();
    void replaceOnlyReplacesAMatch();
    void documentsRoundTripThroughFiles();
    void openingTextReplacesTheSession();
    void malformedRichTextLeavesTheSessionAlone();
    void copyPutsRichAndPlainText();
    void enablingRules();
    void closingMinimises();
    void baseFontKeepsEmphasis();
};

// show is called twice, yet only four paragraphs exist, so the welcome text is written on the
// first show alone.
void SessionTest::welcomeTextOnFirstShow() {
    TSession session;
    session.show();
    session.show();
    ReportDocument doc = session.toReportDocument();
    QCOMPARE(doc.paragraphs().size(), std::size_t(4));
    QVERIFY(!doc.paragraphs()[0].text().empty()); // date and time
    QCOMPARE(doc.paragraphs()[1].text(), std::string());
    QCOMPARE(doc.paragraphs()[2].text(), std::string("Welcome to Tallyra,press F1 for help."));
    TextStyle style = doc.paragraphs()[2].runs.at(0).style;
    QCOMPARE(style.pointSize, 11.0);
    QVERIFY(style.bold);
    QCOMPARE(session.richEdit()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(session.richEdit()->objectName(), QString("RichEdit1"));
    QCOMPARE(session.windowTitle(), QString("Session"));
}

void SessionTest::reportAttributesPersistAndTabsAreInPoints() {
    TSession session;
    session.show();
    writeReport(session);
    session.addReportLine("plain line");
    session.setReportTabs(8, "0.0000");
    session.addReportLine("eight\tstops");

    ReportDocument doc = session.toReportDocument();
    const auto& ps = doc.paragraphs();
    // The four welcome paragraphs come first. Then come the blank line (4), title (5), header (6),
    // data row (7), "plain line" (8) and the eight-stop line (9).
    QCOMPARE(ps.size(), std::size_t(4 + 6));
    TextStyle title = ps[5].runs.at(0).style;
    QVERIFY(title.bold && title.underline);
    QCOMPARE(title.color, kBlack);
    QCOMPARE(title.pointSize, 11.0);
    TextStyle header = ps[6].runs.at(0).style;
    QCOMPARE(header.color, kBlue);
    // Nothing resets the attributes: a plain line after the report is still
    // bold, underlined and blue.
    QCOMPARE(ps[8].runs.at(0).style, header);
    QCOMPARE(ps[8].text(), std::string("plain line"));

    // The stops are stored in points: 9 tabs give 0 to 560 in steps of 70, and 8 tabs give 0 to
    // 490.
    QCOMPARE(ps[6].tabStops, (std::vector<double>{0, 70, 140, 210, 280, 350, 420, 490, 560}));
    QCOMPARE(ps[9].tabStops, (std::vector<double>{0, 70, 140, 210, 280, 350, 420, 490}));
    // Paragraph 3 is the last welcome line, written before any tabs were set, so it has no stops.
    QVERIFY(ps[3].tabStops.empty()); // welcome lines come before any report
    // Each line is shown with its own stops.
    QCOMPARE(session.richEdit()->document()->lastBlock().blockFormat().tabPositions().size(), 8);

    // The report end is at the bottom of the view, once the view has caught up.
    for (int i = 0; i < 200; ++i)
        session.addReportLine("more");
    session.showReportEnd();
    QScrollBar* bar = session.richEdit()->verticalScrollBar();
    // QTRY waits because the scroll range and position update only after layout catches up with
    // the 200 added lines.
    QTRY_VERIFY(bar->maximum() > 0);
    QTRY_COMPARE(bar->value(), bar->maximum());
}

// In the text, "abc" starts at 0, 4, 8 and 15, and the newline is at 11.
void SessionTest::findFromSelectionAndFromCaret() {
    ScopedMessageRecorder messages;
    TSession session;
    //                  0         1         2
    //                  0123456789012345678901234567
    setText(session, "abc abc abc\nxx abc", 0);

    // A selection starting at 4 searches from 5: the next match is at 8.
    select(session, 4, 7);
    // Searching from one past the selection start skips the selected match at 4 and finds 8 to 11.
    QVERIFY(session.findNext("abc", {}));
    QCOMPARE(session.richEdit()->textCursor().selectionStart(), 8);
    QCOMPARE(session.richEdit()->textCursor().selectionEnd(), 11);
    // Without a selection the search starts at the caret.
    setText(session, "abc abc abc\nxx abc", 9);
    // Empty options make the search ignore case, so "ABC" matches at 15, the first match after
    // caret 9.
    QVERIFY(session.findNext("ABC", {}));
    QCOMPARE(session.richEdit()->textCursor().selectionStart(), 15);
    QVERIFY(messages.texts.isEmpty());
    // Nothing further: the message, and the caret goes to the start.
    QVERIFY(!session.findNext("abc", {}));
    QCOMPARE(messages.texts, QStringList{"End of document reached."});
    QCOMPARE(session.richEdit()->textCursor().position(), 0);
    QVERIFY(!session.richEdit()->textCursor().hasSelection());
    QVERIFY(session.findNext("abc", {}));
    QCOMPARE(session.richEdit()->textCursor().selectionStart(), 0);

    // Options: case and whole words.
    setText(session, "Abc abcd abc", 0);
    // The first flag is case sensitivity and the second is whole words. Both on skip "Abc" at 0
    // and "abcd" at 4 to reach 9. With case off, the match at 0 is found.
    QVERIFY(session.findNext("abc", {true, true}));
    QCOMPARE(session.richEdit()->textCursor().selectionStart(), 9);
    setText(session, "Abc abcd abc", 0);
    QVERIFY(session.findNext("abc", {false, true}));
    QCOMPARE(session.richEdit()->textCursor().selectionStart(), 0);

    // The find dialog is pre-filled with the selection and drives the search.
    select(session, 4, 7);
    // The dialog is pre-filled from the "abc" inside "abcd". Its search starts at 5 and reaches 9.
    session.find();
    SearchDialog* dialog = session.findDialog();
    QCOMPARE(dialog->findText(), QString("abc"));
    dialog->findNextButton()->click();
    QCOMPARE(session.richEdit()->textCursor().selectionStart(), 9);
    dialog->close();
}

void SessionTest::replaceAllFromTheMiddle() {
    ScopedMessageRecorder messages;
    TSession session;
    setText(session, "cat one\ncat two\ncat three\ncat four", 8);
    // The caret at 8 is the start of "cat two", so only the three matches after it are replaced
    // and "cat one" stays. The end of the document gives the message.
    int count = session.replaceAll("cat", "dog", {});
    QCOMPARE(count, 3);
    QCOMPARE(session.richEdit()->toPlainText(), QString("cat one\ndog two\ndog three\ndog four"));
    QCOMPARE(messages.texts, QStringList{"End of document reached."});

    // A replacement that contains the search text is not searched again.
    setText(session, "a b a", 0);
    // Each search resumes after the inserted "aa", so the result is 2 replacements, not an endless
    // loop.
    QCOMPARE(session.replaceAll("a", "aa", {}), 2);
    QCOMPARE(session.richEdit()->toPlainText(), QString("aa b aa"));

    // Through the dialog.
    setText(session, "x cat x cat", 2);
    // The caret at 2 sits at the first "cat", so Replace All through the dialog changes both
    // matches.
    session.replace();
    SearchDialog* dialog = session.replaceDialog();
    dialog->setFindText("cat");
    dialog->setReplaceText("cow");
    dialog->replaceAllButton()->click();
    QCOMPARE(session.richEdit()->toPlainText(), QString("x cow x cow"));
    dialog->close();
}

void SessionTest::replaceOnlyReplacesAMatch() {
    ScopedMessageRecorder messages;
    TSession session;
    setText(session, "keep this, find me, find me", 0);
    // An unrelated selection is not replaced; the next match is selected.
    select(session, 0, 4);
    // The selection "keep" is no match, so nothing changes and the next "find", at 11, is
    // selected.
    QVERIFY(session.replaceNext("find", "FOUND", {}));
    QCOMPARE(session.richEdit()->toPlainText(), QString("keep this, find me, find me"));
    QCOMPARE(session.richEdit()->textCursor().selectedText(), QString("find"));
    // The selected match is replaced and the search goes on after it.
    QVERIFY(session.replaceNext("find", "find it", {}));
    QCOMPARE(session.richEdit()->toPlainText(), QString("keep this, find it me, find me"));
    QCOMPARE(session.richEdit()->textCursor().selectionStart(), 23);
    // Whole word: a selection inside a longer word is not a match.
    setText(session, "cats cat", 0);
    select(session, 0, 3);
    // With whole words on, "cat" inside "cats" is not a match. It stays, and the standalone "cat"
    // at 5 is selected.
    QVERIFY(session.replaceNext("cat", "dog", {false, true}));
    QCOMPARE(session.richEdit()->toPlainText(), QString("cats cat"));
    QCOMPARE(session.richEdit()->textCursor().selectionStart(), 5);
}

void SessionTest::documentsRoundTripThroughFiles() {
    TempDir dir;
    ScopedMessageRecorder messages;
    TSession written;
    written.show();
    writeReport(written);
    // The extra line holds non-ASCII letters, braces and a backslash, which RTF must escape, so
    // the round trip checks the escaping.
    written.addReportLine("café µ € {braces} \\ back");
    ReportDocument original = written.toReportDocument();

    QString rtf = QString::fromStdString(dir.file("session.rtf").string());
    QVERIFY(written.saveDocument(rtf, TSession::SaveFormat::Rtf));
    TSession read;
    QVERIFY(read.loadDocument(rtf));
    ReportDocument back = read.toReportDocument();
    QCOMPARE(back.paragraphs().size(), original.paragraphs().size());
    for (std::size_t i = 0; i < back.paragraphs().size(); ++i) {
        QCOMPARE(back.paragraphs()[i].runs, original.paragraphs()[i].runs);
        QCOMPARE(back.paragraphs()[i].tabStops, original.paragraphs()[i].tabStops);
    }
    // After loading, the caret is at the start of the document.
    QCOMPARE(read.richEdit()->textCursor().position(), 0);

    // The other formats.
    QString txt = QString::fromStdString(dir.file("session.txt").string());
    QString htm = QString::fromStdString(dir.file("session.htm").string());
    QString pdf = QString::fromStdString(dir.file("session.pdf").string());
    QVERIFY(written.saveDocument(txt, TSession::SaveFormat::Text));
    QVERIFY(written.saveDocument(htm, TSession::SaveFormat::Html));
    QVERIFY(written.saveDocument(pdf, TSession::SaveFormat::Pdf));
    // The text format saves exactly the document's plain text.
    QCOMPARE(TempDir::read(dir.file("session.txt")), original.plainText());
    QVERIFY(TempDir::read(dir.file("session.htm")).find("Weight</span></td><td><span") !=
            std::string::npos);
    // A PDF file begins with the "%PDF" header.
    QVERIFY(TempDir::read(dir.file("session.pdf")).rfind("%PDF", 0) == 0);
    QVERIFY(messages.texts.isEmpty());

    // A folder that does not exist: the error is shown.
    QVERIFY(!written.saveDocument(QString::fromStdString(dir.file("none").string()) + "/x.rtf",
                                  TSession::SaveFormat::Rtf));
    // The write fails because the folder is missing, and exactly one message reports it.
    QCOMPARE(messages.texts.size(), 1);
}

void SessionTest::openingTextReplacesTheSession() {
    TempDir dir;
    // The Windows line ends become single newlines, and the final line break does not survive as
    // an empty paragraph.
    auto path = dir.write("notes.txt", "first\tcell\r\nsecond line\r\n");
    TSession session;
    session.show();
    writeReport(session);
    QVERIFY(session.loadDocument(QString::fromStdString(path.string())));
    QCOMPARE(session.richEdit()->toPlainText(), QString("first\tcell\nsecond line"));
    QCOMPARE(session.richEdit()->textCursor().position(), 0);
    ReportDocument doc = session.toReportDocument();
    TextStyle style = doc.paragraphs().at(0).runs.at(0).style;
    QVERIFY(!style.bold && !style.underline);
    QCOMPARE(style.color, kBlack);
    // Loaded text is plain black at 8 points, whatever report attributes were in force.
    QCOMPARE(style.pointSize, 8.0);
    // The next report still takes the attributes in force.
    session.addReportLine("after");
    doc = session.toReportDocument();
    QVERIFY(doc.paragraphs().back().runs.at(0).style.bold);
    QCOMPARE(doc.paragraphs().back().runs.at(0).style.color, kBlue);
}

void SessionTest::malformedRichTextLeavesTheSessionAlone() {
    TempDir dir;
    auto path = dir.write("broken.rtf", "{\\rtf1 {\\b never closed");
    ScopedMessageRecorder messages;
    TSession session;
    setText(session, "precious", 3);
    // The RTF leaves a group open, so loading fails with that message and the text and caret stay
    // as before.
    QVERIFY(!session.loadDocument(QString::fromStdString(path.string())));
    QCOMPARE(messages.texts,
             QStringList{"Cannot read the rich text document: it ends before all its groups "
                         "are closed."});
    QCOMPARE(session.richEdit()->toPlainText(), QString("precious"));
    // A missing file is refused too, with a second message and the text unchanged.
    QVERIFY(!session.loadDocument(QString::fromStdString(dir.file("absent.rtf").string())));
    QCOMPARE(messages.texts.size(), 2);
    QCOMPARE(session.richEdit()->toPlainText(), QString("precious"));
}

void SessionTest::copyPutsRichAndPlainText() {
    TSession session;
    session.show();
    writeReport(session);
    QTextDocument* doc = session.richEdit()->document();
    // writeReport ends with the header and one row, so the header is the second-last block.
    QTextBlock header = doc->findBlockByNumber(doc->blockCount() - 2);
    QTextBlock row = doc->lastBlock();
    // The end is row.position() + length() - 1, which excludes the block separator, so the copied
    // text has no trailing newline.
    select(session, header.position(), row.position() + row.length() - 1);
    session.copy();
    const QMimeData* data = QApplication::clipboard()->mimeData();
    QVERIFY(data);
    QCOMPARE(data->text(), QString("Variable\tN\tMean\nWeight\t10.00000\t3.50000\t"));
    QVERIFY(data->hasHtml());
    QVERIFY(data->hasFormat("text/rtf"));
    // The RTF on the clipboard reads back as exactly the two selected paragraphs, and the header
    // keeps its blue.
    ReportDocument rich = readRtf(data->data("text/rtf").toStdString());
    QCOMPARE(rich.paragraphs().size(), std::size_t(2));
    QCOMPARE(rich.paragraphs()[0].runs.at(0).style.color, kBlue);

    // Pasting rich text keeps its formatting.
    session.richEdit()->moveCursor(QTextCursor::End);
    // Pasting at the end appends the copied rows, and the last one keeps its blue style.
    session.paste();
    ReportDocument after = session.toReportDocument();
    QCOMPARE(after.paragraphs().back().text(), std::string("Weight\t10.00000\t3.50000\t"));
    QCOMPARE(after.paragraphs().back().runs.at(0).style.color, kBlue);
}

void SessionTest::enablingRules() {
    // Edit menu: Redo wins over Undo; Delete follows the selection.
    const struct {
        bool canUndo, canRedo, selection;
        bool undo, redo, del;
    } menu[] = {
        {false, false, false, false, false, false},
        {true, false, true, true, false, true},
        {true, true, false, false, true, false},
        {false, true, false, false, true, false},
    };
    for (const auto& c : menu) {
        TSession::EditMenuState s = TSession::editMenuState(c.canUndo, c.canRedo, c.selection);
        QCOMPARE(s.undo, c.undo);
        QCOMPARE(s.redo, c.redo);
        QCOMPARE(s.del, c.del);
    }
    // The Undo action keeps its state when neither is possible.
    QCOMPARE(TSession::undoActionEnabled(true, false, false), true);
    QCOMPARE(TSession::undoActionEnabled(false, false, false), false);
    QCOMPARE(TSession::undoActionEnabled(false, true, false), true);
    QCOMPARE(TSession::undoActionEnabled(true, true, true), false);

    TSession session;
    session.show();
    writeReport(session);
    // Report writing adds no undo step.
    QVERIFY(!session.canUndo()); // a report is no undo step
    auto menuItems = [&] {
        // The caller owns the returned menu, so unique_ptr deletes it once its items are read.
        std::unique_ptr<QMenu> m(session.createContextMenu());
        QStringList texts;
        QList<bool> enabled;
        for (QAction* a : m->actions()) {
            texts << a->text();
            enabled << a->isEnabled();
        }
        return std::make_pair(texts, enabled);
    };
    auto [texts, enabled] = menuItems();
    QCOMPARE(texts, (QStringList{"Undo", "Delete", "Copy", "Cut", "Paste", "Select All"}));
    // Undo and Delete start disabled because there is no undo step and no selection.
    QCOMPARE(enabled, (QList<bool>{false, false, true, true, true, true}));

    // A user edit can be undone and redone; the menus follow.
    QSignalSpy undoSignal(&session, &TSession::undoAvailable);
    session.richEdit()->moveCursor(QTextCursor::End);
    session.richEdit()->insertPlainText("typed");
    QVERIFY(session.canUndo());
    QVERIFY(!undoSignal.isEmpty());
    select(session, 0, 3);
    std::tie(texts, enabled) = menuItems();
    // Typed text and a selection turn on all six items.
    QCOMPARE(enabled, (QList<bool>{true, true, true, true, true, true}));
    session.deleteSelection();
    session.undo();
    QVERIFY(session.canRedo());
    // After the undo, redo is possible, so the redo-wins rule turns Undo off.
    QVERIFY(session.editMenuState().redo && !session.editMenuState().undo);
    session.redo();
    QVERIFY(!session.canRedo());
}

void SessionTest::closingMinimises() {
    QMdiArea area;
    auto* session = new TSession;
    // The area takes the session as its subwindow's widget, so no explicit delete follows.
    QMdiSubWindow* sub = area.addSubWindow(session);
    area.resize(600, 400);
    area.show();
    sub->show();
    QPointer<TSession> alive(session);
    // The close is refused: the subwindow is minimised and the session stays alive.
    QVERIFY(!sub->close());
    QVERIFY(alive);
    QVERIFY(sub->isMinimized());
    // A report brings it back.
    writeReport(*session);
    QVERIFY(!sub->isMinimized());
    QCOMPARE(area.activeSubWindow(), sub);
}

void SessionTest::baseFontKeepsEmphasis() {
    TSession session;
    session.show();
    writeReport(session);
    QFont font = session.baseFont();
    font.setPointSizeF(10);
    session.applyBaseFont(font);
    session.addReportLine("later");
    ReportDocument doc = session.toReportDocument();
    // The header is third from the end, before the data row and "later". It takes the new size and
    // keeps its blue, bold and underline.
    const TextStyle& header = doc.paragraphs()[doc.paragraphs().size() - 3].runs.at(0).style;
    QCOMPARE(header.pointSize, 10.0);
    QCOMPARE(header.color, kBlue);
    QVERIFY(header.bold && header.underline);
    // Lines written after the change also take the new 10-point size.
    QCOMPARE(doc.paragraphs().back().runs.at(0).style.pointSize, 10.0);
}

// QTEST_MAIN supplies main, which creates the application and runs every private slot as a test.
QTEST_MAIN(SessionTest)
#include "session_test.moc"
