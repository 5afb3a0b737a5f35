#pragma once

#include "core/io/worksheet_file.h"
#include "core/worksheet/workbook.h"

#include <cstdint>
#include <filesystem>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace tallyra {

// One open worksheet: its workbook and what the main window knows about it.
struct WorksheetDoc {
    std::string caption;                   // "WorkSheet2***"
    std::filesystem::path currentFilePath; // empty until read from or saved to a file
    Workbook book;
    // The workbook's revision when it was last read or written.
    std::uint64_t savedRevision = 0;
    // What the last file read into it held that could not be read as meant
    // (see readWorksheetFile); whoever opened the file shows them.
    std::vector<std::string> readWarnings;

    // True when the cells changed since the worksheet was created, read or
    // saved: closing it then asks whether to save.
    bool isModified() const { return book.revision() != savedRevision; }
    // The caption without the marks of a new worksheet ("WorkSheet2").
    std::string plainCaption() const;
    // The name questions, the History and `use sheet=` know it by: its
    // file's name, or plainCaption when it has no file.
    std::string name() const;
};

// Told about changes to the set of worksheets, so that windows follow.
class WorkbenchListener {
public:
    virtual ~WorkbenchListener() = default;
    virtual void worksheetCreated(WorksheetDoc&) {}
    // The contents were replaced by a file.
    virtual void worksheetLoaded(WorksheetDoc&) {}
    // Called before the document is destroyed.
    virtual void worksheetClosing(WorksheetDoc&) {}
    virtual void activeWorksheetChanged(WorksheetDoc*) {}
};

// The worksheet bookkeeping of the main window: the open worksheets, the
// active and the primary one, the numbering of new worksheets and the recent
// files, with the rules for new, open, save, save as and close. There is
// always at least one worksheet.
class Workbench {
public:
    explicit Workbench(WorkbenchListener* listener = nullptr);
    ~Workbench();
    Workbench(const Workbench&) = delete;
    Workbench& operator=(const Workbench&) = delete;

    void setListener(WorkbenchListener* listener) { listener_ = listener; }

    // The worksheet analyses read (ActiveWorkSheet); never null.
    WorksheetDoc* activeWorkSheet() const { return active_; }
    // The primary worksheet (WorkSheet), target of most stored columns; never
    // null. When it closes while others stay open, the worksheet that becomes
    // active becomes the primary one.
    WorksheetDoc* workSheet() const { return primary_; }
    // The open worksheets in the order they were created, newest last.
    const std::vector<WorksheetDoc*>& worksheetStack() const { return stack_; }
    int nextSheetNumber() const { return nextSheetNumber_; }
    int openSheetCount() const { return openSheetCount_; }
    // Up to four file paths, newest first.
    const std::vector<std::string>& recentFiles() const { return recentFiles_; }

    // Makes an open worksheet the active one (its window was activated).
    void activate(WorksheetDoc& doc);

    // A new empty worksheet captioned "WorkSheet" + openSheetCount + "***"
    // (the count after the increase); it becomes active.
    WorksheetDoc& newWorksheet();

    // Opens a worksheet file: into the primary worksheet while nothing has
    // been opened and it is still empty, into the active worksheet when that
    // is empty, otherwise into a new worksheet "WorkSheet" + nextSheetNumber
    // + "***". The receiving worksheet records the path; unless the path
    // comes from the recent list it moves to the front of recentFiles.
    // Throws Error naming the file when it cannot be read; then nothing has
    // changed.
    // A CSV file is split at `csvSeparator` when it is not 0.
    WorksheetDoc& openWorksheetFile(const std::filesystem::path& path,
                                    bool fromRecentList = false, char csvSeparator = 0);
    // The same for a file already read into `contents` (read elsewhere, off
    // the thread that owns the worksheets).
    WorksheetDoc& openReadWorksheet(const std::filesystem::path& path, Workbook contents,
                                    bool fromRecentList = false,
                                    std::vector<std::string> warnings = {});

    // A worksheet restored after the program ended abnormally: opened as a
    // file is (into an empty worksheet or a new one), with `path` as its
    // file (empty when it had none), still marked modified and not added to
    // the recent files.
    WorksheetDoc& restoreWorksheet(Workbook contents, const std::filesystem::path& path);

    // The open worksheet called `name`: its caption without the marks of a
    // new worksheet ("WorkSheet2"), its file's name ("data.csv") or its
    // file's path; the newest when several match, null when none does.
    WorksheetDoc* findWorksheet(const std::string& name) const;

    // The worksheet a generated document (a design) is written into: the
    // active worksheet while it is empty, otherwise a new worksheet
    // "WorkSheet" + nextSheetNumber + "***" as for a file opened into a new
    // worksheet. Either way it becomes the active worksheet.
    WorksheetDoc& worksheetForOutput();

    // True when the active worksheet has a file path to save to.
    bool canSave() const { return !active_->currentFilePath.empty(); }
    // Writes the active worksheet to its file, in the format its extension
    // names. Throws Error when it has no path or the write fails.
    void saveCurrentWorksheet();
    // The path Save As writes for a typed name and the chosen filter: the
    // filter's extension is added unless the name already ends with it.
    static std::filesystem::path saveAsPath(const std::filesystem::path& typed, FileFormat filter);
    // Writes the active worksheet in the filter's format to saveAsPath and
    // returns that path. The worksheet's own path and the recent list stay.
    std::filesystem::path saveCurrentWorksheetAs(const std::filesystem::path& typed,
                                                 FileFormat filter);

    // Closes a worksheet without questions. Closing the last one creates a
    // fresh primary "WorkSheet1***" and restarts the numbering.
    void closeWorksheet(WorksheetDoc& doc);

private:
    WorksheetDoc& createWorksheet(std::string caption);
    void setActive(WorksheetDoc* doc);
    void rememberRecent(const std::string& path);

    WorkbenchListener* listener_;
    std::list<std::unique_ptr<WorksheetDoc>> docs_;
    std::vector<WorksheetDoc*> stack_;
    WorksheetDoc* active_ = nullptr;
    WorksheetDoc* primary_ = nullptr;
    int nextSheetNumber_ = 1;
    int openSheetCount_ = 1;
    std::vector<std::string> recentFiles_;
};

} // namespace tallyra
