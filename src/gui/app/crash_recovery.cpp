/*
 * Keeps crash-recovery copies of open worksheets and the report session in a folder for this run,
 * named by process id and start time and guarded by a lock file held for the whole run. save
 * decides on the calling thread which worksheets to write and updates the bookkeeping in written_,
 * then hands all file writing to one std::async task kept in writing_. A save that comes while
 * that task still runs is skipped; waitForSave, clear and the destructor block on it. leftBehind
 * scans the root for run folders whose lock can be taken, reads each manifest and reports what can
 * be restored; discard deletes such a folder and its lock.
 */
#include "gui/app/crash_recovery.h"

#include "core/io/worksheet_file.h"
#include "core/report/report_files.h"
#include "core/worksheet/workbook.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

#include <sstream>

namespace tallyra {

namespace {

constexpr const char* kManifest = "recovery.json";

// The lock sits beside the folder, not in it ("run-12-34.lock" next to "run-12-34"), so it exists
// before the folder is made and survives clear().
QString lockPath(const QString& folder) { return folder + ".lock"; }

bool writeAtomically(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a crash or
    // short write leaves the previous copy intact.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

} // namespace

CrashRecovery::CrashRecovery(QString root)
    : root_(std::move(root)),
      // The start time too: a later run may get a crashed run's process id.
      folder_(QDir(root_).filePath(QString("run-%1-%2")
                                       .arg(QCoreApplication::applicationPid())
                                       .arg(QDateTime::currentMSecsSinceEpoch()))),
      lock_(lockPath(folder_)) {
    // A stale time of 0 turns off age-based takeover; only a lock whose owning process is gone can
    // be taken by another run.
    lock_.setStaleLockTime(0); // held for the whole run
    QDir().mkpath(root_);
    // Does not wait. If the lock is not obtained, locked_ stays false and every save of this run
    // does nothing. The root is created first because the lock file lives in it.
    locked_ = lock_.tryLock(0);
}

// Blocks until the worker finishes, so the object does not go away in the middle of a write.
CrashRecovery::~CrashRecovery() { waitForSave(); }

QString CrashRecovery::defaultRoot() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation))
        .filePath("recovery");
}

bool CrashRecovery::needsWrite(std::uintptr_t key, std::uint64_t revision) const {
    auto it = written_.find(key);
    // Any differing revision counts, not only a newer one.
    return it == written_.end() || it->second.revision != revision;
}

void CrashRecovery::save(const std::vector<Worksheet>& worksheets,
                         std::vector<std::shared_ptr<const Workbook>> books,
                         std::shared_ptr<const ReportDocument> session) {
    if (!locked_)
        return; // another run of the same process id holds the folder
    // A zero wait only polls. If a write is still running the call returns before touching
    // written_, so the next save starts from the same state and retries.
    if (writing_.valid()) {
        if (writing_.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            return;
        // get() releases the finished task's state and rethrows anything the task threw.
        writing_.get();
    }
    QDir().mkpath(folder_);

    // What to write, and the list as it will stand.
    struct Job {
        QString file;
        std::shared_ptr<const Workbook> book;
    };
    std::vector<Job> jobs;
    QJsonArray list;
    std::map<std::uintptr_t, Written> kept;
    for (std::size_t i = 0; i < worksheets.size(); ++i) {
        const Worksheet& w = worksheets[i];
        auto it = written_.find(w.key);
        // A known worksheet keeps its file name. A new one takes the next number: the first is
        // worksheet-1.ods, the next worksheet-2.ods, and numbers are not reused within the run.
        Written entry = it != written_.end()
                            ? it->second
                            : Written{QString("worksheet-%1.ods").arg(nextFile_++), 0};
        // books runs parallel to worksheets. A missing or null entry keeps the last copy and its
        // old revision, so needsWrite still reports that worksheet.
        if (i < books.size() && books[i]) {
            jobs.push_back({QDir(folder_).filePath(entry.file), books[i]});
            entry.revision = w.revision;
        }
        // kept holds only the worksheets passed now, so closed worksheets drop out of written_.
        kept[w.key] = entry;
        list.append(QJsonObject{{"file", entry.file},
                                {"caption", QString::fromStdString(w.caption)},
                                {"path", QString::fromStdString(w.path)}});
    }
    // Copies of worksheets absent from this call are deleted by the worker after the manifest has
    // been written.
    std::vector<QString> stale;
    for (const auto& [key, entry] : written_)
        if (!kept.count(key))
            stale.push_back(QDir(folder_).filePath(entry.file));
    written_ = std::move(kept);
    // Once set, the session name stays in later manifests even when a save passes no session.
    if (session)
        sessionFile_ = "session.rtf";
    QJsonObject manifest{{"saved", QDateTime::currentDateTime().toString(Qt::ISODate)},
                         {"worksheets", list},
                         {"session", sessionFile_}};
    const QString folder = folder_;
    // The lambda captures copies and shared pointers only, so the worker never reads members that
    // the GUI thread may change, and the const snapshots stay alive until it ends.
    writing_ = std::async(std::launch::async, [jobs, session, manifest, stale, folder] {
        bool ok = true;
        for (const Job& job : jobs) {
            try {
                // A failing worksheet does not stop the others, but it prevents the manifest from
                // being rewritten.
                writeWorksheetFile(*job.book, job.file.toStdString(), FileFormat::Ods);
            } catch (const std::exception&) {
                ok = false;
            }
        }
        if (session) {
            std::ostringstream rtf;
            writeReportRtf(*session, rtf);
            const std::string bytes = rtf.str();
            // Writing comes first in the expression, so the session is still written when an
            // earlier worksheet failed.
            ok = writeAtomically(QDir(folder).filePath("session.rtf"),
                                 QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()))) &&
                 ok;
        }
        // The list last, so that it never names a copy not yet written.
        if (ok)
            writeAtomically(QDir(folder).filePath(kManifest),
                            QJsonDocument(manifest).toJson(QJsonDocument::Indented));
        // Stale copies are removed after the manifest, so a manifest that is written no longer
        // names them.
        for (const QString& file : stale)
            QFile::remove(file);
    });
}

void CrashRecovery::waitForSave() {
    // A future without state cannot be waited on. get() leaves the future invalid, so a second
    // call does nothing.
    if (writing_.valid())
        writing_.get();
}

void CrashRecovery::clear() {
    waitForSave();
    // Only the folder goes; the lock file beside it stays held until lock_ is destroyed. With
    // written_ cleared, the next save writes every worksheet again.
    QDir(folder_).removeRecursively();
    written_.clear();
    sessionFile_.clear();
}

std::vector<CrashRecovery::Left> CrashRecovery::leftBehind(const QString& root) {
    std::vector<Left> left;
    const QDir dir(root);
    // Only directories are listed, so the .lock files beside them are skipped.
    for (const QString& name : dir.entryList({"run-*"}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString folder = dir.filePath(name);
        // A folder whose lock is still held belongs to a running program.
        // (However old it is: a program may run for days.)
        QLockFile lock(lockPath(folder));
        lock.setStaleLockTime(0);
        // This fails for any live run, including the current one, whose own lock is held, so its
        // folder is never reported or deleted.
        if (!lock.tryLock(0))
            continue;
        // The lock is only a probe; unlocking removes the lock file.
        lock.unlock();
        QFile file(QDir(folder).filePath(kManifest));
        if (!file.open(QIODevice::ReadOnly)) {
            QDir(folder).removeRecursively(); // nothing was saved in time
            continue;
        }
        // A manifest that does not parse gives an empty object: no worksheets and no session, so
        // the run is not reported, but its folder stays.
        const QJsonObject manifest = QJsonDocument::fromJson(file.readAll()).object();
        Left entry{folder, QDateTime::fromString(manifest["saved"].toString(), Qt::ISODate), {}, {}};
        for (const QJsonValue& value : manifest["worksheets"].toArray()) {
            const QJsonObject w = value.toObject();
            entry.worksheets.push_back({QDir(folder).filePath(w["file"].toString()),
                                        w["caption"].toString().toStdString(),
                                        w["path"].toString().toStdString()});
        }
        // An empty name means no session was ever written in that run.
        if (const QString session = manifest["session"].toString(); !session.isEmpty())
            entry.sessionFile = QDir(folder).filePath(session);
        if (!entry.worksheets.empty() || !entry.sessionFile.isEmpty())
            left.push_back(std::move(entry));
    }
    return left;
}

void CrashRecovery::discard(const Left& left) {
    // The lock is removed separately because it lies outside the folder.
    QDir(left.folder).removeRecursively();
    QFile::remove(lockPath(left.folder));
}

} // namespace tallyra
