// Little-endian byte streams and whole-file writing for the generators.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace skintool {

class ByteWriter {
  public:
    void U8(std::uint8_t value) { bytes.push_back(value); }
    void U16(std::uint16_t value);
    void U32(std::uint32_t value);
    void I32(std::int32_t value) { U32(static_cast<std::uint32_t>(value)); }
    void Bytes(std::string_view text);
    void Bytes(const std::vector<std::uint8_t>& more);
    std::size_t Size() const { return bytes.size(); }
    std::vector<std::uint8_t> Take() { return std::move(bytes); }

  private:
    std::vector<std::uint8_t> bytes;
};

// Each prints one line on standard error when it fails.
bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes);
bool WriteFile(const std::string& path, std::string_view text);

}  // namespace skintool
