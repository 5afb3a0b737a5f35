/*
 * Reads every .html file of a help folder once and keeps three views of it: a title for each page,
 * taken from its <title> element or else its file name; its text with markup removed; and the
 * command anchors it contains. The page list is sorted by title for display. search counts the
 * query words in the stored text, so it never reads the files again.
 */
#include "gui/app/help_index.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextDocumentFragment>

#include <algorithm>

namespace tallyra {

HelpIndex::HelpIndex(const QString& folder) {
    static const QRegularExpression titleTag("<title>(.*?)</title>",
                                             QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression commandAnchor("<a name=\"command-([^\"]+)\"");
    const QDir dir(folder);
    for (const QString& file : dir.entryList({"*.html"}, QDir::Files)) {
        QFile in(dir.filePath(file));
        if (!in.open(QIODevice::ReadOnly))
            continue;
        const QString html = QString::fromUtf8(in.readAll());
        // The lazy match with DotMatchesEverything also takes titles broken across lines. A page
        // without a title is listed under its file name.
        const QString title = titleTag.match(html).captured(1).trimmed();
        pages_.append({file, title.isEmpty() ? file : title});
        texts_.insert(file, QTextDocumentFragment::fromHtml(html).toPlainText());
        // If several pages anchor the same command, insert keeps the file listed last.
        for (const QRegularExpressionMatch& m : commandAnchor.globalMatch(html))
            commandPages_.insert(m.captured(1), file);
    }
    std::sort(pages_.begin(), pages_.end(), [](const Page& a, const Page& b) {
        // The locale-aware compare sorts titles the way the user's language expects rather than by
        // character code.
        return QString::localeAwareCompare(a.title, b.title) < 0;
    });
}

QList<HelpIndex::Page> HelpIndex::search(const QString& query) const {
    const QStringList words = query.split(' ', Qt::SkipEmptyParts);
    if (words.isEmpty())
        return {};
    QList<QPair<qsizetype, Page>> hits;
    for (const Page& page : pages_) {
        const QString& text = texts_[page.file];
        qsizetype count = 0;
        bool all = true;
        for (const QString& word : words) {
            // Counts non-overlapping matches anywhere in the text, including inside longer words:
            // "mean" also counts once in "meaning".
            const qsizetype n = text.count(word, Qt::CaseInsensitive);
            // A page is kept only if every word occurs at least once; its score is the sum of all
            // counts.
            all = all && n > 0;
            count += n;
        }
        if (all)
            hits.append({count, page});
    }
    // Most occurrences first; equal counts keep the order of titles.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    QList<Page> out;
    for (const auto& hit : hits)
        out.append(hit.second);
    return out;
}

} // namespace tallyra
