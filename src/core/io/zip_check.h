#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct inflate_state;

namespace tallyra {

// One entry of a checked zip archive: where its data lie and how they are
// stored.
struct ZipEntry {
    std::string name;
    std::uint64_t data = 0; // offset of the entry's data in the file
    std::uint64_t compressed = 0;
    std::uint64_t size = 0;
    std::uint64_t method = 0; // 0 stored, 8 deflated
    std::uint32_t crc = 0;
};

// Checks a zip archive before anything reads it: the directory's counts, size
// and entries found by their marks must agree, every declared size must be
// one its data can hold, and every entry's data must inflate to its declared
// size and checksum. Entries for which `streamed` is true are only located,
// not inflated: their reader streams them through ZipEntryReader, which
// checks them as it goes. Throws Error with a short reason ("the zip
// directory is damaged", ...).
std::vector<ZipEntry> checkZipArchive(
    const std::filesystem::path& path,
    const std::function<bool(std::string_view name)>& streamed = {});

// Inflates one entry piece by piece from the archive file, with ISA-L's
// inflate (more than twice as fast as zlib's on the large parts of
// workbooks). The last read checks the total size and checksum against the
// entry's.
class ZipEntryReader {
public:
    ZipEntryReader(std::ifstream& file, const ZipEntry& entry);
    ~ZipEntryReader();
    ZipEntryReader(const ZipEntryReader&) = delete;
    ZipEntryReader& operator=(const ZipEntryReader&) = delete;

    // Fills `out` with up to `size` bytes of the entry's data and returns how
    // many; fewer than `size` only at the end. Throws Error when the data are
    // damaged.
    std::size_t read(char* out, std::size_t size);

private:
    void fillInput();
    void finish();

    std::ifstream& file_;
    const ZipEntry entry_;
    std::uint64_t next_;      // file offset of the data not yet read
    std::uint64_t left_;      // compressed bytes not yet read
    std::uint64_t total_ = 0; // bytes given out
    std::uint32_t crc_ = 0; // of a stored entry's data given out
    bool done_ = false;
    std::unique_ptr<inflate_state> inflater_; // of a deflated entry
    std::vector<std::uint8_t> input_;
};

} // namespace tallyra
