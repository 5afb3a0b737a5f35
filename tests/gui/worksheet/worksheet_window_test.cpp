/*
 * Drives a worksheet window from end to end through its model, grid, menus and dialogs, and then
 * checks both the underlying sheet and the text the model displays. Each test builds a Fixture
 * that owns a document and a TWorkSheet over it, and it addresses cells 1-based the way the sheet
 * does. Cells written straight into the sheet after the window exists are followed by
 * reloadFromDocument or refresh so that the window sees them. Edits made through the window go on
 * its undo stack, which the tests then undo and redo. The clipboard is application-wide, so the
 * copy, paste and menu tests set it explicitly before relying on it.
 */
#include "core/workspace/workbench.h"
#include "gui/message_box.h"
#include "gui/worksheet/find_replace_dialog.h"
#include "gui/worksheet/worksheet_grid.h"
#include "gui/worksheet/worksheet_model.h"
#include "gui/worksheet/worksheet_window.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabBar>
#include <QTimer>
#include <QUndoStack>
#include <QtTest>

#include <memory>

using namespace tallyra;

namespace {

// A worksheet window over a document of its own.
struct Fixture {
    // Declared before the window, so the document is constructed first and destroyed after the
    // window that is built over it.
    WorksheetDoc doc{"WorkSheet1***", {}, {}};
    std::unique_ptr<TWorkSheet> window;

    // The window is created in the body, once the document member is fully initialised.
    Fixture() { window = std::make_unique<TWorkSheet>(doc); }
    Sheet& sheet() { return doc.book.sheet(); }
    // Converts the sheet's 1-based row and column to the model's 0-based index, so index(1, 1) is
    // the model's (0, 0).
    QModelIndex index(int row, int col) { return window->model()->index(row - 1, col - 1); }
    // Reads the display text, which applies cell formats. For example, 30 with one decimal shows
    // as "30.0".
    QString shown(int row, int col) { return index(row, col).data().toString(); }
    void type(int row, int col, const QString& text) {
        // Goes through the model's setData with EditRole, the same path an editor commit takes.
        // The text is therefore classified by kind, and the edit can be undone.
        window->model()->setData(index(row, col), text, Qt::EditRole);
    }
};

// Searches depth-first, descending into submenus, and returns the first action whose text matches
// exactly, or null if none does.
QAction* findAction(QMenu* menu, const QString& text) {
    for (QAction* a : menu->actions()) {
        if (a->text() == text) return a;
        if (a->menu())
            if (QAction* inner = findAction(a->menu(), text)) return inner;
    }
    return nullptr;
}

} // namespace

class WorksheetWindowTest : public QObject {
    Q_OBJECT
  private slots:
    void typedTextIsStoredByKind_data();
    void typedTextIsStoredByKind();
    void typingIntoTheGridCommitsAndStepsDown();
    void undoAndRedoRestoreACellExactly();
    void undoAndRedoOfRowInsertion();
    void deletedColumnComesBackWithFormats();
    void pasteOfTabSeparatedText();
    void copyPutsTabSeparatedTextOnTheClipboard();
    void sortSelectionByAColumnDescending();
    void contextMenuFollowsTheEnablingRule();
    void formatCellsDialogIsCentredAndFormatsNumbers();
    void findAndReplaceAll();
    void sheetTabsAppearWithSeveralSheets();
    void millionRowSheetIsReadLazily();
    void printsTheUsedRangePageByPage();
    void selectedRangesKeepTheShapeTheUserMade();
    void ctrlEndGoesToTheLastUsedCell();
};

void WorksheetWindowTest::typedTextIsStoredByKind_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");
    // Only text that reads wholly as a number, surrounding blanks allowed, becomes kNumber. Its
    // stored text is the formatted value, so "-2.50" reads back as "-2.5" and "1e3" as "1000".
    QTest::newRow("integer") << "12" << int(kNumber) << "12";
    QTest::newRow("decimal") << "-2.50" << int(kNumber) << "-2.5";
    QTest::newRow("exponent") << "1e3" << int(kNumber) << "1000";
    QTest::newRow("blanks round a number") << " 7 " << int(kNumber) << "7";
    QTest::newRow("word") << "Weight" << int(kText) << "Weight";
    QTest::newRow("number and unit") << "12kg" << int(kText) << "12kg";
    // A decimal comma, a unit or "nan" keeps the cell as text, and an empty string empties it.
    QTest::newRow("decimal comma") << "2,5" << int(kText) << "2,5";
    QTest::newRow("nan stays text") << "nan" << int(kText) << "nan";
    QTest::newRow("empty clears") << "" << int(kEmpty) << "";
}

void WorksheetWindowTest::typedTextIsStoredByKind() {
    QFETCH(QString, typed);
    QFETCH(int, type);
    QFETCH(QString, text);
    Fixture f;
    // The cell starts with text, so the empty case really clears something rather than leaving an
    // empty cell alone.
    f.sheet().setTextRC(2, 3, "old");
    f.type(2, 3, typed);
    QCOMPARE(f.sheet().typeRC(2, 3), type);
    QCOMPARE(QString::fromStdString(f.sheet().textRC(2, 3)), text);
}

void WorksheetWindowTest::typingIntoTheGridCommitsAndStepsDown() {
    Fixture f;
    // The key clicks only reach the grid and open an editor once the window is shown and exposed.
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    WorksheetGrid* grid = f.window->grid();
    grid->setFocus();
    f.window->selectRange({3, 2, 3, 2});
    // A character typed on the selected cell opens an inline editor that starts with that
    // character, so "4" followed by "2.5" gives 42.5.
    QTest::keyClick(grid, '4');
    auto* editor = grid->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor);
    QTest::keyClicks(editor, "2.5");
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(f.sheet().typeRC(3, 2), int(kNumber)); // the editor commits queued
    QCOMPARE(f.sheet().numberRC(3, 2), 42.5);
    // Return commits the edit and moves the current cell one row down, from (3, 2) to (4, 2).
    QCOMPARE(f.window->currentCell(), (CellPos{4, 2}));

    // Delete clears the selected cell.
    f.window->selectRange({3, 2, 3, 2});
    QTest::keyClick(grid, Qt::Key_Delete);
    QCOMPARE(f.sheet().typeRC(3, 2), int(kEmpty));
}

void WorksheetWindowTest::undoAndRedoRestoreACellExactly() {
    Fixture f;
    f.sheet().setFormulaNumberRC(1, 1, 3.5); // a formula result, which typing cannot make
    QSignalSpy modified(f.window.get(), &TWorkSheet::modified);
    f.type(1, 1, "abc");
    QCOMPARE(f.sheet().typeRC(1, 1), int(kText));
    // One typed edit emits modified once. The undo and the redo below each emit it again, which
    // brings the count to 3.
    QCOMPARE(modified.count(), 1);
    f.window->undo();
    // Undo restores the cell's type, a formula result, and its value, not only the text it
    // displayed.
    QCOMPARE(f.sheet().typeRC(1, 1), int(kFormulaNumber));
    QCOMPARE(f.sheet().numberRC(1, 1), 3.5);
    QCOMPARE(f.shown(1, 1), QString("3.5"));
    f.window->redo();
    QCOMPARE(f.shown(1, 1), QString("abc"));
    QCOMPARE(modified.count(), 3);

    // Typing what the cell already holds is no edit.
    f.type(1, 1, "abc");
    // After the redo the stack holds one command. Retyping identical text pushes nothing, so the
    // count stays 1.
    QCOMPARE(f.window->undoStack()->count(), 1);
    // A number typed over the same digits as text is one.
    f.sheet().setTextRC(2, 1, "5");
    f.type(2, 1, "5");
    QCOMPARE(f.sheet().typeRC(2, 1), int(kNumber));

    // A file read into the document drops the history without counting as an edit.
    int edits = modified.count();
    // Reloading clears the undo history and does not emit modified, so the count recorded just
    // before it is unchanged.
    f.window->reloadFromDocument();
    QCOMPARE(f.window->undoStack()->count(), 0);
    QCOMPARE(modified.count(), edits);
}

void WorksheetWindowTest::undoAndRedoOfRowInsertion() {
    Fixture f;
    for (int row = 1; row <= 4; ++row)
        f.sheet().setNumberRC(row, 1, row * 10);
    // Reloading after the direct writes makes the window match the sheet before any format is
    // applied.
    f.window->reloadFromDocument();
    CellFormat fixed;
    fixed.decimals = 1;
    f.window->selectRange({3, 1, 3, 1});
    // The format applies to the current selection, so only row 3 shows one decimal.
    f.window->applyFormat(fixed);
    QCOMPARE(f.shown(3, 1), QString("30.0"));

    f.window->selectRange({2, 1, 3, 1}); // two rows
    // With rows 2 and 3 selected, two empty rows are inserted above row 2. The old rows 2 to 4
    // move to rows 4 to 6, lastRow grows from 4 to 6, and the selection stays on the new rows.
    f.window->insertRows();
    QCOMPARE(f.doc.book.lastRow(), 6);
    QCOMPARE(f.sheet().typeRC(2, 1), int(kEmpty));
    QCOMPARE(f.sheet().typeRC(3, 1), int(kEmpty));
    QCOMPARE(f.sheet().numberRC(4, 1), 20.0);
    QCOMPARE(f.shown(5, 1), QString("30.0")); // the format moved with its cell
    QCOMPARE(f.window->selectionEx(0), (CellRange{2, 1, 3, 1}));

    // Undo removes both rows and shifts the format back, so the formatted 30 shows at row 3 again
    // and row 5 shows nothing.
    f.window->undo();
    QCOMPARE(f.doc.book.lastRow(), 4);
    QCOMPARE(f.sheet().numberRC(2, 1), 20.0);
    QCOMPARE(f.shown(3, 1), QString("30.0"));
    QCOMPARE(f.shown(5, 1), QString());
    f.window->redo();
    QCOMPARE(f.sheet().numberRC(6, 1), 40.0);
    QCOMPARE(f.shown(5, 1), QString("30.0"));

    // Deleting rows and undoing that gives the cells back.
    f.window->selectRange({4, 1, 5, 1});
    // After the redo, rows 4 and 5 hold 20 and 30, and deleting them moves 40 from row 6 up to row
    // 4. Undo puts 20 back at row 4 and 30, still formatted, at row 5.
    f.window->deleteRows();
    QCOMPARE(f.sheet().numberRC(4, 1), 40.0);
    f.window->undo();
    QCOMPARE(f.sheet().numberRC(4, 1), 20.0);
    QCOMPARE(f.shown(5, 1), QString("30.0"));
}

void WorksheetWindowTest::deletedColumnComesBackWithFormats() {
    Fixture f;
    f.sheet().setTextRC(1, 2, "Name");
    f.sheet().setNumberRC(2, 2, 1.25);
    f.sheet().setNumberRC(2, 3, 7);
    f.window->reloadFromDocument();
    CellFormat centred;
    centred.alignment = Qt::AlignHCenter;
    f.window->selectRange({2, 2, 2, 2});
    f.window->applyFormat(centred);

    f.window->selectRange({1, 2, 1, 2});
    // With a cell in column 2 selected, the whole column is deleted, so column 3 shifts left and
    // lastCol drops from 3 to 2.
    f.window->deleteColumns();
    QCOMPARE(f.sheet().numberRC(2, 2), 7.0);
    QCOMPARE(f.sheet().lastCol(), 2);
    // Undo has to bring back both the cells and the centred format at (2, 2).
    f.window->undo();
    QCOMPARE(QString::fromStdString(f.sheet().textRC(1, 2)), QString("Name"));
    QCOMPARE(f.sheet().numberRC(2, 2), 1.25);
    QCOMPARE(f.sheet().numberRC(2, 3), 7.0);
    // The model reports the stored horizontal alignment combined with vertical centring.
    QCOMPARE(f.index(2, 2).data(Qt::TextAlignmentRole).toInt(),
             int(Qt::AlignHCenter | Qt::AlignVCenter));
}

void WorksheetWindowTest::pasteOfTabSeparatedText() {
    Fixture f;
    f.sheet().setTextRC(3, 2, "will be emptied");
    // A cell far outside the paste area keeps lastRow at 9 after the undo below.
    f.sheet().setTextRC(9, 9, "untouched");
    f.window->reloadFromDocument();
    // The clipboard text has CRLF line ends, an empty first field on the second line and a quoted
    // field holding a tab. Pasted at B2, its three rows of two fields cover rows 2 to 4, columns 2
    // to 3.
    QApplication::clipboard()->setText("1.5\tabc\r\n\t-2\r\n\"x\ty\"\t1e2\r\n");
    f.window->selectRange({2, 2, 2, 2});
    f.window->editPaste();
    QCOMPARE(f.sheet().typeRC(2, 2), int(kNumber));
    QCOMPARE(f.sheet().numberRC(2, 2), 1.5);
    QCOMPARE(QString::fromStdString(f.sheet().textRC(2, 3)), QString("abc"));
    QCOMPARE(f.sheet().typeRC(3, 2), int(kEmpty)); // an empty field empties its cell
    QCOMPARE(f.sheet().numberRC(3, 3), -2.0);
    QCOMPARE(QString::fromStdString(f.sheet().textRC(4, 2)), QString("x\ty"));
    QCOMPARE(f.sheet().numberRC(4, 3), 100.0);
    // After the paste, the selection grows to the whole pasted block.
    QCOMPARE(f.window->selectionEx(0), (CellRange{2, 2, 4, 3}));

    // A single undo reverts the whole paste: B2 is empty again and B3 gets its text back.
    f.window->undo();
    QCOMPARE(QString::fromStdString(f.sheet().textRC(3, 2)), QString("will be emptied"));
    QCOMPARE(f.sheet().typeRC(2, 2), int(kEmpty));
    QCOMPARE(f.sheet().lastRow(), 9);
}

void WorksheetWindowTest::copyPutsTabSeparatedTextOnTheClipboard() {
    Fixture f;
    f.sheet().setTextRC(1, 1, "Time");
    f.sheet().setTextRC(1, 2, "Temp");
    f.sheet().setNumberRC(2, 1, 1);
    f.sheet().setNumberRC(2, 2, 20.25);
    f.sheet().setNumberRC(3, 1, 2);
    f.window->reloadFromDocument();
    f.window->selectRange({1, 1, 3, 2});
    // Copy puts both plain text and HTML on the clipboard. An empty cell still gives an empty
    // field, so the row 3 line ends in a tab, and every row, the last included, ends with a bare
    // LF.
    f.window->editCopy();
    const QMimeData* data = QApplication::clipboard()->mimeData();
    QCOMPARE(data->text(), QString("Time\tTemp\n1\t20.25\n2\t\n"));
    QVERIFY(data->html().contains("<td>20.25</td>"));

    // A whole column chosen by its header copies down to the last used row only.
    f.window->grid()->selectColumn(0);
    f.window->editCopy();
    QCOMPARE(QApplication::clipboard()->text(), QString("Time\n1\n2\n"));

    // Cut copies, then empties the cells.
    f.window->selectRange({2, 2, 2, 2});
    // Cutting the single cell B2 copies "20.25" as one row and then empties the cell.
    f.window->editCut();
    QCOMPARE(QApplication::clipboard()->text(), QString("20.25\n"));
    QCOMPARE(f.sheet().typeRC(2, 2), int(kEmpty));
}

void WorksheetWindowTest::sortSelectionByAColumnDescending() {
    Fixture f;
    const char* names[] = {"Name", "ann", "bob", "cy", "dee", "eve"};
    const double scores[] = {0, 3, 9, 1, 9, 5};
    f.sheet().setTextRC(1, 1, "Name");
    f.sheet().setTextRC(1, 2, "Score");
    for (int i = 1; i <= 5; ++i) {
        f.sheet().setTextRC(i + 1, 1, names[i]);
        f.sheet().setNumberRC(i + 1, 2, scores[i]);
    }
    // Row 8 lies outside the selection and must keep its place.
    f.sheet().setTextRC(8, 1, "below the selection");
    f.window->reloadFromDocument();
    f.window->selectRange({1, 1, 6, 2});
    // Row 1 stays in place through this sort, as the check below shows. Rows 2 to 6 are reordered
    // by score descending: bob and dee both have 9 and keep their order, then eve 5, ann 3 and cy
    // 1.
    f.window->sortSelection({{2, true}}, true);
    QStringList order;
    for (int row = 1; row <= 8; ++row)
        order << QString::fromStdString(f.sheet().textRC(row, 1));
    // Row 7 was never set and row 8 lies outside the selection, so neither changes.
    QCOMPARE(order,
             (QStringList{"Name", "bob", "dee", "eve", "ann", "cy", "", "below the selection"}));
    QCOMPARE(f.sheet().numberRC(2, 2), 9.0);
    QCOMPARE(f.sheet().numberRC(6, 2), 1.0);

    // One undo restores the whole original row order.
    f.window->undo();
    QCOMPARE(QString::fromStdString(f.sheet().textRC(2, 1)), QString("ann"));
    QCOMPARE(f.sheet().numberRC(3, 2), 9.0);
}

void WorksheetWindowTest::contextMenuFollowsTheEnablingRule() {
    Fixture f;
    // A second widget with its own line edit lets focus move off the grid while the window sits
    // inside the same top-level widget.
    QWidget other;
    auto* otherEdit = new QLineEdit(&other);
    f.window->setParent(&other);
    f.window->show();
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    QMenu* menu = f.window->contextMenu();

    struct Item {
        const char* text;
        const char* keys;
    };
    // An empty key string gives an empty QKeySequence, so those actions must have no shortcut.
    const Item items[] = {{"Copy", "Shift+Ctrl+C"},
                          {"Cut", "Shift+Ctrl+X"},
                          {"Paste", "Shift+Ctrl+P"},
                          {"Format Cells", ""},
                          {"Insert", ""},
                          {"Rows", ""},
                          {"Columns", ""},
                          {"Delete", ""},
                          {"Contents Del", ""},
                          {"Row", ""},
                          {"Column", ""},
                          {"Find...", "Shift+Ctrl+F"},
                          {"Replace...", "Shift+Ctrl+R"},
                          {"Sort...", "Shift+Ctrl+S"},
                          {"Goto...", "Shift+Ctrl+G"}};
    for (const Item& item : items) {
        QAction* action = findAction(menu, item.text);
        QVERIFY2(action, item.text);
        QCOMPARE(action->shortcut(), QKeySequence(QString(item.keys)));
    }
    // These actions follow the enabling rule of grid focus plus a selection. Paste also needs text
    // on the clipboard, and Goto is outside the rule.
    const char* ruled[] = {"Copy",   "Cut",     "Format Cells", "Insert",
                           "Delete", "Find...", "Replace...",   "Sort..."};
    auto ruledEnabled = [&](bool expected) {
        for (const char* text : ruled)
            if (findAction(menu, text)->isEnabled() != expected) return false;
        return true;
    };

    QApplication::clipboard()->setText("1");
    f.window->grid()->setFocus();
    f.window->selectRange({2, 2, 3, 3});
    QVERIFY(f.window->manipCommandsEnabled());
    // Each change of focus, selection or clipboard below is followed by this call before the
    // actions are checked.
    f.window->updateContextMenuEnabling();
    QVERIFY(ruledEnabled(true));
    QVERIFY(findAction(menu, "Paste")->isEnabled());

    QApplication::clipboard()->clear();
    f.window->updateContextMenuEnabling();
    QVERIFY(!findAction(menu, "Paste")->isEnabled());

    // Focus elsewhere: everything the rule covers is disabled; Goto is not covered.
    QApplication::clipboard()->setText("1");
    otherEdit->setFocus();
    // Confirms that focus really left the grid before the rule is checked against it.
    QVERIFY(!f.window->gridHasFocus());
    f.window->updateContextMenuEnabling();
    QVERIFY(ruledEnabled(false));
    QVERIFY(!findAction(menu, "Paste")->isEnabled());
    QVERIFY(findAction(menu, "Goto...")->isEnabled());

    // Focus back but no selection.
    f.window->grid()->setFocus();
    f.window->grid()->clearSelection();
    QCOMPARE(f.window->selectionCount(), 0);
    f.window->updateContextMenuEnabling();
    QVERIFY(ruledEnabled(false));

    // Several ranges are reported in the order they were selected.
    f.window->selectRange({2, 2, 6, 2});
    f.window->addSelectionRange({2, 4, 6, 4});
    QCOMPARE(f.window->selectionCount(), 2);
    QCOMPARE(f.window->selectionEx(0), (CellRange{2, 2, 6, 2}));
    QCOMPARE(f.window->selectionEx(1), (CellRange{2, 4, 6, 4}));
    // The window must be detached before other is destroyed, which happens before the Fixture's
    // destruction. Otherwise the Qt parent would delete the window that the unique_ptr also
    // deletes.
    f.window->setParent(nullptr);
}

void WorksheetWindowTest::formatCellsDialogIsCentredAndFormatsNumbers() {
    Fixture f;
    f.sheet().setNumberRC(1, 1, 3.14159);
    f.sheet().setTextRC(2, 1, "label");
    f.window->reloadFromDocument();
    f.window->show();
    f.window->selectRange({1, 1, 2, 1});

    QString title;
    QRect geometry;
    // formatCells runs a modal dialog and returns only once it closes. The zero-time timer fires
    // inside the dialog's event loop, fills the dialog in and accepts it. If no modal dialog is
    // active, it does nothing and the title check fails.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        title = dialog->windowTitle();
        geometry = QRect(dialog->pos(), dialog->size());
        dialog->findChild<QRadioButton*>("fixed")->setChecked(true);
        dialog->findChild<QSpinBox*>("decimals")->setValue(2);
        dialog->findChild<QComboBox*>("alignment")->setCurrentIndex(2); // Center
        dialog->accept();
    });
    f.window->formatCells();
    QCOMPARE(title, QString("Format Cells"));
    QRect screen = f.window->screen()->geometry();
    // The dialog is 400 by 420 and centred on the window's screen. Its top-left corner is the
    // screen centre minus half of each size, offset by the screen's own origin.
    QCOMPARE(geometry.size(), QSize(400, 420));
    QCOMPARE(geometry.topLeft(),
             QPoint(screen.width() / 2 - 200, screen.height() / 2 - 210) + screen.topLeft());

    QCOMPARE(f.shown(1, 1), QString("3.14"));
    QCOMPARE(f.index(1, 1).data(Qt::EditRole).toString(), QString("3.14159")); // value kept
    QCOMPARE(f.shown(2, 1), QString("label"));
    QCOMPARE(f.index(2, 1).data(Qt::TextAlignmentRole).toInt(),
             int(Qt::AlignHCenter | Qt::AlignVCenter));
    // Formatting is undoable, and undo restores the full digits.
    f.window->undo();
    QCOMPARE(f.shown(1, 1), QString("3.14159"));
}

void WorksheetWindowTest::findAndReplaceAll() {
    Fixture f;
    f.sheet().setTextRC(1, 1, "Alpha");
    f.sheet().setTextRC(2, 3, "beta");
    f.sheet().setTextRC(4, 2, "3,5");
    f.sheet().setTextRC(5, 2, "7,25");
    f.sheet().setTextRC(6, 2, "ALPHA");
    f.window->reloadFromDocument();

    CellSearch alpha{"alpha", false, true};
    f.window->selectRange({1, 1, 1, 1});
    // Searching from A1 skips the current cell and ignores case here. It finds "ALPHA" at (6, 2)
    // first, and a second search wraps back to "Alpha" at A1.
    QVERIFY(f.window->findNext(alpha));
    QCOMPARE(f.window->currentCell(), (CellPos{6, 2}));
    QVERIFY(f.window->findNext(alpha)); // wraps round
    QCOMPARE(f.window->currentCell(), (CellPos{1, 1}));
    // The second member turns case sensitivity on, so neither "Alpha" nor "ALPHA" matches.
    QVERIFY(!f.window->findNext({"alpha", true, false})); // case matters now
    QVERIFY(!f.window->findNext({"gamma", false, false}));

    // Replacing decimal commas turns the texts into numbers, in one undo step.
    f.window->selectRange({1, 1, 1, 1});
    // With only A1 selected, the replacement covers the whole sheet. Only "3,5" and "7,25" contain
    // a comma, so 2 is returned, and both results are read again as numbers.
    QCOMPARE(f.window->replaceAll({",", false, false}, "."), 2);
    QCOMPARE(f.sheet().typeRC(4, 2), int(kNumber));
    QCOMPARE(f.sheet().numberRC(5, 2), 7.25);
    // A single undo reverts both replacements.
    f.window->undo();
    QCOMPARE(QString::fromStdString(f.sheet().textRC(4, 2)), QString("3,5"));

    // Inside a selection only.
    f.window->selectRange({5, 2, 6, 2});
    // Of the selected "7,25" and "ALPHA", only "ALPHA" contains an "a" when case is ignored. Both
    // of its A's become "o", giving "oLPHo", while "Alpha" outside the selection is left alone.
    QCOMPARE(f.window->replaceAll({"a", false, false}, "o"), 1);
    QCOMPARE(QString::fromStdString(f.sheet().textRC(6, 2)), QString("oLPHo"));
    QCOMPARE(QString::fromStdString(f.sheet().textRC(1, 1)), QString("Alpha"));

    // The same through the dialog, which reports in message boxes.
    ScopedMessageRecorder messages;
    f.window->selectRange({1, 1, 1, 1});
    // replace returns with the dialog still open, so it can be found as a child of the window.
    f.window->replace();
    auto* dialog = f.window->findChild<FindReplaceDialog*>();
    QVERIFY(dialog && dialog->isVisible());
    QCOMPARE(dialog->windowTitle(), QString("Replace"));
    dialog->findChild<QLineEdit*>("what")->setText(",");
    dialog->findChild<QLineEdit*>("with")->setText(".");
    // Buttons are found by their text, mnemonic ampersand included, and the lambda returns null
    // when none matches.
    auto button = [&](const QString& text) {
        for (auto* b : dialog->findChildren<QPushButton*>())
            if (b->text() == text) return b;
        return static_cast<QPushButton*>(nullptr);
    };
    // From A1 the dialog's Replace All reaches row 4, just as the direct call did.
    button("Replace &All")->click();
    QCOMPARE(f.sheet().numberRC(4, 2), 3.5);
    dialog->findChild<QLineEdit*>("what")->setText("gamma");
    button("&Find Next")->click();
    QCOMPARE(messages.texts, (QStringList{"2 cell(s) changed.", "No cell matches \"gamma\"."}));
}

void WorksheetWindowTest::sheetTabsAppearWithSeveralSheets() {
    Fixture f;
    f.window->show();
    QTabBar* tabs = f.window->sheetTabs();
    // With a single sheet the tab bar stays hidden.
    QVERIFY(!tabs->isVisible());
    f.doc.book.insertSheets(2, 1);
    f.doc.book.sheetAt(2).setNumberRC(1, 1, 99);
    f.window->refresh();
    QVERIFY(tabs->isVisible());
    QCOMPARE(tabs->count(), 2);
    QCOMPARE(tabs->tabText(1), QString("Sheet2"));
    // Switching tabs changes the book's current sheet. Sheet numbers are 1-based, while tab
    // indexes are 0-based.
    tabs->setCurrentIndex(1);
    QCOMPARE(f.doc.book.sheetNumber(), 2);
    QCOMPARE(f.shown(1, 1), QString("99"));

    // Undoing an edit made on the first sheet brings that sheet back.
    tabs->setCurrentIndex(0);
    f.type(1, 1, "first");
    tabs->setCurrentIndex(1);
    // The undo command keeps its sheet: undoing from sheet 2 switches both the book and the tabs
    // back to sheet 1 before emptying A1.
    f.window->undo();
    QCOMPARE(f.doc.book.sheetNumber(), 1);
    QCOMPARE(tabs->currentIndex(), 0);
    QCOMPARE(f.doc.book.sheetAt(1).typeRC(1, 1), int(kEmpty));
}

void WorksheetWindowTest::millionRowSheetIsReadLazily() {
    constexpr int kRows = 1'000'000;
    Fixture f;
    Sheet::ColumnData column;
    // Types and values are filled as one block of equal length, and value i + 1 at index i makes
    // row r hold r.
    column.types.assign(kRows, kNumber);
    column.values.resize(kRows);
    for (int i = 0; i < kRows; ++i)
        column.values[i] = i + 1;
    f.sheet().setColumnData(1, std::move(column));
    f.sheet().setTextRC(1, 2, "tail");
    f.window->reloadFromDocument();

    // The model offers 20 rows past the last used row and 26 columns, although only columns 1 and
    // 2 hold data.
    QCOMPARE(f.window->model()->rowCount(), kRows + 20);
    QCOMPARE(f.window->model()->columnCount(), 26);
    QCOMPARE(f.shown(999'999, 1), QString("999999"));
    QCOMPARE(f.shown(kRows, 1), QString("1000000"));
    // The first row past the data displays as empty.
    QVERIFY(f.shown(kRows + 1, 1).isEmpty());
    QVERIFY(f.window->goToReference("A1000000"));
    QCOMPARE(f.window->currentCell(), (CellPos{kRows, 1}));

    // An edit at the end is undone without a copy of the sheet.
    f.type(kRows + 5, 1, "past the end");
    // Typing five rows past the end grows the model to that new last row plus 20. Undo brings
    // lastRow back to a million.
    QCOMPARE(f.window->model()->rowCount(), kRows + 25);
    f.window->undo();
    QCOMPARE(f.sheet().lastRow(), kRows);
}

void WorksheetWindowTest::printsTheUsedRangePageByPage() {
    Fixture f;
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("sheet.pdf"));
    // printTo returns the number of pages, and an empty used range prints none.
    QCOMPARE(f.window->printTo(printer), 0); // nothing used, nothing printed

    for (int row = 1; row <= 3; ++row)
        f.sheet().setNumberRC(row, 1, row);
    f.window->reloadFromDocument();
    QCOMPARE(f.window->printTo(printer), 1);
    QVERIFY(QFileInfo(dir.filePath("sheet.pdf")).size() > 0);

    // A used range of 300 rows is long enough that more than one page is expected.
    for (int row = 1; row <= 300; ++row)
        f.sheet().setNumberRC(row, 2, row);
    f.window->reloadFromDocument();
    int pages = f.window->printTo(printer);
    QVERIFY2(pages > 1, qPrintable(QString::number(pages)));
}

namespace {

// A mouse drag from one cell to another, with the modifiers held throughout.
void drag(WorksheetGrid* grid, const QModelIndex& from, const QModelIndex& to,
          Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* viewport = grid->viewport();
    // The press and release land on the centres of the two cells' visual rectangles.
    const QPoint a = grid->visualRect(from).center(), b = grid->visualRect(to).center();
    QTest::mousePress(viewport, Qt::LeftButton, modifiers, a);
    // The move event is built by hand so that it carries the held left button and the modifiers,
    // which let the view extend the selection as in a drag.
    QMouseEvent move(QEvent::MouseMove, b, viewport->mapToGlobal(b), Qt::NoButton,
                     Qt::LeftButton, modifiers);
    QApplication::sendEvent(viewport, &move);
    QTest::mouseRelease(viewport, Qt::LeftButton, modifiers, b);
}

} // namespace

void WorksheetWindowTest::selectedRangesKeepTheShapeTheUserMade() {
    Fixture f;
    f.window->resize(700, 500);
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    WorksheetGrid* grid = f.window->grid();
    // The ranges as text ("B2:B6 D2:D6"), so that a failure shows them.
    auto text = [](const std::vector<CellRange>& rs) {
        QStringList parts;
        for (const CellRange& r : rs)
            parts << QString("R%1C%2:R%3C%4").arg(r.row1).arg(r.col1).arg(r.row2).arg(r.col2);
        return parts.join(' ');
    };
    auto ranges = [&] {
        std::vector<CellRange> out;
        for (int i = 0; i < f.window->selectionCount(); ++i)
            out.push_back(f.window->selectionEx(i));
        return text(out);
    };
    // Each step: a drag (Ctrl held or not) and the ranges afterwards.
    const struct {
        CellPos from, to;
        bool ctrl;
        std::vector<CellRange> expected;
    } steps[] = {
        {{2, 2}, {6, 2}, false, {{2, 2, 6, 2}}},
        {{2, 4}, {6, 4}, true, {{2, 2, 6, 2}, {2, 4, 6, 4}}},
        // Overlapping ranges: the selection model cuts them into pieces.
        {{2, 2}, {4, 3}, false, {{2, 2, 4, 3}}},
        {{6, 4}, {3, 3}, true, {{2, 2, 4, 3}, {3, 3, 6, 4}}},
        {{5, 1}, {5, 1}, false, {{5, 1, 5, 1}}}, // a fresh click
        // Dragging up and to the left gives the same corners.
        {{6, 3}, {2, 1}, false, {{2, 1, 6, 3}}},
    };
    for (const auto& step : steps) {
        drag(grid, f.index(step.from.row, step.from.col), f.index(step.to.row, step.to.col),
             step.ctrl ? Qt::ControlModifier : Qt::NoModifier);
        // Comparing text forms keeps both the order and the shape of each range in view.
        QCOMPARE(ranges(), text(step.expected));
    }
    // Selecting the same block again is reported, so that a window that
    // follows the selection sees it.
    QSignalSpy reported(f.window.get(), &TWorkSheet::selectionChanged);
    drag(grid, f.index(6, 3), f.index(2, 1));
    QVERIFY(reported.count() > 0);
    QCOMPARE(ranges(), text({{2, 1, 6, 3}}));
    // Ranges a window selects itself keep their shape as well.
    f.window->selectRange({2, 2, 4, 3});
    f.window->addSelectionRange({3, 3, 6, 4});
    QCOMPARE(ranges(), text({{2, 2, 4, 3}, {3, 3, 6, 4}}));
}

void WorksheetWindowTest::ctrlEndGoesToTheLastUsedCell() {
    Fixture f;
    f.window->show();
    WorksheetGrid* grid = f.window->grid();
    grid->setFocus();
    // On an empty sheet Ctrl+End stays at A1.
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(f.window->currentCell().row, 1); // an empty sheet: A1
    QCOMPARE(f.window->currentCell().col, 1);
    f.sheet().setNumberRC(10, 4, 1);
    f.sheet().setTextRC(3, 7, "x");
    // Ctrl+End takes the last used row and the last used column separately: row 10 comes from D10
    // and column 7 from G3. The target (10, 7) is therefore itself empty.
    f.window->refresh();
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(f.window->currentCell().row, 10);
    QCOMPARE(f.window->currentCell().col, 7);
}

QTEST_MAIN(WorksheetWindowTest)
#include "worksheet_window_test.moc"
