/*
 * Finds the string cells of an .ods content part whose shown text needs more than their characters
 * in order, such as a text:s space run, a tab, a line break or a second paragraph, and spells that
 * text out. spelledOdsTexts first checks for marker substrings and stops when none occurs.
 * Otherwise it walks the tags with nextTag, tracking the sheet index, row and column with their
 * repeat counts. Each qualifying cell body goes through needsSpelling and spell, and a row's
 * results wait for its end tag to get their row and repeat count.
 */
#include "core/io/ods_texts.h"

#include "core/io/xml_text.h"
#include "core/worksheet/cell.h"

#include <algorithm>
#include <charconv>

namespace tallyra {

namespace {

// Steps to the next tag at or after `at`: `text` is the character data in
// front of it and `tag` what stands between its < and >; `at` moves past it.
// False when no whole tag is left.
bool nextTag(std::string_view xml, std::size_t& at, std::string_view& text, std::string_view& tag) {
    // With no '<', or no '>' after it, the tag is unfinished and `at` stays where it was.
    std::size_t lt = xml.find('<', at);
    std::size_t gt = lt == std::string_view::npos ? lt : xml.find('>', lt);
    if (gt == std::string_view::npos)
        return false;
    text = xml.substr(at, lt - at);
    tag = xml.substr(lt + 1, gt - lt - 1);
    at = gt + 1;
    return true;
}

// The element's name, with the '/' of an end tag: "table:table-row",
// "/table:table-row".
std::string_view tagName(std::string_view tag) {
    // The search starts at 1 so an end tag keeps its leading '/'; "text:s c=\"3\"/" gives
    // "text:s".
    std::size_t end = tag.find_first_of(" \t\r\n/", 1);
    return tag.substr(0, end);
}

// A missing, unparsable, zero, negative or out-of-range count gives 1; "3x" reads as 3, and the
// result never exceeds `limit`.
long repeatCount(std::string_view tag, std::string_view name, long limit) {
    std::string value = xmlAttribute(tag, name);
    long n = 1;
    if (!value.empty()) {
        auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
        if (ec != std::errc() || n < 1)
            n = 1;
    }
    return std::min(n, limit);
}

bool startsTag(std::string_view body, std::size_t at, std::string_view name) {
    if (body.compare(at, name.size(), name) != 0)
        return false;
    std::size_t next = at + name.size();
    // The name must be followed by a space, '/' or '>', so "<text:s" does not match "<text:span",
    // and a name that ends the body matches nothing.
    return next < body.size() && (body[next] == ' ' || body[next] == '/' || body[next] == '>');
}

// Whether the cell's content needs more than its characters in order.
bool needsSpelling(std::string_view body) {
    std::size_t paragraphs = 0;
    for (std::size_t at = body.find('<'); at != std::string_view::npos; at = body.find('<', at + 1)) {
        if (startsTag(body, at, "<text:s") || startsTag(body, at, "<text:tab") ||
            startsTag(body, at, "<text:line-break"))
            return true;
        // A second paragraph start means the lines must be joined by a newline.
        if ((startsTag(body, at, "<text:p") || startsTag(body, at, "<text:h")) && ++paragraphs > 1)
            return true;
    }
    return false;
}

// Appends character data as a paragraph shows it: runs of white space are one
// space, and none at the paragraph's start.
void appendCharacters(std::string& text, std::string_view raw, bool& atStart) {
    // Entities are resolved before white space is collapsed: "  a \n b " at a paragraph start
    // gives "a b ", the trailing space kept because more text may follow the next tag.
    std::string chars = unescapeXml(raw);
    bool space = false;
    for (char c : chars) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            space = true;
            continue;
        }
        if (space && !atStart)
            text.push_back(' ');
        space = false;
        text.push_back(c);
        atStart = false;
    }
    if (space && !atStart)
        text.push_back(' ');
}

std::string spell(std::string_view body) {
    std::string text;
    bool inParagraph = false, firstParagraph = true, atStart = true;
    std::size_t at = 0;
    std::string_view chars, tag;
    while (nextTag(body, at, chars, tag)) {
        if (inParagraph)
            appendCharacters(text, chars, atStart);
        std::string_view name = tagName(tag);
        if (name == "text:p" || name == "text:h") {
            if (!firstParagraph)
                text.push_back('\n');
            firstParagraph = false;
            // A self-closing paragraph still adds its newline but takes no characters.
            inParagraph = !tag.ends_with("/");
            atStart = true;
        } else if (name == "/text:p" || name == "/text:h") {
            inParagraph = false;
        } else if (name == "text:s") {
            text.append(static_cast<std::size_t>(repeatCount(tag, "c", 1 << 16)), ' ');
            atStart = false;
        } else if (name == "text:tab") {
            text.push_back('\t');
            atStart = false;
        } else if (name == "text:line-break") {
            text.push_back('\n');
            // After a line break, leading white space is dropped again, as at a paragraph start.
            atStart = true;
        } else if (name == "office:annotation") {
            constexpr std::string_view kEnd = "</office:annotation>";
            std::size_t end = body.find(kEnd, at);
            // Comment text is skipped up to the annotation's end tag, or to the end of the body
            // when there is none.
            at = end == std::string_view::npos ? body.size() : end + kEnd.size();
        }
    }
    return text;
}

} // namespace

std::vector<OdsText> spelledOdsTexts(std::string_view content) {
    std::vector<OdsText> found;
    // Most files have nothing to spell: one quick look first.
    bool any = false;
    // Content with none of these substrings gives an empty list without a tag walk.
    for (std::string_view marker : {"<text:s", "<text:tab", "<text:line-break", "</text:p><text:p",
                                    "</text:p>\n<text:p", "</text:p><text:h"})
        if (content.find(marker) != std::string_view::npos)
            any = true;
    if (!any)
        return found;

    // Starting at -1 makes cells before the first table ignored; an end tag's name is
    // "/table:table", so only starts count.
    int sheet = -1;
    long row = 0, col = 0, rowRepeat = 1;
    std::vector<OdsText> rowTexts; // the current row's, copied to each of its repeats
    std::size_t at = 0;
    std::string_view chars, tag;
    while (nextTag(content, at, chars, tag)) {
        std::string_view name = tagName(tag);
        bool empty = tag.ends_with("/");
        if (name == "table:table") {
            ++sheet;
            row = 0;
        } else if (name == "table:table-row") {
            col = 0;
            rowRepeat = repeatCount(tag, "number-rows-repeated", kMaxRows);
            rowTexts.clear();
            // A self-closing row has no end tag, so its rows are counted here.
            if (empty)
                row += rowRepeat;
        } else if (name == "/table:table-row") {
            for (OdsText& t : rowTexts) {
                t.row = row;
                t.rows = rowRepeat;
                found.push_back(std::move(t));
            }
            rowTexts.clear();
            row += rowRepeat;
        } else if (name == "table:table-cell" || name == "table:covered-table-cell") {
            long repeat = repeatCount(tag, "number-columns-repeated", kMaxCols);
            if (!empty) {
                std::string close = "</" + std::string(name) + ">";
                // The body runs to the first matching close tag; without one the walk stops and
                // returns what it has found.
                std::size_t end = content.find(close, at);
                if (end == std::string_view::npos)
                    break;
                std::string_view body = content.substr(at, end - at);
                std::string type = xmlAttribute(tag, "value-type");
                if ((type.empty() || type == "string") && sheet >= 0 && needsSpelling(body))
                    rowTexts.push_back({sheet, 0, col, 1, repeat, spell(body)});
                at = end + close.size();
            }
            // The column moves by the repeat count for every cell, whether self-closing, skipped
            // or spelled.
            col += repeat;
        }
    }
    return found;
}

} // namespace tallyra
