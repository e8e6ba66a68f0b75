// HIniFile: one skin file read into memory, answering lookups by section and key. Names
// and values are byte strings compared byte by byte (case-sensitive); sections and keys
// are enumerated in sorted byte order, never in file order. Nothing is written back.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace crt {
struct FILE;
}
struct IniLine;
enum class IniLookupKind;

class HIniFile {
  public:
    // Each read of a file takes at most this many bytes, so a longer line arrives in pieces,
    // each read as a line of its own; a line of kLineBytes - 1 bytes and its line end fit one.
    static constexpr int kLineBytes = 255;

    HIniFile() = default;
    HIniFile(const HIniFile&) = delete;
    HIniFile& operator=(const HIniFile&) = delete;
    HIniFile(HIniFile&&) = default;
    HIniFile& operator=(HIniFile&&) = default;

    // Reads the file in text mode, replacing whatever was loaded before. True when it could
    // be opened (the unnamed section then exists even without keys); false, with the
    // document left empty (no section at all), when it could not. The narrow path is in the
    // ANSI code page.
    bool Load(const char* path);
    bool Load(const char16_t* path);

    // The value; defaultValue when the section or key is missing (an empty value is "").
    std::string GetString(std::string_view section, std::string_view key,
                          std::string_view defaultValue) const;
    // The value by ParseNumber; defaultValue only when the section or key is missing.
    std::int32_t GetInt(std::string_view section, std::string_view key,
                        std::int32_t defaultValue) const;
    // Splits the value at every ',' and stores at most capacity items (each trimmed of
    // spaces, then read by ParseNumber) in order; returns how many it stored. 0, nothing
    // stored, for a missing section or key. "" is one item 0; "1,2," is 1, 2 and 0.
    std::int32_t GetIntList(std::string_view section, std::string_view key, std::int32_t* values,
                            std::int32_t capacity) const;

    // Keys of the section; 0 when it is missing.
    std::int32_t KeyCount(std::string_view section) const;
    // The index-th key in sorted order; "" when the section is missing or index is out
    // of range.
    std::string KeyName(std::string_view section, std::int32_t index) const;
    // Sections including the unnamed one: 0 before a successful Load, else named + 1.
    std::int32_t SectionCount() const;
    // The index-th named section in sorted order (the unnamed one is never returned); ""
    // when index is not below the number of named sections.
    std::string SectionName(std::int32_t index) const;

    // The number rule: text beginning with "0x" goes to ParseHex; anything else is decimal
    // (leading white space, an optional sign, digits up to the first other character; no
    // digits give 0; values beyond 32 bits saturate).
    static std::int32_t ParseNumber(std::string_view text);
    // Reads the characters after the first two ("0x") from the last one backwards: digits
    // are 0-9 and uppercase A-F only, and the first non-digit ends the scan. -1 when nothing
    // follows "0x" or the last character is not a digit. 32-bit wrap-around, so only the
    // last eight digits count; the result is taken as signed.
    static std::int32_t ParseHex(std::string_view text);

  private:
    // The maps compare names as they come (std::less<>), so a look-up copies no string.
    struct Section {
        std::map<std::string, std::string, std::less<>> values;
        std::vector<const std::string*> keyOrder;  // the keys of values, for KeyName
    };

    bool Parse(crt::FILE* file, const std::u16string& devicePath);
    void ParseLines(crt::FILE* file);
    void ParseLine(std::string_view line, Section*& current, IniLine* trace);
    // Tells the observer of a look-up; value null when the key (or section) is missing.
    void Trace(IniLookupKind kind, std::string_view section, std::string_view key,
               const std::string* value, std::string_view fallback, std::int32_t result,
               std::int32_t capacity) const;
    void IndexNames();
    const Section* FindSection(std::string_view name) const;
    const std::string* FindValue(std::string_view section, std::string_view key) const;

    std::map<std::string, Section, std::less<>> sections;
    std::vector<const std::string*> namedSections;  // every section but the unnamed one
    std::int32_t traceDocument = -1;  // the observer's number for this document, if observed
};
