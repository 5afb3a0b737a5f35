/*
 * The main window: an MDI area holding the session report, one window for each worksheet of the
 * Workbench, and chart, history and help windows; it also acts as the current Workspace, through
 * which commands and scripts run. The constructor builds the dialog registry, chart host, analysis
 * context and background runner, then the actions from the menu table, the menus and the tool bar;
 * startUp must follow to create the session and the workbench, which most handlers need. Workbench
 * notifications keep worksheetWindows_, a map from document to sub-window, in step with the open
 * documents. Analyses, reads and saves run through runner_ on another thread, and a timer copies
 * unsaved work for crash recovery.
 */
#include "gui/app/main_form.h"

#include "core/command/command.h"
#include "core/error.h"
#include "core/report/number_format.h"
#include "core/report/report_document.h"
#include "gui/app/about_box.h"
#include "gui/app/crash_recovery.h"
#include "gui/app/dialog_table.h"
#include "gui/app/help_window.h"
#include "gui/app/history_window.h"
#include "gui/app/menu_table.h"
#include "gui/charts/chart_host.h"
#include "gui/dialogs/analysis_dialog.h"
#include "gui/dialogs/background_run.h"
#include "gui/dialogs/dialog_fit.h"
#include "gui/dialogs/dialog_registry.h"
#include "gui/dialogs/gui_context.h"
#include "gui/message_box.h"
#include "gui/session/session.h"
#include "gui/worksheet/data_selection_windows.h"
#include "gui/worksheet/worksheet_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSettings>
#include <QTextDocument>
#include <QTimer>
#include <QStyle>
#include <QStatusBar>
#include <QTextEdit>
#include <QToolBar>
#include <QUrl>

// The program's own pictures, compiled into the GUI library.
static void initProgramResources() { Q_INIT_RESOURCE(tallyra); }

namespace tallyra {

namespace {

// Set by setProgramFolder; when not empty it replaces the lookup beside the executable.
QString programFolderOverride;

// The help's table of contents (F1 and Help > Contents).
const QString kContentsPage = "contents.html";

// Each sample's command doubles as an action name: it opens the workbook from the Example folder
// and then runs the named preset dialog.
struct Sample {
    const char* command;
    const char* workbook;
    const char* dialog; // the preset analysis dialog
};

// The "Smp" ending of these commands keeps them out of the analysis-dialog loop in createActions.
const Sample kSamples[] = {
    {"TBasicStatSmp", "Acid.xls", "TBasicStatSmp"},
    {"THistogramSmp", "Acid.xls", "THistogramSmp"},
    {"TRbarSmp", "Camshaft.xls", "TRbarSmp"},
    {"TCAPASmp", "Camshaft.xls", "TCAPASmp"},
    {"TAFESmp", "2FactorTable.xls", "TAFESmp"},
};

// A child window that must not close: its close button minimises it.
class MinimizeOnClose : public QObject {
public:
    using QObject::QObject;
    // Installed on the session's sub-window: ignoring the close event and returning true keeps the
    // window alive, and only its minimised state changes.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close) {
            event->ignore();
            static_cast<QWidget*>(watched)->showMinimized();
            return true;
        }
        return false;
    }
};

// A child window's system menu closes it with the platform's Close key,
// Ctrl+W on X11, which "Selection by rows" owns here; closing keeps Ctrl+F4.
void freeSelectionKey(QMdiSubWindow* sub) {
    // A null window or one without a system menu is left alone.
    if (!sub || !sub->systemMenu())
        return;
    // Only actions bound exactly to Ctrl+W lose their shortcut; the menu entries themselves stay.
    for (QAction* a : sub->systemMenu()->actions())
        if (a->shortcut() == QKeySequence("Ctrl+W"))
            a->setShortcut(QKeySequence());
}

// Pictures of the menu and tool-bar commands: the desktop theme's where it
// has them, the bundled fallback theme's (Tango) on a bare system, our own
// for the window arrangements, the style's standard pictures at worst.
QIcon commandIcon(const QString& command, QStyle* style) {
    // A picture for one command: a theme icon name or an embedded resource, plus the style's
    // standard pixmap used when the theme has no such icon.
    struct Picture {
        const char* themeName; // or a resource path starting with ':'
        QStyle::StandardPixmap standard;
    };
    // Built once, on the first call, and shared by every later lookup.
    static const std::map<QString, Picture> icons = {
        {"file.new", {"document-new", QStyle::SP_FileIcon}},
        {"file.open", {"document-open", QStyle::SP_DirOpenIcon}},
        {"file.save", {"document-save", QStyle::SP_DialogSaveButton}},
        {"file.saveAction", {"document-save", QStyle::SP_DialogSaveButton}},
        {"file.saveAs", {"document-save-as", QStyle::SP_DialogSaveButton}},
        {"file.printWorksheet", {"document-print", QStyle::SP_ComputerIcon}},
        {"file.exit", {"system-log-out", QStyle::SP_DialogCloseButton}},
        {"file.runScript", {"media-playback-start", QStyle::SP_MediaPlay}},
        {"session.open", {"document-open", QStyle::SP_DialogOpenButton}},
        {"session.saveAs", {"document-save-as", QStyle::SP_DriveHDIcon}},
        {"session.print", {"document-print", QStyle::SP_ComputerIcon}},
        {"session.printSetup", {"document-properties", QStyle::SP_ComputerIcon}},
        {"edit.undo", {"edit-undo", QStyle::SP_ArrowBack}},
        {"edit.redo", {"edit-redo", QStyle::SP_ArrowForward}},
        {"edit.undoAction", {"edit-undo", QStyle::SP_ArrowBack}},
        {"edit.redoAction", {"edit-redo", QStyle::SP_ArrowForward}},
        {"edit.cut", {"edit-cut", QStyle::SP_DialogDiscardButton}},
        {"edit.copy", {"edit-copy", QStyle::SP_FileLinkIcon}},
        {"edit.paste", {"edit-paste", QStyle::SP_DialogApplyButton}},
        {"edit.delete", {"edit-delete", QStyle::SP_TrashIcon}},
        {"edit.selectAll", {"edit-select-all", QStyle::SP_FileDialogListView}},
        {"edit.find", {"edit-find", QStyle::SP_FileDialogContentsView}},
        {"edit.replace", {"edit-find-replace", QStyle::SP_BrowserReload}},
        {"edit.fonts", {"preferences-desktop-font", QStyle::SP_FileDialogDetailedView}},
        {"edit.lastDialog", {"view-refresh", QStyle::SP_BrowserReload}},
        {"manip.cut", {"edit-cut", QStyle::SP_DialogDiscardButton}},
        {"manip.copy", {"edit-copy", QStyle::SP_FileLinkIcon}},
        {"manip.paste", {"edit-paste", QStyle::SP_DialogApplyButton}},
        {"manip.find", {"edit-find", QStyle::SP_FileDialogContentsView}},
        {"manip.replace", {"edit-find-replace", QStyle::SP_BrowserReload}},
        {"select.byRange", {"edit-select-all", QStyle::SP_FileDialogListView}},
        {"select.byRows", {"format-justify-fill", QStyle::SP_FileDialogInfoView}},
        {"window.cascade", {":/icons/window-cascade.svg", QStyle::SP_TitleBarNormalButton}},
        {"window.tileHorizontally",
         {":/icons/window-tile-horizontal.svg", QStyle::SP_ToolBarVerticalExtensionButton}},
        {"window.tileVertically",
         {":/icons/window-tile-vertical.svg", QStyle::SP_ToolBarHorizontalExtensionButton}},
        {"window.close", {"window-close", QStyle::SP_TitleBarCloseButton}},
        {"help.contents", {"help-browser", QStyle::SP_DialogHelpButton}},
        {"help.homepage", {"internet-web-browser", QStyle::SP_DriveNetIcon}},
        {"help.about", {":/icons/tallyra.svg", QStyle::SP_MessageBoxInformation}},
    };
    auto it = icons.find(command);
    // Commands without an entry get a null icon, so their menu items show no picture.
    if (it == icons.end())
        return {};
    const QString name = it->second.themeName;
    // Resource paths skip the theme lookup entirely.
    if (name.startsWith(':'))
        return QIcon(name);
    // fromTheme returns the style's standard icon when neither the desktop theme nor the fallback
    // theme has the name.
    return QIcon::fromTheme(name, style->standardIcon(it->second.standard));
}

} // namespace

// Resolution order: the override, then an installed layout, then the executable's folder. With the
// executable in /opt/x/bin, no help folder there and /opt/x/share/tallyra/help present, the result
// is /opt/x/share/tallyra; otherwise the executable's folder is returned even if it holds no help.
QString TMainForm::programFolder() {
    if (!programFolderOverride.isEmpty())
        return programFolderOverride;
    // Beside the program in the build tree; under share/tallyra once installed.
    const QDir beside(QCoreApplication::applicationDirPath());
    const QString installed = beside.absoluteFilePath("../share/tallyra");
    if (!beside.exists("help") && QDir(installed).exists("help"))
        return QDir::cleanPath(installed);
    return beside.path();
}

// Read by programFolder on every call, so help and samples found after this call use the new
// folder.
void TMainForm::setProgramFolder(const QString& folder) { programFolderOverride = folder; }

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
    initProgramResources();
    // Without a desktop icon theme, the Tango icons installed with the program.
    if (QIcon::fallbackThemeName().isEmpty() || QIcon::fallbackThemeName() == "hicolor")
        QIcon::setFallbackThemeName("Tango");
    // The application-wide icon also covers the dialogs and the help window.
    QApplication::setWindowIcon(QIcon(":/icons/tallyra.svg"));
    setWindowTitle(QString("Tallyra v") + kProgramVersion);
    setAcceptDrops(true);
    // The MDI area is the central widget; every child window, the session included, is one of its
    // sub-windows.
    mdi_ = new QMdiArea(this);
    mdi_->setBackground(palette().brush(QPalette::Dark));
    setCentralWidget(mdi_);
    statusBar()->showMessage(QString());

    // The registry's help requests carry the widget they came from, so the help window opens over
    // that dialog rather than over the main window.
    dialogs_ = std::make_unique<DialogRegistry>(this);
    registerAnalysisDialogs(*dialogs_);
    connect(dialogs_.get(), &DialogRegistry::helpRequested, this,
            [this](const QString& dialog, QWidget* from) { showDialogHelp(dialog, from); });
    // Chart windows open through addChildWindow, so they get the same placement and
    // delete-on-close behaviour as other child windows.
    charts_ = new ChartHost(
        mdi_, [this](QWidget* content, const QString& caption) {
            return addChildWindow(content, caption);
        },
        this);
    // The report writer is fetched through a lambda because session_ is created only in startUp; a
    // report written before then would dereference a null session.
    context_ = std::make_unique<GuiAnalysisContext>(
        this, *dialogs_, [this]() -> ReportWriter& { return *session_; }, charts_);
    // The opener ignores the workbook it is given and always hands back the workbench's output
    // worksheet; workbench_ is set only in startUp.
    context_->setWorksheetOpener(
        [this](Workbook&) -> Workbook& { return workbench_->worksheetForOutput().book; });
    runner_ = new BackgroundRunner(statusBar(), this);
    // Installed on the application, so every dialog of the program passes through the fitter.
    qApp->installEventFilter(new DialogFitter(this));
    // While work runs on another thread, worksheet windows do not paint the
    // cells it may be writing; they show them when it has ended.
    runner_->runningChanged = [this](bool running) {
        for (auto& [doc, sub] : worksheetWindows_)
            sub->widget()->setUpdatesEnabled(!running);
    };
    // The destructor clears the current workspace only if it is still this window.
    Workspace::setCurrent(this);

    // Actions come first: createMenus and createToolBar look actions up by command name, and
    // createToolBar uses the result without a null check.
    createActions();
    createMenus();
    createToolBar();
    connect(dialogs_.get(), &DialogRegistry::lastDialogChanged, this,
            &TMainForm::updateLastDialogEnabling);
    // Fires for every sub-window, including ones added by the chart host and others, so the
    // system-menu shortcut is freed here as well.
    connect(mdi_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* window) {
        freeSelectionKey(window); // windows added by others too
        // Activating a worksheet window makes its document the workbench's active one; before
        // startUp the map is empty, so the null workbench is never reached.
        for (auto& [doc, sub] : worksheetWindows_)
            if (sub == window)
                workbench_->activate(*const_cast<WorksheetDoc*>(doc));
        updateSaveAction();
        updateManipEnabling();
    });
    // Manip enabling is recomputed on every focus change anywhere in the application.
    connect(qApp, &QApplication::focusChanged, this, [this] { updateManipEnabling(); });
    updateLastDialogEnabling();
}

// Order matters here: the members, workbench_ among them, are destroyed only after this body, so
// the windows that show its documents must go first.
TMainForm::~TMainForm() {
    if (Workspace::current() == this)
        Workspace::setCurrent(nullptr);
    // A normal end: the copies kept against a crash are not needed.
    if (recovery_)
        recovery_->clear();
    // The windows go first: they show documents the workbench owns, and
    // their closing must not reach the bookkeeping any more.
    QObject::disconnect(mdi_, nullptr, this, nullptr);
    // Without this, focus changes during teardown would call updateManipEnabling on a
    // half-destroyed window.
    QObject::disconnect(qApp, nullptr, this, nullptr);
    // Removing the filters stops the closes caused by deleting the area from being routed into
    // eventFilter's workbench close.
    for (auto& [doc, sub] : worksheetWindows_)
        sub->removeEventFilter(this);
    // Deleting the area deletes every sub-window and its content while the workbench still exists.
    delete mdi_;
    // The workbench no longer calls back into this window during its own destruction.
    if (workbench_)
        workbench_->setListener(nullptr);
}

// Runs once: a second call returns at once because started_ is already set.
void TMainForm::startUp(const QString& commandLinePath) {
    if (started_)
        return;
    started_ = true;
    // The session first, so that it can take reports at once.
    session_ = new TSession;
    // The session becomes an ordinary sub-window whose close button only minimises it.
    sessionWindow_ = mdi_->addSubWindow(session_);
    freeSelectionKey(sessionWindow_);
    sessionWindow_->setWindowTitle("Session");
    sessionWindow_->installEventFilter(new MinimizeOnClose(sessionWindow_));
    connect(session_, &TSession::undoAvailable, this, [this] { updateUndoRedoActions(); });
    connect(session_, &TSession::redoAvailable, this, [this] { updateUndoRedoActions(); });
    // Report numbers use the decimal separator of the system locale.
    setReportDecimalSeparator(TSession::reportDecimalSeparatorForLocale());

    // The listener is set after the workbench is built, so its first worksheet is announced by
    // hand below.
    workbench_ = std::make_unique<Workbench>();
    workbench_->setListener(this);
    context_->setWorkbench(workbench_.get());
    worksheetCreated(*workbench_->workSheet());
    sessionWindow_->show();
    // The first worksheet and the session share the area side by side.
    tile(Qt::Horizontal);
    // The window manager may give the main window its final (maximised)
    // size only after this: tile again on the area's first resizes.
    startupTiling_.start();
    // The viewport filter is removed by eventFilter on the first resize after the three seconds.
    mdi_->viewport()->installEventFilter(this);
    activeWorksheetChanged(workbench_->activeWorkSheet());
    updateSaveAction();
    // Recovery runs once session and workbench exist, because it restores into both; offerRecovery
    // returns at once when enableCrashRecovery was not called first.
    offerRecovery();
    // A file named on the command line opens last, after any restored worksheets.
    if (!commandLinePath.isEmpty())
        openWorksheetFile(commandLinePath);
}

// ---- Crash recovery ----

void TMainForm::enableCrashRecovery(const QString& root) {
    // An empty root picks the default recovery folder.
    recoveryRoot_ = root.isEmpty() ? CrashRecovery::defaultRoot() : root;
    recovery_ = std::make_unique<CrashRecovery>(recoveryRoot_);
    // The interval is read from the settings in minutes, defaulting to 2.
    const double minutes = QSettings("Tallyra", "Tallyra").value("recovery/intervalMinutes", 2.0).toDouble();
    auto* timer = new QTimer(this);
    // Clamped to at least 0.1 minutes: 2.0 gives 120000 ms, and 0 or a negative value gives 6000
    // ms.
    timer->setInterval(static_cast<int>(std::max(minutes, 0.1) * 60000));
    connect(timer, &QTimer::timeout, this, [this] { saveRecoveryNow(); });
    timer->start();
}

// Builds the list of modified worksheets and hands the recovery store only the copies whose
// revision it has not yet written. `wait` blocks until the background write has finished.
void TMainForm::saveRecoveryNow(bool wait) {
    // A run on the worker may be writing cells: the next time.
    if (!recovery_ || !workbench_ || runner_->isRunning())
        return;
    // `list` names every modified worksheet; `books` runs parallel to it, with null where the
    // stored copy is already current.
    std::vector<CrashRecovery::Worksheet> list;
    std::vector<std::shared_ptr<const Workbook>> books;
    bool changed = false;
    for (WorksheetDoc* doc : workbench_->worksheetStack()) {
        if (!doc->isModified())
            continue;
        // The document's address is its key, stable for as long as the document lives.
        const auto key = reinterpret_cast<std::uintptr_t>(doc);
        const std::uint64_t revision = doc->book.revision();
        list.push_back({key, revision, doc->caption, doc->currentFilePath.string()});
        // The copy is taken here; the writing goes on beside the user's work.
        const bool write = recovery_->needsWrite(key, revision);
        // The clone is a snapshot, so later edits do not reach the copy being written in the
        // background.
        books.push_back(write ? std::make_shared<const Workbook>(doc->book.clone()) : nullptr);
        changed = changed || write;
    }
    std::shared_ptr<const ReportDocument> session;
    // The session is converted only when its text document's revision differs from the one last
    // handed over.
    if (const int revision = session_->richEdit()->document()->revision();
        revision != sessionRevisionSaved_) {
        session = std::make_shared<const ReportDocument>(session_->toReportDocument());
        sessionRevisionSaved_ = revision;
    }
    // The size check also catches a worksheet that was closed or saved: with two modified
    // worksheets and then one, the list shrinks from 2 to 1 and is saved even though nothing else
    // changed.
    if (changed || session || list.size() != recoveryListSize_) {
        recovery_->save(list, std::move(books), std::move(session));
        recoveryListSize_ = list.size();
    }
    if (wait)
        recovery_->waitForSave();
}

// Asks once for each set of copies left by an earlier run that did not end normally, restores the
// accepted ones and discards copies that were declined or fully restored.
void TMainForm::offerRecovery() {
    if (!recovery_)
        return;
    // Only what changes from now on is worth a copy.
    sessionRevisionSaved_ = session_->richEdit()->document()->revision();
    // Each left-behind set is asked about and handled on its own.
    for (const CrashRecovery::Left& left : CrashRecovery::leftBehind(recoveryRoot_)) {
        const int sheets = static_cast<int>(left.worksheets.size());
        QStringList parts;
        if (sheets > 0)
            parts << (sheets == 1 ? QString("1 worksheet") : QString("%1 worksheets").arg(sheets));
        if (!left.sessionFile.isEmpty())
            parts << "the session";
        const QString question =
            QString("Tallyra did not end normally. Restore the work it saved at %1 (%2)?")
                .arg(left.saved.toString("yyyy-MM-dd hh:mm"), parts.join(" and "));
        bool restore = false;
        // When recoveryQuestion_ is set, it answers in place of the message box.
        if (recoveryQuestion_) {
            restore = recoveryQuestion_(question);
        } else {
            QMessageBox box(QMessageBox::Question, "Tallyra", question, QMessageBox::NoButton, this);
            QPushButton* yes = box.addButton("&Restore", QMessageBox::AcceptRole);
            box.addButton("&Discard", QMessageBox::RejectRole);
            box.setDefaultButton(yes);
            box.exec();
            // Discard, or closing the box any other way, counts as not restoring.
            restore = box.clickedButton() == yes;
        }
        // A declined set keeps complete true and is discarded; a worksheet that fails to restore
        // keeps its copies on disk.
        bool complete = true;
        if (restore) {
            for (const CrashRecovery::LeftWorksheet& w : left.worksheets) {
                try {
                    workbench_->restoreWorksheet(readWorksheetFile(w.file.toStdString()), w.path);
                } catch (const Error& e) {
                    complete = false;
                    showMessage(QString::fromStdString(e.what()) + " The saved copies stay in " +
                                QDir::toNativeSeparators(left.folder) + ".");
                }
            }
            if (!left.sessionFile.isEmpty())
                session_->loadDocument(left.sessionFile);
            // -1 never equals a real revision, so the next recovery save copies the restored
            // session.
            sessionRevisionSaved_ = -1; // the restored session is unsaved work too
        }
        if (complete)
            CrashRecovery::discard(left);
    }
    updateSaveAction();
}

// ---- Workspace ----

Workbook* TMainForm::activeWorkbook() {
    // Null before startUp.
    return workbench_ ? &workbench_->activeWorkSheet()->book : nullptr;
}

Workbook* TMainForm::primaryWorkbook() {
    return workbench_ ? &workbench_->workSheet()->book : nullptr;
}

AnalysisContext& TMainForm::analysisContext() { return *context_; }

// An empty string before startUp or for a worksheet never saved to a file.
std::string TMainForm::activeWorksheetFile() {
    return workbench_ ? workbench_->activeWorkSheet()->currentFilePath.string() : std::string();
}

std::string TMainForm::activeWorksheetName() {
    return workbench_ ? workbench_->activeWorkSheet()->name() : std::string();
}

// False when there is no workbench yet or no worksheet of that name.
bool TMainForm::activateWorksheet(const std::string& name) {
    WorksheetDoc* doc = workbench_ ? workbench_->findWorksheet(name) : nullptr;
    if (doc)
        workbench_->activate(*doc);
    return doc != nullptr;
}

// A history window not yet opened needs no refresh; showHistory fills it when created.
void TMainForm::historyChanged() {
    if (history_)
        history_->refresh();
}

// The window is created on first use; later calls restore it from minimised and activate it.
THistory* TMainForm::showHistory() {
    if (!history_) {
        history_ = new THistory(*this);
        connect(history_, &THistory::saveRequested, this, [this] { saveHistoryAs(this, *this); });
        addChildWindow(history_, "History");
    }
    // After addChildWindow the content's parent is its sub-window.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(history_->parentWidget())) {
        sub->showNormal();
        mdi_->setActiveSubWindow(sub);
    }
    return history_;
}

// Reads the whole file, runs it as a script and reports an unreadable file or a failing command in
// a message box.
void TMainForm::runScriptFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        showMessage("The script " + path + " could not be read: " + file.errorString());
        return;
    }
    const std::string text = file.readAll().toStdString();
    BusyCursor busy;
    // `open file=` with a relative path reads from the script's folder.
    context_->setScriptFolder(QFileInfo(path).absolutePath().toStdString());
    runReportingErrors(this, [&] { runScript(text); });
    context_->setScriptFolder("");
}

// Runs an analysis command on the worker thread through runner_, passing it a test of whether a
// stopped run left the worksheets untouched.
RunOutcome TMainForm::executeCommand(const CommandLine& command, Workbook& book) {
    // open and use go to the base Workspace handling instead of the worker.
    if (command.name == "open" || command.name == "use")
        return Workspace::executeCommand(command, book);
    // A stop is clean while the run has written no cell: stored columns go
    // to the active or the primary worksheet.
    Workbook* primary = primaryWorkbook();
    // Revisions are taken before the run; clean compares them afterwards, and with no primary
    // workbook only `book` is checked.
    const std::uint64_t bookRevision = book.revision();
    const std::uint64_t primaryRevision = primary ? primary->revision() : 0;
    auto clean = [&book, primary, bookRevision, primaryRevision] {
        return book.revision() == bookRevision &&
               (!primary || primary->revision() == primaryRevision);
    };
    return runner_->runAnalysis(
        QString::fromStdString("Running " + command.name),
        *context_,
        [&](AnalysisContext& context) { return commandRegistry().execute(command, book, context); },
        clean);
}

// Every window showing this workbook is refreshed; other windows keep their contents.
void TMainForm::workbookChanged(Workbook& book) {
    for (auto& [doc, sub] : worksheetWindows_)
        if (&doc->book == &book)
            worksheetWindow(doc)->refresh();
}

// ---- Worksheet windows follow the workbench ----

void TMainForm::worksheetCreated(WorksheetDoc& doc) {
    // Creates the window for a new document, registers it in worksheetWindows_ and wires its
    // signals to menu enabling and the selection windows.
    auto* window = new TWorkSheet(doc);
    // The grid's own keys are turned off so the Manip menu shortcuts reach the sheet only once.
    window->setGridShortcutsEnabled(false); // the Manip menu carries the keys
    // A window created during a run does not paint until runningChanged enables updates again.
    if (runner_->isRunning()) // a run writes a document into it
        window->setUpdatesEnabled(false);
    QMdiSubWindow* sub = mdi_->addSubWindow(window);
    freeSelectionKey(sub);
    sub->setWindowTitle(QString::fromStdString(doc.caption));
    // The sub-window is not deleted on close: its close event is caught in eventFilter and the
    // workbench decides, and worksheetClosing deletes it.
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    sub->installEventFilter(this);
    worksheetWindows_[&doc] = sub;
    // The menu Save is enabled only for a document that already has a file.
    connect(window, &TWorkSheet::modified, this, [this, &doc] {
        if (!doc.currentFilePath.empty())
            action("file.save")->setEnabled(true);
    });
    connect(window, &TWorkSheet::selectionChanged, this, [this] { updateManipEnabling(); });
    // The static_cast shows that the row window is a TSlRg too, so either one takes the new
    // ranges.
    connect(window, &TWorkSheet::selectionChanged, this, [this, window] {
        // The range window first, as only one of them is visible at a time.
        TSlRg* visible = slRg_ && slRg_->isVisible() ? slRg_.data()
                         : slR_ && slR_->isVisible() ? static_cast<TSlRg*>(slR_.data())
                                                     : nullptr;
        if (visible)
            visible->selectionChanged(window->selectedDataRanges());
    });
    // The first worksheet is tiled with the session at start-up; later ones
    // open like any new child window.
    if (started_ && sessionWindow_)
        placeNewWindow(sub, QSize(800, 520));
    sub->show();
}

// Reloading replaces the window's grid with the document read from the file.
void TMainForm::worksheetLoaded(WorksheetDoc& doc) {
    if (TWorkSheet* window = worksheetWindow(&doc))
        window->reloadFromDocument();
    // The caption stays WorkSheetN; the window's tooltip names the file.
    if (auto it = worksheetWindows_.find(&doc); it != worksheetWindows_.end())
        it->second->setToolTip(QString::fromStdString(doc.currentFilePath.string()));
}

// Unknown documents are ignored. The entry is erased and the filter removed before deletion, so
// nothing finds or filters a window being deleted.
void TMainForm::worksheetClosing(WorksheetDoc& doc) {
    auto it = worksheetWindows_.find(&doc);
    if (it == worksheetWindows_.end())
        return;
    QMdiSubWindow* sub = it->second;
    worksheetWindows_.erase(it);
    sub->removeEventFilter(this);
    mdi_->removeSubWindow(sub);
    // deleteLater defers deletion to the event loop rather than deleting during the current call.
    sub->deleteLater();
}

// The window is activated only when it is not active already, which keeps this from echoing
// through subWindowActivated back into the workbench.
void TMainForm::activeWorksheetChanged(WorksheetDoc* doc) {
    auto it = worksheetWindows_.find(doc);
    if (it != worksheetWindows_.end() && mdi_->activeSubWindow() != it->second) {
        it->second->show();
        mdi_->setActiveSubWindow(it->second);
    }
    updateSaveAction();
}

// Null for a document with no window.
TWorkSheet* TMainForm::worksheetWindow(const WorksheetDoc* doc) const {
    auto it = worksheetWindows_.find(doc);
    return it == worksheetWindows_.end() ? nullptr : qobject_cast<TWorkSheet*>(it->second->widget());
}

TWorkSheet* TMainForm::activeWorksheetWindow() const {
    return workbench_ ? worksheetWindow(workbench_->activeWorkSheet()) : nullptr;
}

// Unlike worksheet windows, these are deleted when closed.
QMdiSubWindow* TMainForm::addChildWindow(QWidget* content, const QString& caption) {
    QMdiSubWindow* sub = mdi_->addSubWindow(content);
    freeSelectionKey(sub);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowTitle(caption);
    placeNewWindow(sub, QSize(702, 551));
    sub->show();
    return sub;
}

// A new child window gets a usable size (at least 640 × 420, or all the
// area there is) and a place inside the visible area, each one a step down
// and right of the last so that the windows of one run stay reachable.
void TMainForm::placeNewWindow(QMdiSubWindow* window, QSize preferred) {
    // An area under 50 pixels either way, such as one not yet laid out, just gets the preferred
    // size at the default place.
    const QRect area = mdi_->viewport()->rect();
    if (area.width() < 50 || area.height() < 50) {
        window->resize(preferred);
        return;
    }
    // With a 702×551 request in a 1000×700 area and a 20-pixel step, the size stays 702×551, freeX
    // is 298, freeY 149, positions is 149/20+1 = 8, and successive windows sit at offsets 0, 20 …
    // 140 before wrapping.
    const QSize size = preferred.expandedTo(QSize(640, 420)).boundedTo(area.size());
    const int step = std::max(20, style()->pixelMetric(QStyle::PM_TitleBarHeight));
    const int freeX = area.width() - size.width();
    const int freeY = area.height() - size.height();
    const int positions = std::max(1, std::min(freeX, freeY) / step + 1);
    // placedWindows_ also moves with cascade, so new windows follow on from a cascade.
    const int k = placedWindows_++ % positions;
    window->setGeometry(QRect(QPoint(k * step, k * step), size));
}

// Handles two things: the start-up retiling on viewport resizes and the close button of worksheet
// windows.
bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == mdi_->viewport() && event->type() == QEvent::Resize) {
        // Tiling is queued so that it runs after the resize has finished and the viewport has its
        // new rectangle.
        if (startupTiling_.isValid() && startupTiling_.elapsed() < 3000)
            QMetaObject::invokeMethod(this, [this] { tile(Qt::Horizontal); }, Qt::QueuedConnection);
        else
            mdi_->viewport()->removeEventFilter(this);
        // False lets the resize itself go on.
        return false;
    }
    // A worksheet's close button closes it through the workbench.
    if (event->type() == QEvent::Close) {
        for (auto& [doc, sub] : worksheetWindows_)
            if (sub == watched) {
                // The close is refused now and retried from the event loop, so the save question
                // is not asked inside the close event.
                event->ignore();
                WorksheetDoc* closing = const_cast<WorksheetDoc*>(doc);
                QMetaObject::invokeMethod(
                    this, [this, closing] {
                        // Still open, and not kept by the user's answer?
                        if (!worksheetWindows_.count(closing) || !confirmClose(*closing))
                            return;
                        workbench_->closeWorksheet(*closing);
                        // The closed worksheet's Save no longer applies.
                        action("file.save")->setEnabled(false);
                    },
                    Qt::QueuedConnection);
                return true;
            }
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---- File commands ----

void TMainForm::newWorksheet() { workbench_->newWorksheet(); }

// Reads the file on the worker thread, hands the result to the workbench, shows any read warnings
// in one message, and reports errors or cancellation.
void TMainForm::openWorksheetFile(const QString& path, bool fromRecentList) {
    try {
        BusyCursor busy;
        // Read on the worker; a stopped read is left to end unseen, so it
        // owns what it reads into.
        struct Read {
            Workbook contents;
            std::vector<std::string> warnings;
        };
        // Shared ownership lets the worker keep writing into `read` even after this call has
        // returned; `file` is captured by value for the same reason.
        auto read = std::make_shared<Read>();
        const std::filesystem::path file = path.toStdString();
        runner_->run("Reading " + QFileInfo(path).fileName(),
                     [read, file](Progress&) {
                         read->contents = readWorksheetFile(file, 0, &read->warnings);
                     },
                     true);
        // Reached only when the run ended without throwing, so `read` holds a complete workbook.
        WorksheetDoc& doc = workbench_->openReadWorksheet(file, std::move(read->contents),
                                                          fromRecentList,
                                                          std::move(read->warnings));
        if (!doc.readWarnings.empty()) {
            std::string text;
            // Warnings are joined one per line into a single message.
            for (const std::string& warning : doc.readWarnings)
                text += (text.empty() ? "" : "\n") + warning;
            showMessage(QString::fromStdString(text));
        }
    } catch (const Error& e) {
        showMessage(QString::fromStdString(e.what()));
    } catch (const RunCancelled&) {
        // A cancelled read shows only a five-second status-bar note.
        statusBar()->showMessage("Reading " + path + " was cancelled.", 5000);
    }
    // Runs after success and failure alike.
    updateSaveAction();
}

// True only when the work finished; only Error is caught and shown, any other exception leaves
// this function.
bool TMainForm::runSave(const QString& label, const std::function<void()>& work) {
    try {
        BusyCursor busy;
        // A write is not abandoned half-way: it ends, or fails, first.
        runner_->run(label, [&work](Progress&) { work(); }, false);
        return true;
    } catch (const Error& e) {
        showMessage(QString::fromStdString(e.what()));
    }
    return false;
}

// The menu Save is disabled only after a successful save.
void TMainForm::saveCurrentWorksheet() {
    const QString name = QString::fromStdString(workbench_->activeWorkSheet()->name());
    if (runSave("Saving " + name, [this] { workbench_->saveCurrentWorksheet(); }))
        action("file.save")->setEnabled(false);
}

// filterIndex follows the filter order of askSaveAsPath; the clamp maps -1, a filter not found, to
// Excel and anything above 5 to Ods.
void TMainForm::saveCurrentWorksheetAs(const QString& typed, int filterIndex) {
    const FileFormat formats[] = {FileFormat::Excel, FileFormat::Text, FileFormat::Html,
                                  FileFormat::Csv, FileFormat::Xlsx, FileFormat::Ods};
    const FileFormat format = formats[std::clamp(filterIndex, 0, 5)];
    runSave("Saving " + QFileInfo(typed).fileName(),
            [&] { workbench_->saveCurrentWorksheetAs(typed.toStdString(), format); });
}

// Nothing happens before startUp, or when the user cancels the save question.
void TMainForm::closeActiveWorksheet() {
    if (!workbench_)
        return;
    if (!confirmClose(*workbench_->activeWorkSheet()))
        return;
    workbench_->closeWorksheet(*workbench_->activeWorkSheet());
    action("file.save")->setEnabled(false);
}

// ---- Unsaved changes ----

namespace {

// Nullopt when the dialog is cancelled or returns no file; otherwise the file and the index of the
// chosen filter.
std::optional<std::pair<QString, int>> askSaveAsPath(QWidget* parent) {
    QFileDialog dialog(parent, "Save worksheet as");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({"Excel files (*.xls)", "Text files (*.txt)", "HTML files (*.htm)",
                            "CSV files (*.csv)", "Excel 2007 workbooks (*.xlsx)",
                            "OpenDocument spreadsheets (*.ods)"});
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    int filter = static_cast<int>(dialog.nameFilters().indexOf(dialog.selectedNameFilter()));
    return std::make_pair(dialog.selectedFiles().first(), filter);
}

} // namespace

// When set, these answer in place of the message box and the file dialog.
void TMainForm::setSaveQuestions(SaveQuestion save, SaveAsQuestion saveAs) {
    saveQuestion_ = std::move(save);
    saveAsQuestion_ = std::move(saveAs);
}

// The Cancel button or closing the box gives Cancel.
TMainForm::SaveAnswer TMainForm::askSave(const QString& question, const QString& save,
                                         const QString& discard) {
    if (saveQuestion_)
        return saveQuestion_(question);
    QMessageBox box(QMessageBox::Question, "Tallyra", question, QMessageBox::NoButton, this);
    QPushButton* saveButton = box.addButton(save, QMessageBox::AcceptRole);
    QPushButton* discardButton = box.addButton(discard, QMessageBox::DestructiveRole);
    box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(saveButton);
    box.exec();
    const QAbstractButton* clicked = box.clickedButton();
    return clicked == saveButton      ? SaveAnswer::Save
           : clicked == discardButton ? SaveAnswer::Discard
                                      : SaveAnswer::Cancel;
}

// An unmodified document closes without a question. Discard gives true, Cancel false, and Save
// gives whatever saveBeforeClosing reports.
bool TMainForm::confirmClose(WorksheetDoc& doc) {
    if (!doc.isModified())
        return true;
    // The window is brought forward only when a real message box will ask; count is checked first
    // so operator[] inserts no entry.
    if (!saveQuestion_)
        if (QMdiSubWindow* sub = worksheetWindows_.count(&doc) ? worksheetWindows_[&doc] : nullptr)
            mdi_->setActiveSubWindow(sub);
    const SaveAnswer answer =
        askSave("Save changes to " + QString::fromStdString(doc.name()) + "?", "&Save", "&Discard");
    if (answer != SaveAnswer::Save)
        return answer == SaveAnswer::Discard;
    return saveBeforeClosing(doc);
}

// Saving works on the active worksheet, so `doc` is activated first; the earlier active worksheet
// comes back only when the save did not happen, since a saved `doc` is about to close.
bool TMainForm::saveBeforeClosing(WorksheetDoc& doc) {
    // Saving acts on the active worksheet.
    WorksheetDoc* wasActive = workbench_->activeWorkSheet();
    workbench_->activate(doc);
    bool saved = false;
    if (!doc.currentFilePath.empty()) {
        saved = runSave("Saving " + QString::fromStdString(doc.name()),
                        [this] { workbench_->saveCurrentWorksheet(); });
    } else if (auto target = saveAsQuestion_ ? saveAsQuestion_() : askSaveAsPath(this)) {
        saveCurrentWorksheetAs(target->first, target->second);
        // Success is judged by the modified flag, because the save-as path returns no result.
        saved = !doc.isModified();
    }
    if (!saved && wasActive != &doc)
        workbench_->activate(*wasActive);
    return saved;
}

// True when exiting may go on. No modified worksheets needs no question and one gets the usual
// per-worksheet question.
bool TMainForm::confirmExit() {
    if (!workbench_)
        return true;
    std::vector<WorksheetDoc*> modified;
    for (WorksheetDoc* doc : workbench_->worksheetStack())
        if (doc->isModified())
            modified.push_back(doc);
    if (modified.size() <= 1)
        return modified.empty() || confirmClose(*modified.front());
    // One question for them all.
    QStringList names;
    for (const WorksheetDoc* doc : modified)
        names << QString::fromStdString(doc->name());
    // With several modified worksheets, one question covers them all.
    const SaveAnswer answer =
        askSave("Save changes to the modified worksheets " + names.join(", ") + "?",
                "&Save All", "&Discard All");
    if (answer != SaveAnswer::Save)
        return answer == SaveAnswer::Discard;
    // Saving stops at the first worksheet that is not saved and cancels the exit; the worksheets
    // saved before it stay saved.
    for (WorksheetDoc* doc : modified)
        if (!saveBeforeClosing(*doc))
            return false;
    return true;
}

// exitConfirmed_ keeps a close after File > Exit, or a second close, from asking again.
void TMainForm::closeEvent(QCloseEvent* event) {
    if (!exitConfirmed_ && !confirmExit()) {
        event->ignore();
        return;
    }
    exitConfirmed_ = true;
    QMainWindow::closeEvent(event);
}

// ---- Data selection ----

TSlRg* TMainForm::selectionByRangeWindow() const { return slRg_; }
TSlR* TMainForm::selectionByRowWindow() const { return slR_; }

// Only one of the two selection windows is visible at a time; each is created on first use with
// this window as parent.
void TMainForm::showSelectionWindow(bool byRows) {
    if (byRows) {
        if (slRg_ && slRg_->isVisible())
            slRg_->hide();
        if (!slR_)
            slR_ = new TSlR(this);
    } else {
        if (slR_ && slR_->isVisible())
            slR_->hide();
        if (!slRg_)
            slRg_ = new TSlRg(this);
    }
    TSlRg* window = byRows ? static_cast<TSlRg*>(slR_.data()) : slRg_.data();
    // The source is read each time ranges are needed, so it follows whichever worksheet is active
    // then; with none it gives no ranges.
    window->setRangesSource([this]() -> std::vector<CellRange> {
        TWorkSheet* sheet = activeWorksheetWindow();
        return sheet ? sheet->selectedDataRanges() : std::vector<CellRange>();
    });
    window->showWindow();
}

THelpWindow* TMainForm::helpWindow() const { return help_; }

// The help window is replaced when the program folder has changed, so it always reads the current
// help folder.
THelpWindow& TMainForm::helpWindowOver(QWidget* from) {
    const QString folder = QDir(programFolder()).filePath("help");
    if (!help_ || help_->folder() != folder) {
        delete help_;
        help_ = new THelpWindow(folder, this);
    }
    // The owner is the top-level window of the requester, so help asked for from a dialog opens
    // over that dialog.
    help_->setOwner(from ? from->window() : this);
    return *help_;
}

// A page missing from the folder gives a message over the requester.
void TMainForm::showHelp(const QString& page, QWidget* from) {
    if (!helpWindowOver(from).showPage(page))
        showTallyraMessage(from ? from : this, "Help file error or not exists.");
}

// A dialog with no page of its own shows the contents page.
void TMainForm::showDialogHelp(const QString& dialog, QWidget* from) {
    const QString page = helpWindowOver(from).index().pageOfCommand(helpCommandOfDialog(dialog));
    showHelp(page.isEmpty() ? kContentsPage : page, from);
}

// An unknown sample command does nothing.
void TMainForm::openSample(const QString& sampleCommand) {
    for (const Sample& sample : kSamples) {
        if (sampleCommand != sample.command)
            continue;
        QString path = QDir(programFolder()).filePath(QString("Example/") + sample.workbook);
        try {
            // A missing file is turned into Error so that it and a failed read give the same
            // message.
            if (!QFileInfo::exists(path))
                throw Error("missing");
            workbench_->openWorksheetFile(path.toStdString());
        } catch (const Error&) {
            showMessage("Sample file error or not exists.");
            return;
        }
        // The preset dialog, once its analysis exists.
        if (dialogs_->contains(sample.dialog))
            dialogs_->run(sample.dialog);
        return;
    }
}

// Any drag carrying URLs is accepted here; dropEvent then keeps only local files.
void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

// Each local file is opened in turn; other URLs are ignored.
void TMainForm::dropEvent(QDropEvent* event) {
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            openWorksheetFile(url.toLocalFile());
}

void TMainForm::showMessage(const QString& text) { showTallyraMessage(this, text); }

// ---- Actions and menus ----

QAction* TMainForm::action(const QString& command) const {
    auto it = actions_.find(command);
    return it == actions_.end() ? nullptr : it->second;
}

QMenu* TMainForm::menu(const QString& caption) const {
    auto it = menus_.find(caption);
    return it == menus_.end() ? nullptr : it->second;
}

// Creates the action if no menu row made one; each call adds one more connection to `triggered`.
void TMainForm::defineCommand(const QString& command, std::function<void()> handler) {
    QAction* a = action(command);
    if (!a) {
        a = new QAction(this);
        actions_[command] = a;
    }
    connect(a, &QAction::triggered, this, std::move(handler));
}

// Cut, Copy, Paste and the like act on the text control with the focus.
void TMainForm::runOnFocusedText(const char* member) {
    QWidget* focus = QApplication::focusWidget();
    for (QWidget* w = focus; w; w = w->parentWidget())
        if (auto* sheet = qobject_cast<TWorkSheet*>(w)) {
            QMetaObject::invokeMethod(sheet, member == QByteArray("copy")    ? "editCopy"
                                             : member == QByteArray("cut")   ? "editCut"
                                             : member == QByteArray("paste") ? "editPaste"
                                                                            : member);
            return;
        }
    if (qobject_cast<QTextEdit*>(focus) || qobject_cast<QLineEdit*>(focus) ||
        qobject_cast<QPlainTextEdit*>(focus))
        QMetaObject::invokeMethod(focus, member);
    else if (session_ && QByteArray(member) != "paste")
        QMetaObject::invokeMethod(session_, member);
}

// Builds one action for every command of the menu table, connects the handlers, and then makes the
// tool-bar copies whose enabling differs from the menu items.
void TMainForm::createActions() {
    // Every command of the menus and the tool bar.
    for (const MenuRow& row : mainMenuRows()) {
        // A command that appears in several rows gets one shared action.
        if (!row.command || action(row.command))
            continue;
        auto* a = new QAction(QString(row.caption), this);
        a->setIcon(commandIcon(row.command, style()));
        if (row.shortcut)
            a->setShortcut(QKeySequence(row.shortcut));
        actions_[row.command] = a;
    }
    // Wraps a TSession slot; it does nothing before startUp.
    auto session = [this](void (TSession::*slot)()) {
        return [this, slot] {
            if (session_)
                (session_->*slot)();
        };
    };
    // Wraps a TWorkSheet slot for the active worksheet's window; it does nothing when there is
    // none.
    auto sheet = [this](void (TWorkSheet::*slot)()) {
        return [this, slot] {
            if (TWorkSheet* w = activeWorksheetWindow())
                (w->*slot)();
        };
    };

    defineCommand("file.new", [this] { newWorksheet(); });
    defineCommand("file.open", [this] {
        QString path = QFileDialog::getOpenFileName(this, "Open", QString(),
                                                    "All worksheets (*.xls *.xlsx *.ods *.csv *.txt);;"
                                                    "Excel Worksheets (*.xls);;Text (*.txt);;"
                                                    "CSV (*.csv);;Workbooks (*.xlsx *.ods);;"
                                                    "All files (*)");
        if (!path.isEmpty())
            openWorksheetFile(path);
    });
    defineCommand("file.close", [this] { closeActiveWorksheet(); });
    defineCommand("file.save", [this] { saveCurrentWorksheet(); });
    defineCommand("file.saveAs", [this] {
        if (auto target = askSaveAsPath(this))
            saveCurrentWorksheetAs(target->first, target->second);
    });
    defineCommand("file.printWorksheet", sheet(&TWorkSheet::print));
    defineCommand("file.exit", [this] {
        if (!exitConfirmed_ && !confirmExit())
            return;
        exitConfirmed_ = true;
        // Ends the event loop directly; exitConfirmed_ then keeps closeEvent from asking again.
        QApplication::exit(0);
    });
    defineCommand("select.byRange", [this] { showSelectionWindow(false); });
    defineCommand("select.byRows", [this] { showSelectionWindow(true); });

    defineCommand("session.open", session(&TSession::openDocument));
    defineCommand("session.saveAs", session(&TSession::saveAs));
    defineCommand("session.print", session(&TSession::print));
    defineCommand("session.printSetup", session(&TSession::printSetup));
    defineCommand("edit.undo", session(&TSession::undo));
    defineCommand("edit.redo", session(&TSession::redo));
    defineCommand("edit.cut", [this] { runOnFocusedText("cut"); });
    defineCommand("edit.copy", [this] { runOnFocusedText("copy"); });
    defineCommand("edit.paste", [this] { runOnFocusedText("paste"); });
    defineCommand("edit.delete", session(&TSession::deleteSelection));
    defineCommand("edit.selectAll", session(&TSession::selectAll));
    defineCommand("edit.find", session(&TSession::find));
    defineCommand("edit.replace", session(&TSession::replace));
    defineCommand("edit.fonts", session(&TSession::setFonts));
    defineCommand("edit.lastDialog", [this] { dialogs_->editLastDialog(); });

    defineCommand("manip.cut", sheet(&TWorkSheet::editCut));
    defineCommand("manip.copy", sheet(&TWorkSheet::editCopy));
    defineCommand("manip.paste", sheet(&TWorkSheet::editPaste));
    defineCommand("manip.formatCells", sheet(&TWorkSheet::formatCells));
    defineCommand("manip.insertRows", sheet(&TWorkSheet::insertRows));
    defineCommand("manip.insertColumns", sheet(&TWorkSheet::insertColumns));
    defineCommand("manip.clearContents", sheet(&TWorkSheet::clearContents));
    defineCommand("manip.deleteRows", sheet(&TWorkSheet::deleteRows));
    defineCommand("manip.deleteColumns", sheet(&TWorkSheet::deleteColumns));
    defineCommand("manip.find", sheet(&TWorkSheet::find));
    defineCommand("manip.replace", sheet(&TWorkSheet::replace));
    defineCommand("manip.sort", sheet(&TWorkSheet::sort));
    defineCommand("manip.goTo", sheet(&TWorkSheet::goTo));

    defineCommand("window.cascade", [this] { cascade(); });
    defineCommand("window.tileHorizontally", [this] { tile(Qt::Horizontal); });
    defineCommand("window.tileVertically", [this] { tile(Qt::Vertical); });
    defineCommand("window.minimizeAll", [this] {
        for (QMdiSubWindow* w : mdi_->subWindowList())
            w->showMinimized();
    });
    defineCommand("window.arrangeAll", [this] { arrangeIcons(); });
    defineCommand("window.history", [this] { showHistory(); });
    defineCommand("window.close", [this] {
        if (QMdiSubWindow* sub = mdi_->activeSubWindow())
            sub->close();
    });
    defineCommand("file.runScript", [this] {
        QString path = QFileDialog::getOpenFileName(this, "Run Script", QString(),
                                                    "Tallyra script (*.tsc);;Text (*.txt);;All files (*)");
        if (!path.isEmpty())
            runScriptFile(path);
    });
    defineCommand("file.saveHistory", [this] { saveHistoryAs(this, *this); });

    defineCommand("help.contents", [this] { showHelp(kContentsPage); });
    defineCommand("help.tutorials", [this] { showHelp("tutorials.html"); });
    defineCommand("help.feedback", [this] { showHelp("feedback.html"); });
    defineCommand("help.homepage", [this] { showHelp(THelpWindow::kHomePage); });
    defineCommand("help.about", [this] {
        TAboutBox about(this);
        about.exec();
    });
    // Each sample gets its own action that opens the sample by name.
    for (const Sample& sample : kSamples)
        defineCommand(sample.command, [this, command = QString(sample.command)] {
            openSample(command);
        });

    // Analysis dialogs: the rows naming a registered dialog run it; the
    // others stay disabled until their analysis exists.
    for (const MenuRow& row : mainMenuRows()) {
        const QString command = row.command ? row.command : "";
        if (!command.startsWith('T') || command.endsWith("Smp"))
            continue;
        if (dialogs_->contains(command))
            defineCommand(command, [this, command] { dialogs_->run(command); });
        else
            action(command)->setEnabled(false);
    }

    // Tool-bar actions whose enabling differs from their menu items'. The
    // menu items keep showing the keys, but the keys belong to these.
    auto toolAction = [this](const QString& command, const QString& menuCommand) {
        QAction* menuAction = action(menuCommand);
        auto* a = new QAction(menuAction->text(), this);
        a->setShortcut(menuAction->shortcut());
        menuAction->setShortcutContext(Qt::WidgetShortcut);
        addAction(a);
        actions_[command] = a;
        connect(a, &QAction::triggered, menuAction, &QAction::trigger);
        return a;
    };
    toolAction("file.saveAction", "file.save");
    toolAction("edit.undoAction", "edit.undo");
    toolAction("edit.redoAction", "edit.redo");
    // The Save menu item does its own work even while it shows disabled.
    disconnect(action("file.saveAction"), &QAction::triggered, action("file.save"),
               &QAction::trigger);
    connect(action("file.saveAction"), &QAction::triggered, this,
            [this] { saveCurrentWorksheet(); });
    action("file.save")->setEnabled(false);
}

// Rows come in order with a depth. `stack` holds the open menu at each depth: a depth-0 row starts
// a top menu, a row without a command opens a submenu for the rows one deeper, and resize drops
// deeper menus when a row returns to a shallower depth.
void TMainForm::createMenus() {
    std::vector<QMenu*> stack; // the open menu at each depth
    for (const MenuRow& row : mainMenuRows()) {
        QString caption(row.caption);
        if (row.depth == 0) {
            QMenu* top = menuBar()->addMenu(caption);
            menus_[caption] = top;
            stack.assign(1, top);
            continue;
        }
        stack.resize(static_cast<std::size_t>(row.depth));
        QMenu* parent = stack.back();
        if (caption == "-") {
            parent->addSeparator();
        } else if (!row.command) {
            QMenu* sub = parent->addMenu(caption);
            stack.push_back(sub);
        } else if (QString(row.command) == "file.recent") {
            recentMenu_ = parent->addMenu(caption);
            recentMenu_->setEnabled(false);
        } else {
            parent->addAction(action(row.command));
        }
    }
    // Menus are looked up by caption, mnemonic included, so these names must match the table's
    // captions.
    QMenu* file = menu("&File");
    connect(file, &QMenu::aboutToShow, this, [this] {
        rebuildRecentFiles();
        // Whenever a workbench exists, opening the File menu enables Save and Save As.
        bool active = workbench_ != nullptr;
        if (active) {
            action("file.save")->setEnabled(true);
            action("file.saveAs")->setEnabled(true);
        }
    });
    connect(menu("&Edit"), &QMenu::aboutToShow, this, [this] {
        if (session_) {
            // Undo, Redo and Delete follow the session's state each time the Edit menu opens.
            TSession::EditMenuState state = session_->editMenuState();
            action("edit.undo")->setEnabled(state.undo);
            action("edit.redo")->setEnabled(state.redo);
            action("edit.delete")->setEnabled(state.del);
        }
        updateLastDialogEnabling();
    });
    connect(menu("&Manip"), &QMenu::aboutToShow, this, [this] { updateManipEnabling(); });
    connect(menu("&Window"), &QMenu::aboutToShow, this, [this] { listWindowsInMenu(); });
}

// The Window menu ends with the open child windows, numbered, the active
// one checked; choosing one brings it to the front.
void TMainForm::listWindowsInMenu() {
    QMenu* window = menu("&Window");
    for (QAction* a : windowListActions_) {
        window->removeAction(a);
        a->deleteLater();
    }
    windowListActions_.clear();
    const QList<QMdiSubWindow*> windows = mdi_->subWindowList();
    if (windows.isEmpty())
        return;
    windowListActions_.push_back(window->addSeparator());
    auto captionOf = [this](QMdiSubWindow* sub) {
        QString caption = sub->windowTitle();
        // A worksheet read from a file says which.
        for (const auto& [doc, window] : worksheetWindows_)
            if (window == sub && !doc->currentFilePath.empty())
                caption += "  (" + QString::fromStdString(doc->currentFilePath.string()) + ")";
        return caption;
    };
    // The first nine by number; the others through a chooser.
    for (int i = 0; i < windows.size() && i < 9; ++i) {
        QMdiSubWindow* sub = windows[i];
        QString caption = captionOf(sub);
        // Doubling '&' keeps a caption's ampersands from becoming mnemonics.
        caption.replace('&', "&&");
        const QString number = QString::number(i + 1);
        QAction* a = window->addAction("&" + number + " " + caption);
        a->setCheckable(true);
        a->setChecked(sub == mdi_->activeSubWindow());
        // The QPointer turns the entry into a no-op once its window has been deleted.
        connect(a, &QAction::triggered, this, [this, sub = QPointer<QMdiSubWindow>(sub)] {
            if (!sub)
                return;
            if (sub->isMinimized())
                sub->showNormal();
            mdi_->setActiveSubWindow(sub);
        });
        windowListActions_.push_back(a);
    }
    // Beyond nine windows a chooser lists all of them.
    if (windows.size() > 9) {
        QAction* more = window->addAction("Mo&re Windows...");
        connect(more, &QAction::triggered, this, [this, captionOf] {
            const QList<QMdiSubWindow*> all = mdi_->subWindowList();
            QStringList captions;
            for (QMdiSubWindow* sub : all)
                captions << captionOf(sub);
            bool chosen = false;
            const int current = static_cast<int>(all.indexOf(mdi_->activeSubWindow()));
            const QString pick = QInputDialog::getItem(this, "Windows", "Activate:", captions,
                                                       std::max(current, 0), false, &chosen);
            // The pick is matched by caption, so with duplicate captions the first such window is
            // activated.
            const qsizetype at = captions.indexOf(pick);
            if (chosen && at >= 0) {
                if (all[at]->isMinimized())
                    all[at]->showNormal();
                mdi_->setActiveSubWindow(all[at]);
            }
        });
        windowListActions_.push_back(more);
    }
}

// Adds the tool-bar actions from the tool table, with a separator for each row without a command.
void TMainForm::createToolBar() {
    QToolBar* bar = addToolBar("Tools");
    bar->setObjectName("ToolBar1");
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (const ToolRow& row : toolBarRows()) {
        if (!row.command) {
            bar->addSeparator();
            continue;
        }
        QAction* a = action(row.command);
        a->setIcon(commandIcon(row.command, style()));
        QString hint(row.hint);
        QString shortHint = hint.section('|', 0, 0);
        // A hint "Save|Save the worksheet" gives the tooltip "Save" and the status tip "Save the
        // worksheet"; without '|' both are the whole hint.
        QString longHint = hint.contains('|') ? hint.section('|', 1) : shortHint;
        a->setToolTip(shortHint);
        a->setStatusTip(longHint);
        // Without this, an action with no text or with a mnemonic '&' would show an unsuitable
        // icon text.
        if (a->text().isEmpty() || a->text().contains('&'))
            a->setIconText(shortHint);
        bar->addAction(a);
    }
}

// With no recent files the menu is left as it was, disabled until the first entry.
void TMainForm::rebuildRecentFiles() {
    if (!recentMenu_ || !workbench_)
        return;
    const auto& recent = workbench_->recentFiles();
    if (recent.empty())
        return;
    recentMenu_->clear();
    recentMenu_->setEnabled(true);
    for (std::size_t i = 0; i < recent.size(); ++i) {
        QString path = QString::fromStdString(recent[i]);
        // Entries are numbered from &1 as mnemonics.
        QAction* entry = recentMenu_->addAction(QString("&%1 %2").arg(i + 1).arg(path));
        connect(entry, &QAction::triggered, this, [this, path] { openWorksheetFile(path, true); });
    }
}

// The tool-bar Save follows canSave, while the menu Save is enabled elsewhere.
void TMainForm::updateSaveAction() {
    if (QAction* a = action("file.saveAction"))
        a->setEnabled(workbench_ && workbench_->canSave());
}

// All Manip actions share one flag: enabled only when the active worksheet window allows its
// commands.
void TMainForm::updateManipEnabling() {
    TWorkSheet* window = activeWorksheetWindow();
    bool enabled = window && window->manipCommandsEnabled();
    for (const char* command :
         {"manip.cut", "manip.copy", "manip.paste", "manip.formatCells", "manip.insertRows",
          "manip.insertColumns", "manip.clearContents", "manip.deleteRows", "manip.deleteColumns",
          "manip.find", "manip.replace", "manip.sort", "manip.goTo"})
        action(command)->setEnabled(enabled);
}

void TMainForm::updateLastDialogEnabling() {
    action("edit.lastDialog")->setEnabled(dialogs_->canEditLastDialog());
}

// Enabling comes from TSession's rules; the undo rule also takes its action's current state.
void TMainForm::updateUndoRedoActions() {
    if (!session_)
        return;
    QAction* redo = action("edit.redoAction");
    QAction* undo = action("edit.undoAction");
    redo->setEnabled(TSession::redoActionEnabled(session_->canRedo()));
    undo->setEnabled(
        TSession::undoActionEnabled(undo->isEnabled(), session_->canUndo(), session_->canRedo()));
}

// Horizontal tiling stacks the windows, each the full width; vertical tiling
// sets them side by side.
// Tiling stacks the windows along one direction while each keeps a readable
// size there (kMinTile); more windows than fit are laid out in a grid.
void TMainForm::tile(Qt::Orientation orientation) {
    // Minimised and hidden windows take no place in the tiling.
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* w : mdi_->subWindowList())
        if (!w->isMinimized() && w->isVisible())
            windows.append(w);
    if (windows.isEmpty())
        return;
    const QRect area = mdi_->viewport()->rect();
    constexpr QSize kMinTile(320, 200);
    const bool horizontal = orientation == Qt::Horizontal;
    const int along = horizontal ? area.height() : area.width();
    const int across = horizontal ? area.width() : area.height();
    const int minAlong = horizontal ? kMinTile.height() : kMinTile.width();
    const int minAcross = horizontal ? kMinTile.width() : kMinTile.height();
    const int fitAlong = std::max(1, along / minAlong);
    const int maxLines = std::max(1, across / minAcross);
    // Beyond what fits at the smallest readable size, the most recently
    // used windows are tiled and the others cascaded behind them.
    if (static_cast<int>(windows.size()) > fitAlong * maxLines) {
        QList<QMdiSubWindow*> byUse;
        for (QMdiSubWindow* w : mdi_->subWindowList(QMdiArea::ActivationHistoryOrder))
            if (windows.contains(w))
                byUse.append(w);
        // The windows listed first in activation order are the ones cascaded; the rest, up to
        // fitAlong × maxLines, are tiled.
        const QList<QMdiSubWindow*> older = byUse.mid(0, byUse.size() - fitAlong * maxLines);
        cascadeWindows(older);
        windows.removeIf([&](QMdiSubWindow* w) { return older.contains(w); });
    }
    const int n = static_cast<int>(windows.size());
    // Lines are at most maxLines; perLine spreads the windows evenly, and the last line may hold
    // fewer.
    const int lines = std::min((n + fitAlong - 1) / fitAlong, maxLines);
    const int perLine = (n + lines - 1) / lines;
    for (int i = 0; i < n; ++i) {
        const int line = i / perLine, pos = i % perLine;
        const int inLine = std::min(perLine, n - line * perLine);
        // Edges come from integer division of the whole extent, so the tiles fill the area with no
        // gap left over by rounding.
        const int a0 = along * pos / inLine, a1 = along * (pos + 1) / inLine;
        const int c0 = across * line / lines, c1 = across * (line + 1) / lines;
        const QRect r = horizontal ? QRect(c0, a0, c1 - c0, a1 - a0) : QRect(a0, c0, a1 - a0, c1 - c0);
        // showNormal first, so a maximised window takes the new geometry.
        windows[i]->showNormal();
        windows[i]->setGeometry(r);
        windows[i]->raise();
    }
}

// Cascading keeps every window at a readable size inside the area, each a
// title bar lower and further right, starting again at the top left when
// the next would leave the area.
void TMainForm::cascade() {
    // Only visible, non-minimised windows take part; with none nothing changes.
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* w : mdi_->subWindowList())
        if (!w->isMinimized() && w->isVisible())
            windows.append(w);
    if (windows.isEmpty())
        return;
    cascadeWindows(windows);
    // New windows then continue from where the cascade ended.
    placedWindows_ = static_cast<int>(windows.size());
}

// In a 1200×800 area the size is 720×480; with a 20-pixel step, positions is min(480, 320)/20 + 1
// = 17, after which the offsets start again at the top left.
void TMainForm::cascadeWindows(const QList<QMdiSubWindow*>& windows) {
    const QRect area = mdi_->viewport()->rect();
    const int step = std::max(20, style()->pixelMetric(QStyle::PM_TitleBarHeight));
    const QSize size = QSize(area.width() * 3 / 5, area.height() * 3 / 5)
                           .expandedTo(QSize(640, 420))
                           .boundedTo(area.size());
    const int positions = std::max(
        1, std::min(area.width() - size.width(), area.height() - size.height()) / step + 1);
    for (int i = 0; i < windows.size(); ++i) {
        const int k = i % positions;
        windows[i]->showNormal();
        windows[i]->setGeometry(QRect(QPoint(k * step, k * step), size));
        windows[i]->raise();
    }
}

// Minimised windows are set side by side along the bottom edge from the left, in sub-window list
// order.
void TMainForm::arrangeIcons() {
    int x = 0;
    const int bottom = mdi_->viewport()->height();
    for (QMdiSubWindow* w : mdi_->subWindowList())
        if (w->isMinimized()) {
            w->move(x, bottom - w->height());
            x += w->width();
        }
}

} // namespace tallyra
