#pragma once

// OLE2 compound files (the container of .xls workbooks): a small file system
// of 512- or 4096-byte sectors chained through a FAT, with a directory of
// named streams. Only what the workbook reader and writer need.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tallyra {

// Writes a compound file (version 3, 512-byte sectors) holding one stream
// named `streamName` (ASCII) whose bytes are the concatenation of `parts`.
// A stream shorter than 4096 bytes is padded with zeros to that size, so the
// file needs no mini stream. The layout is computed before the first byte is
// written; throws Error when the stream is too large for the format (2 GiB).
void writeCompoundFile(std::ostream& out, std::string_view streamName,
                       std::span<const std::string_view> parts);

// Reads the first stream among `names` (compared without regard to ASCII
// case) from the bytes of a compound file. Returns nullopt when none of them
// exists; throws Error (with a reason, no file name) when the container is
// damaged: bad header, sector numbers outside the file, cyclic chains.
std::optional<std::string> readCompoundFileStream(std::string_view file,
                                                  std::initializer_list<std::string_view> names);

} // namespace tallyra
