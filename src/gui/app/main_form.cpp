#include "gui/app/main_form.h"

#include "core/error.h"
#include "core/report/number_format.h"
#include "gui/app/about_box.h"
#include "gui/app/dialog_table.h"
#include "gui/app/menu_table.h"
#include "gui/charts/chart_host.h"
#include "gui/dialogs/analysis_dialog.h"
#include "gui/dialogs/dialog_registry.h"
#include "gui/dialogs/gui_context.h"
#include "gui/message_box.h"
#include "gui/session/session.h"
#include "gui/worksheet/worksheet_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStyle>
#include <QStatusBar>
#include <QTextEdit>
#include <QToolBar>
#include <QUrl>

namespace tallyra {

namespace {

// The project page the Homepage command opens.
constexpr const char* kHomepageUrl = "https://tallyra.example.org/";

QString programFolderOverride;

// Help pages by help context.
QString helpPage(int context) {
    switch (context) {
    case 1002: return "tutorials.html";
    case 1001: return "feedback.html";
    default: return "index.html";
    }
}

struct Sample {
    const char* command;
    const char* workbook;
    const char* dialog; // the preset analysis dialog
};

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
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close) {
            event->ignore();
            static_cast<QWidget*>(watched)->showMinimized();
            return true;
        }
        return false;
    }
};

// Tool-bar pictures: the desktop theme's where it has them, the style's
// standard pictures otherwise.
QIcon toolIcon(const QString& command, QStyle* style) {
    static const std::map<QString, std::pair<const char*, QStyle::StandardPixmap>> icons = {
        {"file.new", {"document-new", QStyle::SP_FileIcon}},
        {"file.open", {"document-open", QStyle::SP_DirOpenIcon}},
        {"file.saveAction", {"document-save", QStyle::SP_DialogSaveButton}},
        {"session.open", {"document-open", QStyle::SP_DialogOpenButton}},
        {"session.saveAs", {"document-save-as", QStyle::SP_DriveHDIcon}},
        {"session.print", {"document-print", QStyle::SP_ComputerIcon}},
        {"edit.lastDialog", {"view-restore", QStyle::SP_FileDialogDetailedView}},
        {"select.byRange", {"edit-select-all", QStyle::SP_FileDialogListView}},
        {"select.byRows", {"view-list-details", QStyle::SP_FileDialogInfoView}},
        {"edit.cut", {"edit-cut", QStyle::SP_DialogDiscardButton}},
        {"edit.copy", {"edit-copy", QStyle::SP_FileLinkIcon}},
        {"edit.paste", {"edit-paste", QStyle::SP_DialogApplyButton}},
        {"edit.find", {"edit-find", QStyle::SP_FileDialogContentsView}},
        {"edit.replace", {"edit-find-replace", QStyle::SP_BrowserReload}},
        {"edit.undoAction", {"edit-undo", QStyle::SP_ArrowBack}},
        {"edit.redoAction", {"edit-redo", QStyle::SP_ArrowForward}},
        {"window.cascade", {"window-duplicate", QStyle::SP_TitleBarNormalButton}},
        {"window.tileHorizontally", {"view-split-top-bottom", QStyle::SP_ToolBarVerticalExtensionButton}},
        {"window.tileVertically", {"view-split-left-right", QStyle::SP_ToolBarHorizontalExtensionButton}},
    };
    auto it = icons.find(command);
    if (it == icons.end())
        return {};
    return QIcon::fromTheme(it->second.first, style->standardIcon(it->second.second));
}

} // namespace

QString TMainForm::programFolder() {
    return programFolderOverride.isEmpty() ? QCoreApplication::applicationDirPath()
                                           : programFolderOverride;
}

void TMainForm::setProgramFolder(const QString& folder) { programFolderOverride = folder; }

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle("Tallyra v2.0.4 Build 0627");
    setAcceptDrops(true);
    mdi_ = new QMdiArea(this);
    mdi_->setBackground(palette().brush(QPalette::Dark));
    setCentralWidget(mdi_);
    statusBar()->showMessage(QString());

    dialogs_ = std::make_unique<DialogRegistry>(this);
    registerAnalysisDialogs(*dialogs_);
    charts_ = new ChartHost(
        mdi_, [this](QWidget* content, const QString& caption) {
            return addChildWindow(content, caption);
        },
        this);
    context_ = std::make_unique<GuiAnalysisContext>(
        this, *dialogs_, [this]() -> ReportWriter& { return *session_; }, charts_);
    context_->setWorksheetOpener(
        [this](Workbook&) -> Workbook& { return workbench_->worksheetForOutput().book; });
    Workspace::setCurrent(this);

    createActions();
    createMenus();
    createToolBar();
    connect(dialogs_.get(), &DialogRegistry::lastDialogChanged, this,
            &TMainForm::updateLastDialogEnabling);
    connect(mdi_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* window) {
        for (auto& [doc, sub] : worksheetWindows_)
            if (sub == window)
                workbench_->activate(*const_cast<WorksheetDoc*>(doc));
        updateSaveAction();
        updateManipEnabling();
    });
    connect(qApp, &QApplication::focusChanged, this, [this] { updateManipEnabling(); });
    updateLastDialogEnabling();
}

TMainForm::~TMainForm() {
    if (Workspace::current() == this)
        Workspace::setCurrent(nullptr);
    // The windows go first: they show documents the workbench owns, and
    // their closing must not reach the bookkeeping any more.
    QObject::disconnect(mdi_, nullptr, this, nullptr);
    QObject::disconnect(qApp, nullptr, this, nullptr);
    for (auto& [doc, sub] : worksheetWindows_)
        sub->removeEventFilter(this);
    delete mdi_;
    if (workbench_)
        workbench_->setListener(nullptr);
}

void TMainForm::startUp(const QString& commandLinePath) {
    if (started_)
        return;
    started_ = true;
    // The session first, so that it can take reports at once.
    session_ = new TSession;
    sessionWindow_ = mdi_->addSubWindow(session_);
    sessionWindow_->setWindowTitle("Session");
    sessionWindow_->installEventFilter(new MinimizeOnClose(sessionWindow_));
    connect(session_, &TSession::undoAvailable, this, [this] { updateUndoRedoActions(); });
    connect(session_, &TSession::redoAvailable, this, [this] { updateUndoRedoActions(); });
    setReportDecimalSeparator(TSession::reportDecimalSeparatorForLocale());

    workbench_ = std::make_unique<Workbench>();
    workbench_->setListener(this);
    worksheetCreated(*workbench_->workSheet());
    sessionWindow_->show();
    tile(Qt::Horizontal);
    activeWorksheetChanged(workbench_->activeWorkSheet());
    updateSaveAction();
    if (!commandLinePath.isEmpty())
        openWorksheetFile(commandLinePath);
}

// ---- Workspace ----

Workbook* TMainForm::activeWorkbook() {
    return workbench_ ? &workbench_->activeWorkSheet()->book : nullptr;
}

Workbook* TMainForm::primaryWorkbook() {
    return workbench_ ? &workbench_->workSheet()->book : nullptr;
}

AnalysisContext& TMainForm::analysisContext() { return *context_; }

void TMainForm::workbookChanged(Workbook& book) {
    for (auto& [doc, sub] : worksheetWindows_)
        if (&doc->book == &book)
            worksheetWindow(doc)->refresh();
}

// ---- Worksheet windows follow the workbench ----

void TMainForm::worksheetCreated(WorksheetDoc& doc) {
    auto* window = new TWorkSheet(doc);
    window->setGridShortcutsEnabled(false); // the Manip menu carries the keys
    QMdiSubWindow* sub = mdi_->addSubWindow(window);
    sub->setWindowTitle(QString::fromStdString(doc.caption));
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    sub->installEventFilter(this);
    worksheetWindows_[&doc] = sub;
    connect(window, &TWorkSheet::modified, this, [this, &doc] {
        if (!doc.currentFilePath.empty())
            action("file.save")->setEnabled(true);
    });
    connect(window, &TWorkSheet::selectionChanged, this, [this] { updateManipEnabling(); });
    sub->show();
}

void TMainForm::worksheetLoaded(WorksheetDoc& doc) {
    if (TWorkSheet* window = worksheetWindow(&doc))
        window->reloadFromDocument();
}

void TMainForm::worksheetClosing(WorksheetDoc& doc) {
    auto it = worksheetWindows_.find(&doc);
    if (it == worksheetWindows_.end())
        return;
    QMdiSubWindow* sub = it->second;
    worksheetWindows_.erase(it);
    sub->removeEventFilter(this);
    mdi_->removeSubWindow(sub);
    sub->deleteLater();
}

void TMainForm::activeWorksheetChanged(WorksheetDoc* doc) {
    auto it = worksheetWindows_.find(doc);
    if (it != worksheetWindows_.end() && mdi_->activeSubWindow() != it->second) {
        it->second->show();
        mdi_->setActiveSubWindow(it->second);
    }
    updateSaveAction();
}

TWorkSheet* TMainForm::worksheetWindow(const WorksheetDoc* doc) const {
    auto it = worksheetWindows_.find(doc);
    return it == worksheetWindows_.end() ? nullptr : qobject_cast<TWorkSheet*>(it->second->widget());
}

TWorkSheet* TMainForm::activeWorksheetWindow() const {
    return workbench_ ? worksheetWindow(workbench_->activeWorkSheet()) : nullptr;
}

QMdiSubWindow* TMainForm::addChildWindow(QWidget* content, const QString& caption) {
    QMdiSubWindow* sub = mdi_->addSubWindow(content);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowTitle(caption);
    sub->show();
    return sub;
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    // A worksheet's close button closes it through the workbench.
    if (event->type() == QEvent::Close) {
        for (auto& [doc, sub] : worksheetWindows_)
            if (sub == watched) {
                event->ignore();
                WorksheetDoc* closing = const_cast<WorksheetDoc*>(doc);
                QMetaObject::invokeMethod(
                    this, [this, closing] {
                        workbench_->closeWorksheet(*closing);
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

void TMainForm::openWorksheetFile(const QString& path, bool fromRecentList) {
    try {
        BusyCursor busy;
        workbench_->openWorksheetFile(path.toStdString(), fromRecentList);
    } catch (const Error& e) {
        showMessage(QString::fromStdString(e.what()));
    }
    updateSaveAction();
}

void TMainForm::saveCurrentWorksheet() {
    try {
        BusyCursor busy;
        workbench_->saveCurrentWorksheet();
        action("file.save")->setEnabled(false);
    } catch (const Error& e) {
        showMessage(QString::fromStdString(e.what()));
    }
}

void TMainForm::saveCurrentWorksheetAs(const QString& typed, int filterIndex) {
    const FileFormat formats[] = {FileFormat::Excel, FileFormat::Text, FileFormat::Html};
    try {
        BusyCursor busy;
        workbench_->saveCurrentWorksheetAs(typed.toStdString(), formats[std::clamp(filterIndex, 0, 2)]);
    } catch (const Error& e) {
        showMessage(QString::fromStdString(e.what()));
    }
}

void TMainForm::closeActiveWorksheet() {
    if (!workbench_)
        return;
    workbench_->closeWorksheet(*workbench_->activeWorkSheet());
    action("file.save")->setEnabled(false);
}

void TMainForm::showHelp(int context) {
    QString path = QDir(programFolder()).filePath("help/" + helpPage(context));
    if (!QFileInfo::exists(path) || !QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        showMessage("Help file error or not exists.");
}

void TMainForm::openSample(const QString& sampleCommand) {
    for (const Sample& sample : kSamples) {
        if (sampleCommand != sample.command)
            continue;
        QString path = QDir(programFolder()).filePath(QString("Example/") + sample.workbook);
        try {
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

void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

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

void TMainForm::createActions() {
    // Every command of the menus and the tool bar.
    for (const MenuRow& row : mainMenuRows()) {
        if (!row.command || action(row.command))
            continue;
        auto* a = new QAction(QString(row.caption), this);
        if (row.shortcut)
            a->setShortcut(QKeySequence(row.shortcut));
        actions_[row.command] = a;
    }
    auto session = [this](void (TSession::*slot)()) {
        return [this, slot] {
            if (session_)
                (session_->*slot)();
        };
    };
    auto sheet = [this](void (TWorkSheet::*slot)()) {
        return [this, slot] {
            if (TWorkSheet* w = activeWorksheetWindow())
                (w->*slot)();
        };
    };

    defineCommand("file.new", [this] { newWorksheet(); });
    defineCommand("file.open", [this] {
        QString path = QFileDialog::getOpenFileName(this, "Open", QString(),
                                                    "Excel Worksheets (*.xls);;Text (*.txt)");
        if (!path.isEmpty())
            openWorksheetFile(path);
    });
    defineCommand("file.close", [this] { closeActiveWorksheet(); });
    defineCommand("file.save", [this] { saveCurrentWorksheet(); });
    defineCommand("file.saveAs", [this] {
        QFileDialog dialog(this, "Save worksheet as");
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilters({"Excel files (*.xls)", "Text files (*.txt)", "HTML files (*.htm)"});
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return;
        int filter = static_cast<int>(dialog.nameFilters().indexOf(dialog.selectedNameFilter()));
        saveCurrentWorksheetAs(dialog.selectedFiles().first(), filter);
    });
    defineCommand("file.printWorksheet", sheet(&TWorkSheet::print));
    defineCommand("file.exit", [] { QApplication::exit(0); });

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

    defineCommand("window.cascade", [this] { mdi_->cascadeSubWindows(); });
    defineCommand("window.tileHorizontally", [this] { tile(Qt::Horizontal); });
    defineCommand("window.tileVertically", [this] { tile(Qt::Vertical); });
    defineCommand("window.minimizeAll", [this] {
        for (QMdiSubWindow* w : mdi_->subWindowList())
            w->showMinimized();
    });
    defineCommand("window.arrangeAll", [this] { arrangeIcons(); });

    defineCommand("help.contents", [this] { showHelp(0); });
    defineCommand("help.tutorials", [this] { showHelp(1002); });
    defineCommand("help.feedback", [this] { showHelp(1001); });
    defineCommand("help.homepage", [] { QDesktopServices::openUrl(QUrl(kHomepageUrl)); });
    defineCommand("help.about", [this] {
        TAboutBox about(this);
        about.exec();
    });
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
    action("none")->setEnabled(true); // "Replicates": present, does nothing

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
    action("select.byRange")->setEnabled(false); // data selection comes later
    action("select.byRows")->setEnabled(false);
}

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
    QMenu* file = menu("&File");
    connect(file, &QMenu::aboutToShow, this, [this] {
        rebuildRecentFiles();
        bool active = workbench_ != nullptr;
        if (active) {
            action("file.save")->setEnabled(true);
            action("file.saveAs")->setEnabled(true);
        }
    });
    connect(menu("&Edit"), &QMenu::aboutToShow, this, [this] {
        if (session_) {
            TSession::EditMenuState state = session_->editMenuState();
            action("edit.undo")->setEnabled(state.undo);
            action("edit.redo")->setEnabled(state.redo);
            action("edit.delete")->setEnabled(state.del);
        }
        updateLastDialogEnabling();
    });
    connect(menu("&Manip"), &QMenu::aboutToShow, this, [this] { updateManipEnabling(); });
}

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
        a->setIcon(toolIcon(row.command, style()));
        QString hint(row.hint);
        QString shortHint = hint.section('|', 0, 0);
        QString longHint = hint.contains('|') ? hint.section('|', 1) : shortHint;
        a->setToolTip(shortHint);
        a->setStatusTip(longHint);
        if (a->text().isEmpty() || a->text().contains('&'))
            a->setIconText(shortHint);
        bar->addAction(a);
    }
}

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
        QAction* entry = recentMenu_->addAction(QString("&%1 %2").arg(i + 1).arg(path));
        connect(entry, &QAction::triggered, this, [this, path] { openWorksheetFile(path, true); });
    }
}

void TMainForm::updateSaveAction() {
    if (QAction* a = action("file.saveAction"))
        a->setEnabled(workbench_ && workbench_->canSave());
}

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
void TMainForm::tile(Qt::Orientation orientation) {
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* w : mdi_->subWindowList())
        if (!w->isMinimized() && w->isVisible())
            windows.append(w);
    if (windows.isEmpty())
        return;
    const QRect area = mdi_->viewport()->rect();
    const int n = static_cast<int>(windows.size());
    for (int i = 0; i < n; ++i) {
        QRect r = orientation == Qt::Horizontal
                      ? QRect(0, area.height() * i / n, area.width(), area.height() / n)
                      : QRect(area.width() * i / n, 0, area.width() / n, area.height());
        windows[i]->showNormal();
        windows[i]->setGeometry(r);
    }
}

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
