// Compound files, version 3 layout for writing: header, the stream's sectors,
// one directory sector, the FAT sectors and, for files past about 7 MB, the
// DIFAT sectors that list FAT sectors beyond the 109 the header holds.

#include "core/io/compound_file.h"

#include "core/error.h"

#include <algorithm>
#include <cstring>

namespace tallyra {

namespace {

// Special values stored in FAT and DIFAT slots in place of a next sector number.
constexpr std::uint32_t kFreeSector = 0xFFFFFFFF;
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFatSector = 0xFFFFFFFD;
constexpr std::uint32_t kDifatSector = 0xFFFFFFFC;
constexpr std::uint32_t kNoStream = 0xFFFFFFFF;

// Sector size of the version 3 files written here; 128 sector numbers fit in one sector.
constexpr std::size_t kSectorSize = 512;
constexpr std::size_t kIdsPerSector = kSectorSize / 4;
constexpr std::size_t kHeaderFatIds = 109;
constexpr std::uint32_t kMiniStreamCutoff = 4096;
constexpr std::size_t kDirEntrySize = 128;

// The eight bytes every compound file begins with; the reader rejects a file without them.
constexpr unsigned char kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

// Little-endian, as all multi-byte fields of the format are.
void put16(char* p, std::uint16_t v) {
    p[0] = static_cast<char>(v & 0xFF);
    p[1] = static_cast<char>(v >> 8);
}

void put32(char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

std::uint16_t get16(const char* p) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(p[0]) |
                                      static_cast<unsigned char>(p[1]) << 8);
}

std::uint32_t get32(const char* p) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | static_cast<unsigned char>(p[i]);
    return v;
}

// Rounds up: ceilDiv(4096, 512) is 8, ceilDiv(4097, 512) is 9.
std::size_t ceilDiv(std::size_t a, std::size_t b) {
    return (a + b - 1) / b;
}

// Each name byte becomes one 16-bit unit, so only ASCII names come out right; the terminating zero
// unit comes from the zero-filled buffer.
void putDirEntry(char* e, std::string_view name, char type, std::uint32_t child,
                 std::uint32_t start, std::uint32_t size) {
    for (std::size_t i = 0; i < name.size(); ++i)
        put16(e + 2 * i, static_cast<unsigned char>(name[i]));
    // The length counts the terminator in bytes: "Book" gives (4 + 1) * 2 = 10.
    put16(e + 0x40, static_cast<std::uint16_t>((name.size() + 1) * 2));
    e[0x42] = type;
    e[0x43] = 1; // black: a tree of one node per level needs no balancing
    put32(e + 0x44, kNoStream);
    put32(e + 0x48, kNoStream);
    put32(e + 0x4C, child);
    put32(e + 0x74, start);
    put32(e + 0x78, size);
}

} // namespace

// Sectors are numbered from the one after the header: the stream takes 0 to streamSectors - 1,
// then one directory sector, the FAT sectors and the DIFAT sectors.
void writeCompoundFile(std::ostream& out, std::string_view streamName,
                       std::span<const std::string_view> parts) {
    std::size_t size = 0;
    for (std::string_view part : parts)
        size += part.size();
    if (size > 0x7FFFFFFF)
        throw Error("The workbook is too large for an Excel file: its data exceed 2 GB.");
    // A 100-byte stream becomes 4096 bytes, i.e. 8 sectors, so it stays at the mini-stream cutoff
    // and is stored in regular sectors.
    const std::size_t streamSize = std::max<std::size_t>(size, kMiniStreamCutoff);
    const std::size_t streamSectors = ceilDiv(streamSize, kSectorSize);

    // The FAT must also map its own sectors and the DIFAT's: iterate to the
    // smallest counts that cover everything.
    std::size_t fatSectors = 1, difatSectors = 0;
    // With 8 stream sectors: total = 8 + 1 + 1 + 0 = 10, one FAT sector, no DIFAT, stable on the
    // first pass. Counts only grow, and each DIFAT sector lists 127 FAT sectors, its last slot
    // linking to the next.
    while (true) {
        std::size_t total = streamSectors + 1 + fatSectors + difatSectors;
        std::size_t fat = ceilDiv(total, kIdsPerSector);
        std::size_t difat =
            fat > kHeaderFatIds ? ceilDiv(fat - kHeaderFatIds, kIdsPerSector - 1) : 0;
        if (fat == fatSectors && difat == difatSectors) break;
        fatSectors = fat;
        difatSectors = difat;
    }
    const auto dirSector = static_cast<std::uint32_t>(streamSectors);
    const std::uint32_t fatStart = dirSector + 1;
    const auto difatStart = static_cast<std::uint32_t>(fatStart + fatSectors);

    char header[kSectorSize] = {};
    std::memcpy(header, kSignature, sizeof kSignature);
    put16(header + 0x18, 0x003E); // minor version
    put16(header + 0x1A, 3);      // major version: 512-byte sectors
    put16(header + 0x1C, 0xFFFE); // little-endian
    put16(header + 0x1E, 9);      // sector size 2^9
    put16(header + 0x20, 6);      // mini sector size 2^6
    put32(header + 0x2C, static_cast<std::uint32_t>(fatSectors));
    put32(header + 0x30, dirSector);
    put32(header + 0x38, kMiniStreamCutoff);
    put32(header + 0x3C, kEndOfChain); // no mini FAT
    // The DIFAT chain starts right after the FAT sectors, or is absent.
    put32(header + 0x44, difatSectors ? difatStart : kEndOfChain);
    put32(header + 0x48, static_cast<std::uint32_t>(difatSectors));
    // The first 109 FAT sectors are listed in the header; unused slots are marked free.
    for (std::size_t i = 0; i < kHeaderFatIds; ++i)
        put32(header + 0x4C + 4 * i,
              i < fatSectors ? fatStart + static_cast<std::uint32_t>(i) : kFreeSector);
    out.write(header, sizeof header);

    for (std::string_view part : parts)
        out.write(part.data(), static_cast<std::streamsize>(part.size()));
    // Fills the last stream sector: 5000 bytes take 10 sectors, so 5120 - 5000 = 120 zero bytes
    // follow; a 100-byte stream gets 3996.
    std::string padding(streamSectors * kSectorSize - size, '\0');
    out.write(padding.data(), static_cast<std::streamsize>(padding.size()));

    char dir[kSectorSize] = {};
    // The root's only child is entry 1, the stream; with no mini stream it starts nowhere and has
    // size 0.
    putDirEntry(dir, "Root Entry", 5, 1, kEndOfChain, 0);
    // The recorded size is the padded one, so a reader sees at least 4096 bytes.
    putDirEntry(dir + kDirEntrySize, streamName, 2, kNoStream, 0,
                static_cast<std::uint32_t>(streamSize));
    // The other entries of the sector (four fit in it) are empty, with no sibling or child links.
    for (std::size_t i = 2; i < kSectorSize / kDirEntrySize; ++i) {
        char* e = dir + i * kDirEntrySize;
        put32(e + 0x44, kNoStream);
        put32(e + 0x48, kNoStream);
        put32(e + 0x4C, kNoStream);
    }
    out.write(dir, sizeof dir);

    // All bytes 0xFF, so every slot past the used sectors reads as free.
    std::string fat(fatSectors * kSectorSize, '\xFF'); // every entry starts free
    auto setFat = [&](std::size_t sector, std::uint32_t next) { put32(&fat[4 * sector], next); };
    // The stream's sectors are consecutive, each pointing to the next; streamSectors is at least
    // 8, so the last index is valid.
    for (std::size_t i = 0; i + 1 < streamSectors; ++i)
        setFat(i, static_cast<std::uint32_t>(i + 1));
    setFat(streamSectors - 1, kEndOfChain);
    setFat(dirSector, kEndOfChain);
    for (std::size_t i = 0; i < fatSectors; ++i)
        setFat(fatStart + i, kFatSector);
    for (std::size_t i = 0; i < difatSectors; ++i)
        setFat(difatStart + i, kDifatSector);
    out.write(fat.data(), static_cast<std::streamsize>(fat.size()));

    std::string difat(difatSectors * kSectorSize, '\xFF');
    // DIFAT sector k lists FAT sectors from 109 + 127 * k on; slots past the last FAT sector stay
    // free.
    for (std::size_t k = 0; k < difatSectors; ++k) {
        char* s = &difat[k * kSectorSize];
        for (std::size_t j = 0; j < kIdsPerSector - 1; ++j) {
            std::size_t fatIndex = kHeaderFatIds + k * (kIdsPerSector - 1) + j;
            if (fatIndex < fatSectors)
                put32(s + 4 * j, fatStart + static_cast<std::uint32_t>(fatIndex));
        }
        put32(s + 4 * (kIdsPerSector - 1),
              k + 1 < difatSectors ? difatStart + static_cast<std::uint32_t>(k + 1) : kEndOfChain);
    }
    out.write(difat.data(), static_cast<std::streamsize>(difat.size()));
}

namespace {

// The reason names no file, so callers can add the file name to the message.
[[noreturn]] void damaged(const std::string& why) {
    throw Error("its compound-file structure is damaged (" + why + ")");
}

// The constructor reads the header, the whole FAT and the directory, throwing on any damage;
// stream() then looks up entries. It holds only a view, so the file bytes must outlive it.
class CompoundFileReader {
  public:
    explicit CompoundFileReader(std::string_view file) : file_(file) {
        if (file.size() < kSectorSize) damaged("the file is shorter than its header");
        if (std::memcmp(file.data(), kSignature, sizeof kSignature) != 0)
            damaged("no compound-file signature");
        const char* h = file.data();
        std::uint16_t shift = get16(h + 0x1E);
        // Accepts 512- or 4096-byte sectors, with 64-byte mini sectors only.
        if ((shift != 9 && shift != 12) || get16(h + 0x20) != 6) damaged("unknown sector size");
        sectorSize_ = std::size_t{1} << shift;
        // Counts sectors after the header, a cut-off last one included: a 5000-byte file with
        // 512-byte sectors has ceil(4488 / 512) = 9.
        sectorCount_ =
            file.size() <= sectorSize_ ? 0 : ceilDiv(file.size() - sectorSize_, sectorSize_);
        miniCutoff_ = get32(h + 0x38);

        // The FAT's own sectors: 109 listed in the header, the rest in the
        // chain of DIFAT sectors.
        std::uint32_t fatCount = get32(h + 0x2C);
        // Bounds the count so a corrupt header cannot demand more FAT sectors than exist.
        if (fatCount > sectorCount_) damaged("more FAT sectors than the file holds");
        std::vector<std::uint32_t> fatIds;
        for (std::size_t i = 0; i < kHeaderFatIds && fatIds.size() < fatCount; ++i)
            fatIds.push_back(get32(h + 0x4C + 4 * i));
        std::uint32_t difat = get32(h + 0x44);
        std::size_t difatSeen = 0;
        std::string sector;
        while (fatIds.size() < fatCount) {
            // Each DIFAT sector is a file sector, so more steps than sectors means a cycle.
            if (++difatSeen > sectorCount_) damaged("the DIFAT chain loops");
            sector.clear();
            appendSector(sector, difat);
            // The last slot of a DIFAT sector links to the next one instead of listing a FAT
            // sector.
            std::size_t ids = sectorSize_ / 4 - 1;
            for (std::size_t j = 0; j < ids && fatIds.size() < fatCount; ++j)
                fatIds.push_back(get32(&sector[4 * j]));
            difat = get32(&sector[4 * ids]);
        }
        std::string fatBytes;
        fatBytes.reserve(fatIds.size() * sectorSize_);
        for (std::uint32_t id : fatIds)
            appendSector(fatBytes, id);
        fat_.resize(fatBytes.size() / 4);
        for (std::size_t i = 0; i < fat_.size(); ++i)
            fat_[i] = get32(&fatBytes[4 * i]);

        // The directory is an ordinary chain starting at the sector the header gives.
        directory_ = readChain(fat_, get32(h + 0x30), sectorSize_, nullptr);
        if (directory_.size() < kDirEntrySize) damaged("no directory");
        firstMiniFat_ = get32(h + 0x3C);
    }

    // Names are tried in the order given, and for each the directory is scanned linearly rather
    // than through its tree; only stream entries (type 2) match.
    std::optional<std::string> stream(std::initializer_list<std::string_view> names) {
        for (std::string_view wanted : names)
            for (std::size_t pos = 0; pos + kDirEntrySize <= directory_.size();
                 pos += kDirEntrySize) {
                const char* e = directory_.data() + pos;
                if (e[0x42] == 2 && nameIs(e, wanted))
                    return readStream(get32(e + 0x74), get32(e + 0x78));
            }
        return std::nullopt;
    }

  private:
    // The stored length must match exactly, then units are compared with ASCII case folded:
    // "Workbook" matches "WORKBOOK".
    static bool nameIs(const char* e, std::string_view wanted) {
        std::uint16_t bytes = get16(e + 0x40);
        if (bytes != (wanted.size() + 1) * 2) return false;
        for (std::size_t i = 0; i < wanted.size(); ++i) {
            std::uint16_t c = get16(e + 2 * i);
            auto lower = [](unsigned c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
            if (lower(c) != lower(static_cast<unsigned char>(wanted[i]))) return false;
        }
        return true;
    }

    // Appends one sector; a last sector cut short by the end of the file is
    // completed with zeros.
    void appendSector(std::string& out, std::uint32_t id) const {
        // This also rejects the special values, which are all above any real sector count.
        if (id >= sectorCount_) damaged("a sector number points outside the file");
        // Sector n starts after the header, which takes one sector.
        std::size_t offset = (static_cast<std::size_t>(id) + 1) * sectorSize_;
        std::size_t available = std::min(sectorSize_, file_.size() - offset);
        out.append(file_.data() + offset, available);
        out.append(sectorSize_ - available, '\0');
    }

    // Follows a chain through `table`; with `container` the units are mini
    // sectors inside it, otherwise sectors of the file.
    std::string readChain(const std::vector<std::uint32_t>& table, std::uint32_t start,
                          std::size_t unit, const std::string* container) const {
        std::string out;
        std::size_t steps = 0;
        // The range check comes before table[id] is read for the next step; more steps than
        // entries means a cycle.
        for (std::uint32_t id = start; id != kEndOfChain; id = table[id]) {
            if (id >= table.size()) damaged("a sector chain leaves the file");
            if (++steps > table.size()) damaged("a sector chain loops");
            if (container) {
                // Mini sectors are 64-byte slices of the mini stream, addressed from its start.
                std::size_t offset = static_cast<std::size_t>(id) * unit;
                if (offset + unit > container->size())
                    damaged("a mini sector lies outside the mini stream");
                out.append(*container, offset, unit);
            } else {
                appendSector(out, id);
            }
        }
        return out;
    }

    std::string readStream(std::uint32_t start, std::uint32_t size) {
        std::string data;
        if (size == 0) return data;
        // Small streams live in the mini stream, which is the root entry's chain, indexed through
        // the mini FAT whose start the header gives.
        if (size < miniCutoff_) {
            const char* root = directory_.data();
            if (root[0x42] != 5) damaged("no root entry");
            std::string container = readChain(fat_, get32(root + 0x74), sectorSize_, nullptr);
            std::string miniFatBytes = readChain(fat_, firstMiniFat_, sectorSize_, nullptr);
            std::vector<std::uint32_t> miniFat(miniFatBytes.size() / 4);
            for (std::size_t i = 0; i < miniFat.size(); ++i)
                miniFat[i] = get32(&miniFatBytes[4 * i]);
            data = readChain(miniFat, start, 64, &container);
        } else {
            data = readChain(fat_, start, sectorSize_, nullptr);
        }
        // Chains cover whole sectors, so the data is cut to the size recorded in the directory.
        if (data.size() < size) damaged("a stream is shorter than its directory entry says");
        data.resize(size);
        return data;
    }

    std::string_view file_;
    std::size_t sectorSize_ = kSectorSize;
    std::size_t sectorCount_ = 0;
    std::uint32_t miniCutoff_ = kMiniStreamCutoff;
    // Read from the header; only small streams use it.
    std::uint32_t firstMiniFat_ = kEndOfChain;
    std::vector<std::uint32_t> fat_;
    std::string directory_;
};

} // namespace

// Throws as soon as the container turns out damaged, before any name is looked up.
std::optional<std::string> readCompoundFileStream(std::string_view file,
                                                  std::initializer_list<std::string_view> names) {
    return CompoundFileReader(file).stream(names);
}

} // namespace tallyra
