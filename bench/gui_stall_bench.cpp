// How long the GUI thread goes without serving its events while the main
// window opens a 1,000,000 × 10 CSV file and describes its ten columns with
// histograms: the work runs on a worker thread, so only the handing over of
// report lines and chart windows should show. Run offscreen:
//   QT_QPA_PLATFORM=offscreen build/bench/gui_stall_bench

#include "bench_data.h"
#include "gui/app/main_form.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString file = QString::fromStdString(bigCsvFile().string());
    tallyra::TMainForm form;
    form.resize(1280, 900);
    form.show();
    form.startUp();

    // A timer that should fire every 2 ms: the longest gap between two
    // firings is the longest stall.
    QElapsedTimer clock;
    qint64 last = 0, longest = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    auto measure = [&](const char* what, const std::function<void()>& work) {
        QApplication::processEvents();
        clock.start();
        last = 0;
        longest = 0;
        ticker.start(2);
        work();
        QApplication::processEvents();
        ticker.stop();
        std::printf("%-34s %8.0f ms in all, longest GUI stall %6.1f ms\n", what,
                    clock.nsecsElapsed() / 1e6, longest / 1e6);
    };
    measure("open the 1,000,000 x 10 CSV", [&] { form.openWorksheetFile(file); });
    measure("describe 10 columns + histograms", [&] {
        form.runCommand("describe vars=C1,C2,C3,C4,C5,C6,C7,C8,C9,C10 graphs=histogram");
    });
    return 0;
}
