/*
 * Splits numbers into bytes, lowest first, and writes finished files. Wider numbers are built from
 * narrower writes, and both WriteFile overloads end in the one that reports failure.
 */
#include "skintool/formats/bytes.h"

#include <cstdio>

#include "device/host/output.h"

namespace skintool {

void ByteWriter::U16(std::uint16_t value) {
    U8(static_cast<std::uint8_t>(value));
    U8(static_cast<std::uint8_t>(value >> 8));
}

// The low half goes first: 0x12345678 is stored as 78 56 34 12.
void ByteWriter::U32(std::uint32_t value) {
    U16(static_cast<std::uint16_t>(value));
    U16(static_cast<std::uint16_t>(value >> 16));
}

void ByteWriter::Bytes(std::string_view text) {
    for (char c : text) {
        U8(static_cast<std::uint8_t>(c));
    }
}

void ByteWriter::Bytes(const std::vector<std::uint8_t>& more) {
    bytes.insert(bytes.end(), more.begin(), more.end());
}

// Views the vector's bytes as text without copying them; the length travels along, so zero bytes
// are kept.
bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    return WriteFile(path,
                     std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool WriteFile(const std::string& path, std::string_view text) {
    device::OutputFailure failure;
    if (!device::WriteHostFile(path, text, true, failure)) {
        std::fprintf(stderr, "cannot write %s: %s\n", failure.file.c_str(), failure.reason.c_str());
        return false;
    }
    return true;
}

}  // namespace skintool
