#include "skintool/check/context.h"

#include <algorithm>
#include <cctype>

namespace skintool {

std::string CheckContext::FileOf(const IniDocument& document) const {
    return session.Relative(document.hostPath);
}

// The device matches file names without regard to ASCII letter case, so the file a fixed
// name opened may be written otherwise.
const IniDocument* CheckContext::Document(const std::string& relativeName) const {
    auto same = [](const std::string& a, const std::string& b) {
        // The sizes are compared first because std::equal runs over the length of a and would read
        // past a shorter b.
        return a.size() == b.size() &&
               std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   return std::tolower(static_cast<unsigned char>(x)) ==
                          std::tolower(static_cast<unsigned char>(y));
               });
    };
    for (const IniDocument& document : Record().documents) {
        if (document.opened && same(FileOf(document), relativeName)) {
            return &document;
        }
    }
    return nullptr;
}

std::vector<std::string> SectionOfEachLine(const IniDocument& document) {
    std::vector<std::string> owners;
    std::string current;
    for (const IniLine& line : document.lines) {
        if (line.kind == IniLineKind::Section) {
            current = line.name;
        }
        // Pushed for every line, blank and ignored ones too, to keep the indexes in step; a header
        // counts to the section it opens.
        owners.push_back(current);
    }
    return owners;
}

std::int32_t CheckContext::SectionLine(const IniDocument& document, const std::string& section) {
    for (const IniLine& line : document.lines) {
        if (line.kind == IniLineKind::Section && line.name == section) {
            return line.number;
        }
    }
    return 0;
}

std::int32_t CheckContext::KeyLine(const IniDocument& document, const std::string& section,
                                   const std::string& key) {
    const std::vector<std::string> owners = SectionOfEachLine(document);
    for (std::size_t i = 0; i < document.lines.size(); ++i) {
        const IniLine& line = document.lines[i];
        // Of a key written twice in a section only the first is kept, so the line found is the one
        // whose value took effect.
        if (line.kind == IniLineKind::Key && line.kept && owners[i] == section &&
            line.name == key) {
            return line.number;
        }
    }
    return SectionLine(document, section);
}

std::vector<std::string> CheckContext::Sections(const IniDocument& document) {
    std::vector<std::string> sections = {""};
    for (const IniLine& line : document.lines) {
        // A section reopened further down is listed once, at its first place.
        if (line.kind == IniLineKind::Section &&
            std::find(sections.begin(), sections.end(), line.name) == sections.end()) {
            sections.push_back(line.name);
        }
    }
    return sections;
}

std::vector<std::string> CheckContext::Keys(const IniDocument& document,
                                            const std::string& section) {
    const std::vector<std::string> owners = SectionOfEachLine(document);
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < document.lines.size(); ++i) {
        const IniLine& line = document.lines[i];
        if (line.kind == IniLineKind::Key && line.kept && owners[i] == section) {
            keys.push_back(line.name);
        }
    }
    return keys;
}

std::string SectionLabel(const std::string& section) {
    return section.empty() ? "the lines before the first section" : "[" + section + "]";
}

}  // namespace skintool
