// Files the kit writes: whole, or not at all. Each is written to a temporary file beside its
// place and moved there when complete, so a failed write never leaves a partial file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace skintool {

// False, with error set to why, when the file cannot be written.
bool WriteWhole(const std::string& path, const std::vector<std::uint8_t>& bytes,
                std::string& error);
bool WriteWhole(const std::string& path, const std::string& bytes, std::string& error);

// True when path names a regular file that can be opened for reading.
bool IsReadableFile(const std::string& path);

}  // namespace skintool
