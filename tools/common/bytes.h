// Little-endian byte streams and whole-file reading and writing for the generators.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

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

// Reads past the end give zeros and clear Ok().
class ByteReader {
  public:
    explicit ByteReader(const std::vector<std::uint8_t>& source) : bytes(source) {}
    std::uint8_t U8();
    std::uint16_t U16();
    std::uint32_t U32();
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
    void Skip(std::size_t count);
    bool Ok() const { return ok; }

  private:
    const std::vector<std::uint8_t>& bytes;
    std::size_t position = 0;
    bool ok = true;
};

// Both print one line on standard error when they fail.
bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes);
bool WriteFile(const std::string& path, std::string_view text);
bool ReadFile(const std::string& path, std::vector<std::uint8_t>& bytes);

}  // namespace tools
