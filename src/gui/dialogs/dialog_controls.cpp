/*
 * Builds the standard controls of analysis dialogs and arranges them in one shared layout. Each
 * factory creates a widget parented to the given widget and gives it an object name, so the
 * control can be looked up by that name. layOutAnalysisDialog then places the made widgets and
 * hands back an empty vertical layout, where a dialog adds its own option controls.
 */
#include "gui/dialogs/dialog_controls.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tallyra {

QListWidget* makeColumnList(QWidget* parent, bool multiSelection) {
    auto* list = new QListWidget(parent);
    // Every column list gets the same object name, whichever dialog owns it.
    list->setObjectName("ListBox1");
    QFont font = list->font();
    font.setBold(true);
    font.setPixelSize(16);
    list->setFont(font);
    // The row height is set through the style sheet, so it holds for every item added to the list
    // later.
    list->setStyleSheet("QListWidget::item { height: 20px; }");
    list->setSelectionMode(multiSelection ? QAbstractItemView::ExtendedSelection
                                          : QAbstractItemView::SingleSelection);
    list->setMinimumWidth(200);
    return list;
}

QPushButton* makeButton(const QString& text, const char* name, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    // Without this, a button inside a dialog becomes the default when it gets focus, and Enter
    // would press it.
    button->setAutoDefault(false);
    return button;
}

QLineEdit* makeEdit(const char* name, const QString& text, QWidget* parent) {
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(name);
    return edit;
}

QPlainTextEdit* makeMemo(const char* name, QWidget* parent) {
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(name);
    // With wrapping off, each visible line is one text line, so one column reference never splits
    // across two lines.
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    return memo;
}

QLabel* labelFor(const QString& text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

QVBoxLayout* layOutAnalysisDialog(QDialog* dialog, QListWidget* list,
                                  const std::vector<QWidget*>& rightSide,
                                  const std::vector<QPushButton*>& buttons) {
    // The right column holds the given widgets in order, then the options layout, then a stretch
    // that keeps them all at the top.
    auto* right = new QVBoxLayout;
    for (QWidget* w : rightSide)
        right->addWidget(w);
    auto* options = new QVBoxLayout;
    right->addLayout(options);
    right->addStretch();
    auto* top = new QHBoxLayout;
    // Equal stretch factors let the list and the right column share extra width evenly.
    top->addWidget(list, 1);
    top->addLayout(right, 1);
    auto* row = new QHBoxLayout;
    for (QPushButton* b : buttons)
        row->addWidget(b);
    // Passing the dialog installs this as its top layout, which then holds the nested layouts.
    auto* outer = new QVBoxLayout(dialog);
    outer->addLayout(top);
    outer->addLayout(row);
    return options;
}

} // namespace tallyra
