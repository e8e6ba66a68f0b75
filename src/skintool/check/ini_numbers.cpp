// Values of the INI files that do not read as the numbers they look like: lowercase or
// uppercase-X hexadecimal, colours written as RRGGBB or red, green, blue, empty values, and
// lists with too few or too many numbers.
#include <algorithm>
#include <cctype>
#include <limits>
#include <set>

#include "skin/ini_file.h"
#include "skintool/check/ini_checks.h"

namespace skintool {

// Judges each numeric look-up the program made against the text in the file, and where the two
// differ reports the number really read and, where it can, the spelling to use. CheckIniNumbers
// drives it: a single value goes straight to NumberProblem, a list is first split by ListItems and
// its length compared with what the program asked for. NumberProblem returns an empty string for a
// sound value and otherwise a message, with help from MeantColour when the key holds a colour. The
// test for colour keys ignores case and goes by the ending of the name, with one exception.
bool IsColourKey(const std::string& key) {
    std::string lower;
    for (char c : key) {
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lower.size() >= 5 && lower.compare(lower.size() - 5, 5, "color") == 0 &&
           lower != "backgroundcolor";
}

// Starts at the highest digit to print and goes down four bits at a time: shift 20 gives six
// digits, 28 gives eight. So 0xFF becomes 0x0000FF and 0x1000000 becomes 0x01000000.
std::string ColourText(std::uint32_t colour) {
    const char* digits = "0123456789ABCDEF";
    std::string text;
    for (int shift = colour > 0xFFFFFF ? 28 : 20; shift >= 0; shift -= 4) {
        text += digits[(colour >> shift) & 0xF];
    }
    return "0x" + text;
}

namespace {

// Empty text fails, although std::all_of alone would accept it; callers rely on this to reject a
// bare sign or an empty part.
bool AllOf(const std::string& text, bool (*test)(char)) {
    return !text.empty() && std::all_of(text.begin(), text.end(), test);
}
bool IsDigit(char c) {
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

// A colour written as RRGGBB or as red, green, blue: the 0xRRGGBB it means, or "".
std::string MeantColour(const std::string& text) {
    // From NumberProblem, six plain decimal digits never get here, as they already count as a
    // number; `ff8800` does and gives 0xFF8800.
    if (text.size() == 6 && AllOf(text, IsAnyHex)) {
        return "0x" + Upper(text);
    }
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Stops at four parts, since a fourth is enough to show that the text is not a triple.
    for (std::size_t comma = text.find(','); parts.size() < 4;
         start = comma + 1, comma = text.find(',', start)) {
        std::string part = text.substr(start, comma == std::string::npos ? comma : comma - start);
        // For a part of nothing but spaces the search gives npos and everything is erased; the
        // next line then adds 1 to npos, which wraps to 0 and is harmless on the empty string.
        part.erase(0, part.find_first_not_of(' '));
        part.erase(part.find_last_not_of(' ') + 1);
        parts.push_back(part);
        if (comma == std::string::npos) {
            break;
        }
    }
    std::uint32_t colour = 0;
    for (const std::string& part : parts) {
        // The order matters: digits and length are tested before std::stoi, which would throw on
        // letters or on a number too large for int.
        if (parts.size() != 3 || !AllOf(part, IsDigit) || part.size() > 3 ||
            std::stoi(part) > 255) {
            return "";
        }
        // Each part moves the earlier ones up a byte: 255, 128, 0 goes through 0xFF and 0xFF80 to
        // 0xFF8000.
        colour = colour << 8 | static_cast<std::uint32_t>(std::stoi(part));
    }
    return ColourText(colour);
}

// Whether the decimal text (an optional sign, then digits) lies in the 32-bit range.
bool FitsInt32(const std::string& text) {
    // Needs non-empty text already known to be a sign and digits; the digits are compared as text,
    // so no conversion can overflow.
    const bool negative = text[0] == '-';
    std::string digits = text.substr(text[0] == '+' || negative ? 1 : 0);
    // For all zeros the search gives npos, which std::min turns into the full length, leaving an
    // empty string that fits.
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
    const std::string limit = negative ? "2147483648" : "2147483647";
    // Without leading zeros a shorter number is smaller, and at equal length text order is numeric
    // order. So 2147483648 fails, while -2147483648 passes against the larger negative limit.
    return digits.size() < limit.size() || (digits.size() == limit.size() && digits <= limit);
}

// What is wrong with a number as written, or "" when it reads as it looks.
std::string NumberProblem(const std::string& text, const std::string& rawLine, bool isColour) {
    // Taken from the program's own parser, so the message quotes the number really read and not an
    // estimate.
    const std::string reads = " reads as " + std::to_string(HIniFile::ParseNumber(text));
    if (text.empty()) {
        // The value no longer holds what followed the `#`, so the raw line is searched; the `=`
        // must come first, which places the `#` in the value. List items pass an empty raw line
        // and skip this.
        const std::size_t hash = rawLine.find('#');
        const std::size_t equals = rawLine.find('=');
        if (hash != std::string::npos && equals != std::string::npos && equals < hash) {
            std::string colour = rawLine.substr(hash + 1);
            colour = colour.substr(0, colour.find_first_of(" \t"));
            return "`#" + colour + "` is a comment, so the value is empty and" + reads +
                   "; write 0x" + Upper(colour);
        }
        return "the empty value" + reads + ", not the default; give a number or remove the line";
    }
    const std::string sign = text[0] == '+' || text[0] == '-' ? text.substr(0, 1) : "";
    if (AllOf(text.substr(sign.size()), IsDigit)) {
        return FitsInt32(text)
                   ? ""
                   : "`" + text + "` does not fit the program's 32-bit numbers (" +
                         std::to_string(std::numeric_limits<std::int32_t>::min()) + " to " +
                         std::to_string(std::numeric_limits<std::int32_t>::max()) + "), so it" +
                         reads;
    }
    // More than two characters are required, so a bare `0x` falls through to the general message
    // at the end.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        const std::string digits = text.substr(2);
        if (text[1] == 'x' && AllOf(digits, IsUpperHex)) {
            // Leading zeros do not count towards the limit of eight: 0x0012345678 passes, while
            // 0x123456789 is reported because its first digit is lost.
            const std::size_t first = digits.find_first_not_of('0');
            return first == std::string::npos || digits.size() - first <= 8
                       ? ""
                       : "`" + text + "` has more than 8 hexadecimal digits; the program keeps " +
                             "the last 8, so it" + reads;
        }
        // Reached with an uppercase X or a lowercase digit; when both occur, as in `0Xff`, the X
        // is the reason given.
        if (AllOf(digits, IsAnyHex)) {
            const std::string why = text[1] == 'X' ? "an uppercase X is not read as hexadecimal"
                                                   : "hexadecimal digits must be uppercase";
            return "`" + text + "`" + reads + " (" + why + "); write 0x" + Upper(digits);
        }
    }
    const std::string meant = isColour ? MeantColour(text) : "";
    return "`" + text + "` is not a number; it" + reads +
           (meant.empty() ? "" : "; a colour is one hexadecimal number: write " + meant);
}

// Empty items are kept, so the count is always one more than the number of commas: an empty value
// gives one empty item and `1,,3` gives three.
std::vector<std::string> ListItems(const std::string& value) {
    std::vector<std::string> items;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = value.find(',', start);
        // Without a further comma the length is npos - start, which substr clamps to the end of
        // the text.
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
    // A section that is not among the loaded bitmaps has no region to quote, so the message goes
    // without this part.
    if (resources.FindBitmap(lookup.section) < 0) {
        return "";
    }
    const Rect r = resources.FindRegion(lookup.section, lookup.key);
    return ", so the region is " + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " +
           std::to_string(r.right) + ", " + std::to_string(r.bottom);
}

}  // namespace

void CheckIniNumbers(CheckContext& context, const IniDocument& document) {
    std::set<std::pair<std::string, std::string>> seen;
    for (const IniLookup& lookup : document.lookups) {
        const bool numeric =
            lookup.kind == IniLookupKind::Int || lookup.kind == IniLookupKind::IntList;
        // The insert comes last so that a look-up of another kind, or one that found nothing, does
        // not mark the key as seen. Repeated look-ups of a key thus give one set of findings.
        if (!numeric || !lookup.found || !seen.insert({lookup.section, lookup.key}).second) {
            continue;
        }
        const std::int32_t number = CheckContext::KeyLine(document, lookup.section, lookup.key);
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
        // Decides how bad items are reported: a short list gathers them into its single finding,
        // otherwise each gets an error of its own.
        const bool few = static_cast<std::int32_t>(items.size()) < lookup.capacity;
        std::string wrongItems;
        for (const std::string& item : items) {
            const std::string problem = NumberProblem(item, "", false);
            if (problem.empty() || item.empty()) {
                continue;
            }
            // Cutting at the semicolon drops the advice for the item. For `10, 0xff` where four
            // numbers are read, the finding names the lowercase digits but advises writing four
            // numbers.
            if (few) {
                // One finding for the list: what is wrong with it as a whole says the fix.
                wrongItems += ", and " + problem.substr(0, problem.find(';'));
            } else {
                context.findings.Error(context.FileOf(document), number, where + problem);
            }
        }
        // Too few numbers is an error and too many a warning, since the program still fills its
        // places from the first ones; an exact count adds nothing.
        if (few) {
            context.findings.Error(
                context.FileOf(document), number,
                where + "`" + lookup.value + "` holds " + std::to_string(items.size()) +
                    " of the " + std::to_string(lookup.capacity) +
                    " numbers the program reads here" + wrongItems + TakenAs(context, lookup) +
                    "; write " + std::to_string(lookup.capacity) + " numbers separated by commas");
        } else if (static_cast<std::int32_t>(items.size()) > lookup.capacity) {
            context.findings.Warning(context.FileOf(document), number,
                                     where + "`" + lookup.value + "` holds " +
                                         std::to_string(items.size()) +
                                         " numbers; the program reads the first " +
                                         std::to_string(lookup.capacity) + " only");
        }
    }
}

}  // namespace skintool
