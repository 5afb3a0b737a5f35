/*
 * Turns command text into a name with ordered key=value options and back, and decodes or encodes
 * raw option values by kind. parseCommandLine only cuts words at blanks outside quotes and keeps
 * the quotes in each raw value. unquoteValue and splitListValue strip them later through the
 * shared splitQuoted scanner. quoteValue and joinListValue build raw forms that those two decoders
 * read back to the same text or list. formatCommandLine writes raw values back as stored, so it
 * expects values that are already in raw form.
 */
#include "core/command/command_line.h"

#include "core/error.h"

namespace tallyra {

// Searches in insertion order and returns the first match; parseCommandLine refuses repeated keys,
// so at most one can match.
const std::string* CommandLine::find(std::string_view key) const {
    for (const auto& [k, v] : values)
        if (k == key)
            return &v;
    return nullptr;
}

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Splits raw text at unquoted separators, removing the quotes of each piece.
// Returns false for an unterminated quote.
template <class IsSeparator>
bool splitQuoted(std::string_view raw, IsSeparator isSeparator, std::vector<std::string>& out) {
    std::string piece;
    bool quoted = false;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        char c = raw[i];
        // The doubled-quote test comes before the toggle: inside quotes, "" adds one literal quote
        // and stays quoted, so the raw text "a""b" gives a"b. Outside quotes, "" opens and closes
        // at once and adds nothing, so it reads as an empty text.
        if (c == '"' && quoted && i + 1 < raw.size() && raw[i + 1] == '"') {
            piece.push_back('"');
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && isSeparator(c)) {
            out.push_back(std::move(piece));
            piece.clear();
        } else {
            piece.push_back(c);
        }
    }
    // The last piece is pushed even when empty, so each call adds at least one element to out.
    out.push_back(std::move(piece));
    return !quoted;
}

// An empty text is quoted too, so it survives as "" instead of vanishing between blanks or commas.
bool needsQuotes(std::string_view text, std::string_view special) {
    return text.empty() || text.find_first_of(special) != std::string_view::npos;
}

std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        // Each quote is doubled, which is the form splitQuoted turns back into one quote.
        if (c == '"')
            out.push_back('"');
        out.push_back(c);
    }
    out.push_back('"');
    return out;
}

} // namespace

CommandLine parseCommandLine(std::string_view text) {
    // Words: blank-separated, blanks inside quotes kept; quotes stay in the
    // raw words and are decoded later by the option's kind.
    std::vector<std::string> words;
    std::string word;
    bool quotedPart = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '"')
            quotedPart = !quotedPart; // "" toggles twice: stays as written
        // quotedPart flips before the blank test, so the quote character itself is kept in the
        // word.
        if (!quotedPart && isBlank(c)) {
            if (!word.empty())
                words.push_back(std::move(word));
            word.clear();
        } else {
            word.push_back(c);
        }
    }
    // Checked only after the whole scan, so this fires for an odd count of quotes anywhere in the
    // text.
    if (quotedPart)
        throw Error("The command '" + std::string(text) + "' has an unterminated quote.");
    if (!word.empty())
        words.push_back(std::move(word));
    if (words.empty())
        throw Error("The command is empty.");

    CommandLine command;
    command.name = words[0];
    for (std::size_t w = 1; w < words.size(); ++w) {
        const std::string& part = words[w];
        // Only the first '=' splits, so a=b=c gives the key a and the raw value b=c.
        std::size_t equals = part.find('=');
        if (equals == std::string::npos)
            throw Error("The option '" + part + "' of the command '" + command.name +
                        "' has no value; write it as key=value.");
        std::string key = part.substr(0, equals);
        if (key.empty())
            throw Error("The option '" + part + "' of the command '" + command.name +
                        "' has no name.");
        // A key is checked against those already stored, so the error names its second occurrence.
        if (command.find(key))
            throw Error("The option '" + key + "' is given twice.");
        command.values.emplace_back(std::move(key), part.substr(equals + 1));
    }
    return command;
}

std::string formatCommandLine(const CommandLine& command) {
    std::string text = command.name;
    for (const auto& [key, raw] : command.values)
        text += " " + key + "=" + raw;
    return text;
}

std::string unquoteValue(std::string_view raw) {
    std::vector<std::string> pieces;
    splitQuoted(raw, [](char) { return false; }, pieces);
    // With a separator that never matches, there is exactly one piece. For example, the raw value
    // "C2:Net weight" in quotes becomes C2:Net weight.
    return pieces.front();
}

std::vector<std::string> splitListValue(std::string_view raw) {
    std::vector<std::string> items;
    // Without this return, splitQuoted would give one empty item. So an empty raw value means no
    // items, while "" means one empty item.
    if (raw.empty())
        return items;
    splitQuoted(raw, [](char c) { return c == ','; }, items);
    return items;
}

std::string quoteValue(std::string_view text) {
    return needsQuotes(text, " \t\r\n\",") ? quoted(text) : std::string(text);
}

std::string joinListValue(const std::vector<std::string>& items) {
    // A single empty item is written as "" so splitListValue reads it back as one item, not none.
    if (items.size() == 1 && items[0].empty())
        return "\"\"";
    std::string raw;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            raw.push_back(',');
        // In a longer list an empty item stays bare between commas (a,,b), because splitQuoted
        // already yields an empty piece there.
        raw += needsQuotes(items[i], " \t\r\n\",") && !items[i].empty() ? quoted(items[i])
                                                                         : items[i];
    }
    return raw;
}

} // namespace tallyra
