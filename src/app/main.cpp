// Until the main window lands: a plain window with a read-only grid of the
// worksheet named on the command line.

#include "core/error.h"
#include "core/io/worksheet_file.h"
#include "gui/worksheet/worksheet_model.h"

#include <QApplication>
#include <QHeaderView>
#include <QMessageBox>
#include <QStringList>
#include <QTableView>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tallyra");

    tallyra::Workbook book;
    // All arguments joined by single spaces form one path.
    QString path = QApplication::arguments().mid(1).join(' ');
    if (!path.isEmpty()) {
        try {
            book = tallyra::readWorksheetFile(path.toStdString());
        } catch (const tallyra::Error& e) {
            QMessageBox::warning(nullptr, "Tallyra", QString::fromStdString(e.what()));
        }
    }

    tallyra::WorksheetModel model(&book);
    QTableView view;
    view.setModel(&model);
    view.setEditTriggers(QAbstractItemView::NoEditTriggers);
    view.verticalHeader()->setDefaultSectionSize(20);
    view.setWindowTitle(path.isEmpty() ? "Tallyra - WorkSheet1***" : "Tallyra - " + path);
    view.resize(900, 600);
    view.show();
    return app.exec();
}
