#pragma once

#include <QList>
#include <QMap>
#include <QString>

namespace tallyra {

// The pages of a help folder, read once: their titles for the help window's
// index, their text for its search, and which page documents each command
// (the generated reference gives each command the anchor "command-<name>").
class HelpIndex {
public:
    struct Page {
        QString file;  // its name in the folder, e.g. "describe.html"
        QString title; // from its <title>
    };

    // Reads every .html page of the folder; a folder without pages gives an
    // empty index.
    explicit HelpIndex(const QString& folder);

    // The pages in the order of their titles.
    const QList<Page>& pages() const { return pages_; }
    // The page documenting a command; empty when none does.
    QString pageOfCommand(const QString& command) const { return commandPages_.value(command); }
    // Every command documented in the folder, by name.
    QStringList commands() const { return commandPages_.keys(); }
    // The page's text without markup, as searched; empty for an unknown page.
    QString text(const QString& file) const { return texts_.value(file); }

    // The pages holding every word of the query, ignoring case, those with
    // the most occurrences first; nothing for an empty query.
    QList<Page> search(const QString& query) const;

private:
    QList<Page> pages_;
    QMap<QString, QString> texts_;        // file -> plain text
    QMap<QString, QString> commandPages_; // command -> file
};

} // namespace tallyra
