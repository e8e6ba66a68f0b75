// The handheld C library's file reading, kept in its own namespace so that the host's
// functions of the same names stay untouched. Paths are device paths with backslashes
// (narrow ones in the ANSI code page); only regular files open.
#pragma once

#include <cstddef>

namespace crt {

struct FILE;

// The most of a file that is read. No skin file comes near it; a longer one reads as its
// first kLargestRead bytes, so that a huge or endless one cannot fill the memory or hold the
// start up.
inline constexpr std::size_t kLargestRead = 4 * 1024 * 1024;

// Opens a file for reading. Mode "r" or "rt" reads in text mode, where each CR LF pair
// reads as one LF (a CR not followed by LF stays); "rb" reads the bytes as stored. Any
// other mode, a missing file or a path that is not a regular file gives null; opening
// never waits. A file longer than kLargestRead reads as its first kLargestRead bytes.
FILE* fopen(const char* path, const char* mode);
FILE* _wfopen(const char16_t* path, const char16_t* mode);

// Reads at most size - 1 characters, stopping after a line feed, and adds a terminating
// zero. Returns buffer, or null (buffer untouched) when nothing could be read before the
// end of the file, when size is below 1 or when file or buffer is null.
char* fgets(char* buffer, int size, FILE* file);

// Reads up to count elements of size bytes; returns the count of whole elements read
// (the bytes of a last partial element are stored too). 0 when file or buffer is null.
std::size_t fread(void* buffer, std::size_t size, std::size_t count, FILE* file);

// Non-zero once a read has met the end of the file.
int feof(FILE* file);

// Closes the file and frees it; 0 on success, -1 for null.
int fclose(FILE* file);

}  // namespace crt
