#pragma once

#include "gui/app/help_index.h"

#include <QMainWindow>
#include <QPointer>

class QAction;
class QLineEdit;
class QListWidget;
class QTabWidget;
class QTextBrowser;

namespace tallyra {

// The help window: the pages of the help folder in a browser with Back,
// Forward and Home, beside an index of the pages (filtered as you type) and
// a search across all pages. One window serves the whole program; it opens
// over the window it was asked from (see setOwner).
class THelpWindow : public QMainWindow {
    Q_OBJECT
public:
    // The page Home shows.
    static constexpr const char* kHomePage = "index.html";

    // `owner` is the window the help belongs to when no dialog is open.
    THelpWindow(const QString& folder, QWidget* owner);

    const QString& folder() const { return folder_; }
    const HelpIndex& index() const { return index_; }

    // Shows a page of the folder ("describe.html", "charts.html#histogram")
    // and brings the window to the front. False, showing nothing, when the
    // page is not in the folder.
    bool showPage(const QString& page);
    // The page open now: its file name, without the folder or an anchor.
    QString currentPage() const;

    // A modal dialog blocks every window but its own, so the help window
    // asked for from a dialog becomes that dialog's (still usable beside
    // it) and goes back to its first owner when the dialog closes.
    void setOwner(QWidget* owner);

    QTextBrowser* browser() const { return browser_; }
    QLineEdit* indexFilter() const { return indexFilter_; }
    QListWidget* indexList() const { return indexList_; }
    QLineEdit* searchBox() const { return searchBox_; }
    QListWidget* searchResults() const { return results_; }
    QAction* backAction() const { return back_; }
    QAction* forwardAction() const { return forward_; }
    QAction* homeAction() const { return home_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildIndexTab(QTabWidget* tabs);
    void buildSearchTab(QTabWidget* tabs);
    void filterIndex(const QString& text);
    void runSearch(const QString& query);
    void pageShown();

    QString folder_;
    HelpIndex index_;
    QWidget* homeOwner_;
    QPointer<QWidget> borrowedOwner_; // the dialog the window belongs to for now
    QTextBrowser* browser_;
    QLineEdit* indexFilter_ = nullptr;
    QListWidget* indexList_ = nullptr;
    QLineEdit* searchBox_ = nullptr;
    QListWidget* results_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QAction* back_;
    QAction* forward_;
    QAction* home_;
};

} // namespace tallyra
