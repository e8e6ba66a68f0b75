// The INI files as the reader took them: lines it ignored or cut, repeated keys, sections and
// keys that nothing reads, and values that do not read as the numbers they look like.
#include <algorithm>
#include <cctype>
#include <set>

#include "skin/ini_file.h"
#include "skintool/check/context.h"

namespace skintool {
namespace {

// CheckLines compares the start of the first line with these bytes.
constexpr char kBom[] = "\xEF\xBB\xBF";

// What the look-ups recorded for one file say the program asked for. The checks below compare this
// with what the file holds; a name on one side only is a likely misspelling.
struct ReadState {
    // The section names themselves were listed, so no section can be called unknown.
    bool allSections = false;
    std::set<std::string> sections;                      // looked up, found or not
    std::set<std::string> enumerated;                    // every key of these was read
    std::set<std::pair<std::string, std::string>> keys;  // section, key looked up
    std::set<std::string> anyEnumeration;                // documents enumerating keys
};

// Sorts the recorded look-ups by kind. Those that found nothing count as well, since a failed
// look-up is what shows the name the program wanted.
ReadState WhatWasRead(const IniDocument& document) {
    ReadState state;
    for (const IniLookup& lookup : document.lookups) {
        if (lookup.kind == IniLookupKind::Sections) {
            state.allSections = true;
            continue;
        }
        // Reached by each look-up that names a section, so asking for a single key is enough to
        // mark its section as read.
        state.sections.insert(lookup.section);
        if (lookup.kind == IniLookupKind::Keys) {
            state.enumerated.insert(lookup.section);
        } else {
            state.keys.insert({lookup.section, lookup.key});
        }
    }
    return state;
}

// Sections the program asked for that the file does not have: the candidates for what an unknown
// section was meant to be. Names must match exactly, so [form] leaves [Form] missing.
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

// The keys asked for in one section, found or not. They come from a set, so they are sorted and
// free of repeats, and NearestName settles ties in that order.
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
    // All three parts are needed: in a file where no section is enumerated, a section read key by
    // key is normal, and one that was never looked up is unknown rather than stopped.
    return !state.enumerated.empty() && state.enumerated.count(section) == 0 &&
           state.sections.count(section) != 0;
}

void CheckLines(CheckContext& context, const IniDocument& document) {
    const std::string file = context.FileOf(document);
    // Runs parallel to document.lines: owners[i] is the section that line i belongs to.
    const std::vector<std::string> owners = SectionOfEachLine(document);
    for (std::size_t i = 0; i < document.lines.size(); ++i) {
        const IniLine& line = document.lines[i];
        // Pieces marked as continued are passed over, so the warning is tied to the piece that
        // begins the line.
        if (line.cut && !line.continued) {
            context.findings.Warning(file, line.number,
                                     "line longer than 254 bytes; the program reads it in pieces "
                                     "of 255 bytes, each taken as a line of its own: split it");
        }
        // rfind with position 0 tests the start of the text alone. A first line with the mark may
        // look like a proper header to its reader, so the message that it is neither header nor
        // key would mislead.
        const bool bomLine = line.number == 1 && !line.continued && line.text.rfind(kBom, 0) == 0;
        if (line.kind == IniLineKind::Ignored && !bomLine) {
            context.findings.Error(file, line.number,
                                   "the program ignores this line: it is neither a [section] "
                                   "header nor key = value");
        }
        // The first occurrence wins, so KeyLine can name the line whose value is in force.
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

// What the user sees when a section the program reads is missing.
std::string WhatThatShows(const std::string& section) {
    // Each text opens with a comma because it is appended to a clause about the missing section.
    // The comparison is exact, and a section not listed here adds nothing to the message.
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

// Reports sections in the file that the program did not look up. With [form] in the file and
// [Form] asked for, the message ends "and every key of [Form] takes its default, so no background
// is drawn (did you mean [Form]?)", from which FixOf makes "write [Form]".
void CheckUnknownSections(CheckContext& context, const IniDocument& document,
                          const ReadState& state) {
    if (state.allSections) {
        return;
    }
    const std::vector<std::string> missing = MissingSections(document, state);
    for (const std::string& section : CheckContext::Sections(document)) {
        // The empty name stands for the keys before the first header; there is no header to
        // report, and CheckUnknownKeys looks at those keys.
        if (section.empty() || state.sections.count(section) != 0) {
            continue;
        }
        // Compared with the missing sections alone: one that the file already has is not what this
        // header was meant to be.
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

// Keys whose value is a colour 0xRRGGBB (a font's backgroundColor is a palette index).
bool IsColourKey(const std::string& key) {
    std::string lower;
    for (char c : key) {
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // The length is tested first, as the subtraction would wrap for a key of fewer than five
    // letters. Case is ignored: "fontColor" and "FONTCOLOR" both count.
    return lower.size() >= 5 && lower.compare(lower.size() - 5, 5, "color") == 0 &&
           lower != "backgroundcolor";
}

std::string ColourText(std::uint32_t colour) {
    const char* digits = "0123456789ABCDEF";
    std::string text;
    // Starts at the highest digit: six digits as a rule, eight when the value does not fit in
    // them, so the top byte is not lost. 0xFF gives 0x0000FF, and a default of -1 gives
    // 0xFFFFFFFF.
    for (int shift = colour > 0xFFFFFF ? 28 : 20; shift >= 0; shift -= 4) {
        text += digits[(colour >> shift) & 0xF];
    }
    return "0x" + text;
}

// The default is what a failed look-up handed back, so it comes from the record and not from a
// table kept here. The result is empty when the key was found, was not asked for in this section,
// or was read as a list.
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
    // The string keys that were asked for in vain, in the order of the look-ups, so front() is the
    // first one the program missed.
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
    // Looks for a key in the section that resembles a missing one, such as `filename` for
    // `fileName`, which differ in case alone. The first match is reported and ends the search, so
    // a stopped section gets a single finding.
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
    // Nothing in the section resembles a missing key, so the finding goes to the header and names
    // the first one.
    context.findings.Error(context.FileOf(document), CheckContext::SectionLine(document, section),
                           SectionLabel(section) + " has no `" + missing.front() + "`, " + leftOut);
}

// Reports keys in the file that the program did not ask for, section by section. A section whose
// reading stopped early is handed to CheckStoppedSection instead, as its other keys were not
// reached and would all look unknown.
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
        // An unread section is reported as a whole by CheckUnknownSections, and in an enumerated
        // one any key is read, so neither has unknown keys.
        if (!read || state.enumerated.count(section) != 0) {
            continue;
        }
        std::vector<std::string> known = KeysLookedUp(state, section);
        // It cannot be told which section keys before the first header were meant for, so each key
        // looked up anywhere in the file becomes a candidate for them.
        if (section.empty() && state.sections.count(section) == 0) {
            for (const auto& entry : state.keys) {
                known.push_back(entry.second);
            }
        }
        for (const std::string& key : CheckContext::Keys(document, section)) {
            // An exact match, case included, so `Color` is unknown when the program asked for
            // `color`.
            if (state.keys.count({section, key}) != 0) {
                continue;
            }
            const std::int32_t line = CheckContext::KeyLine(document, section, key);
            if (!key.empty() && key.front() == '\t') {
                // The name without its leading tabs is what the program asks for, so it is the one
                // whose default can be found.
                const std::string meant = key.substr(key.find_first_not_of('\t'));
                const std::string fallback = DefaultOf(document, section, meant);
                // The last clause starts with "indent", one of the verbs FixOf accepts, so it
                // becomes the fix; keep it last.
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
                // Empty when the near key is in the file as well, or was borrowed from another
                // section for a key before the first header. The message then gives the suggestion
                // without a default.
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
    // all_of is true for an empty text, so emptiness is refused first; a lone "-" or "0x" is
    // therefore no number.
    return !text.empty() && std::all_of(text.begin(), text.end(), test);
}
// Plain comparisons rather than isdigit: they do not depend on the locale and need no cast for
// bytes from 0x80 up.
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
// Uppercase alone, as the program does not read lowercase hexadecimal digits; IsAnyHex is for
// finding what was meant.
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

// A colour written as RRGGBB or as red, green, blue: the 0xRRGGBB it means, or "".
std::string MeantColour(const std::string& text) {
    // "ffe7a6" gives "0xFFE7A6".
    if (text.size() == 6 && AllOf(text, IsAnyHex)) {
        return "0x" + Upper(text);
    }
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Stops at four parts, which is enough to know that there are not three. A text without a
    // comma gives one part.
    for (std::size_t comma = text.find(','); parts.size() < 4;
         start = comma + 1, comma = text.find(',', start)) {
        std::string part = text.substr(start, comma == std::string::npos ? comma : comma - start);
        // For a part of blanks the search finds nothing and erase clears it all; the line after it
        // relies on npos + 1 being 0 for the same end.
        part.erase(0, part.find_first_not_of(' '));
        part.erase(part.find_last_not_of(' ') + 1);
        parts.push_back(part);
        if (comma == std::string::npos) {
            break;
        }
    }
    std::uint32_t colour = 0;
    for (const std::string& part : parts) {
        // The order matters: digits alone and at most three of them before stoi is called, so it
        // can neither fail to parse nor overflow.
        if (parts.size() != 3 || !AllOf(part, IsDigit) || part.size() > 3 ||
            std::stoi(part) > 255) {
            return "";
        }
        // Each part moves the earlier ones up a byte: "255, 128, 0" goes 0xFF, 0xFF80, 0xFF8000.
        colour = colour << 8 | static_cast<std::uint32_t>(std::stoi(part));
    }
    return ColourText(colour);
}

// What is wrong with a number as written, or "" when it reads as it looks.
std::string NumberProblem(const std::string& text, const std::string& rawLine, bool isColour) {
    // Uses the program's own parser, so the message states the number the program really gets.
    const std::string reads = " reads as " + std::to_string(HIniFile::ParseNumber(text));
    if (text.empty()) {
        const std::size_t hash = rawLine.find('#');
        const std::size_t equals = rawLine.find('=');
        // With `color = #ffe7a6` the value arrives empty, so the colour is taken from the raw
        // line, up to the first blank, and the advice is "write 0xFFE7A6". The = must come before
        // the #, or the # does not stand in the value.
        if (hash != std::string::npos && equals != std::string::npos && equals < hash) {
            std::string colour = rawLine.substr(hash + 1);
            colour = colour.substr(0, colour.find_first_of(" \t"));
            return "`#" + colour + "` is a comment, so the value is empty and" + reads +
                   "; write 0x" + Upper(colour);
        }
        return "the empty value" + reads + ", not the default; give a number or remove the line";
    }
    // text is not empty from here on, so text[0] exists. A sign is allowed before decimal digits
    // alone; "-0x10" ends up in the last message.
    const std::string sign = text[0] == '+' || text[0] == '-' ? text.substr(0, 1) : "";
    if (AllOf(text.substr(sign.size()), IsDigit)) {
        return "";
    }
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        const std::string digits = text.substr(2);
        // The one hexadecimal form the program reads: a small x and uppercase digits.
        if (text[1] == 'x' && AllOf(digits, IsUpperHex)) {
            return "";
        }
        // Reached when the digits are right but the case is not: 0xffe7a6 and 0XFFE7A6 both lead
        // to "write 0xFFE7A6". Other text after 0x, such as 0xZZ, falls through to the last
        // message.
        if (AllOf(digits, IsAnyHex)) {
            const std::string why = text[1] == 'X' ? "an uppercase X is not read as hexadecimal"
                                                   : "hexadecimal digits must be uppercase";
            return "`" + text + "`" + reads + " (" + why + "); write 0x" + Upper(digits);
        }
    }
    // The hint is for colour keys, since "255, 128, 0" elsewhere says nothing about a colour. It
    // ends in ": write 0xFF8000", which FixOf picks up.
    const std::string meant = isColour ? MeantColour(text) : "";
    return "`" + text + "` is not a number; it" + reads +
           (meant.empty() ? "" : "; a colour is one hexadecimal number: write " + meant);
}

// Splits at commas and trims spaces. Empty items are kept, so the count is one more than the
// number of commas: "1,,3" gives three items, and an empty value gives one empty item.
std::vector<std::string> ListItems(const std::string& value) {
    std::vector<std::string> items;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = value.find(',', start);
        // Without a further comma the count is npos - start, which substr cuts to the rest of the
        // text.
        std::string item = value.substr(start, comma - start);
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
    // A section that is no loaded bitmap has no region to show, so the message goes without this
    // part.
    if (resources.FindBitmap(lookup.section) < 0) {
        return "";
    }
    const Rect r = resources.FindRegion(lookup.section, lookup.key);
    return ", so the region is " + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " +
           std::to_string(r.right) + ", " + std::to_string(r.bottom);
}

void CheckNumbers(CheckContext& context, const IniDocument& document) {
    // A key may be looked up more than once; its value is judged a single time.
    std::set<std::pair<std::string, std::string>> seen;
    for (const IniLookup& lookup : document.lookups) {
        const bool numeric =
            lookup.kind == IniLookupKind::Int || lookup.kind == IniLookupKind::IntList;
        // insert comes last, so a look-up that failed or was not for a number does not mark its
        // key as seen.
        if (!numeric || !lookup.found || !seen.insert({lookup.section, lookup.key}).second) {
            continue;
        }
        const std::int32_t number = CheckContext::KeyLine(document, lookup.section, lookup.key);
        // The value has lost what stood behind a #, so NumberProblem needs the line as it was
        // written.
        std::string raw;
        for (const IniLine& line : document.lines) {
            if (line.number == number) {
                raw = line.text;
            }
        }
        const std::string where = "`" + lookup.key + "` in " + SectionLabel(lookup.section) + ": ";
        if (lookup.kind == IniLookupKind::Int) {
            const std::string problem = NumberProblem(lookup.value, raw, IsColourKey(lookup.key));
            if (!problem.empty()) {
                context.findings.Error(context.FileOf(document), number, where + problem);
            }
            continue;
        }
        const std::vector<std::string> items = ListItems(lookup.value);
        // capacity is how many numbers the program asked for. A short list gets one finding that
        // gathers its bad items; otherwise each bad item gets its own.
        const bool few = static_cast<std::int32_t>(items.size()) < lookup.capacity;
        std::string wrongItems;
        for (const std::string& item : items) {
            const std::string problem = NumberProblem(item, "", false);
            // An empty item is passed over here but still counts in items.size().
            if (problem.empty() || item.empty()) {
                continue;
            }
            // Cut at the first semicolon to leave out the item's own advice, as the list has a
            // single fix. For "10, 20, x" with a capacity of 4 this adds ", and `x` is not a
            // number" to "holds 3 of the 4 numbers".
            if (few) {
                // One finding for the list: what is wrong with it as a whole says the fix.
                wrongItems += ", and " + problem.substr(0, problem.find(';'));
            } else {
                context.findings.Error(context.FileOf(document), number, where + problem);
            }
        }
        if (few) {
            context.findings.Error(
                context.FileOf(document), number,
                where + "`" + lookup.value + "` holds " + std::to_string(items.size()) +
                    " of the " + std::to_string(lookup.capacity) +
                    " numbers the program reads here" + wrongItems + TakenAs(context, lookup) +
                    "; write " + std::to_string(lookup.capacity) + " numbers separated by commas");
        } else if (static_cast<std::int32_t>(items.size()) > lookup.capacity) {
            // Just a warning, since the numbers the program wants are all there and the surplus is
            // dropped.
            context.findings.Warning(context.FileOf(document), number,
                                     where + "`" + lookup.value + "` holds " +
                                         std::to_string(items.size()) +
                                         " numbers; the program reads the first " +
                                         std::to_string(lookup.capacity) + " only");
        }
    }
}

}  // namespace

// Runs the checks on each file the program opened. It works from the record of look-ups and from
// the loaded form, so the program must have finished reading the skin before this is called.
void CheckIniFiles(CheckContext& context) {
    for (const IniDocument& document : context.Record().documents) {
        if (!document.opened) {
            continue;
        }
        // Built once per file and shared by the two checks for unknown names; the other two work
        // from the document itself.
        const ReadState state = WhatWasRead(document);
        CheckLines(context, document);
        CheckUnknownSections(context, document, state);
        // A font the program left out read only what told it to stop; that is reported with
        // the font, and its other keys are not unknown.
        const IniLookup* font = context.Record().SourceOf(document);
        // A file with no such look-up is checked in any case; font must be tested for null before
        // its key is used.
        if (font == nullptr || context.Form().fontList.FindFont(font->key) != nullptr) {
            CheckUnknownKeys(context, document, state);
        }
        // Needs no such exception: it judges only values that were found, and those were read
        // whether or not the font was kept.
        CheckNumbers(context, document);
    }
}

}  // namespace skintool
