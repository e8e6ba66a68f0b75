#include "device/files.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "device/paths.h"

namespace crt {

struct FILE {
    std::FILE* host;
    bool text;
    bool atEnd;
};

namespace {

enum class OpenMode { Invalid, Text, Binary };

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

FILE* OpenHost(const std::string& hostPath, OpenMode mode) {
    if (mode == OpenMode::Invalid || hostPath.empty()) {
        return nullptr;
    }
    std::FILE* host = std::fopen(hostPath.c_str(), "rb");
    if (host == nullptr) {
        return nullptr;
    }
    // The host opens folders for reading; the handheld does not.
    struct stat status {};
    if (fstat(fileno(host), &status) != 0 || !S_ISREG(status.st_mode)) {
        std::fclose(host);
        return nullptr;
    }
    return new FILE{host, mode == OpenMode::Text, false};
}

// One character as the program sees it: in text mode a CR LF pair is one LF.
int ReadChar(FILE* file) {
    if (file->atEnd) {
        return EOF;
    }
    int c = std::getc(file->host);
    if (c == EOF) {
        file->atEnd = true;
        return EOF;
    }
    if (file->text && c == '\r') {
        int next = std::getc(file->host);
        if (next == '\n') {
            return '\n';
        }
        if (next == EOF) {
            file->atEnd = true;
        } else {
            std::ungetc(next, file->host);
        }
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
    if (!file->text) {
        std::size_t read = std::fread(bytes, size, count, file->host);
        if (read < count) {
            file->atEnd = true;
        }
        return read;
    }
    if (count > SIZE_MAX / size) {
        count = SIZE_MAX / size;
    }
    std::size_t stored = 0;
    const std::size_t wanted = size * count;
    while (stored < wanted) {
        int c = ReadChar(file);
        if (c == EOF) {
            break;
        }
        bytes[stored++] = static_cast<unsigned char>(c);
    }
    return stored / size;
}

int feof(FILE* file) {
    return file != nullptr && file->atEnd ? 1 : 0;
}

int fclose(FILE* file) {
    if (file == nullptr) {
        return -1;
    }
    int result = std::fclose(file->host);
    delete file;
    return result == 0 ? 0 : -1;
}

}  // namespace crt
