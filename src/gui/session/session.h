#pragma once

#include "core/report/report_files.h"
#include "core/report/report_writer.h"

#include <QFont>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QWidget>

#include <memory>
#include <vector>

class QMenu;
class QPlainTextEdit;
class QPrinter;

namespace tallyra {

class SearchDialog;
class SessionEdit;

// The session window: the one place analyses print their results, and a small
// word processor over them. It holds the text control RichEdit1 and
// implements ReportWriter on it, so analyses write here exactly as they write
// to a ReportDocument.
//
// For the main window:
// - Put it in a QMdiSubWindow captioned "Session"; closing it only minimises
//   it (closeEvent refuses), so one instance lives for the whole run.
// - Edit menu and tool buttons call the command slots below. On opening the
//   Edit menu use editMenuState(); for the Undo/Redo actions follow the
//   signals undoAvailable/redoAvailable with redoActionEnabled() and
//   undoActionEnabled(previous, ...).
// - Keys: Open Document Ctrl+D, Print Ctrl+P, Undo Ctrl+Z, Redo Ctrl+Y,
//   Cut Ctrl+X, Copy Ctrl+C, Paste Ctrl+V, Select All Ctrl+A, Find Ctrl+F,
//   Replace Ctrl+R, Set Fonts Ctrl+Alt+S.
// - reportShown is emitted by showReportEnd after the session came to the
//   front (an MDI parent is shown, restored and activated here already).
// - At start-up call setReportDecimalSeparator with the locale's separator
//   (reportDecimalSeparatorForLocale below).
class TSession : public QWidget, public ReportWriter {
    Q_OBJECT
  public:
    explicit TSession(QWidget* parent = nullptr);
    ~TSession() override;

    // The text control (object name "RichEdit1").
    QPlainTextEdit* richEdit() const;

    // Report operations (see ReportWriter). Lines are appended at the end
    // whatever the caret; the insertion attributes are the session's own.
    // Appends are gathered into one edit (fast, and no undo step: a report
    // clears the undo history) that ends at showReportEnd, when control
    // returns to the event loop, or before any command reads the text.
    void setReportTabs(int count, std::string_view sampleFormat) override;
    void addReportLine(std::string_view text) override;
    void addReportTitle(std::string_view text) override;
    void addReportHeader(std::string_view text) override;
    void showReportEnd() override;
    void addReportBoldLine(std::string_view text) override;
    void setReportTabStops(const std::vector<double>& stops) override;

    // The attributes appended lines take, and the tab stops (points) they get.
    // The stops of setReportTabs are a minimum: when an appended line has a
    // cell too wide for its column in the font it is shown in, every line
    // since setReportTabs takes stops wide enough for it (report_tables.h).
    QTextCharFormat insertionFormat() const { return insertion_; }
    const std::vector<double>& reportTabStops() const { return tabStops_; }

    // Writes the welcome text; done once, on the first show.
    void writeWelcomeText();

    // Ends the pending report edit now (see above).
    void flushReport();

    // The session text as the core's report model (saving, tests).
    ReportDocument toReportDocument() const;

    // Replaces the session text with a document file: rich text with its
    // formatting, anything else as plain text; the caret moves to the start.
    // On failure shows the error and leaves the session unchanged.
    bool loadDocument(const QString& path);
    // Writes the session in a format; PDF is rendered like printing. On
    // failure shows the error and returns false.
    enum class SaveFormat { Rtf, Text, Html, Pdf };
    bool saveDocument(const QString& path, SaveFormat format);

    // Find and replace as the dialogs run them.
    struct SearchOptions {
        bool matchCase = false;
        bool wholeWord = false;
    };
    // Searches towards the end from one character after the selection's start,
    // or from the caret. Found: selects the match and focuses the text.
    // Not found: "End of document reached.", caret to the start; returns false.
    bool findNext(const QString& text, SearchOptions options);
    // Replaces the selection when it is a match of `text` (leaving the caret
    // after the replacement), then finds the next match.
    bool replaceNext(const QString& text, const QString& replacement, SearchOptions options);
    // Replace repeated from the caret until the end; returns the number of
    // replacements. One undo step.
    int replaceAll(const QString& text, const QString& replacement, SearchOptions options);

    // Enabling.
    bool canUndo() const;
    bool canRedo() const;
    bool hasSelection() const;
    struct EditMenuState {
        bool undo = false;
        bool redo = false;
        bool del = false;
    };
    // The Edit menu when it opens: Redo when the session can redo (Undo then
    // disabled), otherwise Undo when it can undo; Delete with a selection.
    EditMenuState editMenuState() const;
    static EditMenuState editMenuState(bool canUndo, bool canRedo, bool hasSelection);
    // The Undo action: off while Redo is possible, on when undo is possible,
    // otherwise unchanged.
    static bool undoActionEnabled(bool previous, bool canUndo, bool canRedo);
    static bool redoActionEnabled(bool canRedo) { return canRedo; }

    // The context menu of the text, with its enabling applied (caller owns it).
    QMenu* createContextMenu();

    // Makes `font` the base font: the default of the text, the family and
    // size of all text and of later lines; emphasis and colours stay.
    void applyBaseFont(const QFont& font);
    QFont baseFont() const;

    // The find and replace dialogs (created on first use).
    SearchDialog* findDialog();
    SearchDialog* replaceDialog();

    // The locale's decimal separator as one character ('.' if it has none).
    static char reportDecimalSeparatorForLocale();

  public slots:
    void openDocument();
    void saveAs();
    void print();
    void printSetup();
    void undo();
    void redo();
    void cut();
    void copy();
    void paste();
    void deleteSelection();
    void selectAll();
    void find();
    void replace();
    void setFonts();

  signals:
    void undoAvailable(bool available);
    void redoAvailable(bool available);
    void selectionAvailable(bool available);
    void reportShown();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    QTextCursor matchAfter(int position, const QString& text, SearchOptions options) const;
    bool selectionMatches(const QString& text, SearchOptions options) const;
    QString selectedSearchText() const;
    QPrinter& printer();
    // `header`: the lines are a table's header rows (addReportHeader).
    void appendLine(std::string_view text, bool header = false);
    void appendParagraph(std::string_view text, bool header);
    void setTableStops(std::vector<double> stops);
    // The current stops make a table: equal steps, or one stop after a label.
    bool isTable() const;
    void widenTableFor(std::string_view line);
    void fitTablesToFonts();

    SessionEdit* edit_;
    QTextCharFormat insertion_;
    std::vector<double> tabStops_;
    // The lines since the last setReportTabs carry its number in their block
    // format; the minimum spacing too, to fit them again after a font change.
    int tableNumber_ = 0;
    double tableMinimum_ = 0;
    QTextBlockFormat lineFormat_; // the block format appended lines take
    bool blank_ = true;           // no paragraph written or loaded yet
    bool appending_ = false;      // a report edit block is open
    QTextCursor appendCursor_;
    bool welcomed_ = false;
    std::unique_ptr<QPrinter> printer_;
    SearchDialog* findDialog_ = nullptr;
    SearchDialog* replaceDialog_ = nullptr;
};

} // namespace tallyra
