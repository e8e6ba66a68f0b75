// Sections and keys of the INI files that nothing reads: unknown ones, keys that lost their
// name to a tab, and the key a resource lacks, each with the name most likely meant.
#include <algorithm>
#include <set>

#include "device/codepage.h"
#include "skintool/check/ini_checks.h"

namespace skintool {
namespace {

struct ReadState {
    bool allSections = false;
    std::set<std::string> sections;                      // looked up, found or not
    std::set<std::string> enumerated;                    // every key of these was read
    std::set<std::pair<std::string, std::string>> keys;  // section, key looked up
    std::set<std::string> anyEnumeration;                // documents enumerating keys
};

ReadState WhatWasRead(const IniDocument& document) {
    ReadState state;
    for (const IniLookup& lookup : document.lookups) {
        if (lookup.kind == IniLookupKind::Sections) {
            state.allSections = true;
            continue;
        }
        state.sections.insert(lookup.section);
        if (lookup.kind == IniLookupKind::Keys) {
            state.enumerated.insert(lookup.section);
        } else {
            state.keys.insert({lookup.section, lookup.key});
        }
    }
    return state;
}

std::vector<std::string> MissingSections(const IniDocument& document, const ReadState& state) {
    const std::vector<std::string> present = CheckContext::Sections(document);
    std::vector<std::string> missing;
    for (const std::string& section : state.sections) {
        if (std::find(present.begin(), present.end(), section) == present.end()) {
            missing.push_back(section);
        }
    }
    return missing;
}

std::vector<std::string> KeysLookedUp(const ReadState& state, const std::string& section) {
    std::vector<std::string> keys;
    for (const auto& [owner, key] : state.keys) {
        if (owner == section) {
            keys.push_back(key);
        }
    }
    return keys;
}

// A section whose keys the program enumerates elsewhere in the file but not here: its
// reading stopped early (a resource whose bitmap did not load), and that is reported there.
bool ReadingStoppedEarly(const ReadState& state, const std::string& section) {
    return !state.enumerated.empty() && state.enumerated.count(section) == 0 &&
           state.sections.count(section) != 0;
}

// What the user sees when a section the program reads is missing.
std::string WhatThatShows(const std::string& section) {
    static const std::pair<const char*, const char*> kShown[] = {
        {"CancelButton", ", so there is no Cancel button to see or tap"},
        {"LabelVersion", ", so the version label is not shown"},
        {"MessageRect", ", so the answer area lies at 0, 0 and is 101x101 pixels"},
        {"MAIN", ", so answers show in white at once, without fading in"},
        {"Form", ", so no background is drawn"},
        {"fonts", ", so no font loads and no text is drawn"},
    };
    for (const auto& [name, shown] : kShown) {
        if (section == name) {
            return shown;
        }
    }
    return "";
}

// fonts.1251 and the others: the program reads them in place of fonts for a language of that
// code page.
bool IsCodePageFontSection(const ReadState& state, const std::string& section) {
    const std::string prefix = "fonts.";
    if (state.enumerated.count("fonts") == 0 || section.rfind(prefix, 0) != 0) {
        return false;
    }
    const std::string number = section.substr(prefix.size());
    for (UINT codePage : device::kCodePages) {
        if (codePage != device::kWesternCodePage && number == std::to_string(codePage)) {
            return true;
        }
    }
    return false;
}

void CheckUnknownSections(CheckContext& context, const IniDocument& document,
                          const ReadState& state) {
    if (state.allSections) {
        return;
    }
    const std::vector<std::string> missing = MissingSections(document, state);
    for (const std::string& section : CheckContext::Sections(document)) {
        if (section.empty() || state.sections.count(section) != 0 ||
            IsCodePageFontSection(state, section)) {
            continue;
        }
        const std::string nearest = NearestName(section, missing);
        std::string message = "unknown section [" + section + "]; the program never reads it";
        if (!nearest.empty()) {
            // A section whose keys are enumerated (the font list) is simply found empty.
            const std::string instead = state.enumerated.count(nearest) != 0
                                            ? "[" + nearest + "] is read as empty"
                                            : "every key of [" + nearest + "] takes its default";
            message +=
                ", and " + instead + WhatThatShows(nearest) + " (did you mean [" + nearest + "]?)";
        }
        context.findings.Error(context.FileOf(document),
                               CheckContext::SectionLine(document, section), message);
    }
}

std::string DefaultOf(const IniDocument& document, const std::string& section,
                      const std::string& key) {
    for (const IniLookup& lookup : document.lookups) {
        if (lookup.section == section && lookup.key == key && !lookup.found) {
            if (lookup.kind == IniLookupKind::String) {
                return "\"" + lookup.value + "\"";
            }
            if (lookup.kind == IniLookupKind::Int) {
                return IsColourKey(key) ? ColourText(static_cast<std::uint32_t>(lookup.result))
                                        : std::to_string(lookup.result);
            }
        }
    }
    return "";
}

// A resource whose reading stopped at its first look-up: a key it needs (fileName) is not
// there, often written in another case; its other keys are its regions.
void CheckStoppedSection(CheckContext& context, const IniDocument& document,
                         const std::string& section) {
    std::vector<std::string> missing;
    for (const IniLookup& lookup : document.lookups) {
        if (lookup.section == section && lookup.kind == IniLookupKind::String && !lookup.found &&
            !lookup.key.empty()) {
            missing.push_back(lookup.key);
        }
    }
    if (missing.empty()) {
        return;  // the resource's picture did not load: reported with the picture
    }
    const std::string leftOut =
        "so the resource `" + section + "` is left out and nothing is " + "drawn from it";
    for (const std::string& key : CheckContext::Keys(document, section)) {
        const std::string nearest = NearestName(key, missing);
        if (!nearest.empty()) {
            context.findings.Error(context.FileOf(document),
                                   CheckContext::KeyLine(document, section, key),
                                   "unknown key `" + key + "` in " + SectionLabel(section) +
                                       "; the program ignores it and finds no `" + nearest + "`, " +
                                       leftOut + " (did you mean `" + nearest + "`?)");
            return;
        }
    }
    context.findings.Error(context.FileOf(document), CheckContext::SectionLine(document, section),
                           SectionLabel(section) + " has no `" + missing.front() + "`, " + leftOut);
}

void CheckUnknownKeys(CheckContext& context, const IniDocument& document, const ReadState& state) {
    for (const std::string& section : CheckContext::Sections(document)) {
        // Keys before the first header belong to a section that is read or not at all; a
        // lost header (a byte-order mark) puts its keys there.
        const bool read =
            state.allSections || state.sections.count(section) != 0 || section.empty();
        if (!section.empty() && ReadingStoppedEarly(state, section)) {
            CheckStoppedSection(context, document, section);
            continue;
        }
        if (!read || state.enumerated.count(section) != 0) {
            continue;
        }
        std::vector<std::string> known = KeysLookedUp(state, section);
        if (section.empty() && state.sections.count(section) == 0) {
            for (const auto& entry : state.keys) {
                known.push_back(entry.second);
            }
        }
        for (const std::string& key : CheckContext::Keys(document, section)) {
            if (state.keys.count({section, key}) != 0) {
                continue;
            }
            const std::int32_t line = CheckContext::KeyLine(document, section, key);
            if (!key.empty() && key.front() == '\t') {
                const std::string meant = key.substr(key.find_first_not_of('\t'));
                const std::string fallback = DefaultOf(document, section, meant);
                context.findings.Error(
                    context.FileOf(document), line,
                    "tab before the key `" + meant +
                        "`: the tab is part of the name, so the program "
                        "ignores the key" +
                        (fallback.empty() ? std::string()
                                          : " and `" + meant + "` takes its default " + fallback) +
                        "; indent with spaces or not at all");
                continue;
            }
            const std::string nearest = NearestName(key, known);
            std::string message = "unknown key `" + key + "` in " + SectionLabel(section) +
                                  "; the program ignores it";
            if (!nearest.empty()) {
                const std::string fallback = DefaultOf(document, section, nearest);
                if (!fallback.empty()) {
                    message += ", and `" + nearest + "` takes its default " + fallback;
                }
                message += " (did you mean `" + nearest + "`?)";
            }
            context.findings.Error(context.FileOf(document), line, message);
        }
    }
}

}  // namespace

void CheckUnreadNames(CheckContext& context, const IniDocument& document, bool keys) {
    const ReadState state = WhatWasRead(document);
    CheckUnknownSections(context, document, state);
    if (keys) {
        CheckUnknownKeys(context, document, state);
    }
}

}  // namespace skintool
