/*
 * Builds HTML help pages by replacing special comment markers with sections generated from the
 * command registry. findMarkers scans every "<!--" to "-->" span and keeps the index marker and
 * "commands:" markers with their blank-separated names. expandHelpPage copies the text between
 * markers unchanged and inserts the sorted command index or one reference section per named
 * command. commandsOfHelpPage reuses the same scan to list the commands a page documents.
 * Generated names, summaries, keys and help texts pass through escapeHtml.
 */
#include "core/command/help_reference.h"

#include "core/command/command.h"
#include "core/error.h"

#include <algorithm>
#include <sstream>

namespace tallyra {

namespace {

constexpr std::string_view kOpen = "<!--";
constexpr std::string_view kClose = "-->";
constexpr std::string_view kCommandsMarker = "commands:";
constexpr std::string_view kIndexMarker = "command-index";

std::string_view trim(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::vector<std::string> words(std::string_view text) {
    // Stream extraction splits at runs of whitespace, so extra blanks or line breaks between names
    // give no empty names.
    std::istringstream in{std::string(text)};
    std::vector<std::string> out;
    for (std::string word; in >> word;)
        out.push_back(word);
    return out;
}

// One comment of a page: where it stands and what it asks for.
struct Marker {
    // begin and end span the marker including its delimiters, so expandHelpPage can skip exactly
    // that range.
    std::size_t begin = 0, end = 0; // the whole comment, end one past "-->"
    bool index = false;
    std::vector<std::string> commands; // for a commands marker
};

// The page's markers in order; other comments are left alone.
std::vector<Marker> findMarkers(std::string_view page) {
    std::vector<Marker> markers;
    for (std::size_t at = page.find(kOpen); at != std::string_view::npos;
         at = page.find(kOpen, at + kOpen.size())) {
        const std::size_t close = page.find(kClose, at);
        // A "<!--" with no later "-->" fails the whole page, even when the comment is not a
        // marker.
        if (close == std::string_view::npos)
            throw Error("A comment of the help page is not closed.");
        // The body is trimmed, so blanks around "command-index" still match; after trimming, the
        // match is exact.
        const std::string_view body = trim(page.substr(at + kOpen.size(), close - at - kOpen.size()));
        Marker marker;
        marker.begin = at;
        marker.end = close + kClose.size();
        if (body == kIndexMarker)
            marker.index = true;
        else if (body.starts_with(kCommandsMarker))
            marker.commands = words(body.substr(kCommandsMarker.size()));
        else
            continue;
        markers.push_back(std::move(marker));
    }
    return markers;
}

const Command& knownCommand(const CommandRegistry& registry, const std::string& name) {
    const Command* command = registry.find(name);
    if (!command)
        throw Error("The help page names the command '" + name + "', which does not exist.");
    return *command;
}

std::string commandIndexHtml(const CommandRegistry& registry,
                             const std::map<std::string, std::string>& pageOfCommand) {
    std::vector<const Command*> commands;
    for (const Command& c : registry.all())
        commands.push_back(&c);
    // Pointers into the registry are sorted by name, so the index is alphabetical whatever order
    // registration used.
    std::sort(commands.begin(), commands.end(),
              [](const Command* a, const Command* b) { return a->name < b->name; });
    std::string html = "<table class=\"options\">\n<tr><th>Command</th><th>What it does</th></tr>\n";
    for (const Command* c : commands) {
        const auto page = pageOfCommand.find(c->name);
        std::string name = "<code>" + escapeHtml(c->name) + "</code>";
        if (page != pageOfCommand.end())
            name = "<a href=\"" + escapeHtml(page->second) + "#command-" + escapeHtml(c->name) +
                   "\">" + name + "</a>";
        html += "<tr><td>" + name + "</td><td>" + escapeHtml(c->summary) + "</td></tr>\n";
    }
    return html + "</table>\n";
}

} // namespace

std::string escapeHtml(std::string_view text) {
    std::string out;
    // Each character is mapped on its own, so text already holding "&amp;" becomes "&amp;amp;".
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string commandReferenceHtml(const Command& command) {
    const std::string name = escapeHtml(command.name);
    // The empty <a name> is the anchor the help window scrolls to.
    std::string html = "<h3 class=\"command\" id=\"command-" + name + "\"><a name=\"command-" + name +
                       "\"></a>Command <code>" + name + "</code></h3>\n";
    html += "<p>" + escapeHtml(command.summary) + "</p>\n";
    // A command with no options gets a sentence instead of an empty table.
    if (command.options.empty())
        return html + "<p>It takes no options.</p>\n";
    html += "<table class=\"options\">\n<tr><th>Option</th><th>Default</th><th>Meaning</th></tr>\n";
    for (const OptionInfo& o : command.options) {
        // An empty default, or a list's, is shown as nothing rather than "".
        const bool none = o.defaultRaw.empty() || o.defaultRaw == "\"\"";
        html += "<tr><td><code>" + escapeHtml(o.key) + "</code></td><td>" +
                (none ? std::string() : "<code>" + escapeHtml(o.defaultRaw) + "</code>") +
                "</td><td>" + escapeHtml(o.help) + "</td></tr>\n";
    }
    return html + "</table>\n";
}

std::vector<std::string> commandsOfHelpPage(std::string_view page) {
    std::vector<std::string> names;
    for (const Marker& m : findMarkers(page))
        names.insert(names.end(), m.commands.begin(), m.commands.end());
    return names;
}

std::string expandHelpPage(std::string_view page, const CommandRegistry& registry,
                           const std::map<std::string, std::string>& pageOfCommand) {
    std::string out;
    std::size_t copied = 0;
    for (const Marker& m : findMarkers(page)) {
        // The text from the end of the previous marker up to this one is copied verbatim; the
        // marker itself is dropped.
        out.append(page.substr(copied, m.begin - copied));
        if (m.index)
            out += commandIndexHtml(registry, pageOfCommand);
        for (const std::string& name : m.commands)
            out += commandReferenceHtml(knownCommand(registry, name));
        copied = m.end;
    }
    // The tail after the last marker; a page without markers comes back unchanged.
    out.append(page.substr(copied));
    return out;
}

} // namespace tallyra
