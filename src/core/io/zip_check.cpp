// Zip readers trust the sizes an archive declares and allocate them before
// inflating: a damaged entry claiming gigabytes would exhaust memory. Deflate
// cannot expand more than 1032 to 1 and a stored entry not at all, so a
// declared size beyond that is refused before the archive is opened. The file
// is read in pieces: only its directory is held whole.

#include "core/io/zip_check.h"

#include "core/error.h"

#include <isa-l/crc.h>
#include <isa-l/igzip_lib.h>

#include <algorithm>

namespace tallyra {

namespace {

// Reads `bytes` bytes at `at` as a little-endian unsigned number, building it from the last byte
// down: bytes 01 02 give 0x0201. The caller keeps at + bytes within `b`.
std::uint64_t little(std::string_view b, std::size_t at, int bytes) {
    std::uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    return v;
}

// Compressed data cannot be larger than the file. A stored entry (method 0) must be exactly as
// large as its data. Any other method may expand at most 1100 to 1, plus 1 MiB of slack: 1,000
// compressed bytes allow up to 2,148,576.
bool plausibleSizes(std::uint64_t compressed, std::uint64_t size, std::uint64_t method,
                    std::uint64_t fileSize) {
    if (compressed > fileSize)
        return false;
    if (method == 0)
        return size == compressed;
    return size <= compressed * 1100 + (1u << 20);
}

// Clears the stream's flags first, so an earlier EOF or short read does not block the seek.
// Anything short of exactly `size` bytes throws.
std::string readAt(std::ifstream& file, std::uint64_t at, std::uint64_t size) {
    std::string bytes(static_cast<std::size_t>(size), '\0');
    file.clear();
    file.seekg(static_cast<std::streamoff>(at));
    file.read(bytes.data(), static_cast<std::streamsize>(size));
    if (static_cast<std::uint64_t>(file.gcount()) != size)
        throw Error("the file cannot be read");
    return bytes;
}

} // namespace

// Before any read, checks that the data lie inside the file and that the method is stored or
// deflated. A deflated entry gets an ISA-L inflater that reads raw deflate and keeps a CRC-32 over
// its output, which finish compares with the directory's. The input buffer holds at most 1 MiB, or
// less for a smaller entry.
ZipEntryReader::ZipEntryReader(std::ifstream& file, const ZipEntry& entry)
    : file_(file), entry_(entry), next_(entry.data), left_(entry.compressed) {
    file_.clear();
    file_.seekg(0, std::ios::end);
    auto fileSize = static_cast<std::uint64_t>(file_.tellg());
    // The test is written as compressed > fileSize - data, so the sum can never wrap around.
    if (entry.data > fileSize || entry.compressed > fileSize - entry.data)
        throw Error("an entry runs past the end of the file");
    if (entry.method != 0 && entry.method != 8)
        throw Error("an entry is compressed in an unknown way");
    if (entry.method == 8) {
        inflater_ = std::make_unique<inflate_state>();
        isal_inflate_init(inflater_.get());
        inflater_->crc_flag = ISAL_GZIP_NO_HDR; // raw deflate, the zip checksum kept
    }
    input_.resize(static_cast<std::size_t>(std::min<std::uint64_t>(left_, 1u << 20)));
}

ZipEntryReader::~ZipEntryReader() = default;

// Seeks to next_ on every refill, so wherever the shared stream was left between calls does not
// matter. The compressed input then becomes the inflater's next input.
void ZipEntryReader::fillInput() {
    auto n = static_cast<std::size_t>(std::min<std::uint64_t>(left_, input_.size()));
    file_.clear();
    file_.seekg(static_cast<std::streamoff>(next_));
    file_.read(reinterpret_cast<char*>(input_.data()), static_cast<std::streamsize>(n));
    if (static_cast<std::size_t>(file_.gcount()) != n)
        throw Error("an entry runs past the end of the file");
    next_ += n;
    left_ -= n;
    inflater_->next_in = input_.data();
    inflater_->avail_in = static_cast<std::uint32_t>(n);
}

// Sets done_ first, so later reads return 0. It then checks the total output and the CRC against
// the directory. A deflated entry's CRC comes from the inflater, a stored entry's from crc_.
void ZipEntryReader::finish() {
    done_ = true;
    const std::uint32_t crc = inflater_ ? inflater_->crc : crc_;
    if (total_ != entry_.size || crc != entry_.crc)
        throw Error("an entry's data is damaged");
}

// A stored entry is copied straight from the file, with its CRC updated piece by piece, and the
// piece that empties left_ calls finish. A deflated entry alternates refilling and inflating until
// `out` is full or the deflate stream reports its end.
std::size_t ZipEntryReader::read(char* out, std::size_t size) {
    std::size_t got = 0;
    if (done_)
        return 0;
    if (entry_.method == 0) {
        while (got < size && left_ > 0) {
            auto n = static_cast<std::size_t>(std::min<std::uint64_t>(left_, size - got));
            file_.clear();
            file_.seekg(static_cast<std::streamoff>(next_));
            file_.read(out + got, static_cast<std::streamsize>(n));
            if (static_cast<std::size_t>(file_.gcount()) != n)
                throw Error("an entry runs past the end of the file");
            crc_ = crc32_gzip_refl(crc_, reinterpret_cast<const std::uint8_t*>(out + got), n);
            next_ += n;
            left_ -= n;
            got += n;
            total_ += n;
        }
        if (left_ == 0)
            finish();
        return got;
    }
    inflate_state& z = *inflater_;
    while (got < size) {
        if (z.avail_in == 0 && left_ > 0)
            fillInput();
        // ISA-L counts output space in 32 bits, so one call fills at most 1 GiB of `out`.
        const auto room = static_cast<std::uint32_t>(std::min<std::size_t>(size - got, 1u << 30));
        z.next_out = reinterpret_cast<std::uint8_t*>(out + got);
        z.avail_out = room;
        const std::uint32_t inBefore = z.avail_in;
        const int rc = isal_inflate(&z);
        const std::size_t produced = room - z.avail_out;
        got += produced;
        total_ += produced;
        // Output beyond the declared size is refused at once, before the deflate stream has ended.
        if (rc < 0 || total_ > entry_.size)
            throw Error("an entry's data is damaged");
        if (z.block_state == ISAL_BLOCK_FINISH) {
            finish();
            break;
        }
        // No progress with input left to give, or the data end early.
        const bool stuck = produced == 0 && z.avail_in == inBefore;
        // No progress with avail_in at 0 while left_ > 0 is not damage: the next pass refills the
        // input before inflating again.
        if (stuck && (z.avail_in > 0 || left_ == 0))
            throw Error("an entry's data is damaged");
    }
    return got;
}

// Finds the end record, checks its counts against the directory's bounds, then walks the
// directory. For each entry it applies any Zip64 sizes, judges the sizes, locates the local
// header, and either inflates the data in full or only bounds it.
std::vector<ZipEntry> checkZipArchive(const std::filesystem::path& path,
                                      const std::function<bool(std::string_view)>& streamed) {
    std::ifstream in(path, std::ios::binary);
    in.seekg(0, std::ios::end);
    // A file that cannot be opened counts as size 0, so the search below finds no end record and
    // reports the directory missing.
    const std::uint64_t fileSize = in ? static_cast<std::uint64_t>(in.tellg()) : 0;
    // The end record stands in the last 22 bytes plus a comment of at most 64 KiB.
    const std::uint64_t tailStart = fileSize > 65557 ? fileSize - 65557 : 0;
    // 65557 is the 22-byte record plus the largest comment length, 65535.
    const std::string tail = fileSize > 0 ? readAt(in, tailStart, fileSize - tailStart) : std::string();
    const std::string eocd("PK\x05\x06", 4);
    // The last mark in the tail is taken, and its 22 bytes must all lie within the file.
    std::size_t endInTail = tail.rfind(eocd);
    if (endInTail == std::string::npos || endInTail + 22 > tail.size())
        throw Error("the zip directory is missing");
    const std::uint64_t end = tailStart + endInTail;
    // One disk, both entry counts alike, and the directory's size holding
    // just that many entries, with no further entry behind them: readers walk
    // the directory by its size, by either count or by the entries' marks,
    // and this check must see every entry any of them sees.
    std::uint64_t count = little(tail, endInTail + 10, 2);
    // The end record gives the disk number at offset 4, the directory's disk at 6, the entries on
    // this disk at 8 and the total entries at 10. Both disks must be 0 and both counts equal.
    if (little(tail, endInTail + 4, 2) != 0 || little(tail, endInTail + 6, 2) != 0 ||
        little(tail, endInTail + 8, 2) != count)
        throw Error("the zip directory is damaged");
    const std::uint64_t directoryStart = little(tail, endInTail + 16, 4);
    const std::uint64_t directoryEnd = directoryStart + little(tail, endInTail + 12, 4);
    // Both fields are 32-bit, so their sum cannot wrap in 64 bits. Because directoryStart ≤
    // directoryEnd ≤ end < fileSize, the read of everything from directoryStart on starts inside
    // the file.
    if (directoryEnd > end)
        throw Error("the zip directory is damaged");
    // The directory and everything behind it, where stray entries may hide.
    const std::string dir = readAt(in, directoryStart, fileSize - directoryStart);
    // byte takes an absolute file offset into dir. entryAt requires the whole 46-byte fixed part
    // to fit in the file and to begin with the directory-entry mark.
    auto byte = [&](std::uint64_t p, int bytes) { return little(dir, p - directoryStart, bytes); };
    auto entryAt = [&](std::uint64_t p) { return p + 46 <= fileSize && byte(p, 4) == 0x02014b50; };

    std::vector<ZipEntry> entries;
    std::uint64_t at = directoryStart;
    // The loop goes on while any of the three views (the count, the directory's size or the marks)
    // still sees an entry, and each pass requires all three to agree. With count 2 and a third
    // mark right after the second entry, the third pass throws.
    for (std::uint64_t i = 0; i < count || at < directoryEnd || entryAt(at); ++i) {
        if (i >= count || at >= directoryEnd || !entryAt(at))
            throw Error("the zip directory is damaged");
        ZipEntry entry;
        entry.method = byte(at + 10, 2);
        entry.compressed = byte(at + 20, 4);
        entry.size = byte(at + 24, 4);
        entry.crc = static_cast<std::uint32_t>(byte(at + 16, 4));
        std::uint64_t nameLength = byte(at + 28, 2);
        std::uint64_t extraLength = byte(at + 30, 2);
        std::uint64_t commentLength = byte(at + 32, 2);
        std::uint64_t local = byte(at + 42, 4);
        // Zip64 sizes live in an extra field.
        std::uint64_t extra = at + 46 + nameLength, extraEnd = extra + extraLength;
        // Bounding extraEnd by the file keeps the name and the extra-field reads inside dir.
        if (extraEnd > fileSize)
            throw Error("the zip directory is damaged");
        entry.name = dir.substr(at + 46 - directoryStart, nameLength);
        // Each extra field starts with a 2-byte id and a 2-byte length. In field 1 (Zip64), 8-byte
        // values appear only for the fields marked 0xFFFFFFFF, the size first, then the compressed
        // size.
        while (extra + 4 <= extraEnd) {
            std::uint64_t id = byte(extra, 2), length = byte(extra + 2, 2);
            std::uint64_t field = extra + 4;
            if (id == 1) {
                if (entry.size == 0xFFFFFFFF && field + 8 <= extraEnd) {
                    entry.size = byte(field, 8);
                    field += 8;
                }
                if (entry.compressed == 0xFFFFFFFF && field + 8 <= extraEnd)
                    entry.compressed = byte(field, 8);
            }
            extra += 4 + length;
        }
        if (!plausibleSizes(entry.compressed, entry.size, entry.method, fileSize))
            throw Error("an entry declares a size its data cannot hold");
        // Only the 30-byte fixed part of the local header is read. The data begin after it and
        // after the local name and extra fields, whose lengths, at offsets 26 and 28, may differ
        // from the directory's.
        if (local + 30 > fileSize)
            throw Error("an entry is missing");
        const std::string header = readAt(in, local, 30);
        if (little(header, 0, 4) != 0x04034b50)
            throw Error("an entry is missing");
        entry.data = local + 30 + little(header, 26, 2) + little(header, 28, 2);
        // Entries not marked for streaming are read through ZipEntryReader into a 64 KiB scratch
        // buffer, which throws on any size or CRC mismatch. Streamed entries are only bounded
        // here.
        if (!streamed || !streamed(entry.name)) {
            ZipEntryReader reader(in, entry);
            std::vector<char> piece(1u << 16);
            while (reader.read(piece.data(), piece.size()) > 0) {
            }
        } else if (entry.data > fileSize || entry.compressed > fileSize - entry.data) {
            throw Error("an entry runs past the end of the file");
        }
        {
            // The local header's own compressed size (offset 18), size (22) and method (8) are
            // judged as well. A field of 0xFFFFFFFF or the pair 0 and 0 is passed over.
            std::uint64_t localCompressed = little(header, 18, 4);
            std::uint64_t localSize = little(header, 22, 4);
            if (localCompressed != 0xFFFFFFFF && localSize != 0xFFFFFFFF &&
                (localCompressed != 0 || localSize != 0) &&
                !plausibleSizes(localCompressed, localSize, little(header, 8, 2), fileSize))
                throw Error("an entry declares a size its data cannot hold");
        }
        entries.push_back(std::move(entry));
        // The next directory entry follows the 46 fixed bytes and this entry's name, extra field
        // and comment.
        at += 46 + nameLength + extraLength + commentLength;
    }
    return entries;
}

} // namespace tallyra
