/*
 * Converts report documents to and from file bytes. decodeText turns raw bytes into UTF-8,
 * readPlainText makes one paragraph per line, and readReportDocument picks RTF or plain-text
 * reading. writeReport sends a document to the writer for the chosen format. saveReportFile writes
 * through a temporary file that replaces the target only once writing has succeeded.
 */
#include "core/error.h"
#include "core/report/report_files.h"
#include "core/report/text_encoding.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <random>
#include <sstream>

namespace tallyra {

namespace {

// Text as UTF-8 from the encodings a text file may come in.
std::string decodeText(std::string_view bytes) {
    std::string out;
    // A UTF-8 byte order mark is stripped and the remaining bytes are returned without validation.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") return std::string(bytes.substr(3));
    bool le = bytes.substr(0, 2) == "\xFF\xFE";
    bool be = bytes.substr(0, 2) == "\xFE\xFF";
    if (le || be) {
        auto unit = [&](std::size_t k) -> char32_t {
            auto lo = static_cast<unsigned char>(bytes[k + (le ? 0 : 1)]);
            auto hi = static_cast<unsigned char>(bytes[k + (le ? 1 : 0)]);
            return static_cast<char32_t>(hi << 8 | lo);
        };
        // Decoding starts after the two-byte mark, and an odd trailing byte is dropped: FF FE 41
        // 00 42 reads one unit at k=2 and gives "A".
        for (std::size_t k = 2; k + 1 < bytes.size(); k += 2) {
            char32_t c = unit(k);
            // A high surrogate joins a following low one, so D83D DE00 gives 0x10000 + (0x3D <<
            // 10) + 0x200 = 0x1F600; an unpaired surrogate goes to appendUtf8 as it stands.
            if (c >= 0xD800 && c <= 0xDBFF && k + 3 < bytes.size()) {
                char32_t low = unit(k + 2);
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                    k += 2;
                }
            }
            appendUtf8(out, c);
        }
        return out;
    }
    if (isValidUtf8(bytes)) return std::string(bytes);
    // Bytes that are not valid UTF-8 are read as Windows-1252, one code point per byte.
    for (char c : bytes)
        appendUtf8(out, cp1252ToUnicode(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

void writeReportText(const ReportDocument& document, std::ostream& out) {
    out << document.plainText();
}

ReportDocument readPlainText(std::string_view bytes) {
    std::string text = decodeText(bytes);
    ReportDocument document;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        std::size_t next;
        if (end == std::string::npos) {
            end = text.size();
            next = end;
        } else {
            // CRLF counts as one break, while a lone CR or LF ends a line by itself, so "a\r\n\nb"
            // gives "a", an empty paragraph and "b"; a final newline adds no trailing empty
            // paragraph.
            next =
                end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
        }
        ReportParagraph paragraph;
        // An empty line becomes a paragraph with no runs.
        if (end > start) paragraph.runs.push_back({text.substr(start, end - start), TextStyle{}});
        document.appendParagraph(std::move(paragraph));
        start = next;
    }
    return document;
}

ReportDocument readReportDocument(std::string_view bytes) {
    return looksLikeRtf(bytes) ? readRtf(bytes) : readPlainText(bytes);
}

void writeReport(const ReportDocument& document, ReportFileFormat format, std::ostream& out,
                 const TextWidthFunction& width) {
    switch (format) {
    case ReportFileFormat::Text:
        writeReportText(document, out);
        break;
    case ReportFileFormat::Rtf:
        writeReportRtf(document, out, width);
        break;
    case ReportFileFormat::Html:
        writeReportHtml(document, out);
        break;
    }
}

void saveReportFile(const ReportDocument& document, ReportFileFormat format,
                    const std::string& path, const TextWidthFunction& width) {
    namespace fs = std::filesystem;
    fs::path target(path);
    std::random_device entropy;
    fs::path temp = target;
    // The random suffix keeps the temporary file beside the target, in the same directory as the
    // later rename.
    temp += ".tmp" + std::to_string(entropy());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) throw Error("Cannot create " + path + ": " + std::strerror(errno));
        writeReport(document, format, out, width);
        // Flushing first lets buffered write failures show up in the stream check below.
        out.flush();
        if (!out) {
            out.close();
            std::error_code ignored;
            fs::remove(temp, ignored);
            throw Error("Cannot write " + path + ".");
        }
    }
    std::error_code ec;
    // The target is replaced only after a complete write, and the temporary file is removed if the
    // rename fails.
    fs::rename(temp, target, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        throw Error("Cannot write " + path + ": " + ec.message());
    }
}

ReportDocument loadReportFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Error("Cannot open " + path + ": " + std::strerror(errno));
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // Only bad() counts as a read failure, so an empty file yields an empty byte string.
    if (in.bad()) throw Error("Cannot read " + path + ".");
    return readReportDocument(bytes.str());
}

} // namespace tallyra
