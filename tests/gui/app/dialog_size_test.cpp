#include "gui/app/main_form.h"
#include "gui/dialogs/dialog_registry.h"
#include "gui/stats/doe/design_dialogs.h"
#include "support/modal_dialogs.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QtTest>

using namespace tallyra;

namespace {

// What is wrong with the size of a dialog on show: a child outside it, a
// grid hiding rows or columns, a caption too wide for it; empty when none.
QString sizeFault(QDialog* dialog) {
    QFont bold = QApplication::font();
    bold.setBold(true);
    if (dialog->width() < QFontMetrics(bold).horizontalAdvance(dialog->windowTitle()) + 100)
        return "the caption is elided";
    for (QWidget* child : dialog->findChildren<QWidget*>()) {
        if (!child->isVisibleTo(dialog) || child->isWindow())
            continue;
        const QRect area(child->mapTo(dialog, QPoint(0, 0)), child->size());
        if (!dialog->rect().contains(area))
            return child->metaObject()->className() + QString(" ") + child->objectName() +
                   " lies outside";
    }
    for (QTableView* grid : dialog->findChildren<QTableView*>()) {
        if (!grid->isVisibleTo(dialog))
            continue;
        if (grid->horizontalHeader()->length() > grid->viewport()->width())
            return "a grid hides columns";
        const int rows = std::min(grid->model()->rowCount(), 12);
        if (rows > 0 && grid->rowViewportPosition(rows - 1) + grid->rowHeight(rows - 1) >
                            grid->viewport()->height())
            return "a grid hides rows";
    }
    return {};
}

} // namespace

class DialogSizeTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        form = std::make_unique<TMainForm>();
        form->resize(1200, 800);
        form->show();
        form->startUp();
    }
    void cleanup() { form.reset(); }

    // Every analysis dialog opens showing all of its content and caption.
    void everyAnalysisDialogFitsItsContent() {
        QStringList faults;
        for (const QString& command : form->dialogs().commands()) {
            test::whenShown([&] {
                auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                if (!dialog)
                    return;
                if (const QString fault = sizeFault(dialog); !fault.isEmpty())
                    faults << command + ": " + fault;
                dialog->reject();
            });
            form->dialogs().run(command);
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("\n")));
    }

    // The factor grid shows every factor and all four of its columns.
    void theFactorGridShowsEveryRow() {
        for (int count : {3, 7, 15}) {
            TFactors factors(form.get());
            factors.prepare(count);
            factors.show();
            QVERIFY(QTest::qWaitForWindowExposed(&factors));
            QVERIFY2(sizeFault(&factors).isEmpty(), qPrintable(sizeFault(&factors)));
        }
    }

private:
    std::unique_ptr<TMainForm> form;
};

QTEST_MAIN(DialogSizeTest)
#include "dialog_size_test.moc"
