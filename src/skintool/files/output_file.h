// The files the kit writes, all through the device's one output routine (device/host/output.h):
// whole or not at all, the old file untouched until the new one is complete, a read-only
// file replaced only with --force, and one line naming the file and the system's reason
// when a write fails (SayCannotWrite, commands/cli.h).
#pragma once

#include <string>
#include <string_view>

#include "device/host/output.h"

namespace skintool {

// The largest output a command makes in memory or on disk; a picture that would be larger
// is refused before anything is made.
inline constexpr long long kLargestOutput = 512LL * 1024 * 1024;
inline constexpr char kLargestOutputText[] = "512 MiB";

// Writes bytes as path in one step; force replaces a read-only file.
bool WriteWhole(const std::string& path, std::string_view bytes, bool force,
                device::OutputFailure& failure);

// True when path names a regular file that can be opened for reading.
bool IsReadableFile(const std::string& path);

// True when name ends in extension (".png"), whatever the case.
bool HasExtension(const std::string& name, const std::string& extension);

}  // namespace skintool
