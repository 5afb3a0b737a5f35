/*
 * Locates and reads the parts of an .xlsx package: the constructor checks the zip directory and
 * opens the file, find maps a part name to its entry, and readWhole inflates a small entry into a
 * string. Relationship targets become part names through resolvePart, so relationshipsOf turns a
 * part's .rels file into ids mapped to resolved parts. dateStyles reads the styles part the same
 * way and lists, per cell format, whether it shows dates. Every read goes through the one shared
 * ifstream, so reads of one package follow each other rather than overlap.
 */
#include "core/io/xlsx_package.h"

#include "core/io/number_format.h"
#include "core/io/xml_text.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace tallyra::xlsx {

namespace {

// Cap for parts read whole, 64 MB; sheets are streamed instead.
constexpr std::uint64_t kMaxSmallPartBytes = 64u << 20;

// Folder of a part with its trailing slash: "xl/workbook.xml" gives "xl/", a name without a slash
// gives "".
std::string folderOf(std::string_view part) {
    std::size_t slash = part.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(part.substr(0, slash + 1));
}

} // namespace

// entries_ is declared before file_, so the archive is checked before the file is opened for
// reading.
XlsxPackage::XlsxPackage(const std::filesystem::path& path)
    // Entries are checked as they are read; the others are never inflated.
    : entries_(checkZipArchive(path, [](std::string_view) { return true; })),
      file_(path, std::ios::binary) {
    if (!file_) throw Error("the file cannot be read");
}

// An exact match wins; only then is the first entry equal ignoring ASCII case taken. Both passes
// are linear in the entry count.
const ZipEntry* XlsxPackage::find(std::string_view name) const {
    for (const ZipEntry& e : entries_)
        if (e.name == name) return &e;
    for (const ZipEntry& e : entries_)
        if (std::equal(e.name.begin(), e.name.end(), name.begin(), name.end(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) ==
                       std::tolower(static_cast<unsigned char>(b));
            }))
            return &e;
    return nullptr;
}

// The declared size sets the buffer; an entry that inflates to fewer bytes, or still yields a byte
// after that, counts as damaged.
std::string XlsxPackage::readWhole(const ZipEntry& entry) {
    if (entry.size > kMaxSmallPartBytes)
        throw TooLarge("its part " + entry.name + " is larger than " +
                       std::to_string(kMaxSmallPartBytes >> 20) + " MB");
    std::string text(static_cast<std::size_t>(entry.size), '\0');
    ZipEntryReader reader(file_, entry);
    std::size_t got = reader.read(text.data(), text.size());
    char extra;
    if (got != text.size() || reader.read(&extra, 1) != 0)
        throw Error("an entry's data is damaged");
    return text;
}

// The first attribute whose local name matches and whose prefix presence equals `prefixed` wins;
// text without '&' skips unescaping.
std::optional<std::string> attributeOf(const Markup& tag, std::string_view name, bool prefixed) {
    for (const auto& [n, v] : tag.attributes)
        if (localName(n) == name && (n.find(':') != std::string_view::npos) == prefixed)
            return v.find('&') == std::string_view::npos ? std::string(v) : unescapeXml(v);
    return std::nullopt;
}

std::string resolvePart(std::string_view folder, std::string_view target) {
    std::string path = target.starts_with('/') ? std::string(target.substr(1))
                                               : std::string(folder) + std::string(target);
    // A '%' is decoded only when two hex digits follow it; otherwise it is kept as is.
    std::string decoded;
    for (std::size_t i = 0; i < path.size(); ++i) {
        unsigned value = 0;
        if (path[i] == '%' && i + 2 < path.size() &&
            std::from_chars(path.data() + i + 1, path.data() + i + 3, value, 16).ptr ==
                path.data() + i + 3) {
            decoded.push_back(static_cast<char>(value));
            i += 2;
        } else {
            decoded.push_back(path[i]);
        }
    }
    // Empty and "." segments vanish and ".." drops the previous one, never going above the root:
    // folder "xl/" with "../media/a%20b.png" gives "media/a b.png".
    std::vector<std::string> segments;
    std::size_t start = 0;
    while (start <= decoded.size()) {
        std::size_t slash = decoded.find('/', start);
        if (slash == std::string::npos) slash = decoded.size();
        std::string segment = decoded.substr(start, slash - start);
        if (segment == "..") {
            if (!segments.empty()) segments.pop_back();
        } else if (!segment.empty() && segment != ".") {
            segments.push_back(segment);
        }
        start = slash + 1;
    }
    std::string joined;
    for (const std::string& s : segments)
        joined += (joined.empty() ? "" : "/") + s;
    return joined;
}

std::map<std::string, Relationship> relationshipsOf(XlsxPackage& package, std::string_view part) {
    const std::string folder = folderOf(part);
    // "xl/workbook.xml" looks for "xl/_rels/workbook.xml.rels"; the package's own part "" looks
    // for "_rels/.rels".
    const std::string relsName =
        folder + "_rels/" + std::string(part.substr(folder.size())) + ".rels";
    std::map<std::string, Relationship> rels;
    const ZipEntry* entry = package.find(relsName);
    if (!entry) return rels;
    const std::string xml = package.readWhole(*entry);
    forEachTag(xml, relsName, [&](const Markup& tag) {
        // External targets name no part of the package and are left out.
        if (tag.kind != Markup::kStart || localName(tag.name) != "Relationship" ||
            attributeOf(tag, "TargetMode") == "External")
            return;
        std::string type = attributeOf(tag, "Type").value_or("");
        // With no '/', rfind gives npos and npos + 1 is 0, so the whole type is kept. A repeated
        // Id keeps its last target.
        type.erase(0, type.rfind('/') + 1);
        rels[attributeOf(tag, "Id").value_or("")] = {
            type, resolvePart(folder, attributeOf(tag, "Target").value_or(""))};
    });
    return rels;
}

std::vector<bool> dateStyles(XlsxPackage& package, const std::string& part) {
    std::vector<bool> dates;
    const ZipEntry* entry = package.find(part);
    if (!entry) return dates;
    const std::string xml = package.readWhole(*entry);
    std::map<int, std::string> codes;
    std::vector<int> formats;   // of each cell format
    bool inCellFormats = false; // only the <xf> elements in <cellXfs> are
    forEachTag(xml, part, [&](const Markup& tag) {
        const std::string_view name = localName(tag.name);
        // from_chars leaves `fallback` unchanged when no digits parse, so a numFmt without an id
        // maps to -1 and an xf without one to format 0.
        auto id = [&](int fallback) {
            std::string text = attributeOf(tag, "numFmtId").value_or("");
            std::from_chars(text.data(), text.data() + text.size(), fallback);
            return fallback;
        };
        // Only a non-empty cellXfs start tag turns this on; its end tag turns it off, so xf
        // elements of other lists are not counted.
        if (name == "cellXfs")
            inCellFormats = tag.kind == Markup::kStart && !tag.selfClosing;
        else if (tag.kind == Markup::kStart && name == "numFmt")
            codes[id(-1)] = attributeOf(tag, "formatCode").value_or("");
        else if (tag.kind == Markup::kStart && name == "xf" && inCellFormats)
            formats.push_back(id(0));
    });
    // Indices follow the order of xf in cellXfs, which is what a cell's s attribute counts; a
    // built-in format has no code here and is judged by its id alone.
    for (int id : formats) {
        auto code = codes.find(id);
        dates.push_back(isDateFormat(id, code == codes.end() ? std::string_view() : code->second));
    }
    return dates;
}

} // namespace tallyra::xlsx
