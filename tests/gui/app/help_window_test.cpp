/*
 * Checks the built help guide and the help window against the program. Pages are read from the
 * help folder under TALLYRA_APP_DIR in two ways: through HelpIndex, and as raw HTML through
 * readPage. They are compared with every registered command and every dialog. The window cases use
 * a real TMainForm, built and started afresh by init and destroyed by cleanup for each test. They
 * drive it through its help actions, the window's back, forward and home actions, its index filter
 * and its search box. The F1 case queues its steps on a zero-delay timer so they run while the
 * modal dialog is showing.
 */
#include "core/command/command.h"
#include "gui/app/dialog_table.h"
#include "gui/app/help_index.h"
#include "gui/app/help_window.h"
#include "gui/app/main_form.h"
#include "gui/dialogs/analysis_dialog.h"
#include "gui/dialogs/dialog_registry.h"
#include "gui/stats/descriptive/basic_stat_dialogs.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QTimer>
#include <QtTest>

using namespace tallyra;

namespace {

// Both HelpIndex and readPage look here, the help subfolder of the same folder init hands the form
// as its program folder.
const QString kHelpFolder = QString(TALLYRA_APP_DIR) + "/help";

// Returns the whole page as UTF-8 text, or an empty string when the file cannot be opened; callers
// treat empty as missing, so an existing but empty page would count as missing too.
QString readPage(const QString& file) {
    QFile in(QDir(kHelpFolder).filePath(file));
    return in.open(QIODevice::ReadOnly) ? QString::fromUtf8(in.readAll()) : QString();
}

// Collects the UserRole data, which the tests compare with page file names, of the items not
// hidden, in list order, so the result reflects what a filter or search leaves on show.
QStringList visibleItems(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        if (!list->item(i)->isHidden())
            out << list->item(i)->data(Qt::UserRole).toString();
    return out;
}

} // namespace

class HelpWindowTest : public QObject {
    Q_OBJECT
private slots:
    // The program folder is set before the form is built and started so its help actions can find
    // the guide; cleanup clears it again because the setting outlives the form.
    void init() {
        TMainForm::setProgramFolder(TALLYRA_APP_DIR);
        form = std::make_unique<TMainForm>();
        form->resize(1000, 700);
        form->show();
        form->startUp();
    }
    void cleanup() {
        form.reset();
        TMainForm::setProgramFolder(QString());
    }

    // The guide as built: each command has one page carrying its reference,
    // with every option; each dialog's F1 finds a page.
    void everyCommandHasAPageWithAllItsOptions() {
        // pageOfCommand gives an empty string when no page documents a command; the option check
        // is a plain substring search, so a key mentioned anywhere on the page passes.
        const HelpIndex index(kHelpFolder);
        for (const Command& command : commandRegistry().all()) {
            const QString name = QString::fromStdString(command.name);
            const QString page = index.pageOfCommand(name);
            QVERIFY2(!page.isEmpty(), qPrintable("no page documents " + name));
            const QString text = index.text(page);
            for (const OptionInfo& option : command.options)
                QVERIFY2(text.contains(QString::fromStdString(option.key)),
                         qPrintable(page + " lacks the option " +
                                    QString::fromStdString(option.key) + " of " + name));
        }
        // helpCommandOfDialog maps each registered dialog to the command whose page F1 opens; each
        // of those commands must have a page.
        for (const QString& dialog : form->dialogs().commands()) {
            const QString command = helpCommandOfDialog(dialog);
            QVERIFY2(!index.pageOfCommand(command).isEmpty(),
                     qPrintable("F1 in " + dialog + " finds no page"));
        }
    }

    // Every link between pages leads to a page, and to an anchor on it.
    void linksBetweenPagesResolve() {
        // Captures the double-quoted value of each href attribute; single-quoted or unquoted
        // attributes are not matched.
        static const QRegularExpression href("href=\"([^\"]+)\"");
        const HelpIndex index(kHelpFolder);
        // Guards against an index that found almost no pages, which would let the loops below pass
        // without checking anything.
        QVERIFY(index.pages().size() > 10);
        for (const HelpIndex::Page& page : index.pages()) {
            for (const QRegularExpressionMatch& m : href.globalMatch(readPage(page.file))) {
                const QUrl link(m.captured(1));
                if (!link.scheme().isEmpty())
                    continue; // http:, mailto:
                // A fragment-only link such as #top has an empty path and points into its own
                // page, which is then read again; any other path is read relative to the help
                // folder by readPage.
                const QString target = link.path().isEmpty() ? page.file : link.path();
                const QString html = readPage(target);
                QVERIFY2(!html.isEmpty(), qPrintable(page.file + " links to " + target));
                // The anchor may be declared either as a name attribute or as an id attribute.
                if (link.hasFragment())
                    QVERIFY2(html.contains("name=\"" + link.fragment() + "\"") ||
                                 html.contains("id=\"" + link.fragment() + "\""),
                             qPrintable(page.file + " links to " + m.captured(1)));
            }
        }
    }

    // One help window is created and reused: each menu action only changes its page, and back and
    // forward then walk the history these four actions built.
    void helpMenuOpensPagesWithHistoryIndexAndSearch() {
        form->action("help.contents")->trigger();
        THelpWindow* help = form->helpWindow();
        QVERIFY(help && help->isVisible());
        QCOMPARE(help->currentPage(), QString("contents.html"));
        form->action("help.tutorials")->trigger();
        QCOMPARE(help->currentPage(), QString("tutorials.html"));
        form->action("help.feedback")->trigger();
        QCOMPARE(help->currentPage(), QString("feedback.html"));
        form->action("help.homepage")->trigger();
        QCOMPARE(help->currentPage(), QString("index.html"));
        QCOMPARE(form->helpWindow(), help); // one window

        // Back from index.html returns to feedback.html, the page shown before it; forward
        // restores index.html, and at the end of the history forward is disabled.
        help->backAction()->trigger();
        QCOMPARE(help->currentPage(), QString("feedback.html"));
        help->forwardAction()->trigger();
        QCOMPARE(help->currentPage(), QString("index.html"));
        QVERIFY(!help->forwardAction()->isEnabled());
        // Loading a page straight into the browser gives home a page other than index.html to
        // leave.
        help->browser()->setSource(QUrl("describe.html"));
        help->homeAction()->trigger();
        QCOMPARE(help->currentPage(), QString("index.html"));
        QCOMPARE(help->indexList()->currentItem()->data(Qt::UserRole).toString(),
                 QString("index.html")); // the index follows the page shown

        // The index lists every page; typing filters it; a click opens one.
        QCOMPARE(help->indexList()->count(), help->index().pages().size());
        help->indexFilter()->setText("kruskal");
        QCOMPARE(visibleItems(help->indexList()), QStringList({"kruskal-wallis.html"}));
        // Emitting itemClicked with the row found by its caption runs the same handling as a
        // click, without needing the row's position on screen.
        emit help->indexList()->itemClicked(help->indexList()->item(
            help->indexList()->row(help->indexList()->findItems("Kruskal", Qt::MatchContains)[0])));
        QCOMPARE(help->currentPage(), QString("kruskal-wallis.html"));

        // Search finds pages holding all the words, opening one at the word.
        help->searchBox()->setText("Durbin Watson");
        // A page is listed only when it holds all the words, so regression.html is found and
        // kruskal-wallis.html is not; opening the first result selects the first word, compared in
        // lower case.
        const QStringList found = visibleItems(help->searchResults());
        QVERIFY(found.contains("regression.html"));
        QVERIFY(!found.contains("kruskal-wallis.html"));
        emit help->searchResults()->itemClicked(help->searchResults()->item(0));
        QCOMPARE(help->currentPage(), found.first());
        QCOMPARE(help->browser()->textCursor().selectedText().toLower(), QString("durbin"));
        // A word on no page leaves the results list with no items at all, hidden or not.
        help->searchBox()->setText("nosuchwordanywhere");
        QCOMPARE(help->searchResults()->count(), 0);
    }

    // F1 in an analysis dialog opens that analysis's page in a help window
    // the modal dialog does not block (typing into its search box works, as
    // the window system delivers it); closing the dialog leaves it open.
    void f1InADialogOpensItsPageBesideTheDialog() {
        // QPointer turns null if the help window is deleted, so the checks after trigger detect it
        // being destroyed along with the dialog.
        QPointer<THelpWindow> help;
        QString typed;
        // The zero-delay timer fires from the event loop that runs while the dialog is shown, so
        // everything here acts on the open dialog before trigger returns.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<TBasicStat*>(QApplication::activeModalWidget());
            // If no TBasicStat is on top the lambda does nothing, and the checks after trigger
            // then fail on a null help pointer.
            if (!dialog)
                return;
            QTest::qWaitForWindowActive(dialog); // F1 acts in the active window
            QTest::keyClick(dialog, Qt::Key_F1);
            help = form->helpWindow();
            if (help && help->isVisible()) {
                QCoreApplication::processEvents(); // let the window settle its focus first
                help->searchBox()->setFocus();
                // Iterating the std::string sends its four characters without a terminator; the
                // keys go to the help window's QWindow, the same route as a user's typing.
                for (char c : std::string("skew"))
                    QTest::keyClick(help->windowHandle(), c);
                typed = help->searchBox()->text();
            }
            // Button4 closes the dialog, which ends its modal loop and lets trigger return.
            dialog->Button4->click();
        });
        form->action("TBasicStat")->trigger();
        QVERIFY(help);
        // TBasicStat is the dialog behind the describe command, so its F1 must show describe's
        // page.
        QCOMPARE(help->currentPage(), help->index().pageOfCommand("describe"));
        QCOMPARE(typed, QString("skew"));
        // Cancel deleted the dialog; the help window outlives it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(help && help->isVisible());
    }

private:
    std::unique_ptr<TMainForm> form;
};

QTEST_MAIN(HelpWindowTest)
#include "help_window_test.moc"
