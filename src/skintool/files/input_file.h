// The files a command of the kit reads for itself (a picture, a face, a text of answers): only
// regular files, and none larger than the command can use, told in one line before anything
// is read or allocated.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace skintool {

// The whole file at path when it is a regular file of at most largest bytes. False, with
// why set (WhyUnreadable, "is 2048 MiB, more than ..."), otherwise.
bool ReadInputFile(const std::string& path, std::int64_t largest, const std::string& use,
                   std::vector<std::uint8_t>& bytes, std::string& why);

// Whether the file at path can be read and is at most largest bytes, without reading it.
bool CheckInputFile(const std::string& path, std::int64_t largest, const std::string& use,
                    std::string& why);

// True when the host path is a folder that can be read.
bool IsReadableFolder(const std::string& path);

// Why path cannot be read as a file (folder false) or as a folder (folder true): "does not
// exist", "is a folder, not a file", "is a file, not a folder", "is not a regular file" or
// "cannot be read".
std::string WhyUnreadable(const std::string& path, bool folder);

// "3 MiB", "12 KiB", "100 bytes".
std::string SizeText(std::int64_t bytes);

}  // namespace skintool
