#pragma once

#include "core/workspace/workbench.h"
#include "gui/workspace.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QMdiArea;
class QMdiSubWindow;
class QMenu;

namespace tallyra {

class BackgroundRunner;
class CrashRecovery;
class ChartHost;
class DialogRegistry;
class GuiAnalysisContext;
class THistory;
class THelpWindow;
class TSession;
class TSlR;
class TSlRg;
class TWorkSheet;

// The main window: the multiple-document frame that owns the worksheets,
// the session and the analysis dialogs, with the menu bar, tool bar and
// status bar. Every menu command goes through one dispatch table of named
// actions (see menu_table.h); analysis commands open their dialogs through
// the DialogRegistry.
class TMainForm : public QMainWindow, public Workspace, private WorkbenchListener {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    // The start-up of the first show: the primary worksheet and the session
    // windows, tiled horizontally, then the command-line path if any (all
    // arguments joined by single spaces).
    void startUp(const QString& commandLinePath = QString());

    Workbench& workbench() { return *workbench_; }
    TSession* session() const { return session_; }
    DialogRegistry& dialogs() const { return *dialogs_; }
    QMdiArea* mdiArea() const { return mdi_; }
    // The action of a command of the dispatch table, or null.
    QAction* action(const QString& command) const;
    // The worksheet window of a document.
    TWorkSheet* worksheetWindow(const WorksheetDoc* doc) const;
    TWorkSheet* activeWorksheetWindow() const;
    // Puts a child window (a chart) into the MDI area and shows it.
    QMdiSubWindow* addChildWindow(QWidget* content, const QString& caption);
    // The menu of the menu bar with the given caption ("&File").
    QMenu* menu(const QString& caption) const;

    // Workspace
    Workbook* activeWorkbook() override;
    Workbook* primaryWorkbook() override;
    AnalysisContext& analysisContext() override;
    void workbookChanged(Workbook& book) override;
    std::string activeWorksheetFile() override;
    std::string activeWorksheetName() override;
    bool activateWorksheet(const std::string& name) override;

    // The History window, opened (or brought to the front) on demand.
    THistory* showHistory();
    // File > Run Script...: a script file run on the active worksheet.
    void runScriptFile(const QString& path);

    // File commands. Errors are shown in message boxes.
    void newWorksheet();
    void openWorksheetFile(const QString& path, bool fromRecentList = false);
    void saveCurrentWorksheet();
    // Save As with a typed name and the chosen filter (0 .xls, 1 .txt, 2 .htm).
    void saveCurrentWorksheetAs(const QString& typed, int filterIndex);
    void closeActiveWorksheet();
    // Opens a page of the help folder ("contents.html") in the help window,
    // over the window `from` belongs to (a dialog's own, so that the dialog
    // does not block it); "Help file error or not exists." when the page is
    // missing.
    void showHelp(const QString& page, QWidget* from = nullptr);
    // F1 in an analysis dialog: the page of the command the dialog runs
    // (helpCommandOfDialog), or the contents when it has none.
    void showDialogHelp(const QString& dialog, QWidget* from);
    // The help window once it has been opened, else null.
    THelpWindow* helpWindow() const;
    void openSample(const QString& sampleCommand);

    // The question before a modified worksheet closes.
    enum class SaveAnswer { Save, Discard, Cancel };
    using SaveQuestion = std::function<SaveAnswer(const QString& question)>;
    // The Save As dialog's answer: the typed name and the filter index
    // (as for saveCurrentWorksheetAs), or nothing when cancelled.
    using SaveAsQuestion = std::function<std::optional<std::pair<QString, int>>()>;
    // Replaces the message box and the file dialog (tests answer them).
    void setSaveQuestions(SaveQuestion save, SaveAsQuestion saveAs);
    // Asks "Save changes to ...?" when the worksheet is modified and saves
    // it when told to (Save As when it has no file). True when it may close;
    // false after Cancel or a failed or cancelled save.
    bool confirmClose(WorksheetDoc& doc);
    // Before the program ends: one modified worksheet gets that question;
    // several get one question listing them, answered with Save All,
    // Discard All or Cancel.
    bool confirmExit();

    // Copies of the unsaved worksheets and the session go to `root` (the
    // user's data location when empty) every few minutes (the setting
    // recovery/intervalMinutes, 2 by default); start-up then offers what a
    // run that did not end normally left there. Call before startUp.
    void enableCrashRecovery(const QString& root = QString());
    // Writes the copies now (the timer does this); waits for the write when
    // `wait` is set.
    void saveRecoveryNow(bool wait = false);
    // Replaces the question whether to restore (tests answer it).
    void setRecoveryQuestion(std::function<bool(const QString& question)> question) {
        recoveryQuestion_ = std::move(question);
    }

    // Runs long work off the GUI thread with progress and Cancel.
    BackgroundRunner& runner() const { return *runner_; }

    // The data selection windows, shown on demand (one instance each).
    void showSelectionWindow(bool byRows);
    TSlRg* selectionByRangeWindow() const;
    TSlR* selectionByRowWindow() const;

    // Where the program's help pages and example workbooks live (beside the
    // program unless set, e.g. by tests).
    static QString programFolder();
    static void setProgramFolder(const QString& folder);

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    void historyChanged() override;
    // Analyses run off the GUI thread, except `open` and `use`, which act
    // on the windows themselves.
    RunOutcome executeCommand(const CommandLine& command, Workbook& book) override;

private:
    // The question with buttons `save` and `discard` (each with its access
    // key) and Cancel; the test hook answers it when set.
    SaveAnswer askSave(const QString& question, const QString& save, const QString& discard);
    // Saves a worksheet about to close (Save As when it has no file); false
    // when that failed or was cancelled.
    bool saveBeforeClosing(WorksheetDoc& doc);

    // WorkbenchListener
    void worksheetCreated(WorksheetDoc& doc) override;
    void worksheetLoaded(WorksheetDoc& doc) override;
    void worksheetClosing(WorksheetDoc& doc) override;
    void activeWorksheetChanged(WorksheetDoc* doc) override;

    void createActions();
    void createMenus();
    void createToolBar();
    void defineCommand(const QString& command, std::function<void()> handler);
    void runOnFocusedText(const char* member);
    void rebuildRecentFiles();
    void updateSaveAction();
    void updateManipEnabling();
    void updateLastDialogEnabling();
    void updateUndoRedoActions();
    void listWindowsInMenu();
    void tile(Qt::Orientation orientation);
    void cascade();
    // Cascades these windows from the top left, in order, each raised.
    void cascadeWindows(const QList<QMdiSubWindow*>& windows);
    void placeNewWindow(QMdiSubWindow* window, QSize preferred);
    void arrangeIcons();
    void showMessage(const QString& text);
    // At start-up: offers the work left by runs that did not end normally.
    void offerRecovery();
    // Writes the active worksheet (`work` does the writing) off the GUI
    // thread; an Error is shown. False when it failed.
    bool runSave(const QString& label, const std::function<void()>& work);
    // The help window, created on first use (again when the program folder
    // changed), belonging to `from`'s window or to this one.
    THelpWindow& helpWindowOver(QWidget* from);

    std::unique_ptr<Workbench> workbench_;
    std::unique_ptr<DialogRegistry> dialogs_;
    ChartHost* charts_ = nullptr;
    std::unique_ptr<GuiAnalysisContext> context_;
    BackgroundRunner* runner_ = nullptr;
    std::unique_ptr<CrashRecovery> recovery_;
    QString recoveryRoot_;
    std::function<bool(const QString&)> recoveryQuestion_;
    int sessionRevisionSaved_ = -1;
    std::size_t recoveryListSize_ = 0;
    QMdiArea* mdi_;
    TSession* session_ = nullptr;
    QMdiSubWindow* sessionWindow_ = nullptr;
    std::map<const WorksheetDoc*, QMdiSubWindow*> worksheetWindows_;
    std::map<QString, QAction*> actions_;
    std::map<QString, QMenu*> menus_;
    QMenu* recentMenu_ = nullptr;
    QPointer<THistory> history_;
    std::vector<QAction*> windowListActions_;
    SaveQuestion saveQuestion_;
    SaveAsQuestion saveAsQuestion_;
    bool exitConfirmed_ = false;
    QPointer<TSlRg> slRg_;
    QPointer<TSlR> slR_;
    QPointer<THelpWindow> help_;
    bool started_ = false;
    int placedWindows_ = 0;       // new child windows placed so far (the cascade step)
    QElapsedTimer startupTiling_; // since the start-up tiling
};

} // namespace tallyra
