/*
 * Runs long work on a std::thread while the GUI thread waits in a local QEventLoop. A Job, shared
 * through shared_ptr, carries the cancel flag, the finish flag, the progress fraction and the
 * caught exception between the two threads. JobProgress reports the fraction and throws
 * RunCancelled at a step once a cancel is asked and clean allows it. GuiThreadContext and
 * GuiThreadReport forward every effect on windows to the GUI thread and block until it is done.
 * While running_ is set, an application-wide event filter swallows input except for the Cancel
 * button and Esc, and timers show and refresh the status-bar indicator.
 */
#include "gui/dialogs/background_run.h"

#include "core/error.h"
#include "core/report/report_writer.h"

#include <QApplication>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <exception>
#include <string>
#include <thread>

namespace tallyra {

// What the GUI thread and the worker share about one run.
struct BackgroundRunner::Job {
    // Written by requestCancel on the GUI thread and read by JobProgress::step on the worker,
    // hence atomic.
    std::atomic<bool> cancelRequested{false};
    // Set by the worker once its body ends, before it posts the loop's quit; execute reads it to
    // choose between waiting, joining and detaching.
    std::atomic<bool> finished{false};
    // Below zero until the work reports a fraction; the bar then shows busy.
    std::atomic<double> fraction{-1.0};
    bool abandonable = false;
    std::exception_ptr error;       // read after the worker ended
    std::function<bool()> clean;    // asked on the worker thread
    QEventLoop* loop = nullptr;     // the GUI thread's wait; GUI thread only
};

class BackgroundRunner::JobProgress : public Progress {
public:
    explicit JobProgress(Job& job) : job_(job) {}
    // Runs on the worker. A negative fraction leaves the last one shown, and values above 1 are
    // held at 1. A cancel is only honoured when clean says nothing has been written yet; otherwise
    // the work goes on.
    void step(double fraction) override {
        if (fraction >= 0)
            job_.fraction = std::min(fraction, 1.0);
        if (job_.cancelRequested && (!job_.clean || job_.clean()))
            throw RunCancelled();
    }

private:
    Job& job_;
};

namespace {

// The report of the GUI's context, written line by line on the GUI thread.
class GuiThreadReport : public ReportWriter {
public:
    explicit GuiThreadReport(AnalysisContext& gui) : gui_(gui) {}
    void setReportTabs(int count, std::string_view format) override {
        call([&](ReportWriter& r) { r.setReportTabs(count, format); });
    }
    void addReportLine(std::string_view text) override {
        call([&](ReportWriter& r) { r.addReportLine(text); });
    }
    void addReportTitle(std::string_view text) override {
        call([&](ReportWriter& r) { r.addReportTitle(text); });
    }
    void addReportHeader(std::string_view text) override {
        call([&](ReportWriter& r) { r.addReportHeader(text); });
    }
    void showReportEnd() override {
        call([&](ReportWriter& r) { r.showReportEnd(); });
    }
    void addReportBoldLine(std::string_view text) override {
        call([&](ReportWriter& r) { r.addReportBoldLine(text); });
    }
    void setReportTabStops(const std::vector<double>& stops) override {
        call([&](ReportWriter& r) { r.setReportTabStops(stops); });
    }

private:
    // Each forwarded call captures its arguments by reference; onGuiThread returns only after the
    // call has run, so the string views are still alive then.
    template <class Call>
    void call(const Call& c) {
        BackgroundRunner::onGuiThread([&] { c(gui_.report()); });
    }
    AnalysisContext& gui_;
};

// The context an analysis on the worker thread sees: the GUI's context,
// each call made on the GUI thread.
class GuiThreadContext : public AnalysisContext {
public:
    GuiThreadContext(BackgroundRunner& runner, AnalysisContext& gui, Progress& progress)
        : runner_(runner), gui_(gui), report_(gui), progress_(progress) {
        // The script folder is copied once here instead of being asked of gui later from the
        // worker thread.
        setScriptFolder(gui.scriptFolder());
    }

    void showMessage(const std::string& text) override {
        // Goes through interactive so the message box gets the user's input despite the event
        // filter.
        runner_.interactive([&] { gui_.showMessage(text); });
    }
    void showWarning(const std::string& text) override {
        runner_.interactive([&] { gui_.showWarning(text); });
    }
    ReportWriter& report() override { return report_; }
    Progress& progress() override { return progress_; }
    void runStarting() override { onGui([&] { gui_.runStarting(); }); }

    ChartId showChart(const ChartSpec& chart) override {
        ChartId id = -1;
        onGui([&] { id = gui_.showChart(chart); });
        return id;
    }
    void updateChart(ChartId id, const ChartSpec& chart) override {
        onGui([&] { gui_.updateChart(id, chart); });
    }
    ChartSpec chart(ChartId id) const override {
        ChartSpec shown;
        onGui([&] { shown = gui_.chart(id); });
        return shown;
    }
    ChartId findChart(const std::string& caption) const override {
        ChartId id = -1;
        onGui([&] { id = gui_.findChart(caption); });
        return id;
    }
    std::vector<std::string> windowCaptions() const override {
        std::vector<std::string> captions;
        onGui([&] { captions = gui_.windowCaptions(); });
        return captions;
    }
    void playChartAnimation(ChartId id) override {
        onGui([&] { gui_.playChartAnimation(id); });
    }
    Workbook& worksheetForOutput(Workbook& active) override {
        Workbook* book = nullptr;
        onGui([&] { book = &gui_.worksheetForOutput(active); });
        // Set only after the GUI call returned a worksheet; from then on job->clean reports false,
        // so a cancel no longer stops the run.
        openedOutput_ = true;
        return *book;
    }
    void resultWarning(const std::string& text) override {
        AnalysisContext::resultWarning(text);
        onGui([&] { gui_.resultWarning(text); });
    }

    // True once the run has been given a worksheet to write a document into.
    bool openedOutput() const { return openedOutput_; }

private:
    static void onGui(const std::function<void()>& call) { BackgroundRunner::onGuiThread(call); }

    BackgroundRunner& runner_;
    AnalysisContext& gui_;
    GuiThreadReport report_;
    Progress& progress_;
    std::atomic<bool> openedOutput_{false};
};

// Only user input is blocked; paint, resize and timer events pass, so windows keep repainting
// during a run.
bool isInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return true;
    default:
        return false;
    }
}

} // namespace

BackgroundRunner::BackgroundRunner(QStatusBar* statusBar, QObject* parent)
    : QObject(parent), statusBar_(statusBar) {
    label_ = new QLabel(statusBar);
    bar_ = new QProgressBar(statusBar);
    bar_->setFixedWidth(180);
    bar_->setMaximumHeight(16);
    cancelButton_ = new QPushButton("Cancel", statusBar);
    cancelButton_->setToolTip("Stop this run (Esc)");
    cancelButton_->setFocusPolicy(Qt::NoFocus);
    statusBar->addPermanentWidget(label_);
    statusBar->addPermanentWidget(bar_);
    statusBar->addPermanentWidget(cancelButton_);
    label_->hide();
    bar_->hide();
    cancelButton_->hide();
    connect(cancelButton_, &QPushButton::clicked, this, &BackgroundRunner::requestCancel);

    // Fires once, 300 ms after the start, so a run that ends sooner never shows the indicator,
    // because setRunning(false) stops the timer. The update timer then polls the fraction every
    // 100 ms.
    showTimer_ = new QTimer(this);
    showTimer_->setSingleShot(true);
    showTimer_->setInterval(300);
    connect(showTimer_, &QTimer::timeout, this, &BackgroundRunner::showIndicator);
    updateTimer_ = new QTimer(this);
    updateTimer_->setInterval(100);
    connect(updateTimer_, &QTimer::timeout, this, &BackgroundRunner::updateIndicator);
}

BackgroundRunner::~BackgroundRunner() {
    if (running_)
        qApp->removeEventFilter(this);
}

RunOutcome BackgroundRunner::runAnalysis(const QString& label, AnalysisContext& gui,
                                         const std::function<RunOutcome(AnalysisContext&)>& work,
                                         std::function<bool()> clean) {
    // Job, progress and context live on this stack. The run is never abandonable, so execute
    // always waits for the worker to end before they go.
    auto job = std::make_shared<Job>();
    JobProgress progress(*job);
    GuiThreadContext context(*this, gui, progress);
    // A cancel is clean only while no output worksheet has been opened and the caller's check, if
    // given, agrees.
    job->clean = [&context, clean = std::move(clean)] {
        return !context.openedOutput() && (!clean || clean());
    };
    RunOutcome outcome = RunOutcome::Stopped;
    execute(label, job, [&] { outcome = work(context); }, false);
    return outcome;
}

void BackgroundRunner::run(const QString& label, const std::function<void(Progress&)>& work,
                           bool abandonable) {
    auto job = std::make_shared<Job>();
    // An abandoned job outlives this call: it owns its progress and work.
    auto progress = std::make_shared<JobProgress>(*job);
    // The lambda holds copies of job, progress and work, so a detached worker still has them after
    // run returns.
    execute(label, job, [job, progress, work] { work(*progress); }, abandonable);
}

void BackgroundRunner::execute(const QString& label, std::shared_ptr<Job> job,
                               std::function<void()> body, bool abandonable) {
    // One run at a time: job_, the event filter and the indicator each serve a single run.
    if (running_)
        throw Error("Another run is still in progress.");
    job->abandonable = abandonable;
    job_ = job;
    label_->setText(label);
    setRunning(true);
    showTimer_->start();

    QEventLoop loop;
    job->loop = &loop;
    // Every exception, RunCancelled included, is stored here and rethrown on the GUI thread below.
    // The quit is queued to the GUI thread, where loop is set and cleared, and checks it for null
    // because an abandoned wait has already ended.
    std::thread worker([job, body = std::move(body)] {
        try {
            body();
        } catch (...) {
            job->error = std::current_exception();
        }
        job->finished = true;
        QMetaObject::invokeMethod(
            qApp, [job] { if (job->loop) job->loop->quit(); }, Qt::QueuedConnection);
    });
    // A worker that finished before this check is not waited for, and its queued quit later finds
    // loop null. One that finishes after the check posts a quit that the loop will process.
    if (!job->finished)
        loop.exec();
    job->loop = nullptr;
    // Only a stopped abandonable job leaves the wait before it finished.
    const bool abandoned = !job->finished;
    // The detached worker keeps the job alive through its own shared pointer.
    if (abandoned)
        worker.detach();
    else
        worker.join();

    // The indicator and the filter are taken down before any rethrow, so input works again after a
    // failed or cancelled run.
    setRunning(false);
    job_.reset();
    if (abandoned)
        throw RunCancelled();
    if (job->error)
        std::rethrow_exception(job->error);
}

void BackgroundRunner::setRunning(bool running) {
    running_ = running;
    if (running) {
        qApp->installEventFilter(this);
    } else {
        qApp->removeEventFilter(this);
        showTimer_->stop();
        updateTimer_->stop();
        label_->hide();
        bar_->hide();
        cancelButton_->hide();
    }
    if (runningChanged)
        runningChanged(running);
}

void BackgroundRunner::showIndicator() {
    if (!running_)
        return;
    label_->show();
    bar_->show();
    cancelButton_->show();
    // A cancel asked for with Esc before the indicator showed keeps the button disabled.
    cancelButton_->setEnabled(!job_->cancelRequested);
    updateIndicator();
    updateTimer_->start();
}

void BackgroundRunner::updateIndicator() {
    if (!job_)
        return;
    const double fraction = job_->fraction;
    if (fraction < 0) {
        bar_->setRange(0, 0); // busy
    } else {
        bar_->setRange(0, 1000);
        // The fraction is shown in thousandths: 0.4237 becomes 423.
        bar_->setValue(static_cast<int>(fraction * 1000));
    }
}

void BackgroundRunner::requestCancel() {
    if (!job_ || job_->cancelRequested)
        return;
    job_->cancelRequested = true;
    label_->setText(label_->text() + " - stopping");
    cancelButton_->setEnabled(false);
    // Abandonable work is left at once by ending the wait. Other work keeps the loop running until
    // its next step throws or it finishes.
    if (job_->abandonable && job_->loop)
        job_->loop->quit();
}

void BackgroundRunner::onGuiThread(const std::function<void()>& call) {
    // On the GUI thread the call runs directly, because a blocking queued call to its own thread
    // would wait forever.
    if (QThread::currentThread() == qApp->thread()) {
        call();
        return;
    }
    std::exception_ptr error;
    // The exception is caught inside the queued call and carried back, so it comes out on the
    // worker thread that asked.
    QMetaObject::invokeMethod(
        qApp,
        [&] {
            try {
                call();
            } catch (...) {
                error = std::current_exception();
            }
        },
        Qt::BlockingQueuedConnection);
    if (error)
        std::rethrow_exception(error);
}

void BackgroundRunner::interactive(const std::function<void()>& call) {
    onGuiThread([&] {
        ++interactive_;
        // The guard lowers the depth even when call throws. Nested calls count up, and input
        // passes while any of them is open.
        struct Leave {
            int& depth;
            ~Leave() { --depth; }
        } leave{interactive_};
        call();
    });
}

bool BackgroundRunner::eventFilter(QObject* watched, QEvent* event) {
    // The filter sits on the whole application and sees every object's events. It passes
    // everything while no run goes on or an interactive call is open.
    if (!running_ || interactive_ > 0)
        return false;
    // A menu command's key: nothing starts while a run goes on.
    if (event->type() == QEvent::Shortcut)
        return true;
    // Input reaches windows first and then their widgets; it is judged at
    // the widget, where the Cancel button can be told apart.
    if (!watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    // The window manager's close button; the program's own closing (a
    // finished report closes its dialog) goes on.
    if (event->type() == QEvent::Close && event->spontaneous() && widget->isWindow()) {
        event->ignore();
        return true;
    }
    if (!isInput(event->type()))
        return false;
    // Clicks on the Cancel button and its children pass, so it can still stop the run.
    if (widget == cancelButton_ || cancelButton_->isAncestorOf(widget))
        return false;
    // Esc asks to stop and is then swallowed like all other input.
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
        requestCancel();
    return true;
}

} // namespace tallyra
