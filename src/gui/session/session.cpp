/*
 * The session window: a SessionEdit whose document collects the report lines of analyses, and
 * which the user can also edit, save, print and search. Report lines arrive through
 * appendParagraph, which opens a single edit block with undo off on the first line; flushReport
 * closes it, either from a zero-delay timer or at the start of any user command. setReportTabs and
 * setReportTabStops start a numbered table, and each of its lines carries that number and its
 * minimum spacing as block properties, so widenTableFor and fitTablesToFonts can later widen all
 * lines of a table together. insertion_ is the character format of the next line; the title, bold
 * and header methods change it and do not reset it.
 */
#include "gui/session/session.h"

#include "core/error.h"
#include "core/report/number_format.h"
#include "core/report/report_document.h"
#include "core/report/report_tables.h"
#include "gui/message_box.h"
#include "gui/session/report_text_document.h"
#include "gui/session/search_dialog.h"
#include "gui/session/session_edit.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace tallyra {

namespace {

// Block properties of report lines: the number of their setReportTabs and
// the spacing it asked for.
constexpr int kTableNumberProperty = QTextFormat::UserProperty + 1;
constexpr int kTableMinimumProperty = QTextFormat::UserProperty + 2;

// 8-point MS Sans Serif, or the platform's sans-serif at that size where the
// family does not exist.
QFont sessionBaseFont() {
    // The preferred report family at the base size, returned only when the font database lists it.
    QFont font(kReportBaseFamily);
    font.setPointSizeF(kReportBaseSize);
    if (QFontDatabase::families().contains(kReportBaseFamily)) return font;
    QFont fallback;
    fallback.setStyleHint(QFont::SansSerif);
    fallback.setFamily(fallback.defaultFamily());
    fallback.setPointSizeF(kReportBaseSize);
    // The default sans-serif family is resolved through QFontInfo, so the returned font names the
    // family actually matched.
    fallback.setFamily(QFontInfo(fallback).family());
    return fallback;
}

QString fromUtf8(std::string_view text) {
    // string_view need not be null-terminated, so the length is passed explicitly.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

ReportFileFormat coreFormat(TSession::SaveFormat format) {
    switch (format) {
    case TSession::SaveFormat::Text:
        return ReportFileFormat::Text;
    case TSession::SaveFormat::Html:
        return ReportFileFormat::Html;
    // Rtf and anything else, including Pdf; saveDocument writes Pdf itself and never asks for its
    // core format.
    default:
        return ReportFileFormat::Rtf;
    }
}

} // namespace

TSession::TSession(QWidget* parent) : QWidget(parent) {
    setObjectName("Session");
    setWindowTitle("Session");
    edit_ = new SessionEdit(this);
    edit_->setObjectName("RichEdit1");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(edit_);

    // The widget font and the document's default font both start as the base font; baseFont()
    // reads it back from the document.
    QFont base = sessionBaseFont();
    edit_->setFont(base);
    edit_->document()->setDefaultFont(base);
    // insertion_ starts as the base font, normal weight and black.
    insertion_.setFontFamilies(QStringList{base.family()});
    insertion_.setFontPointSize(base.pointSizeF());
    insertion_.setFontWeight(QFont::Normal);
    insertion_.setForeground(QColor(Qt::black));
    edit_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    edit_->setContextMenuPolicy(Qt::CustomContextMenu);
    // A new menu is built for each request and deleted after exec returns.
    connect(edit_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu* menu = createContextMenu();
        menu->exec(edit_->viewport()->mapToGlobal(at));
        delete menu;
    });
    connect(edit_, &QPlainTextEdit::undoAvailable, this, &TSession::undoAvailable);
    connect(edit_, &QPlainTextEdit::redoAvailable, this, &TSession::redoAvailable);
    connect(edit_, &QPlainTextEdit::copyAvailable, this, &TSession::selectionAvailable);
    // blank_ marks a session that has never had text; it drops the first time the document becomes
    // non-empty.
    connect(edit_->document(), &QTextDocument::contentsChanged, this, [this] {
        if (blank_ && !edit_->document()->isEmpty()) blank_ = false;
    });
}

TSession::~TSession() {
    // Ends a pending report edit block so the document is not left with undo switched off.
    flushReport();
}

QPlainTextEdit* TSession::richEdit() const {
    return edit_;
}

QFont TSession::baseFont() const {
    return edit_->document()->defaultFont();
}

char TSession::reportDecimalSeparatorForLocale() {
    // Uses the locale's point only if it is one ASCII character; a comma locale gives ',', a
    // multi-character or non-ASCII point gives '.'.
    QString point = QLocale().decimalPoint();
    if (point.size() == 1 && point.at(0).unicode() < 128)
        return static_cast<char>(point.at(0).unicode());
    return '.';
}

// ---- report operations ----

void TSession::setReportTabs(int count, std::string_view sampleFormat) {
    // The column width comes from the sample format with a leading '+' measured in the base font.
    QFontMetrics metrics(baseFont());
    QString sample = "+" + QString::fromUtf8(sampleFormat.data(), sampleFormat.size());
    double width = reportTabWidth(metrics.horizontalAdvance(sample));
    // A new table number keeps these lines apart from earlier tables, which widenTableFor and
    // fitTablesToFonts rely on.
    ++tableNumber_;
    tableMinimum_ = width;
    setTableStops(tallyra::reportTabStops(count, width));
}

void TSession::setReportTabStops(const std::vector<double>& stops) {
    // Stops given one by one start a table of their own, kept as given.
    ++tableNumber_;
    // The minimum is the first step, or the lone stop: {10, 40, 70} gives 30, {25} gives 25, and
    // no stops gives 0.
    tableMinimum_ = stops.size() >= 2 ? stops[1] - stops[0] : (stops.empty() ? 0 : stops[0]);
    setTableStops(stops);
}

namespace {

// The stops of a table after widening to `spacing`: equal steps from 0, or,
// for a table of one stop (a label column), that stop.
std::vector<double> stopsForSpacing(int count, double spacing) {
    return count == 1 ? std::vector<double>{spacing} : tallyra::reportTabStops(count, spacing);
}

} // namespace

// lineFormat_ is the block format of every later report line.
void TSession::setTableStops(std::vector<double> stops) {
    tabStops_ = std::move(stops);
    lineFormat_ = blockFormatWithTabs(tabStops_);
    // Only table lines carry the table properties; other lines read number 0, which
    // fitTablesToFonts skips.
    if (isTable()) {
        lineFormat_.setProperty(kTableNumberProperty, tableNumber_);
        lineFormat_.setProperty(kTableMinimumProperty, tableMinimum_);
    }
}

// A single stop at 0 is not a table.
bool TSession::isTable() const {
    // Equal steps from 0, or a single stop after a label column.
    return tabStops_.size() >= 2 || (tabStops_.size() == 1 && tabStops_[0] > 0);
}

void TSession::widenTableFor(std::string_view line) {
    // Widths are measured in the current insertion font resolved against the base font.
    const TextWidths::Face& face = edit_->textWidths().face(insertion_.font().resolve(baseFont()));
    // One stop: the label before it must fit.
    const std::size_t measured = std::max<std::size_t>(tabStops_.size(), 2);
    // Rounded up to whole points, so every cell fits.
    double needed = std::ceil(tabSpacingNeeded(
        line, measured, [&face](std::string_view cell) { return face.points(cell); }));
    // The current spacing is the lone stop or the distance between the first two stops.
    const double spacing = tabStops_.size() == 1 ? tabStops_[0] : tabStops_[1] - tabStops_[0];
    // Tables only widen here; a line that fits leaves every stop as it is.
    if (needed <= spacing) return;
    setTableStops(stopsForSpacing(static_cast<int>(tabStops_.size()), needed));
    // The lines of this table so far are the last blocks carrying its number
    // (merged: header rows stay header rows).
    for (QTextBlock b = edit_->document()->lastBlock();
         b.isValid() && b.blockFormat().intProperty(kTableNumberProperty) == tableNumber_;
         b = b.previous())
        QTextCursor(b).mergeBlockFormat(lineFormat_);
}

void TSession::fitTablesToFonts() {
    // Each table's stops: its minimum, or wider where a cell needs it.
    QTextDocument* doc = edit_->document();
    const QFont base = baseFont();
    TextWidthFunction width = edit_->textWidths().function();
    QTextCursor group(doc);
    // The whole refit is one edit block, so its format changes undo as one step.
    group.beginEditBlock();
    QTextBlock block = doc->firstBlock();
    while (block.isValid()) {
        const QTextBlockFormat format = block.blockFormat();
        const int number = format.intProperty(kTableNumberProperty);
        // Lines without a table number keep their format.
        if (number == 0) {
            block = block.next();
            continue;
        }
        const double minimum = format.doubleProperty(kTableMinimumProperty);
        // The tab count and minimum come from the table's first line.
        const int count = static_cast<int>(format.tabPositions().size());
        double spacing = minimum;
        std::vector<QTextBlock> lines;
        // A run of consecutive lines with the same number is fitted as one table; when the run
        // ends, the outer loop resumes at the block that stopped it, so no block is skipped.
        for (; block.isValid() && block.blockFormat().intProperty(kTableNumberProperty) == number;
             block = block.next()) {
            ReportParagraph paragraph;
            // Each line is measured against stops at the minimum spacing, with at least two stops.
            paragraph.tabStops = tallyra::reportTabStops(std::max(count, 2), minimum);
            for (auto it = block.begin(); !it.atEnd(); ++it)
                paragraph.runs.push_back({it.fragment().text().toStdString(),
                                          toTextStyle(it.fragment().charFormat(), base)});
            // The widest need wins: with minimum 40 and lines needing 38.2 and 52.6 points,
            // spacing becomes 53.
            spacing = std::max(spacing, std::ceil(tabSpacingNeeded(paragraph, width)));
            lines.push_back(block);
        }
        QTextBlockFormat widened = blockFormatWithTabs(stopsForSpacing(count, spacing));
        widened.setProperty(kTableNumberProperty, number);
        widened.setProperty(kTableMinimumProperty, minimum);
        for (const QTextBlock& line : lines) {
            QTextBlockFormat format = line.blockFormat();
            format.merge(widened); // header rows stay header rows
            // Only lines whose format actually changes are rewritten.
            if (format != line.blockFormat()) QTextCursor(line).setBlockFormat(format);
        }
        // When this is the table still being written, the session's stops follow, so its next
        // lines match.
        if (number == tableNumber_) {
            tableMinimum_ = minimum;
            setTableStops(stopsForSpacing(count, spacing));
        }
    }
    group.endEditBlock();
}

void TSession::flushReport() {
    // Without a pending report edit there is nothing to end, so calling this often is harmless.
    if (!appending_) return;
    appending_ = false;
    appendCursor_.endEditBlock();
    appendCursor_ = QTextCursor();
    edit_->document()->setUndoRedoEnabled(true);
}

void TSession::appendLine(std::string_view text, bool header) {
    // A line break inside the text starts another paragraph of the same style.
    for (;;) {
        // Splits on CR, LF or CRLF: "a\r\nb\n" appends "a" and "b". A break at the very end adds
        // no empty paragraph, and an empty text adds one empty paragraph.
        std::size_t end = text.find_first_of("\r\n");
        appendParagraph(text.substr(0, end), header);
        if (end == std::string_view::npos) return;
        std::size_t next = end + (text.substr(end, 2) == "\r\n" ? 2 : 1);
        if (next >= text.size()) return;
        text.remove_prefix(next);
    }
}

void TSession::appendParagraph(std::string_view text, bool header) {
    QTextDocument* doc = edit_->document();
    // The first line of a report opens the block with undo off. The zero-delay timer ends it once
    // control returns to the event loop, so every line added in one synchronous run shares one
    // edit.
    if (!appending_) {
        // One edit for the whole report: the control then updates once.
        appending_ = true;
        doc->setUndoRedoEnabled(false);
        appendCursor_ = QTextCursor(doc);
        appendCursor_.beginEditBlock();
        QTimer::singleShot(0, this, &TSession::flushReport);
    }
    QTextCursor cursor(doc);
    cursor.movePosition(QTextCursor::End);
    QTextBlockFormat format = lineFormat_;
    if (header) format.setProperty(kHeaderRowProperty, true);
    // The first line into a blank session reuses the empty first block instead of appending after
    // it, so the report starts without an empty line.
    if (blank_ && doc->isEmpty()) {
        cursor.setBlockFormat(format);
        cursor.setBlockCharFormat(insertion_);
    } else {
        cursor.insertBlock(format, insertion_);
    }
    // An empty line inserts only the block, which still gets insertion_ as its char format.
    if (!text.empty()) cursor.insertText(fromUtf8(text), insertion_);
    blank_ = false;
    // Only table lines containing a tab can need wider stops.
    if (isTable() && text.find('\t') != std::string_view::npos) widenTableFor(text);
}

void TSession::addReportLine(std::string_view text) {
    appendLine(text);
}

void TSession::addReportTitle(std::string_view text) {
    // Bold and underline stay on for following lines until insertion_ is changed again.
    insertion_.setFontWeight(QFont::Bold);
    insertion_.setFontUnderline(true);
    appendLine(text);
}

void TSession::addReportBoldLine(std::string_view text) {
    insertion_.setFontWeight(QFont::Bold);
    appendLine(text);
}

void TSession::addReportHeader(std::string_view text) {
    // Header lines are blue and carry kHeaderRowProperty, which the report model reads back as a
    // header row.
    insertion_.setForeground(QColor(0, 0, 255));
    appendLine(text, true);
}

void TSession::showReportEnd() {
    // Ends the pending edit before the window is shown and scrolled.
    flushReport();
    // Inside an MDI area the subwindow is restored or shown and made active; otherwise the session
    // is itself a window.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        if (sub->isMinimized())
            sub->showNormal();
        else
            sub->show();
        if (QMdiArea* area = sub->mdiArea()) area->setActiveSubWindow(sub);
        sub->raise();
    } else {
        if (isMinimized())
            showNormal();
        else
            show();
        raise();
        activateWindow();
    }
    // The QPointer skips the scroll if the bar is gone before the timer fires; the timer is tied
    // to this, so it does not outlive the session.
    auto toBottom = [bar = QPointer<QScrollBar>(edit_->verticalScrollBar())] {
        if (bar) bar->setValue(bar->maximum());
    };
    toBottom();
    // Once the layout has caught up with the new lines.
    QTimer::singleShot(0, this, toBottom);
    emit reportShown();
}

void TSession::writeWelcomeText() {
    // Set first, so the welcome text is written only once.
    welcomed_ = true;
    edit_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    insertion_.setFontPointSize(11);
    insertion_.setFontWeight(QFont::Bold);
    QLocale locale;
    QDateTime now = QDateTime::currentDateTime();
    QString stamp;
    // An invalid time or an empty formatted stamp leaves the date line out, but the blank line
    // after it is still written.
    if (now.isValid())
        stamp = locale.toString(now.date(), QLocale::ShortFormat) + ' ' +
                locale.toString(now.time(), QLocale::LongFormat);
    if (!stamp.trimmed().isEmpty()) appendLine(stamp.toStdString());
    appendLine("");
    insertion_.setFontPointSize(11);
    insertion_.setFontWeight(QFont::Bold);
    appendLine(kWelcomeLine);
    appendLine("");
}

void TSession::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The welcome text is written on the first show.
    if (!welcomed_) writeWelcomeText();
}

void TSession::closeEvent(QCloseEvent* event) {
    // The session lives for the whole run: closing only minimises it.
    event->ignore();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->showMinimized();
    else if (isWindow())
        showMinimized();
}

// ---- documents ----

ReportDocument TSession::toReportDocument() const {
    // Reading the document needs the pending edit closed, even from a const method.
    const_cast<TSession*>(this)->flushReport();
    ReportDocument report;
    // A session that has never had text gives an empty report instead of one empty paragraph.
    if (!(blank_ && edit_->document()->isEmpty()))
        report = reportFromTextDocument(*edit_->document());
    // The insertion style and current stops go into the report so a saved file carries them.
    report.insertionStyle() = toTextStyle(insertion_, baseFont());
    report.setCurrentTabStops(tabStops_);
    return report;
}

bool TSession::loadDocument(const QString& path) {
    QFile file(path);
    // Open, read and parse failures are each shown as a message and return false, leaving the
    // session unchanged.
    if (!file.open(QIODevice::ReadOnly)) {
        showTallyraMessage(this, QString("Cannot open %1: %2").arg(path, file.errorString()));
        return false;
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        showTallyraMessage(this, QString("Cannot read %1: %2").arg(path, file.errorString()));
        return false;
    }
    ReportDocument report;
    try {
        report = readReportDocument(std::string_view(bytes.constData(), bytes.size()));
    } catch (const Error& e) {
        showTallyraMessage(this, QString::fromStdString(e.what()));
        return false;
    }
    // Text in the base family shows in its stand-in where it is missing.
    QString base = baseFont().family();
    // Only when the base family is missing are runs in that family remapped to the family in use.
    if (base != kReportBaseFamily) {
        ReportDocument mapped;
        for (ReportParagraph p : report.paragraphs()) {
            for (TextRun& run : p.runs)
                if (run.style.family == kReportBaseFamily) run.style.family = base.toStdString();
            mapped.appendParagraph(std::move(p));
        }
        report = std::move(mapped);
    }
    // Ends the pending edit before the document is replaced.
    flushReport();
    fillTextDocument(*edit_->document(), report);
    // An empty file leaves the session blank, so the next report line reuses its first block.
    blank_ = report.empty();
    edit_->setTextCursor(QTextCursor(edit_->document()));
    return true;
}

bool TSession::saveDocument(const QString& path, SaveFormat format) {
    flushReport();
    try {
        // PDF is printed straight from the document with the printer's page layout; other formats
        // go through the core report writer.
        if (format == SaveFormat::Pdf) {
            QSaveFile file(path);
            if (!file.open(QIODevice::WriteOnly))
                throw Error(
                    QString("Cannot create %1: %2").arg(path, file.errorString()).toStdString());
            {
                QPdfWriter writer(&file);
                writer.setTitle("Session");
                writer.setPageLayout(printer().pageLayout());
                edit_->document()->print(&writer);
            }
            if (!file.commit())
                throw Error(
                    QString("Cannot write %1: %2").arg(path, file.errorString()).toStdString());
        } else {
            // The path is converted with the platform's file-name encoding, and the edit's text
            // width function goes to the core writer.
            saveReportFile(toReportDocument(), coreFormat(format),
                           QFile::encodeName(path).toStdString(), edit_->textWidths().function());
        }
    } catch (const Error& e) {
        showTallyraMessage(this, QString::fromStdString(e.what()));
        return false;
    }
    return true;
}

void TSession::openDocument() {
    QString path = QFileDialog::getOpenFileName(this, "Open document", QString(),
                                                "Rich Text Format (*.rtf);;Text (*.txt)");
    // A cancelled dialog returns an empty path.
    if (!path.isEmpty()) loadDocument(path);
}

void TSession::saveAs() {
    static const struct {
        const char* filter;
        const char* extension;
        SaveFormat format;
    } kinds[] = {{"Rich Text Format (*.rtf)", "rtf", SaveFormat::Rtf},
                 {"Text (*.txt)", "txt", SaveFormat::Text},
                 {"HTML (*.htm *.html)", "htm", SaveFormat::Html},
                 {"PDF (*.pdf)", "pdf", SaveFormat::Pdf}};
    QStringList filters;
    for (const auto& k : kinds)
        filters << k.filter;
    QString chosen;
    QString path = QFileDialog::getSaveFileName(this, "Save document as", QString(),
                                                filters.join(";;"), &chosen);
    if (path.isEmpty()) return;
    // A known extension decides the format; otherwise the filter's is added.
    QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == "html") suffix = "htm";
    for (const auto& k : kinds)
        if (suffix == k.extension) {
            saveDocument(path, k.format);
            return;
        }
    for (const auto& k : kinds)
        if (chosen == k.filter) {
            saveDocument(path + "." + k.extension, k.format);
            return;
        }
    saveDocument(path + ".rtf", SaveFormat::Rtf);
}

QPrinter& TSession::printer() {
    // Created on first use and kept, so page setup and print share one printer's settings.
    if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
}

void TSession::print() {
    flushReport();
    QPrintDialog dialog(&printer(), this);
    // With a selection, the dialog offers printing just the selection.
    if (hasSelection()) dialog.setOption(QAbstractPrintDialog::PrintSelection);
    if (dialog.exec() != QDialog::Accepted) return;
    edit_->print(&printer());
    // A printer left in the error state is reported as a message.
    if (printer().printerState() == QPrinter::Error)
        showTallyraMessage(this, "The session could not be printed.");
}

void TSession::printSetup() {
    QPageSetupDialog dialog(&printer(), this);
    dialog.exec();
}

// ---- editing ----

void TSession::undo() {
    flushReport();
    edit_->undo();
}
void TSession::redo() {
    flushReport();
    edit_->redo();
}
void TSession::cut() {
    flushReport();
    edit_->cut();
}
void TSession::copy() {
    flushReport();
    edit_->copy();
}
void TSession::paste() {
    flushReport();
    edit_->paste();
}
void TSession::selectAll() {
    flushReport();
    edit_->selectAll();
}

void TSession::deleteSelection() {
    flushReport();
    QTextCursor cursor = edit_->textCursor();
    // Without a selection nothing is removed.
    if (!cursor.hasSelection()) return;
    cursor.removeSelectedText();
    edit_->setTextCursor(cursor);
}

// A pending report edit has undo switched off; it ends before any command.
bool TSession::canUndo() const {
    // While a report edit is pending, undo is switched off, so undo reads as unavailable.
    return !appending_ && edit_->document()->isUndoAvailable();
}
bool TSession::canRedo() const {
    return edit_->document()->isRedoAvailable();
}
bool TSession::hasSelection() const {
    return edit_->textCursor().hasSelection();
}

TSession::EditMenuState TSession::editMenuState(bool canUndo, bool canRedo, bool hasSelection) {
    EditMenuState state;
    // Undo is offered only while no redo is available: (true, true, x) enables redo but not undo.
    state.undo = canUndo && !canRedo;
    state.redo = canRedo;
    state.del = hasSelection;
    return state;
}

TSession::EditMenuState TSession::editMenuState() const {
    return editMenuState(canUndo(), canRedo(), hasSelection());
}

bool TSession::undoActionEnabled(bool previous, bool canUndo, bool canRedo) {
    // Redo available turns the action off. Otherwise undo available turns it on, and neither keeps
    // the previous state.
    if (canRedo) return false;
    return canUndo ? true : previous;
}

QMenu* TSession::createContextMenu() {
    // Flushing first makes the enabled states reflect the real undo history; the caller deletes
    // the returned menu.
    flushReport();
    auto* menu = new QMenu(this);
    QAction* undoAction = menu->addAction("Undo", this, &TSession::undo);
    undoAction->setShortcut(QKeySequence("Ctrl+Z"));
    undoAction->setEnabled(canUndo());
    QAction* deleteAction = menu->addAction("Delete", this, &TSession::deleteSelection);
    deleteAction->setEnabled(hasSelection());
    menu->addAction("Copy", this, &TSession::copy);
    menu->addAction("Cut", this, &TSession::cut);
    menu->addAction("Paste", this, &TSession::paste);
    QAction* all = menu->addAction("Select All", this, &TSession::selectAll);
    all->setShortcut(QKeySequence("Ctrl+A"));
    return menu;
}

void TSession::applyBaseFont(const QFont& font) {
    flushReport();
    edit_->setFont(font);
    edit_->document()->setDefaultFont(font);
    // Only family and size change, so bold, underline and colour are kept. A pixel-sized font
    // reports a point size of -1, so the base size is used instead.
    QTextCharFormat change;
    change.setFontFamilies(QStringList{font.family()});
    change.setFontPointSize(font.pointSizeF() > 0 ? font.pointSizeF() : kReportBaseSize);
    QTextCursor all(edit_->document());
    all.select(QTextCursor::Document);
    all.mergeCharFormat(change);
    // Block char formats change too, so empty lines and paragraph marks follow the new font.
    all.mergeBlockCharFormat(change);
    // insertion_ takes the same change, so later report lines use the new font.
    insertion_.merge(change);
    // The cells are as wide as the new font makes them.
    fitTablesToFonts();
}

void TSession::setFonts() {
    bool ok = false;
    QFont font = QFontDialog::getFont(&ok, baseFont(), this);
    if (ok) applyBaseFont(font);
}

// ---- find and replace ----

QString TSession::selectedSearchText() const {
    QString text = edit_->textCursor().selectedText();
    // selectedText() separates paragraphs with U+2029; only the first paragraph becomes the search
    // text.
    qsizetype end = text.indexOf(QChar::ParagraphSeparator);
    return end < 0 ? text : text.left(end);
}

QTextCursor TSession::matchAfter(int position, const QString& text, SearchOptions options) const {
    // An empty search text gives a null cursor, meaning no match.
    if (text.isEmpty()) return {};
    QTextDocument::FindFlags flags;
    if (options.matchCase) flags |= QTextDocument::FindCaseSensitively;
    if (options.wholeWord) flags |= QTextDocument::FindWholeWords;
    return edit_->document()->find(text, position, flags);
}

bool TSession::selectionMatches(const QString& text, SearchOptions options) const {
    QTextCursor cursor = edit_->textCursor();
    if (!cursor.hasSelection() || text.isEmpty()) return false;
    Qt::CaseSensitivity cs = options.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // The whole selection must equal the text under the chosen case rule.
    if (cursor.selectedText().compare(text, cs) != 0) return false;
    if (options.wholeWord) {
        QTextDocument* doc = edit_->document();
        int start = cursor.selectionStart();
        int end = cursor.selectionEnd();
        // With whole words, a letter or digit just before or after the selection means it is part
        // of a longer word.
        if ((start > 0 && doc->characterAt(start - 1).isLetterOrNumber()) ||
            doc->characterAt(end).isLetterOrNumber())
            return false;
    }
    return true;
}

bool TSession::findNext(const QString& text, SearchOptions options) {
    flushReport();
    QTextCursor cursor = edit_->textCursor();
    // Starting one past a selection's start keeps the selected match from being found again: a
    // selection at 10..14 searches from 11.
    int start = cursor.hasSelection() ? cursor.selectionStart() + 1 : cursor.position();
    // One pass over a snapshot of the text: much faster than the document's
    // block-by-block search on a long session. Positions are the same.
    qsizetype at = -1;
    if (!text.isEmpty()) {
        QString raw = edit_->document()->toRawText();
        Qt::CaseSensitivity cs = options.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
        // Moving on by one character after a rejected candidate also finds overlapping candidates.
        for (at = raw.indexOf(text, start, cs); at >= 0; at = raw.indexOf(text, at + 1, cs)) {
            qsizetype end = at + text.size();
            if (!options.wholeWord || ((at == 0 || !raw.at(at - 1).isLetterOrNumber()) &&
                                       (end >= raw.size() || !raw.at(end).isLetterOrNumber())))
                break;
        }
    }
    // With no further match the caret goes to the start, so the next search begins at the top.
    if (at < 0) {
        showTallyraMessage(this, "End of document reached.");
        edit_->setTextCursor(QTextCursor(edit_->document()));
        return false;
    }
    QTextCursor match(edit_->document());
    match.setPosition(static_cast<int>(at));
    match.setPosition(static_cast<int>(at + text.size()), QTextCursor::KeepAnchor);
    edit_->setTextCursor(match);
    edit_->setFocus();
    return true;
}

bool TSession::replaceNext(const QString& text, const QString& replacement, SearchOptions options) {
    flushReport();
    // Only a match is replaced: an unrelated selection stays as it is.
    if (selectionMatches(text, options)) {
        QTextCursor cursor = edit_->textCursor();
        cursor.insertText(replacement);
        edit_->setTextCursor(cursor);
    }
    // After the replacement, the next match is selected.
    return findNext(text, options);
}

int TSession::replaceAll(const QString& text, const QString& replacement, SearchOptions options) {
    flushReport();
    QTextDocument* doc = edit_->document();
    QTextCursor cursor = edit_->textCursor();
    QTextCursor group(doc);
    group.beginEditBlock();
    int count = 0;
    // A match already selected is replaced and counted first.
    if (selectionMatches(text, options)) {
        cursor.insertText(replacement);
        ++count;
    }
    // The caret stays after each replacement, so a replacement that contains
    // the search text is never searched again.
    for (;;) {
        // After a replacement the cursor has no selection and sits at its end, so the search
        // continues from there.
        int start = cursor.hasSelection() ? cursor.selectionStart() + 1 : cursor.position();
        QTextCursor match = matchAfter(start, text, options);
        if (match.isNull()) break;
        match.insertText(replacement);
        cursor = match;
        ++count;
    }
    // All replacements undo as one step.
    group.endEditBlock();
    // The message shows even when nothing was replaced; the count is returned.
    showTallyraMessage(this, "End of document reached.");
    edit_->setTextCursor(QTextCursor(doc));
    return count;
}

// ---- dialogs ----

SearchDialog* TSession::findDialog() {
    if (!findDialog_) {
        // Created once and parented to the session; the lambda reads the dialog's fields at the
        // time of each click.
        findDialog_ = new SearchDialog(SearchDialog::Mode::Find, this);
        connect(findDialog_, &SearchDialog::findNextRequested, this, [this] {
            findNext(findDialog_->findText(), {findDialog_->matchCase(), findDialog_->wholeWord()});
        });
    }
    return findDialog_;
}

SearchDialog* TSession::replaceDialog() {
    if (!replaceDialog_) {
        replaceDialog_ = new SearchDialog(SearchDialog::Mode::Replace, this);
        // Reads the check boxes each time it is called, so each request uses their current state.
        auto options = [this] {
            return SearchOptions{replaceDialog_->matchCase(), replaceDialog_->wholeWord()};
        };
        connect(replaceDialog_, &SearchDialog::findNextRequested, this,
                [this, options] { findNext(replaceDialog_->findText(), options()); });
        connect(replaceDialog_, &SearchDialog::replaceRequested, this, [this, options] {
            replaceNext(replaceDialog_->findText(), replaceDialog_->replaceText(), options());
        });
        connect(replaceDialog_, &SearchDialog::replaceAllRequested, this, [this, options] {
            replaceAll(replaceDialog_->findText(), replaceDialog_->replaceText(), options());
        });
    }
    return replaceDialog_;
}

void TSession::find() {
    SearchDialog* dialog = findDialog();
    // The dialog is filled from the selection's first paragraph, which clears the field when
    // nothing is selected.
    dialog->setFindText(selectedSearchText());
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

void TSession::replace() {
    SearchDialog* dialog = replaceDialog();
    dialog->setFindText(selectedSearchText());
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

} // namespace tallyra
