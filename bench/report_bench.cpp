// Report hot paths: writing a long report, number pictures, RTF documents and,
// with the GUI, the session window appending, scrolling and searching.

#include "core/report/number_format.h"
#include "core/report/report_document.h"
#include "core/report/report_files.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <sstream>
#include <string>

#ifdef TALLYRA_BENCH_SESSION
#include "gui/message_box.h"
#include "gui/session/session.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QScrollBar>
#endif

namespace {

using namespace tallyra;

// One table row as the descriptive statistics prints it.
std::string reportRow(int i) {
    std::string row = "C" + std::to_string(i % 50 + 1) + ":Weight";
    for (int k = 0; k < 8; ++k) {
        row += '\t';
        row += formatReportNumber(i * 0.731 + k * 1.37, "0.00000", '.');
    }
    return row;
}

template <class Writer> void writeReport(Writer& report, int lines) {
    report.setReportTabs(9, "0.00000");
    report.addReportLine("");
    report.addReportTitle("Descriptive Statistics");
    report.addReportHeader("Variable\tN\tMean\tMedian\tTrMean\tStd.Dev.\tSEMean\tMin\tMax");
    for (int i = 0; i < lines; ++i)
        report.addReportLine(reportRow(i));
    report.showReportEnd();
}

void BM_FormatReportNumber(benchmark::State& state) {
    double v = 0.123456789;
    for (auto _ : state) {
        benchmark::DoNotOptimize(formatReportNumber(v, "0.00000", '.'));
        v += 1.000001;
    }
}
BENCHMARK(BM_FormatReportNumber);

void BM_ReportDocumentAppend100k(benchmark::State& state) {
    for (auto _ : state) {
        ReportDocument doc;
        writeReport(doc, 100000);
        benchmark::DoNotOptimize(doc.paragraphs().size());
    }
}
BENCHMARK(BM_ReportDocumentAppend100k)->Unit(benchmark::kMillisecond);

void BM_RtfWriteAndRead100k(benchmark::State& state) {
    ReportDocument doc;
    writeReport(doc, 100000);
    for (auto _ : state) {
        std::ostringstream out;
        writeReportRtf(doc, out);
        ReportDocument back = readRtf(out.str());
        benchmark::DoNotOptimize(back.paragraphs().size());
    }
}
BENCHMARK(BM_RtfWriteAndRead100k)->Unit(benchmark::kMillisecond);

#ifdef TALLYRA_BENCH_SESSION

// A report of 100,000 lines appended to a shown session, until it has been
// brought to the front and scrolled to its end.
void BM_SessionAppend100k(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto session = std::make_unique<TSession>();
        session->resize(800, 600);
        session->show();
        QApplication::processEvents();
        state.ResumeTiming();
        writeReport(*session, 100000);
        QApplication::processEvents();
        state.PauseTiming();
        session.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SessionAppend100k)->Unit(benchmark::kMillisecond)->Iterations(3);

// A session of 1,000,000 lines, made once.
TSession& millionLineSession() {
    static TSession* session = [] {
        auto* s = new TSession;
        s->resize(800, 600);
        s->show();
        for (int i = 0; i < 10; ++i)
            writeReport(*s, 100000);
        s->addReportLine("needle at the end");
        QApplication::processEvents();
        return s;
    }();
    return *session;
}

// One scroll step of the million-line session, painted.
void BM_Session1MScrollAndPaint(benchmark::State& state) {
    TSession& session = millionLineSession();
    QScrollBar* bar = session.richEdit()->verticalScrollBar();
    int step = 0;
    for (auto _ : state) {
        bar->setValue(static_cast<int>(bar->maximum() * ((step++ * 37) % 100) / 100.0));
        session.richEdit()->viewport()->repaint();
    }
}
BENCHMARK(BM_Session1MScrollAndPaint)->Unit(benchmark::kMillisecond);

// Find from the top to a match on the last line of the million-line session.
void BM_Session1MFind(benchmark::State& state) {
    TSession& session = millionLineSession();
    ScopedMessageRecorder quiet;
    for (auto _ : state) {
        session.richEdit()->setTextCursor(QTextCursor(session.richEdit()->document()));
        bool found = session.findNext("needle", {});
        if (!found) state.SkipWithError("needle not found");
    }
}
BENCHMARK(BM_Session1MFind)->Unit(benchmark::kMillisecond);

#endif

} // namespace

int main(int argc, char** argv) {
#ifdef TALLYRA_BENCH_SESSION
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
#endif
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
