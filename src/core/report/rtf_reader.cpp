#include "core/error.h"
#include "core/report/report_files.h"
#include "core/report/rtf_private_words.h"
#include "core/report/text_encoding.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <optional>
#include <vector>

namespace tallyra {

namespace {

// Each open group holds a copied GroupState, so this bounds the stack; openGroup throws when asked
// to open the 1001st level.
constexpr std::size_t kMaxDepth = 1000;

// [[noreturn]] lets callers use it as a guard with no return statement after it.
[[noreturn]] void malformed(const std::string& reason) {
    throw Error("Cannot read the rich text document: " + reason + ".");
}

// Where the characters of the current group go: report text, nowhere, font names or colour
// entries.
enum class Destination { Text, Skip, FontTable, ColorTable };

struct CharState {
    int font = -1; // -1: the default font (\deff)
    // 24 half-points, so text with no \fs is 12-point.
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    // This is an index into the colour table; 0 and out-of-range entries keep the default colour
    // (see currentStyle).
    int color = 0;
};

struct GroupState {
    CharState chars;
    std::vector<double> tabs;
    int uc = 1;
    Destination destination = Destination::Text;
};

// Destinations whose content is not document text.
bool skippedDestination(std::string_view word) {
    static const std::array<std::string_view, 44> names = {"stylesheet",
                                                           "info",
                                                           "pict",
                                                           "object",
                                                           "objdata",
                                                           "header",
                                                           "headerl",
                                                           "headerr",
                                                           "headerf",
                                                           "footer",
                                                           "footerl",
                                                           "footerr",
                                                           "footerf",
                                                           "footnote",
                                                           "annotation",
                                                           "fldinst",
                                                           "xe",
                                                           "tc",
                                                           "txe",
                                                           "bkmkstart",
                                                           "bkmkend",
                                                           "nonshppict",
                                                           "shp",
                                                           "shpinst",
                                                           "themedata",
                                                           "colorschememapping",
                                                           "latentstyles",
                                                           "datastore",
                                                           "xmlnstbl",
                                                           "listtable",
                                                           "listoverridetable",
                                                           "rsidtbl",
                                                           "generator",
                                                           "revtbl",
                                                           "filetbl",
                                                           "mmathPr",
                                                           "pgdsctbl",
                                                           "template",
                                                           "userprops",
                                                           "docvar",
                                                           "ftnsep",
                                                           "ftnsepc",
                                                           "aftnsep",
                                                           "aftnsepc"};
    return std::find(names.begin(), names.end(), word) != names.end();
}

// Reads one document; readRtf uses each instance once.
class RtfReader {
  public:
    explicit RtfReader(std::string_view bytes) : in_(bytes) {}

    ReportDocument read() {
        std::size_t start = 0;
        // A UTF-8 byte-order mark before {\rtf is allowed, as in looksLikeRtf.
        if (in_.substr(0, 3) == "\xEF\xBB\xBF") start = 3;
        if (in_.substr(start, 5) != "{\\rtf") malformed("it does not start with {\\rtf");
        pos_ = start;
        while (pos_ < in_.size()) {
            char c = in_[pos_];
            if (c == '{') {
                ++pos_;
                openGroup();
            } else if (c == '}') {
                ++pos_;
                skip_ = 0;
                closeGroup();
                if (stack_.empty()) break; // the document's group is closed: the rest is not read
            } else if (c == '\\') {
                ++pos_;
                controlSequence();
            } else {
                ++pos_;
                // Raw line breaks and NUL bytes are layout of the file, not text; escaped line
                // breaks are handled in controlSymbol.
                if (c == '\r' || c == '\n' || c == '\0') continue;
                // After a literal character, no later control word opens the group.
                groupStart_ = false;
                groupStarred_ = false;
                if (consumeSkipped()) continue;
                // Other bytes are read as Windows-1252, one byte per character.
                if (c == '\t')
                    text(U'\t');
                else
                    text(cp1252ToUnicode(static_cast<unsigned char>(c)));
            }
        }
        // Reached when the bytes end inside a group; the loop only leaves early after the
        // outermost group closes.
        if (!stack_.empty()) malformed("it ends before all its groups are closed");
        // A last paragraph with text but no \par is kept. Because the stack is empty after the
        // outer group closes, endParagraph gives it no tab stops.
        if (!paragraph_.runs.empty()) endParagraph();
        return std::move(document_);
    }

  private:
    GroupState& state() { return stack_.back(); }

    void openGroup() {
        // A new group copies its parent's state, so only the first group starts from defaults.
        if (stack_.size() >= kMaxDepth) malformed("its groups are nested too deeply");
        skip_ = 0;
        groupStarred_ = false;
        if (stack_.empty())
            stack_.emplace_back();
        else
            stack_.push_back(stack_.back());
        // Lets the next control word know whether it opens the group, which decides destinations
        // and {\*\word} marks.
        groupStart_ = true;
    }

    void closeGroup() {
        groupStarred_ = false;
        // The last font entry may lack its ';', so it is stored before the font-table group's
        // state is popped.
        if (state().destination == Destination::FontTable && !fontName_.empty()) storeFontName();
        // A high surrogate still waiting when its group ends becomes U+FFFD.
        flushSurrogate();
        stack_.pop_back();
        // The parent's character state may differ, so the next character checks the run style
        // again.
        styleChanged_ = true;
    }

    // Characters that follow \uN stand in for it in readers without Unicode.
    bool consumeSkipped() {
        if (skip_ > 0) {
            --skip_;
            return true;
        }
        return false;
    }

    void controlSequence() {
        // Captured before the reset, because only the first token of a group can open a
        // destination.
        bool first = groupStart_;
        groupStart_ = false;
        starredWord_ = groupStarred_;
        groupStarred_ = false;
        if (pos_ >= in_.size()) malformed("a backslash ends it");
        char c = in_[pos_];
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            ++pos_;
            controlSymbol(c);
            // Set only for \* at the very start of a group, so the following word is read with
            // starredWord_; the '*' case of controlSymbol has already made the destination Skip.
            groupStarred_ = c == '*' && first;
            return;
        }
        std::size_t wordStart = pos_;
        while (pos_ < in_.size() && std::isalpha(static_cast<unsigned char>(in_[pos_])))
            ++pos_;
        std::string_view word = in_.substr(wordStart, pos_ - wordStart);
        if (word.size() > 32) malformed("a control word is too long");
        std::optional<int> param;
        if (pos_ < in_.size() &&
            (in_[pos_] == '-' || std::isdigit(static_cast<unsigned char>(in_[pos_])))) {
            bool negative = in_[pos_] == '-';
            if (negative) ++pos_;
            std::size_t digitsStart = pos_;
            long long value = 0;
            while (pos_ < in_.size() && std::isdigit(static_cast<unsigned char>(in_[pos_]))) {
                value = value * 10 + (in_[pos_] - '0');
                ++pos_;
                if (pos_ - digitsStart > 10) malformed("a control word's number is too long");
            }
            value = std::clamp(negative ? -value : value, -2147483648LL, 2147483647LL);
            param = static_cast<int>(value);
        }
        // One space after a word is its delimiter, not text.
        if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;
        if (word == "bin") {
            // Binary data of the given length follows; it is never text.
            long long length = param.value_or(0);
            if (length < 0 || static_cast<unsigned long long>(length) > in_.size() - pos_)
                malformed("binary data runs past its end");
            pos_ += static_cast<std::size_t>(length);
            return;
        }
        if (consumeSkipped()) return;
        controlWord(word, param, first);
    }

    void controlSymbol(char c) {
        if (c == '\'') {
            if (pos_ + 2 > in_.size() || !std::isxdigit(static_cast<unsigned char>(in_[pos_])) ||
                !std::isxdigit(static_cast<unsigned char>(in_[pos_ + 1])))
                malformed("a \\' escape is not followed by two hexadecimal digits");
            int byte = std::stoi(std::string(in_.substr(pos_, 2)), nullptr, 16);
            pos_ += 2;
            // The \' escape counts as one fallback character only after its two digits are read,
            // so the digits never show up as text.
            if (consumeSkipped()) return;
            text(cp1252ToUnicode(static_cast<unsigned char>(byte)));
            return;
        }
        if (c == '*') {
            // Marks a destination a reader may ignore: we show none of them.
            state().destination = Destination::Skip;
            return;
        }
        if (consumeSkipped()) return;
        switch (c) {
        case '\\':
        case '{':
        case '}':
            // An escaped backslash or brace is a literal character.
            text(static_cast<unsigned char>(c));
            break;
        case '~':
            // \~ is a no-break space, U+00A0; \_ becomes a plain hyphen.
            text(0xA0);
            break;
        case '_':
            text(U'-');
            break;
        case '\n':
        case '\r':
            // A backslash before a raw line break ends the paragraph, as \par does.
            paragraphBreak();
            break;
        default:
            break; // \- optional hyphen, \| \: and the like show nothing
        }
    }

    // The order of the tests matters: our private words first, then the two table destinations,
    // then skipped destinations, and then nothing else inside a skipped group; only after that are
    // text words handled. n defaults to 1, so \b turns bold on and \b0 turns it off.
    void controlWord(std::string_view w, std::optional<int> param, bool groupStart) {
        GroupState& s = state();
        int n = param.value_or(1);
        CharState& ch = s.chars;
        auto charChange = [&] { styleChanged_ = true; };

        if (starredWord_ && privateWord(w)) {
            return;
        } else if (w == "fonttbl") {
            s.destination = Destination::FontTable;
        } else if (w == "colortbl") {
            s.destination = Destination::ColorTable;
            // Each colour entry starts from zero components.
            colorComponents_ = {0, 0, 0};
            colorExplicit_ = false;
        } else if (groupStart && skippedDestination(w)) {
            s.destination = Destination::Skip;
        } else if (s.destination == Destination::Skip) {
            return;
        } else if (w == "uc") {
            s.uc = std::clamp(n, 0, 16);
        } else if (w == "u") {
            int unit = param.value_or(0);
            if (unit < 0) unit += 65536;
            unicodeUnit(static_cast<char32_t>(unit & 0xFFFF));
            // Set after the character is emitted, so the next s.uc characters or words are dropped
            // as fallbacks.
            skip_ = s.uc;
        } else if (s.destination == Destination::FontTable) {
            // In the font table, \f N starts an entry; a pending name without ';' is first stored
            // under the previous number.
            if (w == "f") {
                if (!fontName_.empty()) storeFontName();
                fontNumber_ = n;
            }
        } else if (s.destination == Destination::ColorTable) {
            // Components apply to the entry that the next ';' closes; an entry with none stays
            // unset, which is the automatic colour.
            if (w == "red" || w == "green" || w == "blue") {
                int v = std::clamp(n, 0, 255);
                colorComponents_[w == "red" ? 0 : w == "green" ? 1 : 2] = v;
                colorExplicit_ = true;
            }
        } else if (w == "deff") {
            defaultFont_ = n;
        } else if (w == "par" || w == "line" || w == "sect" || w == "page") {
            paragraphBreak();
        } else if (w == "row") {
            // Cells are separated by tabs: the row's last cell has none after it.
            if (cellEnded_ && s.destination == Destination::Text) dropTrailingTab();
            if (s.destination == Destination::Text) paragraph_.header = headerRow_;
            paragraphBreak();
        } else if (w == "trowd") {
            // Each row definition starts as a body row until \trhdr says otherwise.
            headerRow_ = false;
        } else if (w == "trhdr") {
            headerRow_ = n != 0;
        } else if (w == "cell") {
            text(U'\t');
            // Set after text, which clears cellEnded_, so the flag is true only while the \cell
            // tab is the last text.
            cellEnded_ = s.destination == Destination::Text;
        } else if (w == "tab" || w == "nestcell") {
            text(U'\t');
        } else if (w == "pard") {
            // \pard returns to paragraph defaults, so the \tx words after it give this paragraph's
            // stops.
            s.tabs.clear();
        } else if (w == "tx") {
            // Twips become points, so \tx1400 is a stop at 70 points. A group keeps at most 64
            // stops, and a \tx without a number is ignored.
            if (param && s.tabs.size() < 64) s.tabs.push_back(*param / 20.0);
        } else if (w == "plain") {
            ch = CharState{};
            charChange();
        } else if (w == "f") {
            ch.font = n;
            charChange();
        } else if (w == "fs") {
            // A number is clamped to 2..3276 half-points, which is 1 to 1638 points; \fs without a
            // number returns to 12 points.
            ch.halfPoints = param ? std::clamp(*param, 2, 3276) : 24;
            charChange();
        } else if (w == "b") {
            ch.bold = n != 0;
            charChange();
        } else if (w == "i") {
            ch.italic = n != 0;
            charChange();
        } else if (w == "ulnone") {
            ch.underline = false;
            charChange();
        } else if (w.substr(0, 2) == "ul" && w != "ulc") {
            ch.underline = n != 0;
            charChange();
        } else if (w == "cf") {
            ch.color = n;
            charChange();
        } else if (w == "emdash") {
            // Special characters map to their Unicode code points; the three kinds of space all
            // become a plain space.
            text(0x2014);
        } else if (w == "endash") {
            text(0x2013);
        } else if (w == "emspace" || w == "enspace" || w == "qmspace") {
            text(U' ');
        } else if (w == "bullet") {
            text(0x2022);
        } else if (w == "lquote") {
            text(0x2018);
        } else if (w == "rquote") {
            text(0x2019);
        } else if (w == "ldblquote") {
            text(0x201C);
        } else if (w == "rdblquote") {
            text(0x201D);
        }
    }

    // Our own words opening an ignorable destination ({\*\word}) in document
    // text (rtf_private_words.h).
    bool privateWord(std::string_view w) {
        // Our marks count only in a group whose parent holds document text, so the same words
        // inside skipped, font or colour groups change nothing.
        if (stack_.size() < 2 || stack_[stack_.size() - 2].destination != Destination::Text)
            return false;
        if (w == kRtfTrailingTabWord) {
            // After \* the mark's group is Skip. It is made Text just for the tab, then Skip again
            // so anything else inside it is ignored; clearing cellEnded_ makes \row keep this tab.
            state().destination = Destination::Text;
            text(U'\t');
            cellEnded_ = false;
            state().destination = Destination::Skip;
            return true;
        }
        if (w == kRtfTableGapWord) {
            // If the paragraph then ends with no runs, endParagraph drops it.
            tableGap_ = true;
            return true;
        }
        return false;
    }

    void unicodeUnit(char32_t unit) {
        // A high surrogate waits for its low half; one already waiting is flushed as U+FFFD.
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            flushSurrogate();
            highSurrogate_ = unit;
            return;
        }
        if (unit >= 0xDC00 && unit <= 0xDFFF) {
            if (highSurrogate_) {
                // Example: D83D followed by DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
                char32_t c = 0x10000 + ((highSurrogate_ - 0xD800) << 10) + (unit - 0xDC00);
                highSurrogate_ = 0;
                text(c);
            } else {
                // A low surrogate with no high one before it becomes U+FFFD.
                text(0xFFFD);
            }
            return;
        }
        text(unit);
    }

    void flushSurrogate() {
        if (highSurrogate_) {
            highSurrogate_ = 0;
            // Calls emit directly, because text would flush again.
            emit(0xFFFD);
        }
    }

    // A character of the current destination.
    void text(char32_t c) {
        // Any character after an unpaired high surrogate first turns that surrogate into U+FFFD.
        flushSurrogate();
        emit(c);
    }

    void emit(char32_t c) {
        GroupState& s = state();
        switch (s.destination) {
        case Destination::Skip:
            return;
        case Destination::FontTable:
            // In the font table, a ';' ends the name and other characters build it.
            if (c == ';')
                storeFontName();
            else
                appendUtf8(fontName_, c);
            return;
        case Destination::ColorTable:
            // Only ';' matters in the colour table. Each one closes an entry and pushes it in
            // order, so \cf N finds colors_[N].
            if (c == ';') {
                colors_.push_back(colorExplicit_
                                      ? std::optional<Color>(
                                            Color{static_cast<std::uint8_t>(colorComponents_[0]),
                                                  static_cast<std::uint8_t>(colorComponents_[1]),
                                                  static_cast<std::uint8_t>(colorComponents_[2])})
                                      : std::nullopt);
                colorComponents_ = {0, 0, 0};
                colorExplicit_ = false;
            }
            return;
        case Destination::Text:
            break;
        }
        if (c < 0x20 && c != '\t') return; // control characters (an escaped line feed) are not text
        // Any text after a \cell tab means the row's last cell is not empty.
        cellEnded_ = false;
        // The style is rebuilt only after a possible change, and a new run starts only when it
        // really differs from the last run's; "\b\b0" around nothing therefore leaves one run.
        if (paragraph_.runs.empty() || styleChanged_) {
            TextStyle style = currentStyle();
            styleChanged_ = false;
            if (paragraph_.runs.empty() || !(paragraph_.runs.back().style == style))
                paragraph_.runs.push_back({std::string(), std::move(style)});
        }
        appendUtf8(paragraph_.runs.back().text, c);
    }

    void storeFontName() {
        std::string name = fontName_;
        fontName_.clear();
        auto notSpace = [](unsigned char c) { return !std::isspace(c); };
        // Whitespace around the name is trimmed. An empty name or a negative font number stores
        // nothing, and a repeated number replaces the earlier name.
        name.erase(name.begin(), std::find_if(name.begin(), name.end(), notSpace));
        name.erase(std::find_if(name.rbegin(), name.rend(), notSpace).base(), name.end());
        if (!name.empty() && fontNumber_ >= 0) fonts_[fontNumber_] = name;
    }

    TextStyle currentStyle() const {
        const CharState& ch = stack_.back().chars;
        TextStyle style;
        // A font of -1 means \deff. A number missing from the table falls back to the default
        // font's name, and then to the base family of TextStyle.
        int font = ch.font >= 0 ? ch.font : defaultFont_;
        if (auto it = fonts_.find(font); it != fonts_.end())
            style.family = it->second;
        else if (auto d = fonts_.find(defaultFont_); d != fonts_.end())
            style.family = d->second;
        // Example: \fs17 gives 8.5 points.
        style.pointSize = ch.halfPoints / 2.0;
        style.bold = ch.bold;
        style.italic = ch.italic;
        style.underline = ch.underline;
        // Index 0, an index past the table, and an entry without components all keep black.
        if (ch.color > 0 && ch.color < static_cast<int>(colors_.size()) && colors_[ch.color])
            style.color = *colors_[ch.color];
        return style;
    }

    void paragraphBreak() {
        // Breaks inside font, colour or skipped groups do not end the paragraph.
        if (state().destination != Destination::Text) return;
        flushSurrogate();
        endParagraph();
    }

    void dropTrailingTab() {
        if (paragraph_.runs.empty()) return;
        std::string& last = paragraph_.runs.back().text;
        // Only one tab is removed, and only when it ends the last run; a run left empty is removed
        // too.
        if (!last.empty() && last.back() == '\t') last.pop_back();
        if (last.empty()) paragraph_.runs.pop_back();
    }

    void endParagraph() {
        cellEnded_ = false;
        // Stops come from the innermost group open at the break; \tx may come in any order, so
        // they are sorted.
        paragraph_.tabStops = stack_.empty() ? std::vector<double>{} : state().tabs;
        std::sort(paragraph_.tabStops.begin(), paragraph_.tabStops.end());
        // A gap between tables is not report text (unless someone typed in it).
        if (!(tableGap_ && paragraph_.runs.empty()))
            document_.appendParagraph(std::move(paragraph_));
        tableGap_ = false;
        paragraph_ = ReportParagraph{};
        // The next paragraph's first character starts a run in the current style.
        styleChanged_ = true;
    }

    std::string_view in_;
    std::size_t pos_ = 0;
    std::vector<GroupState> stack_;
    bool groupStart_ = false;
    bool groupStarred_ = false; // the group began with \*, and its word comes next
    bool starredWord_ = false;  // the control word being read follows a group's \*
    int skip_ = 0;
    // A high surrogate waiting for its low half; 0 when there is none.
    char32_t highSurrogate_ = 0;
    // True when the character state may have changed since the last run was started.
    bool styleChanged_ = true;
    bool cellEnded_ = false; // the last text was a \cell's tab
    bool headerRow_ = false; // the row being read is a header row (\trhdr)
    bool tableGap_ = false;  // the paragraph being read is a gap between tables

    // Maps font numbers to family names from the font table.
    std::map<int, std::string> fonts_;
    // The font-table entry whose name is being read; -1 until an \f.
    int fontNumber_ = -1;
    std::string fontName_;
    // The \deff number; 0 when the document gives none.
    int defaultFont_ = 0;
    // Colour-table entries in order; nullopt for entries without components.
    std::vector<std::optional<Color>> colors_;
    std::array<int, 3> colorComponents_{};
    bool colorExplicit_ = false;

    ReportParagraph paragraph_;
    ReportDocument document_;
};

} // namespace

bool looksLikeRtf(std::string_view bytes) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    // Uses the same start test as read, so bytes that pass here also pass read's first check.
    return bytes.substr(0, 5) == "{\\rtf";
}

ReportDocument readRtf(std::string_view bytes) {
    // Each call reads with a fresh reader; errors surface as the Error thrown by malformed.
    return RtfReader(bytes).read();
}

} // namespace tallyra
