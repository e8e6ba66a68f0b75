/*
 * Reads host files through a 16 KiB buffer held in each open FILE. The two open functions convert
 * the device path, trace the request whether or not it succeeds, and give null on failure. Binary
 * fread copies runs out of the buffer, while fgets and text-mode fread go through ReadChar, which
 * folds CR LF one character at a time. Both routes refill through Refill and share its position,
 * so they continue from each other on the same file.
 */
#include "device/files.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "device/host/file.h"
#include "device/setup/file_trace.h"
#include "device/setup/paths.h"

namespace crt {

namespace {

constexpr std::size_t kChunk = 16 * 1024;

}  // namespace

struct FILE {
    std::unique_ptr<device::HostFile> host;
    bool text = false;
    // Set when a read runs dry and never cleared; a read error or the kLargestRead bound counts as
    // the end too.
    bool atEnd = false;
    std::int64_t position = 0;  // of the next byte to fill the buffer from
    unsigned char buffer[kChunk] = {};
    // The unread bytes are buffer[next] to buffer[buffered - 1]; when the two are equal, the
    // buffer is used up.
    std::size_t buffered = 0;
    std::size_t next = 0;
    // The byte that followed a lone CR, or EOF for none. Only text mode sets it, so ReadStored
    // need not look at it.
    int pushedBack = EOF;
};

namespace {

enum class OpenMode { Invalid, Text, Binary };

// Compares the whole mode string, so "r+" or "rb+" is Invalid; a template because fopen passes
// char and _wfopen char16_t.
template <typename Char>
OpenMode ParseMode(const Char* mode) {
    if (mode == nullptr) {
        return OpenMode::Invalid;
    }
    std::basic_string_view<Char> text(mode);
    if (text.size() == 1 && text[0] == Char('r')) {
        return OpenMode::Text;
    }
    if (text.size() == 2 && text[0] == Char('r') && text[1] == Char('t')) {
        return OpenMode::Text;
    }
    if (text.size() == 2 && text[0] == Char('r') && text[1] == Char('b')) {
        return OpenMode::Binary;
    }
    return OpenMode::Invalid;
}

FILE* OpenRegularFile(const std::string& hostPath, OpenMode mode) {
    if (mode == OpenMode::Invalid || hostPath.empty()) {
        return nullptr;
    }
    auto host = std::make_unique<device::HostFile>(hostPath);
    if (!host->IsOpen()) {
        return nullptr;
    }
    auto* file = new FILE;
    file->host = std::move(host);
    file->text = mode == OpenMode::Text;
    return file;
}

// Fills the buffer with the next stored bytes; false at the end of the file, at a read error
// or past the bound.
bool Refill(FILE* file) {
    // At position 4194000 the room is 304, so only 304 bytes are asked for; at the bound wanted is
    // 0 and the host is not called.
    const std::int64_t room = static_cast<std::int64_t>(kLargestRead) - file->position;
    const std::size_t wanted = room < static_cast<std::int64_t>(kChunk)
                                   ? static_cast<std::size_t>(room > 0 ? room : 0)
                                   : kChunk;
    const std::int64_t got =
        wanted == 0 ? 0 : file->host->ReadAt(file->position, file->buffer, wanted);
    // Position, buffered and next stay as they were, so the buffer still counts as used up.
    if (got <= 0) {
        return false;
    }
    file->position += got;
    file->buffered = static_cast<std::size_t>(got);
    file->next = 0;
    return true;
}

// The next stored byte, or EOF.
int NextByte(FILE* file) {
    if (file->pushedBack != EOF) {
        const int c = file->pushedBack;
        file->pushedBack = EOF;
        return c;
    }
    if (file->next == file->buffered && !Refill(file)) {
        return EOF;
    }
    return file->buffer[file->next++];
}

// Binary reads copy whole runs of the buffer.
std::size_t ReadStored(FILE* file, unsigned char* bytes, std::size_t wanted) {
    std::size_t stored = 0;
    while (stored < wanted) {
        if (file->next == file->buffered && !Refill(file)) {
            file->atEnd = true;
            break;
        }
        // A request for 20000 bytes on a long file just opened copies 16384, refills, then copies
        // 3616.
        const std::size_t run = std::min(wanted - stored, file->buffered - file->next);
        std::memcpy(bytes + stored, file->buffer + file->next, run);
        file->next += run;
        stored += run;
    }
    return stored;
}

FILE* OpenHost(const std::string& hostPath, OpenMode mode) {
    FILE* file = OpenRegularFile(hostPath, mode);
    device::TraceFileAccess(device::FileRequest::Read, hostPath, file != nullptr);
    return file;
}

// One character as the program sees it: in text mode a CR LF pair is one LF.
int ReadChar(FILE* file) {
    if (file->atEnd) {
        return EOF;
    }
    int c = NextByte(file);
    if (c == EOF) {
        file->atEnd = true;
        return EOF;
    }
    if (file->text && c == '\r') {
        int next = NextByte(file);
        if (next == '\n') {
            return '\n';
        }
        // CR CR LF thus reads as CR, then LF: the second CR waits here and meets its LF on the
        // next call. After a CR that ends the file this stores EOF, which leaves the slot empty.
        file->pushedBack = next;
    }
    return c;
}

}  // namespace

FILE* fopen(const char* path, const char* mode) {
    if (path == nullptr) {
        return nullptr;
    }
    return OpenHost(device::HostPathFromAnsi(path), ParseMode(mode));
}

FILE* _wfopen(const char16_t* path, const char16_t* mode) {
    if (path == nullptr) {
        return nullptr;
    }
    return OpenHost(device::HostPath(path), ParseMode(mode));
}

char* fgets(char* buffer, int size, FILE* file) {
    if (buffer == nullptr || file == nullptr || size < 1) {
        return nullptr;
    }
    int stored = 0;
    while (stored < size - 1) {
        int c = ReadChar(file);
        if (c == EOF) {
            break;
        }
        buffer[stored++] = static_cast<char>(c);
        if (c == '\n') {
            break;
        }
    }
    // With size 1 there is room for the zero only, so the call gives an empty string without
    // reading, even at the end of the file.
    if (stored == 0 && size > 1) {
        return nullptr;
    }
    buffer[stored] = '\0';
    return buffer;
}

std::size_t fread(void* buffer, std::size_t size, std::size_t count, FILE* file) {
    if (buffer == nullptr || file == nullptr || size == 0 || count == 0) {
        return 0;
    }
    auto* bytes = static_cast<unsigned char*>(buffer);
    // Keeps size * count from wrapping around to a small number.
    if (count > SIZE_MAX / size) {
        count = SIZE_MAX / size;
    }
    const std::size_t wanted = size * count;
    if (!file->text) {
        return ReadStored(file, bytes, wanted) / size;
    }
    std::size_t stored = 0;
    while (stored < wanted) {
        int c = ReadChar(file);
        if (c == EOF) {
            break;
        }
        bytes[stored++] = static_cast<unsigned char>(c);
    }
    // Ten bytes read with size 4 return 2; the last two bytes are stored and the file has moved
    // past them.
    return stored / size;
}

int feof(FILE* file) {
    return file != nullptr && file->atEnd ? 1 : 0;
}

int fclose(FILE* file) {
    if (file == nullptr) {
        return -1;
    }
    delete file;
    return 0;
}

}  // namespace crt
