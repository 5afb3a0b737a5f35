#pragma once

// The package of an .xlsx workbook: its parts in the zip archive, found
// through their relationships, and the small parts read whole.

#include "core/error.h"
#include "core/io/xml_stream.h"
#include "core/io/zip_check.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tallyra::xlsx {

// The archive's entries by name, and reading the small ones whole.
class XlsxPackage {
  public:
    // Checks the archive's directory (see checkZipArchive); throws Error.
    explicit XlsxPackage(const std::filesystem::path& path);

    // The entry of a part; OPC part names ignore case.
    const ZipEntry* find(std::string_view name) const;

    // A small part (at most 64 MB) whole; throws TooLarge for a larger one.
    std::string readWhole(const ZipEntry& entry);

    std::ifstream& file() { return file_; }

  private:
    std::vector<ZipEntry> entries_;
    std::ifstream file_;
};

// Each start and end tag of a part read whole, in order; throws Error
// naming the part when it is not XML.
template <class Visit> void forEachTag(std::string_view xml, const std::string& part, Visit visit) {
    Markup tag;
    try {
        for (std::size_t at = 0; (at = xml.find('<', at)) != std::string_view::npos;) {
            if (!readMarkup(xml, at, tag)) throw NotWellFormed();
            if (tag.kind == Markup::kStart || tag.kind == Markup::kEnd) visit(tag);
            at = tag.end;
        }
    } catch (const NotWellFormed&) {
        throw Error("the part " + part + " is not well-formed XML");
    }
}

// An attribute by its name without prefix ("id" finds "r:id" when
// `prefixed`, "Id" otherwise), its entities resolved.
std::optional<std::string> attributeOf(const Markup& tag, std::string_view name,
                                       bool prefixed = false);

// The part a relationship's target names: absolute ("/xl/worksheets/sheet1.xml",
// as some writers give them) or relative to `folder` ("xl/"), with "." and ".."
// resolved and %-escapes decoded.
std::string resolvePart(std::string_view folder, std::string_view target);

struct Relationship {
    std::string type; // its last segment: "worksheet", "sharedStrings", ...
    std::string part;
};

// The relationships of `part` ("" for the package's own) by id; none when
// it has no relationships part.
std::map<std::string, Relationship> relationshipsOf(XlsxPackage& package, std::string_view part);

// For each cell format (the s attribute of a cell) of the styles part,
// whether it shows dates; empty when there is no such part.
std::vector<bool> dateStyles(XlsxPackage& package, const std::string& part);

// Runs a streaming parser (feed(data, last) as streamZipEntry takes it) over
// a part, naming the part when it is not XML.
template <class Parser, class Grown>
void streamPart(XlsxPackage& package, const ZipEntry& entry, Parser& parser, Grown grown) {
    constexpr std::size_t kMaxElementBytes = 256u << 20;
    try {
        streamZipEntry(
            package.file(), entry, kMaxElementBytes,
            [&](std::string_view data, bool last) { return parser.feed(data, last); }, grown);
    } catch (const NotWellFormed&) {
        throw Error("the part " + entry.name + " is not well-formed XML");
    }
}

} // namespace tallyra::xlsx
