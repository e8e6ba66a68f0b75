// The files a fuzz target hands to the code under test: one private folder per process,
// in memory where the host has a memory file system, removed when the process ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

// The folder's host path, made on the first call.
const std::string& Folder();

// Writes bytes to name in the folder and returns its device path (backslashes).
std::string WriteFile(const std::string& name, std::string_view bytes);

// The device path of name in the folder.
std::string DevicePath(const std::string& name);

// The input cut at every "\n--8<--\n" into at most count parts (the last keeps the rest);
// missing parts are empty. Lets one input carry several files.
std::vector<std::string_view> SplitParts(const std::uint8_t* data, std::size_t size,
                                         std::size_t count);

}  // namespace fuzz
