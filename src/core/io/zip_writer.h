#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace tallyra {

// Writes a zip archive entry by entry to a seekable stream: an entry's
// header is completed once its data is written, so no data descriptors are
// needed. Archives stay below 4 GiB (no zip64); larger ones are refused.
class ZipWriter {
public:
    explicit ZipWriter(std::ostream& out);
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // Starts an entry, deflated or stored as it is.
    void begin(std::string_view name, bool deflate);
    void write(std::string_view data);
    void end();

    // Writes the central directory; nothing may follow.
    void finish();

private:
    struct Entry {
        std::string name;
        std::uint32_t crc = 0;
        std::uint64_t compressed = 0;
        std::uint64_t size = 0;
        std::uint64_t offset = 0;
        bool deflate = false;
    };
    void put(const void* data, std::size_t size);
    void deflateChunk(std::string_view data, bool last);
    void checkSize(std::uint64_t value) const;

    std::ostream& out_;
    std::vector<Entry> entries_;
    bool open_ = false;
    void* stream_ = nullptr; // z_stream of the open deflated entry
    std::vector<char> buffer_;
};

} // namespace tallyra
