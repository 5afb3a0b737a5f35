/*
 * Writes a zip archive in one pass to a seekable stream. begin writes a local header with zero CRC
 * and sizes. write runs the data through a CRC and, for a deflated entry, a raw-deflate zlib
 * stream. end seeks back to fill in the real values. Each entry is recorded in entries_, from
 * which finish builds the central directory and end record. The calls must go begin, any number of
 * writes, end for each entry, then finish once, and write and end always act on the entry begun
 * last.
 */
#include "core/io/zip_writer.h"

#include "core/error.h"

#include <zlib.h>

#include <limits>

namespace tallyra {

namespace {

// The largest offset or size accepted, one below 0xFFFFFFFF, which zip readers take as a mark that
// the real value is kept in a Zip64 field.
constexpr std::uint64_t kLimit = std::numeric_limits<std::uint32_t>::max() - 1;

// Appends the low `bytes` bytes of `value`, least significant first.
void little(std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// The fields a local header and a directory entry share, from "version
// needed" on: version, flags, method, time, date, crc, sizes, name length.
std::string commonFields(std::uint32_t crc, std::uint64_t compressed, std::uint64_t size,
                         std::size_t nameLength, bool deflate) {
    // 24 bytes in all, the same in a local header and a directory entry. This is why end can
    // overwrite them in place.
    std::string f;
    little(f, 20, 2);               // version needed: 2.0
    little(f, 1u << 11, 2);         // flags: names are UTF-8
    little(f, deflate ? 8 : 0, 2);  // method
    little(f, 0, 2);                // time 00:00
    little(f, (0 << 9) | (1 << 5) | 1, 2); // date 1980-01-01
    little(f, crc, 4);
    little(f, compressed, 4);
    little(f, size, 4);
    little(f, nameLength, 2);
    return f;
}

} // namespace

// Deflate output collects in a 64 KiB buffer before it goes to the stream.
ZipWriter::ZipWriter(std::ostream& out) : out_(out), buffer_(1u << 16) {}

// Frees the deflate stream of an entry that was begun but never ended.
ZipWriter::~ZipWriter() {
    if (stream_) {
        auto* z = static_cast<z_stream*>(stream_);
        deflateEnd(z);
        delete z;
    }
}

void ZipWriter::put(const void* data, std::size_t size) {
    out_.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out_)
        throw Error("the disk may be full");
}

void ZipWriter::checkSize(std::uint64_t value) const {
    if (value > kLimit)
        throw Error("the workbook is larger than 4 GiB");
}

// The entry's header offset is recorded before anything is written, because end seeks back to it.
// The offset is checked against the 32-bit limit, since the directory stores it in 4 bytes.
void ZipWriter::begin(std::string_view name, bool deflate) {
    Entry e;
    e.name = std::string(name);
    e.deflate = deflate;
    e.offset = static_cast<std::uint64_t>(out_.tellp());
    checkSize(e.offset);
    std::string header;
    little(header, 0x04034b50, 4);
    header += commonFields(0, 0, 0, name.size(), deflate);
    little(header, 0, 2); // extra field length
    header += name;
    put(header.data(), header.size());
    entries_.push_back(std::move(e));
    open_ = true;
    // Negative windowBits make zlib write raw deflate with no zlib header or checksum, which is
    // the form zip stores.
    if (deflate) {
        auto* z = new z_stream{};
        // Level 1: the XML of a big sheet deflates five times faster than at
        // the default level and only a little larger.
        if (deflateInit2(z, 1, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
            delete z;
            throw Error("out of memory");
        }
        stream_ = z;
    }
}

// Keeps calling deflate while it fills the whole buffer, since more output may be waiting. When
// finishing, it goes on until Z_STREAM_END. Each buffer of output goes straight to the stream and
// adds to the entry's compressed size.
void ZipWriter::deflateChunk(std::string_view data, bool last) {
    auto* z = static_cast<z_stream*>(stream_);
    Entry& e = entries_.back();
    z->next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z->avail_in = static_cast<uInt>(data.size());
    int rc;
    do {
        z->next_out = reinterpret_cast<Bytef*>(buffer_.data());
        z->avail_out = static_cast<uInt>(buffer_.size());
        rc = deflate(z, last ? Z_FINISH : Z_NO_FLUSH);
        if (rc == Z_STREAM_ERROR)
            throw Error("the data could not be compressed");
        std::size_t got = buffer_.size() - z->avail_out;
        put(buffer_.data(), got);
        e.compressed += got;
    } while (z->avail_out == 0 || (last && rc != Z_STREAM_END));
    checkSize(e.compressed);
}

// CRC and size are updated before a piece is stored or deflated. For example, 3 GiB of data go
// through in three pieces of 1 GiB.
void ZipWriter::write(std::string_view data) {
    Entry& e = entries_.back();
    // Whole gigabytes at most per call, as zlib counts in 32 bits.
    while (!data.empty()) {
        std::string_view part = data.substr(0, 1u << 30);
        data.remove_prefix(part.size());
        e.crc = static_cast<std::uint32_t>(
            crc32_z(e.crc, reinterpret_cast<const Bytef*>(part.data()), part.size()));
        e.size += part.size();
        checkSize(e.size);
        if (e.deflate) {
            deflateChunk(part, false);
        } else {
            put(part.data(), part.size());
            e.compressed += part.size();
        }
    }
}

// Ends the deflate stream, then rewrites the 24 common bytes after the 4-byte signature. Flags,
// method and name length come out the same as before, so only the CRC and sizes change. The stream
// then returns to its end, ready for the next entry.
void ZipWriter::end() {
    Entry& e = entries_.back();
    if (e.deflate) {
        deflateChunk({}, true);
        auto* z = static_cast<z_stream*>(stream_);
        deflateEnd(z);
        delete z;
        stream_ = nullptr;
    }
    // Complete the local header now that the sizes are known.
    auto here = out_.tellp();
    std::string fields = commonFields(e.crc, e.compressed, e.size, e.name.size(), e.deflate);
    out_.seekp(static_cast<std::streamoff>(e.offset + 4));
    put(fields.data(), fields.size());
    out_.seekp(here);
    open_ = false;
}

void ZipWriter::finish() {
    const auto start = static_cast<std::uint64_t>(out_.tellp());
    std::string directory;
    for (const Entry& e : entries_) {
        little(directory, 0x02014b50, 4);
        little(directory, 20, 2); // made by: 2.0
        directory += commonFields(e.crc, e.compressed, e.size, e.name.size(), e.deflate);
        little(directory, 0, 2); // extra field length
        little(directory, 0, 2); // comment length
        little(directory, 0, 2); // disk
        little(directory, 0, 2); // internal attributes
        little(directory, 0, 4); // external attributes
        little(directory, e.offset, 4);
        directory += e.name;
    }
    const std::uint64_t size = directory.size();
    // Checking start + size bounds both the directory's offset and its end to 32 bits.
    checkSize(start + size);
    little(directory, 0x06054b50, 4);
    little(directory, 0, 2); // this disk
    little(directory, 0, 2); // the directory's disk
    // The entry count goes in twice: once for this disk and once for the whole archive.
    little(directory, entries_.size(), 2);
    little(directory, entries_.size(), 2);
    little(directory, size, 4);
    little(directory, start, 4);
    little(directory, 0, 2);
    put(directory.data(), directory.size());
}

} // namespace tallyra
