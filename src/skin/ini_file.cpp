/*
 * Parses a text file of sections and key=value lines into nested sorted maps and answers look-ups
 * from them. Load empties the old state and opens the file; Parse then runs every line through
 * ParseLine, which fills the maps, and IndexNames finally lists pointers to the names for access
 * by number. Those pointers lead into the maps' own nodes, so both are cleared together on the
 * next Load. Look-ups change nothing, and most of them also report to the skin observer when there
 * is one.
 */
#include "skin/ini_file.h"

#include <cstring>
#include <limits>

#include "device/files.h"
#include "device/system.h"
#include "skin/skin_trace.h"

namespace {

// What a look-up of a whole section reports as its value.
const std::string* EmptyValue() {
    // Static, so the returned address outlives the call; Trace tells found from missing by the
    // pointer being non-null.
    static const std::string empty;
    return &empty;
}

// Only the space character: tabs and other control characters are part of the text.
std::string_view TrimSpaces(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    // For text that is empty or all spaces, substr would be given npos and throw.
    if (first == std::string_view::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

bool IsWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::int32_t ParseDecimal(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && IsWhiteSpace(text[at])) {
        ++at;
    }
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    // One more than the largest int32, so that -2147483648 can still be reached. Clamping after
    // each digit keeps the 64-bit sum from overflowing however long the text is: "99999999999"
    // stops at 2147483648 and comes out as 2147483647, with a minus sign as -2147483648.
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t magnitude = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        magnitude = magnitude * 10 + (text[at] - '0');
        if (magnitude > kLimit) {
            magnitude = kLimit;
        }
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    // Only the positive side can be out of range here, and by one at most.
    if (value > std::numeric_limits<std::int32_t>::max()) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(value);
}

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace

// --- loading ---------------------------------------------------------------------------------

bool HIniFile::Load(const char* path) {
    sections.clear();
    namedSections.clear();
    std::u16string devicePath;
    // The wide path is made for the observer alone; the file is opened with the path as given.
    if (SkinObserver() && path) {
        const std::string_view ansi(path);
        devicePath.assign(ansi.size(), u'\0');
        MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()),
                            devicePath.data(), static_cast<int>(devicePath.size()));
    }
    return Parse(crt::fopen(path, "r"), devicePath);
}

bool HIniFile::Load(const char16_t* path) {
    sections.clear();
    namedSections.clear();
    const std::u16string devicePath = SkinObserver() && path ? std::u16string(path) : u"";
    return Parse(crt::_wfopen(path, u"r"), devicePath);
}

bool HIniFile::Parse(crt::FILE* file, const std::u16string& devicePath) {
    HSkinObserver* observer = SkinObserver();
    // The observer hears of failed opens too. Its number has to be stored before ParseLines, which
    // passes it on with each line; -1 means the document is not observed.
    traceDocument = observer ? observer->OnIniLoad(devicePath, file != nullptr) : -1;
    if (file == nullptr) {
        return false;
    }
    ParseLines(file);
    crt::fclose(file);
    // Comes after the last line, since a section or key added later would be missing from the
    // lists.
    IndexNames();
    return true;
}

void HIniFile::ParseLines(crt::FILE* file) {
    HSkinObserver* observer = SkinObserver();
    // Made before the first read, so keys ahead of any header have a section and an empty file
    // still counts one. The pointer stays good while sections are added, because map nodes do not
    // move.
    Section* current = &sections[std::string()];
    char buffer[kLineBytes + 1];
    IniLine trace;
    trace.number = 1;
    while (crt::fgets(buffer, kLineBytes + 1, file) != nullptr) {
        std::string_view line(buffer, std::strlen(buffer));
        const bool ended = !line.empty() && line.back() == '\n';
        if (ended) {
            line.remove_suffix(1);
        }
        if (observer) {
            // A missing line end means a cut line only if the file goes on; the last line may
            // simply lack one.
            trace.cut = !ended && crt::feof(file) == 0;
            trace.text = line;
            trace.kind = IniLineKind::Blank;
        }
        if (!line.empty()) {
            // A '#' starts a comment anywhere, even within a value: "color=#10" stores an empty
            // value for "color".
            line = TrimSpaces(line.substr(0, line.find('#')));
            ParseLine(line, current, observer ? &trace : nullptr);
        }
        if (observer) {
            observer->OnIniLine(traceDocument, trace);
            // Set after the report, for the next piece: pieces of one long line share its number.
            trace.continued = !ended;
            trace.number += ended ? 1 : 0;
        }
    }
}

void HIniFile::ParseLine(std::string_view line, Section*& current, IniLine* trace) {
    if (!line.empty() && line.front() == '[') {
        const std::size_t close = line.find(']');
        if (close != std::string_view::npos) {
            // A repeated header goes back to the existing section and adds to it. The name is not
            // trimmed, "[]" selects the unnamed section, and text after the bracket is ignored.
            current = &sections[std::string(line.substr(1, close - 1))];
            if (trace) {
                trace->kind = IniLineKind::Section;
                trace->name = line.substr(1, close - 1);
            }
        } else if (trace) {
            // Without a closing bracket the section stays as it was, so the keys that follow go to
            // the previous one.
            trace->kind = IniLineKind::Ignored;
        }
        return;
    }
    // The first '=' splits the line: "a=b=c" is key "a" with value "b=c".
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
        if (trace && !line.empty()) {
            trace->kind = IniLineKind::Ignored;
        }
        return;
    }
    std::string key(TrimSpaces(line.substr(0, equals)));
    std::string value(TrimSpaces(line.substr(equals + 1)));
    if (trace) {
        trace->kind = IniLineKind::Key;
        trace->name = key;
        trace->value = value;
    }
    // emplace leaves an existing entry alone, so the first of duplicate keys wins. It may also
    // empty key and value, which is why the trace takes them beforehand.
    const bool kept = current->values.emplace(std::move(key), std::move(value)).second;
    if (trace) {
        trace->kept = kept;
    }
}

void HIniFile::IndexNames() {
    for (auto& [name, section] : sections) {
        if (!name.empty()) {
            namedSections.push_back(&name);
        }
        section.keyOrder.clear();
        for (const auto& entry : section.values) {
            section.keyOrder.push_back(&entry.first);
        }
    }
}

// --- look-ups --------------------------------------------------------------------------------

const HIniFile::Section* HIniFile::FindSection(std::string_view name) const {
    auto found = sections.find(name);
    return found == sections.end() ? nullptr : &found->second;
}

// The result points into the map and is null only when the section or key is missing; a key with
// an empty value gives a non-null pointer.
const std::string* HIniFile::FindValue(std::string_view section, std::string_view key) const {
    const Section* found = FindSection(section);
    if (found == nullptr) {
        return nullptr;
    }
    auto value = found->values.find(key);
    return value == found->values.end() ? nullptr : &value->second;
}

void HIniFile::Trace(IniLookupKind kind, std::string_view section, std::string_view key,
                     const std::string* value, std::string_view fallback, std::int32_t result,
                     std::int32_t capacity) const {
    // A document loaded without an observer stays unreported even if one is set later.
    if (HSkinObserver* observer = SkinObserver(); observer && traceDocument >= 0) {
        observer->OnIniLookup(
            traceDocument, IniLookup{kind, std::string(section), std::string(key), value != nullptr,
                                     value ? *value : std::string(fallback), result, capacity});
    }
}

std::string HIniFile::GetString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const {
    const std::string* value = FindValue(section, key);
    if (SkinObserver()) {
        Trace(IniLookupKind::String, section, key, value, defaultValue, 0, 0);
    }
    return value == nullptr ? std::string(defaultValue) : *value;
}

std::int32_t HIniFile::GetInt(std::string_view section, std::string_view key,
                              std::int32_t defaultValue) const {
    const std::string* value = FindValue(section, key);
    const std::int32_t result = value == nullptr ? defaultValue : ParseNumber(*value);
    if (SkinObserver()) {
        Trace(IniLookupKind::Int, section, key, value, "", result, 0);
    }
    return result;
}

std::int32_t HIniFile::GetIntList(std::string_view section, std::string_view key,
                                  std::int32_t* values, std::int32_t capacity) const {
    const std::string* value = FindValue(section, key);
    std::int32_t stored = 0;
    if (value != nullptr && values != nullptr) {
        std::string_view rest(*value);
        while (stored < capacity) {
            const std::size_t comma = rest.find(',');
            // Trimming matters for hex items: " 0xA" untrimmed would be read as decimal and give 0
            // instead of 10.
            values[stored++] = ParseNumber(TrimSpaces(rest.substr(0, comma)));
            if (comma == std::string_view::npos) {
                break;
            }
            rest.remove_prefix(comma + 1);
        }
    }
    if (SkinObserver()) {
        Trace(IniLookupKind::IntList, section, key, value, "", stored, capacity);
    }
    return stored;
}

std::int32_t HIniFile::KeyCount(std::string_view section) const {
    const Section* found = FindSection(section);
    if (SkinObserver()) {
        Trace(IniLookupKind::Keys, section, "", found ? EmptyValue() : nullptr, "", 0, 0);
    }
    return found == nullptr ? 0 : static_cast<std::int32_t>(found->keyOrder.size());
}

std::string HIniFile::KeyName(std::string_view section, std::int32_t index) const {
    const Section* found = FindSection(section);
    // The sign is checked first, as a negative index cast to size_t would become huge.
    if (found == nullptr || index < 0 ||
        static_cast<std::size_t>(index) >= found->keyOrder.size()) {
        return std::string();
    }
    return *found->keyOrder[static_cast<std::size_t>(index)];
}

std::int32_t HIniFile::SectionCount() const {
    if (SkinObserver()) {
        Trace(IniLookupKind::Sections, "", "", sections.empty() ? nullptr : EmptyValue(), "", 0, 0);
    }
    return static_cast<std::int32_t>(sections.size());
}

std::string HIniFile::SectionName(std::int32_t index) const {
    // Valid indexes end at SectionCount() - 2, because that count includes the unnamed section:
    // with "a" and "b" it is 3, and index 2 gives "".
    if (index < 0 || static_cast<std::size_t>(index) >= namedSections.size()) {
        return std::string();
    }
    return *namedSections[static_cast<std::size_t>(index)];
}

// --- numbers ---------------------------------------------------------------------------------

std::int32_t HIniFile::ParseNumber(std::string_view text) {
    // The prefix must come first and in lowercase: "0X10" and "-0x10" are read as decimal and give
    // 0.
    if (text.size() >= 2 && text[0] == '0' && text[1] == 'x') {
        return ParseHex(text);
    }
    return ParseDecimal(text);
}

std::int32_t HIniFile::ParseHex(std::string_view text) {
    const std::string_view digits = text.size() > 2 ? text.substr(2) : std::string_view();
    if (digits.empty() || HexDigitValue(digits.back()) < 0) {
        return -1;
    }
    std::uint32_t result = 0;
    std::uint32_t weight = 1;
    // The index is tested before it is decremented, so the unsigned counter reaches 0 without
    // wrapping into the body.
    for (std::size_t at = digits.size(); at-- > 0;) {
        const int value = HexDigitValue(digits[at]);
        if (value < 0) {
            break;
        }
        // For "0x1F" this adds 15 * 1, then 1 * 16, giving 31. After eight digits weight has
        // wrapped to 0, so further ones add nothing. "0xFFFFFFFF" gives -1, the same as unreadable
        // text.
        result += static_cast<std::uint32_t>(value) * weight;
        weight *= 16;
    }
    return static_cast<std::int32_t>(result);
}
