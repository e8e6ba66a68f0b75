// The INI files as the reader took them: lines it ignored or cut, repeated keys, sections and
// keys that nothing reads, and values that do not read as the numbers they look like.
#include <algorithm>
#include <set>

#include "skin/ini_file.h"
#include "skintool/check_context.h"

namespace skintool {
namespace {

// Compares what the program looked up in each opened INI document with what the document holds,
// and turns the differences into findings. CheckIniFiles condenses a document's recorded look-ups
// into one ReadState, then runs a pass over its lines, its sections, its keys and its numbers. The
// section and key passes share that state, while the number pass goes back to the look-ups for
// their values. The look-ups must be recorded before this runs: with none, each named section
// would be reported as unknown.
constexpr char kBom[] = "\xEF\xBB\xBF";

// Filled once per document by WhatWasRead and only read afterwards. A section in `enumerated`, or
// owning an entry in `keys`, is in `sections` too, so a test of `sections` covers both kinds of
// reading.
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
        // Listing the sections is not a read of one of them, so it only sets the flag; no entry
        // goes into the sets.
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

// Gives the sections the program asked for and the file lacks. Only these are offered as the
// intended name of an unknown section, so a misspelling is never matched to a section that is
// already there.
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

// Found and missing keys both come back, so a suggestion drawn from them may name a key the file
// already has; DefaultOf then returns nothing for it.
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
    // With enumerated = {A}, a section B that was looked up but not enumerated gives true. Without
    // this test CheckUnknownKeys would report the keys of B that the program never got as far as
    // reading. If no section was enumerated the answer is false and the keys are checked as usual.
    return !state.enumerated.empty() && state.enumerated.count(section) == 0 &&
           state.sections.count(section) != 0;
}

void CheckLines(CheckContext& context, const IniDocument& document) {
    const std::string file = context.FileOf(document);
    // Runs parallel to document.lines, so both are indexed by the same i.
    const std::vector<std::string> owners = SectionOfEachLine(document);
    for (std::size_t i = 0; i < document.lines.size(); ++i) {
        const IniLine& line = document.lines[i];
        // A long line is stored as several pieces; leaving out the continued ones gives one
        // warning for the line instead of one for each cut piece.
        if (line.cut && !line.continued) {
            context.findings.Warning(file, line.number,
                                     "line longer than 254 bytes; the program reads it in pieces "
                                     "of 255 bytes, each taken as a line of its own: split it");
        }
        // rfind with position 0 matches only at the very start of the text. A first line with the
        // mark is spared the error below, which would be puzzling on a line that can look like a
        // proper header in an editor.
        const bool bomLine = line.number == 1 && !line.continued && line.text.rfind(kBom, 0) == 0;
        if (line.kind == IniLineKind::Ignored && !bomLine) {
            context.findings.Error(file, line.number,
                                   "the program ignores this line: it is neither a [section] "
                                   "header nor key = value");
        }
        // A key line that was not kept lost to an earlier one of the same name in its section, so
        // the message points to both lines.
        if (line.kind == IniLineKind::Key && !line.kept) {
            context.findings.Warning(
                file, line.number,
                "key `" + line.name + "` is repeated in " + SectionLabel(owners[i]) +
                    "; the program keeps the first (line " +
                    std::to_string(CheckContext::KeyLine(document, owners[i], line.name)) +
                    ") and ignores this one");
        }
    }
}

void CheckUnknownSections(CheckContext& context, const IniDocument& document,
                          const ReadState& state) {
    // A program that lists the sections sees them all, so none can be called unknown.
    if (state.allSections) {
        return;
    }
    const std::vector<std::string> missing = MissingSections(document, state);
    for (const std::string& section : CheckContext::Sections(document)) {
        // The empty name stands for the keys before the first header; CheckUnknownKeys deals with
        // those.
        if (section.empty() || state.sections.count(section) != 0) {
            continue;
        }
        const std::string nearest = NearestName(section, missing);
        std::string message = "unknown section [" + section + "]; the program never reads it";
        if (!nearest.empty()) {
            // A section whose keys are enumerated (the font list) is simply found empty.
            const std::string instead = state.enumerated.count(nearest) != 0
                                            ? "[" + nearest + "] is read as empty"
                                            : "every key of [" + nearest + "] takes its default";
            message += ", and " + instead + " (did you mean [" + nearest + "]?)";
        }
        context.findings.Error(context.FileOf(document),
                               CheckContext::SectionLine(document, section), message);
    }
}

// Finds the default through a look-up that failed, since that is where the program fell back on
// it. A string default comes back in quotes, so an empty one is still two characters long and
// differs from the "" that means no default is known. Integer lists have no default given here.
std::string DefaultOf(const IniDocument& document, const std::string& section,
                      const std::string& key) {
    for (const IniLookup& lookup : document.lookups) {
        if (lookup.section == section && lookup.key == key && !lookup.found) {
            if (lookup.kind == IniLookupKind::String) {
                return "\"" + lookup.value + "\"";
            }
            if (lookup.kind == IniLookupKind::Int) {
                return std::to_string(lookup.result);
            }
        }
    }
    return "";
}

void CheckUnknownKeys(CheckContext& context, const IniDocument& document, const ReadState& state) {
    for (const std::string& section : CheckContext::Sections(document)) {
        // Keys before the first header belong to a section that is read or not at all; a
        // lost header (a byte-order mark) puts its keys there.
        const bool read =
            state.allSections || state.sections.count(section) != 0 || section.empty();
        // A section that was not read is already reported whole by CheckUnknownSections, and one
        // whose keys were enumerated can have no unknown key.
        if (!read || state.enumerated.count(section) != 0 || ReadingStoppedEarly(state, section)) {
            continue;
        }
        std::vector<std::string> known = KeysLookedUp(state, section);
        // Keys that lost their header could belong to any section, so every key looked up in the
        // document becomes a candidate for the suggestion. No look-up has the empty section here,
        // so each of these keys is reported and DefaultOf adds no default.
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
            // This comes before the spelling suggestion and skips it, so a tabbed key gets this
            // one warning and not an unknown-key error as well.
            if (!key.empty() && key.front() == '\t') {
                context.findings.Warning(context.FileOf(document), line,
                                         "tab before the key `" + key.substr(1) +
                                             "`: the tab is part of the name, so the program "
                                             "does not find the key; indent with spaces");
                continue;
            }
            const std::string nearest = NearestName(key, known);
            std::string message = "unknown key `" + key + "` in " + SectionLabel(section) +
                                  "; the program ignores it";
            if (!nearest.empty()) {
                // Empty when the suggested key was itself found in the file; the message then
                // keeps the suggestion but claims no default.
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

// --- numbers ---------------------------------------------------------------------------------

bool AllOf(const std::string& text, bool (*test)(char)) {
    // std::all_of is true for an empty range, so without the first test a lone "-" would pass as a
    // number once its sign is removed.
    return !text.empty() && std::all_of(text.begin(), text.end(), test);
}
bool IsDigit(char c) {
    // Comparing ranges works for any char value, while std::isdigit is undefined for the negative
    // values that bytes above 0x7F take where char is signed.
    return c >= '0' && c <= '9';
}
bool IsUpperHex(char c) {
    return IsDigit(c) || (c >= 'A' && c <= 'F');
}
bool IsAnyHex(char c) {
    return IsUpperHex(c) || (c >= 'a' && c <= 'f');
}
std::string Upper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

// What is wrong with a number as written, or "" when it reads as it looks.
std::string NumberProblem(const std::string& text, const std::string& rawLine) {
    // Taken from the program's own parser, so each message shows the value the program really ends
    // up with.
    const std::string reads = " reads as " + std::to_string(HIniFile::ParseNumber(text));
    if (text.empty()) {
        const std::size_t hash = rawLine.find('#');
        const std::size_t equals = rawLine.find('=');
        // The `#` must follow the equals sign to have swallowed the value. For "Color=#ff8000 x"
        // the text after `#` is cut at the blank to "ff8000", and the advice is 0xFF8000. List
        // items are passed with an empty raw line and never get here.
        if (hash != std::string::npos && equals != std::string::npos && equals < hash) {
            std::string colour = rawLine.substr(hash + 1);
            colour = colour.substr(0, colour.find_first_of(" \t"));
            return "`#" + colour + "` is a comment, so the value is empty and" + reads +
                   "; write 0x" + Upper(colour);
        }
        return "the empty value" + reads + ", not the default; give a number or remove the line";
    }
    // The text is not empty at this point, so text[0] exists. "-12" leaves "12" and passes;
    // "-0x1F" leaves "0x1F", fails here and also fails the prefix test below, so it ends as not a
    // number.
    const std::string sign = text[0] == '+' || text[0] == '-' ? text.substr(0, 1) : "";
    if (AllOf(text.substr(sign.size()), IsDigit)) {
        return "";
    }
    // The size test keeps a bare "0x" out, so it falls through to the last message. "0x1F" is
    // accepted, while "0x1f" and "0X1F" are both answered with the advice to write 0x1F.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        const std::string digits = text.substr(2);
        if (text[1] == 'x' && AllOf(digits, IsUpperHex)) {
            return "";
        }
        if (AllOf(digits, IsAnyHex)) {
            const std::string why = text[1] == 'X' ? "an uppercase X is not read as hexadecimal"
                                                   : "hexadecimal digits must be uppercase";
            return "`" + text + "`" + reads + " (" + why + "); write 0x" + Upper(digits);
        }
    }
    return "`" + text + "` is not a number; it" + reads;
}

// Splits at each comma and keeps empty items, because the caller compares the count with what the
// program reads: "1, 2,,3" gives four items, "1," gives two and an empty value gives one.
std::vector<std::string> ListItems(const std::string& value) {
    std::vector<std::string> items;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = value.find(',', start);
        // At the last item comma is npos, and substr clips the oversized length to the end of the
        // text. After a trailing comma start equals the size, which substr accepts and answers
        // with an empty string.
        std::string item = value.substr(start, comma - start);
        // For an item of spaces only, npos as the count erases everything; the next line then
        // computes npos + 1, which wraps to 0, and erases from the start of an empty string. Tabs
        // are not trimmed.
        item.erase(0, item.find_first_not_of(' '));
        item.erase(item.find_last_not_of(' ') + 1);
        items.push_back(item);
        if (comma == std::string::npos) {
            return items;
        }
        start = comma + 1;
    }
}

// What a short list gave, where the program kept it as a region.
std::string TakenAs(CheckContext& context, const IniLookup& lookup) {
    HResources& resources = context.Form().bitmapList;
    // A section that names no bitmap has no region to quote, so the message goes without this
    // part.
    if (resources.FindBitmap(lookup.section) < 0) {
        return "";
    }
    const Rect r = resources.FindRegion(lookup.section, lookup.key);
    return ", so the region is " + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " +
           std::to_string(r.right) + ", " + std::to_string(r.bottom);
}

void CheckNumbers(CheckContext& context, const IniDocument& document) {
    std::set<std::pair<std::string, std::string>> seen;
    for (const IniLookup& lookup : document.lookups) {
        const bool numeric =
            lookup.kind == IniLookupKind::Int || lookup.kind == IniLookupKind::IntList;
        // The insert comes last on purpose of order: only a numeric look-up that was found marks
        // its key as seen, so an earlier failed or string look-up does not hide it. Repeated reads
        // of one key give one set of findings.
        if (!numeric || !lookup.found || !seen.insert({lookup.section, lookup.key}).second) {
            continue;
        }
        const std::int32_t number = CheckContext::KeyLine(document, lookup.section, lookup.key);
        // The whole line is needed because NumberProblem looks in it for a `#` that the looked-up
        // value no longer contains.
        std::string raw;
        for (const IniLine& line : document.lines) {
            if (line.number == number) {
                raw = line.text;
            }
        }
        const std::string where = "`" + lookup.key + "` in " + SectionLabel(lookup.section) + ": ";
        if (lookup.kind == IniLookupKind::Int) {
            const std::string problem = NumberProblem(lookup.value, raw);
            if (!problem.empty()) {
                context.findings.Error(context.FileOf(document), number, where + problem);
            }
            continue;
        }
        const std::vector<std::string> items = ListItems(lookup.value);
        for (const std::string& item : items) {
            const std::string problem = NumberProblem(item, "");
            // Empty items are not reported one by one, though they still count towards the total
            // compared below.
            if (!problem.empty() && !item.empty()) {
                context.findings.Error(context.FileOf(document), number, where + problem);
            }
        }
        // The size is cast so that both sides are signed. With a capacity of 4, "10, 20, 30" is an
        // error because a number is missing; five items are only a warning, as the program still
        // gets its four.
        if (static_cast<std::int32_t>(items.size()) < lookup.capacity) {
            context.findings.Error(
                context.FileOf(document), number,
                where + "`" + lookup.value + "` holds " + std::to_string(items.size()) +
                    " of the " + std::to_string(lookup.capacity) +
                    " numbers the program reads here" + TakenAs(context, lookup) + "; write " +
                    std::to_string(lookup.capacity) + " numbers separated by commas");
        } else if (static_cast<std::int32_t>(items.size()) > lookup.capacity) {
            context.findings.Warning(context.FileOf(document), number,
                                     where + "`" + lookup.value + "` holds " +
                                         std::to_string(items.size()) +
                                         " numbers; the program reads the first " +
                                         std::to_string(lookup.capacity) + " only");
        }
    }
}

}  // namespace

void CheckIniFiles(CheckContext& context) {
    for (const IniDocument& document : context.Record().documents) {
        // A document that could not be opened has no lines to compare with its look-ups.
        if (!document.opened) {
            continue;
        }
        // Built anew for each document, so a key read in one file does not count as read in
        // another.
        const ReadState state = WhatWasRead(document);
        CheckLines(context, document);
        CheckUnknownSections(context, document, state);
        CheckUnknownKeys(context, document, state);
        CheckNumbers(context, document);
    }
}

}  // namespace skintool
