#include "gui/app/main_form.h"

#include <QApplication>
#include <QStringList>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tallyra");

    tallyra::TMainForm window;
    window.enableCrashRecovery();
    window.showMaximized();
    // All arguments joined by single spaces form one worksheet path.
    const QString path = QApplication::arguments().mid(1).join(' ');
    QTimer::singleShot(0, &window, [&window, path] { window.startUp(path); });
    return app.exec();
}
