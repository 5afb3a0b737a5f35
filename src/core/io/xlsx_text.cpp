/*
 * Reads and writes the texts of .xlsx parts. decodeEscapes turns _xHHHH_ escapes back into UTF-8,
 * and appendEscapedText writes text in a form decodeEscapes restores. readStringItem gathers the
 * <t> text of one string item and leaves out phonetic runs. SharedStrings::feed walks a
 * shared-string part as it arrives: it appends each decoded <si> text to one buffer and records
 * where that text ends. feed returns how far it got, so an item cut off at the end of a chunk is
 * read again from its start once more data comes.
 */
#include "core/io/xlsx_text.h"

#include "core/error.h"
#include "core/io/xml_text.h"
#include "core/report/text_encoding.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace tallyra::xlsx {

namespace {

// Called after every append, so a runaway text is stopped as soon as it passes the limit; the
// message gives the limit in MB, which is 1 for kMaxTextBytes = 1 << 20.
void checkTextLength(const std::string& text) {
    if (text.size() > kMaxTextBytes)
        throw Error("a cell holds a text longer than " + std::to_string(kMaxTextBytes >> 20) +
                    " MB");
}

} // namespace

std::string decodeEscapes(std::string text) {
    // Fast path: with no "_x" anywhere, the text is returned as it came in, without building a new
    // string.
    if (text.find("_x") == std::string::npos) return text;
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned code = 0;
        // An escape is exactly seven characters: "_x", four hex digits and "_". from_chars must
        // consume all four digits, so "_x00G1_" or "_x12_" are copied literally.
        if (text.compare(i, 2, "_x") == 0 && i + 6 < text.size() && text[i + 6] == '_' &&
            std::from_chars(text.data() + i + 2, text.data() + i + 6, code, 16).ptr ==
                text.data() + i + 6) {
            char32_t c = code;
            unsigned low = 0;
            // A high surrogate followed directly by an escaped low surrogate is joined into one
            // code point: _xD83D__xDE00_ gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            if (code >= 0xD800 && code < 0xDC00 && text.compare(i + 7, 2, "_x") == 0 &&
                i + 13 < text.size() && text[i + 13] == '_' &&
                std::from_chars(text.data() + i + 9, text.data() + i + 13, low, 16).ptr ==
                    text.data() + i + 13 &&
                low >= 0xDC00 && low < 0xE000) {
                c = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                // Skips the second escape's seven characters; the line below and the loop's ++i
                // skip the first escape.
                i += 7;
            } else if (code >= 0xD800 && code < 0xE000) {
                // A lone surrogate cannot be encoded in UTF-8, so it becomes U+FFFD.
                c = 0xFFFD;
            }
            appendUtf8(out, c);
            // Together with the loop increment, this moves past all seven characters of the
            // escape.
            i += 6;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

void appendEscapedText(std::string& out, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // An underscore followed by "x" is itself escaped (as _x005F_), so literal text such as
        // "_x0041_" is not read back as "A".
        const bool looksEscaped = c == '_' && text.substr(i).starts_with("_x");
        // Control bytes other than tab and line feed become escapes, carriage return included.
        // Every other byte goes through XML escaping one at a time, so multi-byte UTF-8 passes
        // through unchanged; "_x%04X_" plus its terminator fits the eight-byte buffer.
        if ((c < 0x20 && c != '\t' && c != '\n') || looksEscaped) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "_x%04X_", c);
            out += escape;
        } else {
            appendXmlEscaped(out, text.substr(i, 1));
        }
    }
}

std::size_t readStringItem(std::string_view data, std::size_t at, std::string& text, Markup& tag) {
    // depth counts elements opened inside the item, so the first end tag met at depth 0 is the
    // item's own. inText and phonetic count open <t> and <rPh> elements; text is kept only inside
    // a <t> that is outside every <rPh>.
    int depth = 0, inText = 0, phonetic = 0;
    for (;;) {
        std::size_t lt = data.find('<', at);
        // No further '<' means the item is not whole in data.
        if (lt == std::string_view::npos) return lt;
        // Character data lying between the previous tag and this one; it is entity-decoded only
        // when it contains '&'.
        if (inText > 0 && phonetic == 0 && lt > at) {
            std::string_view chars = data.substr(at, lt - at);
            if (chars.find('&') == std::string_view::npos)
                text.append(chars);
            else
                text += unescapeXml(chars);
            checkTextLength(text);
        }
        // A cut-off tag: the caller starts the item again with more data, after clearing what was
        // gathered so far.
        if (!readMarkup(data, lt, tag)) return std::string_view::npos;
        at = tag.end;
        const std::string_view name = localName(tag.name);
        if (tag.kind == Markup::kCdata) {
            if (inText > 0 && phonetic == 0) text.append(tag.cdata);
        } else if (tag.kind == Markup::kEnd) {
            // An end tag at depth 0 closes the item itself; the returned position lies just after
            // it.
            if (depth == 0) return at;
            --depth;
            // Counts are clamped at zero, so an unmatched </t> or </rPh> cannot make them
            // negative.
            if (name == "t")
                inText = std::max(inText - 1, 0);
            else if (name == "rPh")
                phonetic = std::max(phonetic - 1, 0);
        } else if (tag.kind == Markup::kStart && !tag.selfClosing) {
            ++depth;
            if (name == "t")
                ++inText;
            else if (name == "rPh")
                ++phonetic;
        }
    }
}

// Returns the number of bytes used, which reaches only to the end of the last whole string item or
// tag; the caller passes the rest again, with more data, on the next call. Tags other than <si>
// are stepped over one at a time.
std::size_t SharedStrings::feed(std::string_view data, bool last) {
    std::size_t at = 0;
    for (;;) {
        std::size_t lt = data.find('<', at);
        if (lt == std::string_view::npos) {
            at = data.size();
            break;
        }
        // A tag cut off at the end of data: stop before its '<' so it is read whole next time.
        if (!readMarkup(data, lt, tag_)) {
            at = lt;
            break;
        }
        std::size_t end = tag_.end;
        // end is taken before readStringItem runs, because that call overwrites tag_. A
        // self-closing <si/> adds an empty text.
        if (tag_.kind == Markup::kStart && localName(tag_.name) == "si") {
            item_.clear();
            if (!tag_.selfClosing &&
                (end = readStringItem(data, tag_.end, item_, tag_)) == std::string_view::npos) {
                // An item cut off partway starts again at its <si> on the next call, and item_ is
                // cleared there.
                at = lt;
                break;
            }
            // ends_ holds the end offset of each text within texts_, and at(i) starts at
            // ends_[i-1]: texts "ab", "" and "c" give ends 2, 2, 3.
            texts_ += decodeEscapes(std::move(item_));
            ends_.push_back(texts_.size());
        }
        at = end;
    }
    // On the last call only whitespace may remain; anything else is a tag or item that never
    // finished.
    if (last && data.substr(at).find_first_not_of(" \t\r\n") != std::string_view::npos)
        throw NotWellFormed();
    return at;
}

} // namespace tallyra::xlsx
