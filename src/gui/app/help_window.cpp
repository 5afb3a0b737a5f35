/*
 * The help window shows a folder's pages in a QTextBrowser beside two tabs: an index of sorted
 * titles that can be filtered, and a search whose results come from a HelpIndex built from the
 * same folder. Every route to a page ends in the browser: list clicks, search results, Home, links
 * and Back or Forward. The browser's historyChanged signal then drives pageShown, which updates
 * the window title and the index selection. The window is a top-level window parented to an owner.
 * setOwner can move it under another widget, and an event filter returns it to its home owner when
 * that widget hides.
 */
#include "gui/app/help_window.h"

#include <QAction>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolBar>
#include <QVBoxLayout>

namespace tallyra {

namespace {

QListWidgetItem* pageItem(const HelpIndex::Page& page) {
    auto* item = new QListWidgetItem(page.title);
    item->setData(Qt::UserRole, page.file);
    return item;
}

} // namespace

THelpWindow::THelpWindow(const QString& folder, QWidget* owner)
    : QMainWindow(owner, Qt::Window), folder_(folder), index_(folder), homeOwner_(owner) {
    setWindowTitle("Tallyra Help");
    browser_ = new QTextBrowser;
    browser_->setOpenExternalLinks(true);

    tabs_ = new QTabWidget;
    buildIndexTab(tabs_);
    buildSearchTab(tabs_);

    auto* splitter = new QSplitter;
    splitter->addWidget(tabs_);
    splitter->addWidget(browser_);
    // Stretch goes to the browser, so resizing widens the page and not the tabs. The initial sizes
    // add up to the 960-pixel width set at the end.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({270, 690});
    setCentralWidget(splitter);

    QToolBar* bar = addToolBar("Navigation");
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Uses the theme icon where the icon theme has one and falls back to the style's standard
    // arrow.
    back_ = bar->addAction(QIcon::fromTheme("go-previous", style()->standardIcon(QStyle::SP_ArrowBack)),
                           "&Back", browser_, &QTextBrowser::backward);
    forward_ = bar->addAction(
        QIcon::fromTheme("go-next", style()->standardIcon(QStyle::SP_ArrowForward)), "&Forward",
        browser_, &QTextBrowser::forward);
    home_ = bar->addAction(QIcon::fromTheme("go-home", style()->standardIcon(QStyle::SP_DirHomeIcon)),
                           "&Home", this, [this] { showPage(kHomePage); });
    back_->setShortcut(QKeySequence::Back);
    forward_->setShortcut(QKeySequence::Forward);
    home_->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Home));
    // Start disabled because the history is empty; the browser's signals enable them later.
    back_->setEnabled(false);
    forward_->setEnabled(false);
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QAction::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QAction::setEnabled);
    // historyChanged comes once the new page is in place, whether it came
    // from a link, Back, Forward or showPage; sourceChanged may come earlier.
    connect(browser_, &QTextBrowser::historyChanged, this, &THelpWindow::pageShown);

    auto* find = new QAction(this);
    find->setShortcut(QKeySequence::Find);
    connect(find, &QAction::triggered, this, [this] {
        // Index 1 is the Search tab because it is added second; reordering the tabs breaks this.
        tabs_->setCurrentIndex(1);
        searchBox_->setFocus();
        searchBox_->selectAll();
    });
    // Added to the window so its shortcut works without sitting in a menu or toolbar.
    addAction(find);

    resize(960, 680);
}

void THelpWindow::buildIndexTab(QTabWidget* tabs) {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    indexFilter_ = new QLineEdit;
    indexFilter_->setPlaceholderText("Type to filter the pages");
    indexFilter_->setClearButtonEnabled(true);
    indexList_ = new QListWidget;
    for (const HelpIndex::Page& p : index_.pages())
        indexList_->addItem(pageItem(p));
    layout->addWidget(indexFilter_);
    layout->addWidget(indexList_);
    tabs->addTab(page, "&Index");
    connect(indexFilter_, &QLineEdit::textChanged, this, &THelpWindow::filterIndex);
    // Both signals are connected, so one mouse click and keyboard activation each open the page.
    connect(indexList_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { showPage(item->data(Qt::UserRole).toString()); });
    connect(indexList_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { showPage(item->data(Qt::UserRole).toString()); });
}

void THelpWindow::buildSearchTab(QTabWidget* tabs) {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    searchBox_ = new QLineEdit;
    searchBox_->setPlaceholderText("Words to find in all pages");
    searchBox_->setClearButtonEnabled(true);
    results_ = new QListWidget;
    layout->addWidget(searchBox_);
    layout->addWidget(results_);
    tabs->addTab(page, "&Search");
    connect(searchBox_, &QLineEdit::textChanged, this, &THelpWindow::runSearch);
    // A result opens its page at the first occurrence of the first word.
    auto open = [this](QListWidgetItem* item) {
        // For a missing page nothing opens and no search is run.
        if (!showPage(item->data(Qt::UserRole).toString()))
            return;
        const QStringList words = searchBox_->text().split(' ', Qt::SkipEmptyParts);
        if (!words.isEmpty())
            browser_->find(words.first());
    };
    connect(results_, &QListWidget::itemActivated, this, open);
    connect(results_, &QListWidget::itemClicked, this, open);
    // Enter in the search box opens the best match.
    connect(searchBox_, &QLineEdit::returnPressed, this, [this, open] {
        // Item 0 is the page with the most occurrences, because the results keep the order of
        // HelpIndex::search.
        if (results_->count() > 0)
            open(results_->item(0));
    });
}

void THelpWindow::filterIndex(const QString& text) {
    for (int i = 0; i < indexList_->count(); ++i) {
        QListWidgetItem* item = indexList_->item(i);
        // An empty filter shows every item, since every title contains the empty string.
        item->setHidden(!item->text().contains(text.trimmed(), Qt::CaseInsensitive));
    }
}

void THelpWindow::runSearch(const QString& query) {
    // Each keystroke runs the search again over the whole index.
    results_->clear();
    for (const HelpIndex::Page& p : index_.search(query))
        results_->addItem(pageItem(p));
}

bool THelpWindow::showPage(const QString& page) {
    // A page may carry a fragment: in "describe.html#options" the path is joined to the folder and
    // "options" is put back on the file URL, so the browser scrolls to it.
    const QUrl relative(page);
    const QString path = QDir(folder_).filePath(relative.path());
    // Unknown pages return false and leave the window as it was, hidden or not.
    if (!QFileInfo(path).isFile())
        return false;
    QUrl url = QUrl::fromLocalFile(path);
    url.setFragment(relative.fragment());
    browser_->setSource(url);
    show();
    // show() alone does not restore a minimized window.
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
    return true;
}

// Only the file name, so it can be compared with Page::file.
QString THelpWindow::currentPage() const { return QFileInfo(browser_->source().path()).fileName(); }

void THelpWindow::pageShown() {
    const QString title = browser_->documentTitle();
    setWindowTitle(title.isEmpty() ? QString("Tallyra Help") : title + " - Tallyra Help");
    // The index follows the page shown.
    const QString file = currentPage();
    for (int i = 0; i < indexList_->count(); ++i)
        if (indexList_->item(i)->data(Qt::UserRole).toString() == file) {
            indexList_->setCurrentRow(i);
            break;
        }
    browser_->setFocus();
}

void THelpWindow::setOwner(QWidget* owner) {
    // A null owner or the current parent changes nothing.
    if (!owner || owner == parentWidget())
        return;
    // Only one borrowed owner is watched at a time.
    if (borrowedOwner_)
        borrowedOwner_->removeEventFilter(this);
    // The home owner is never filtered, so returning home ends any watching.
    borrowedOwner_ = owner == homeOwner_ ? nullptr : owner;
    if (borrowedOwner_)
        borrowedOwner_->installEventFilter(this);
    // Changing the parent hides the window; it comes back where it was.
    const bool shown = isVisible();
    const QRect frame = geometry();
    // Keeping the window flags keeps it a separate top-level window under the new parent.
    setParent(owner, windowFlags());
    if (shown) {
        setGeometry(frame);
        show();
    }
}

bool THelpWindow::eventFilter(QObject* watched, QEvent* event) {
    // When a borrowed owner hides, the window moves back to its home owner so it does not
    // disappear along with the borrowed one.
    if (watched == borrowedOwner_ && event->type() == QEvent::Hide)
        setOwner(homeOwner_);
    // The event is passed on and never consumed here.
    return QMainWindow::eventFilter(watched, event);
}

} // namespace tallyra
