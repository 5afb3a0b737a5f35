#pragma once

#include "core/analysis/context.h"
#include "core/analysis/run_outcome.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QTimer;

namespace tallyra {

// Runs long work off the GUI thread, so that the windows keep painting while
// an analysis computes or a file is read or written. The caller waits in a
// local event loop until the work ends. Meanwhile the user's input goes
// nowhere except to stop the work: Esc, or the Cancel button that shows in
// the status bar with the progress once the work has taken 0.3 s. What the
// work does to windows (report lines, charts, messages, new worksheets) is
// handed to the GUI thread in order and waited for, so it happens exactly as
// it would on one thread.
class BackgroundRunner : public QObject {
    Q_OBJECT
public:
    explicit BackgroundRunner(QStatusBar* statusBar, QObject* parent = nullptr);
    ~BackgroundRunner() override;

    // Runs `work` on a worker thread with a context that hands `gui`'s
    // effects to the GUI thread. Returns what the work returned and rethrows
    // what it threw: RunCancelled when the user stopped it while `clean`
    // (asked on the worker thread) still said nothing had been written.
    RunOutcome runAnalysis(const QString& label, AnalysisContext& gui,
                           const std::function<RunOutcome(AnalysisContext&)>& work,
                           std::function<bool()> clean);

    // Runs file work on a worker thread and rethrows what it threw. When the
    // user stops it, `abandonable` work is left to end unseen (its result is
    // dropped: reading a file) and RunCancelled is thrown at once; other work
    // (writing a file) runs to its end first.
    void run(const QString& label, const std::function<void(Progress&)>& work, bool abandonable);

    bool isRunning() const { return running_; }
    // What Esc and Cancel do: ask the work to stop at its next clean point.
    void requestCancel();

    // Told on the GUI thread when a run starts (true) and ends (false):
    // worksheet windows stop painting data the work may be writing.
    std::function<void(bool running)> runningChanged;

    // The status bar's widgets, for tests: visible while the progress shows.
    QPushButton* cancelButton() const { return cancelButton_; }
    QProgressBar* progressBar() const { return bar_; }

    // Runs `call` on the GUI thread and waits for it; an exception it throws
    // comes out here. On the GUI thread it simply runs.
    static void onGuiThread(const std::function<void()>& call);
    // The same for a call that talks to the user (a message box): input is
    // let through while it lasts.
    void interactive(const std::function<void()>& call);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Job;
    class JobProgress;
    // Starts `body` on a worker thread and waits for it; rethrows.
    void execute(const QString& label, std::shared_ptr<Job> job,
                 std::function<void()> body, bool abandonable);
    void showIndicator();
    void updateIndicator();
    void setRunning(bool running);

    QStatusBar* statusBar_;
    QLabel* label_;
    QProgressBar* bar_;
    QPushButton* cancelButton_;
    QTimer* showTimer_;
    QTimer* updateTimer_;
    std::shared_ptr<Job> job_;
    bool running_ = false;
    int interactive_ = 0;
};

} // namespace tallyra
