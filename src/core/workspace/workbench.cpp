/*
 * Keeps the open worksheets: docs_ owns each WorksheetDoc, stack_ lists them in creation order,
 * and active_ and primary_ point into them and are reset before a document is destroyed.
 * nextSheetNumber_ and openSheetCount_ choose the captions of new worksheets and decide whether an
 * opened file or generated output reuses an empty worksheet or gets a new one. Each change is
 * reported to the listener, when one is set, with worksheetCreated sent before the new worksheet
 * is made active.
 */
#include "core/workspace/workbench.h"

#include "core/error.h"

#include <algorithm>
#include <cctype>

namespace tallyra {

namespace {

constexpr std::size_t kRecentFileCount = 4;

std::string sheetCaption(int number) { return "WorkSheet" + std::to_string(number) + "***"; }

// Letters are compared through tolower on unsigned char, since tolower needs values that fit
// unsigned char.
bool endsWithIgnoringCase(const std::string& text, const std::string& suffix) {
    if (text.size() < suffix.size())
        return false;
    return std::equal(suffix.begin(), suffix.end(), text.end() - suffix.size(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) ==
                                                  std::tolower(static_cast<unsigned char>(b)); });
}

} // namespace

Workbench::Workbench(WorkbenchListener* listener) : listener_(listener) {
    primary_ = &createWorksheet(sheetCaption(1));
    setActive(primary_);
}

Workbench::~Workbench() = default;

WorksheetDoc& Workbench::createWorksheet(std::string caption) {
    docs_.push_back(std::make_unique<WorksheetDoc>());
    WorksheetDoc& doc = *docs_.back();
    doc.caption = std::move(caption);
    stack_.push_back(&doc);
    if (listener_)
        listener_->worksheetCreated(doc);
    return doc;
}

void Workbench::setActive(WorksheetDoc* doc) {
    // Setting the same worksheet again sends no notification.
    if (active_ == doc)
        return;
    active_ = doc;
    if (listener_)
        listener_->activeWorksheetChanged(doc);
}

void Workbench::activate(WorksheetDoc& doc) {
    // A document not in stack_ is ignored.
    if (std::find(stack_.begin(), stack_.end(), &doc) != stack_.end())
        setActive(&doc);
}

WorksheetDoc& Workbench::newWorksheet() {
    ++nextSheetNumber_;
    ++openSheetCount_;
    // The caption uses the open count; for example, from the start (both counters 1) the first new
    // worksheet is WorkSheet2, and nextSheetNumber_ also moves to 2.
    WorksheetDoc& doc = createWorksheet(sheetCaption(openSheetCount_));
    setActive(&doc);
    return doc;
}

WorksheetDoc& Workbench::openWorksheetFile(const std::filesystem::path& path,
                                           bool fromRecentList, char csvSeparator) {
    // Read first: a file that cannot be read changes nothing.
    std::vector<std::string> warnings;
    Workbook contents = readWorksheetFile(path, csvSeparator, &warnings);
    return openReadWorksheet(path, std::move(contents), fromRecentList, std::move(warnings));
}

WorksheetDoc& Workbench::openReadWorksheet(const std::filesystem::path& path, Workbook contents,
                                           bool fromRecentList,
                                           std::vector<std::string> warnings) {
    // A primary worksheet the user has typed into is never overwritten: it
    // counts as filled and the file gets a worksheet of its own.
    if (nextSheetNumber_ == 1 && !primary_->book.isEmpty())
        ++nextSheetNumber_;

    WorksheetDoc* target = nullptr;
    // Cases in order: the untouched empty primary takes the file; otherwise a non-empty active
    // worksheet gets a new worksheet named by nextSheetNumber_; otherwise the empty active
    // worksheet takes it. For example, after typing into the primary, next becomes 2 and the file
    // goes to a new WorkSheet2.
    if (nextSheetNumber_ == 1) {
        target = primary_;
        ++nextSheetNumber_;
    } else if (!active_->book.isEmpty()) {
        ++openSheetCount_;
        target = &createWorksheet(sheetCaption(nextSheetNumber_));
        ++nextSheetNumber_;
    } else {
        target = active_;
    }
    target->book = std::move(contents);
    target->readWarnings = std::move(warnings);
    target->currentFilePath = path;
    // Matching the revision marks the freshly read worksheet as unmodified.
    target->savedRevision = target->book.revision();
    if (listener_)
        listener_->worksheetLoaded(*target);
    setActive(target);
    if (!fromRecentList)
        rememberRecent(path.string());
    return *target;
}

WorksheetDoc& Workbench::restoreWorksheet(Workbook contents, const std::filesystem::path& path) {
    // Passing fromRecentList as true keeps the restored path off the recent files.
    WorksheetDoc& doc = openReadWorksheet(path, std::move(contents), true);
    // Its changes were never saved to its file.
    doc.savedRevision = doc.book.revision() + 1;
    return doc;
}

std::string WorksheetDoc::plainCaption() const {
    // Strips the trailing stars, so WorkSheet2*** gives WorkSheet2; a caption made only of stars
    // gives an empty string, since npos + 1 wraps to 0.
    return caption.substr(0, caption.find_last_not_of('*') + 1);
}

std::string WorksheetDoc::name() const {
    return currentFilePath.empty() ? plainCaption() : currentFilePath.filename().string();
}

WorksheetDoc* Workbench::findWorksheet(const std::string& name) const {
    // Searches from the newest, so the latest match wins.
    for (auto it = stack_.rbegin(); it != stack_.rend(); ++it) {
        const WorksheetDoc& doc = **it;
        if (doc.plainCaption() == name || (!doc.currentFilePath.empty() &&
                                (doc.currentFilePath.filename().string() == name ||
                                 doc.currentFilePath.string() == name)))
            return *it;
    }
    return nullptr;
}

WorksheetDoc& Workbench::worksheetForOutput() {
    // Data the user typed are never overwritten: only an empty worksheet
    // takes the output, whatever the numbering says.
    if (active_->book.isEmpty()) {
        // Marking the untouched primary as used makes a later file open go to the active worksheet
        // or a new one instead of the primary slot.
        if (nextSheetNumber_ == 1 && active_ == primary_)
            ++nextSheetNumber_;
        return *active_;
    }
    ++openSheetCount_;
    WorksheetDoc& doc = createWorksheet(sheetCaption(nextSheetNumber_));
    ++nextSheetNumber_;
    setActive(&doc);
    return doc;
}

void Workbench::rememberRecent(const std::string& path) {
    // An existing entry is removed before the path goes to the front, so no path appears twice;
    // for example, [a, b, c, d] then c gives [c, a, b, d], and then e gives [e, c, a, b].
    recentFiles_.erase(std::remove(recentFiles_.begin(), recentFiles_.end(), path),
                       recentFiles_.end());
    recentFiles_.insert(recentFiles_.begin(), path);
    if (recentFiles_.size() > kRecentFileCount)
        recentFiles_.resize(kRecentFileCount);
}

void Workbench::saveCurrentWorksheet() {
    if (active_->currentFilePath.empty())
        throw Error("The worksheet has not been saved to a file yet. Use Save Current Worksheet "
                    "As... to choose one.");
    writeWorksheetFile(active_->book, active_->currentFilePath,
                       formatForPath(active_->currentFilePath));
    // Updated only after the write returns, so a failing write leaves the worksheet modified.
    active_->savedRevision = active_->book.revision();
}

std::filesystem::path Workbench::saveAsPath(const std::filesystem::path& typed,
                                            FileFormat filter) {
    std::string name = typed.string();
    const std::string extension = extensionOf(filter);
    // A name that already ends with the extension, in any letter case, is kept as it is; otherwise
    // the extension is appended, even after a different one.
    if (!endsWithIgnoringCase(name, extension))
        name += extension;
    return name;
}

std::filesystem::path Workbench::saveCurrentWorksheetAs(const std::filesystem::path& typed,
                                                        FileFormat filter) {
    std::filesystem::path path = saveAsPath(typed, filter);
    writeWorksheetFile(active_->book, path, filter);
    // The worksheet counts as saved although currentFilePath still names its earlier file.
    active_->savedRevision = active_->book.revision();
    return path;
}

void Workbench::closeWorksheet(WorksheetDoc& doc) {
    auto inStack = std::find(stack_.begin(), stack_.end(), &doc);
    if (inStack == stack_.end())
        return;
    // The listener is told before any pointer is cleared, while the document is still alive.
    if (listener_)
        listener_->worksheetClosing(doc);
    stack_.erase(inStack);
    --openSheetCount_;
    bool wasPrimary = primary_ == &doc;
    // active_ and primary_ are cleared before docs_ destroys the document, so neither can dangle.
    if (active_ == &doc)
        active_ = nullptr;
    if (primary_ == &doc)
        primary_ = nullptr;
    docs_.remove_if([&](const auto& owned) { return owned.get() == &doc; });

    // With no worksheet left, a fresh primary takes WorkSheet1 and both counters restart at 1.
    if (openSheetCount_ <= 0 || stack_.empty()) {
        nextSheetNumber_ = 1;
        openSheetCount_ = 1;
        primary_ = &createWorksheet(sheetCaption(1));
        setActive(primary_);
        return;
    }
    // Otherwise the newest remaining worksheet becomes active, and it also becomes primary if the
    // closed one was primary.
    WorksheetDoc* top = stack_.back();
    if (wasPrimary)
        primary_ = top;
    setActive(top);
}

} // namespace tallyra
