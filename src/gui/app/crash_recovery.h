#pragma once

#include <QDateTime>
#include <QLockFile>
#include <QString>

#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tallyra {

class ReportDocument;
class Workbook;

// Copies of the unsaved work, written every few minutes into a folder of
// this program run under the user's data folder, so that a crash loses at
// most those minutes. A normal end removes the folder; the next start finds
// the folders of runs that did not end normally (their lock is no longer
// held) and offers to restore them.
class CrashRecovery {
public:
    // `root` holds one folder per running program.
    explicit CrashRecovery(QString root);
    // Waits for a write in progress.
    ~CrashRecovery();
    CrashRecovery(const CrashRecovery&) = delete;
    CrashRecovery& operator=(const CrashRecovery&) = delete;

    // The recovery folder under the user's data location.
    static QString defaultRoot();

    // One modified worksheet: `key` tells it apart between saves and
    // `revision` says whether it changed since the last one.
    struct Worksheet {
        std::uintptr_t key = 0;
        std::uint64_t revision = 0;
        std::string caption; // as the window showed it
        std::string path;    // its file; empty when it has none
    };
    // True when this worksheet's copy is missing or older than `revision`.
    bool needsWrite(std::uintptr_t key, std::uint64_t revision) const;
    // Writes, on a worker thread, the worksheets whose `books` entry is set
    // (copies taken by the caller; the others keep their last copy), the
    // session when given, and then the list of them, each file written
    // atomically; copies of worksheets no longer listed are removed. Does
    // nothing while the previous write goes on.
    void save(const std::vector<Worksheet>& worksheets,
              std::vector<std::shared_ptr<const Workbook>> books,
              std::shared_ptr<const ReportDocument> session);
    // Waits for the write in progress, if any.
    void waitForSave();
    // The normal end: removes this run's folder.
    void clear();

    // What a run that did not end normally left behind.
    struct LeftWorksheet {
        QString file; // the copy
        std::string caption;
        std::string path;
    };
    struct Left {
        QString folder;
        QDateTime saved;
        std::vector<LeftWorksheet> worksheets;
        QString sessionFile; // empty when the session was not saved
    };
    static std::vector<Left> leftBehind(const QString& root);
    // Removes what a run left (restored or declined).
    static void discard(const Left& left);

private:
    struct Written {
        QString file;
        std::uint64_t revision = 0;
    };
    QString root_;
    QString folder_;
    QLockFile lock_;
    bool locked_ = false;
    std::map<std::uintptr_t, Written> written_;
    QString sessionFile_;
    std::future<void> writing_;
    int nextFile_ = 1;
};

} // namespace tallyra
