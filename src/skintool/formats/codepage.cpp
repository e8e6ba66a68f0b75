/*
 * Finds the one Windows code page that can hold a language's text, explains why when there is
 * none, and converts between UTF-8 and such a page. The search works on bit masks, one bit for
 * each entry of kPages: PagesHolding gives the mask of a character, and ChooseCodePage intersects
 * the masks of the whole text. LineFindings reports characters that cannot be shown at all, and
 * MixedFindings those that clash only with one another, so the second runs only when the first
 * found nothing. The conversions at the end do not use the masks.
 */
#include "skintool/formats/codepage.h"

#include <algorithm>

#include "device/codepage.h"
#include "device/host/text.h"
#include "device/system.h"

namespace skintool {
namespace {

constexpr std::size_t kNamedPerLine = 5;

struct Page {
    UINT number;
    const char* script;
};
// The order matters twice: an entry's position is its bit in every mask, and the earliest entry
// wins when several pages would do, so plain ASCII text gets 1252. The masks for all pages are
// computed from the table's length, now 0x3F for six entries.
constexpr Page kPages[] = {{1252, "Western"}, {1250, "Central European"}, {1251, "Cyrillic"},
                           {1253, "Greek"},   {1254, "Turkish"},          {1257, "Baltic"}};

// The characters of UTF-8 text, a pair of surrogates as one.
std::vector<std::u16string> Characters(std::string_view utf8) {
    const std::u16string wide = device::Utf8ToUtf16(utf8);
    std::vector<std::u16string> characters;
    for (std::size_t i = 0; i < wide.size(); ++i) {
        // A high surrogate takes the unit after it along, so such a character counts as one
        // column; one at the very end of the text stands alone.
        const bool pair = wide[i] >= 0xD800 && wide[i] <= 0xDBFF && i + 1 < wide.size();
        characters.push_back(wide.substr(i, pair ? 2 : 1));
        i += pair ? 1 : 0;
    }
    return characters;
}

// One bit for each code page of kPages (in order) that holds the character.
unsigned PagesHolding(const std::u16string& character) {
    // A character of two units is in none of these pages, and neither is U+FFFD, the replacement
    // character.
    if (character.size() != 1 || character[0] == 0xFFFD) {
        return 0;
    }
    unsigned pages = 0;
    for (std::size_t i = 0; i < std::size(kPages); ++i) {
        char byte = 0;
        BOOL replaced = FALSE;
        // A page counts only if the conversion yields one byte, did not fall back to the default
        // character, and that byte is defined in the page. Without the test of replaced, a
        // substituted question mark would pass as a match. The Cyrillic letter U+0436 is in 1251
        // alone, so its mask is 1 << 2, or 4.
        if (WideCharToMultiByte(kPages[i].number, 0, character.data(), 1, &byte, 1, nullptr,
                                &replaced) == 1 &&
            !replaced &&
            device::IsDefinedInCodePage(kPages[i].number, static_cast<std::uint8_t>(byte))) {
            pages |= 1u << i;
        }
    }
    return pages;
}

// Covers the Hebrew and Arabic blocks and their presentation forms; the surrogates 0xD802 and
// 0xD803 stand for U+10800 to U+10FFF. The argument must not be empty, which Characters ensures.
bool RightToLeft(const std::u16string& character) {
    const char16_t c = character[0];
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) ||
           (c >= 0xFE70 && c <= 0xFEFF) || (character.size() == 2 && c >= 0xD802 && c <= 0xD803);
}

// Returns the index of the lowest set bit, so 6 (binary 110) gives 1. An empty mask gives the
// length of kPages, which is no valid index, so callers need a mask with a bit set or a check of
// their own.
std::size_t FirstPage(unsigned pages) {
    std::size_t i = 0;
    while (i < std::size(kPages) && (pages & (1u << i)) == 0) {
        ++i;
    }
    return i;
}

// Three characters read `a`, `b` and `c`; seven read as the first five followed by "and 2 more",
// where the fifth keeps its comma because it does not end the list.
std::string Quoted(const std::vector<std::string>& characters) {
    std::string text;
    const std::size_t shown = std::min(characters.size(), kNamedPerLine);
    for (std::size_t i = 0; i < shown; ++i) {
        text += (i == 0                                         ? "`"
                 : i + 1 == shown && shown == characters.size() ? " and `"
                                                                : ", `") +
                characters[i] + "`";
    }
    if (characters.size() > shown) {
        text += " and " + std::to_string(characters.size() - shown) + " more";
    }
    return text;
}

// What of one line no code page (or not the forced one) can show; false when all of it can.
bool LineFindings(const TextLine& line, unsigned allowed, UINT forced,
                  std::vector<ScriptFinding>& findings) {
    std::vector<std::string> rightToLeft;
    std::vector<std::string> nowhere;
    // Columns count from 1, so 0 means that none has been seen yet. Entry 0 is for right-to-left
    // characters, entry 1 for those no allowed page holds.
    std::size_t firstColumn[2] = {0, 0};
    std::size_t column = 0;
    for (const std::u16string& character : Characters(line.utf8)) {
        ++column;
        const std::string shown = device::Utf16ToUtf8(character);
        const bool backwards = RightToLeft(character);
        if (!backwards && (PagesHolding(character) & allowed) != 0) {
            continue;
        }
        std::vector<std::string>& list = backwards ? rightToLeft : nowhere;
        // A character repeated in the line is named once, at the place of its first appearance.
        if (std::find(list.begin(), list.end(), shown) == list.end()) {
            list.push_back(shown);
        }
        std::size_t& first = firstColumn[backwards ? 0 : 1];
        first = first == 0 ? column : first;
    }
    if (!rightToLeft.empty()) {
        findings.push_back({line.number, firstColumn[0],
                            Quoted(rightToLeft) + (rightToLeft.size() == 1 ? " is" : " are") +
                                " written right to left, which the program does not draw"});
    }
    if (!nowhere.empty()) {
        findings.push_back(
            {line.number, firstColumn[1],
             forced != 0 ? Quoted(nowhere) + (nowhere.size() == 1 ? " is not a " : " are not ") +
                               CodePageName(forced) + " character" +
                               (nowhere.size() == 1 ? "" : "s") + ", the code page asked for"
                         : "no code page the program supports holds " + Quoted(nowhere) +
                               "; it supports " + SupportedCodePagesText()});
    }
    return rightToLeft.empty() && nowhere.empty();
}

// A character met earlier, with its place and its mask, kept so that a later clash can point back
// to it.
struct Witness {
    std::size_t line = 0;
    std::size_t column = 0;
    std::string character;
    unsigned pages = 0;
};

// Two characters that no one code page holds together: the first that leaves no code page,
// and the earlier one it cannot share one with.
void MixedFindings(const std::vector<TextLine>& lines, std::vector<ScriptFinding>& findings) {
    std::vector<Witness> seen;
    // Starts from all pages and narrows with each character, so it stays the set that still holds
    // everything read so far.
    unsigned common = (1u << std::size(kPages)) - 1;
    for (const TextLine& line : lines) {
        std::size_t column = 0;
        for (const std::u16string& character : Characters(line.utf8)) {
            ++column;
            const unsigned pages = PagesHolding(character);
            const Witness here{line.number, column, device::Utf16ToUtf8(character), pages};
            if ((common & pages) != 0) {
                common &= pages;
                // A character that every page holds cannot clash with anything, so it is not kept
                // as a witness.
                if (pages != (1u << std::size(kPages)) - 1) {
                    seen.push_back(here);
                }
                continue;
            }
            auto other = std::find_if(seen.begin(), seen.end(),
                                      [&](const Witness& w) { return (w.pages & pages) == 0; });
            // Three characters can clash although each two of them share a page; then no single
            // earlier one is to blame and the first witness stands in. The list is not empty here:
            // each character has at least one page, so common can miss this one only after a
            // witness narrowed it.
            const Witness& earlier = other != seen.end() ? *other : seen.front();
            // Names the script by the pages still possible for the whole text before the clash,
            // not by all the pages of the earlier character.
            const std::string needs = [&](const Witness& w, unsigned within) {
                const std::size_t page = FirstPage(w.pages & within);
                return std::string(kPages[page < std::size(kPages) ? page : 0].script);
            }(earlier, common);
            const std::string laterScript = kPages[FirstPage(pages)].script;
            // Line number 0 stands for the language's name, which is not on a line of its own.
            const auto where = [](std::size_t number) {
                return number == 0 ? std::string("the name") : "line " + std::to_string(number);
            };
            // The clash is reported at both places, each message pointing to the other, and the
            // search ends there, so a text gives one such pair at most.
            findings.push_back({earlier.line, earlier.column,
                                "`" + earlier.character + "` is " + needs + ", but `" +
                                    here.character + "` on " + where(here.line) + " is " +
                                    laterScript +
                                    ": no code page holds both, and a language has one"});
            findings.push_back({here.line, here.column,
                                "`" + here.character + "` is " + laterScript + ", but `" +
                                    earlier.character + "` on " + where(earlier.line) + " is " +
                                    needs + ": write the language in one of the two scripts"});
            return;
        }
    }
}

}  // namespace

char32_t CodePageToUnicode(UINT codePage, std::uint8_t byte) {
    return device::IsDefinedInCodePage(codePage, byte) ? device::CodePageCharacter(codePage, byte)
                                                       : 0;
}

bool IsPrintableInCodePage(UINT codePage, std::uint8_t byte) {
    return byte >= 0x20 && byte != 0x7F && device::IsDefinedInCodePage(codePage, byte);
}

// Succeeds only when nothing is lost. On failure out may still hold a partial or substituted
// result, so the return value has to be checked before out is used.
bool Utf8ToCodePage(UINT codePage, std::string_view utf8, std::string& out) {
    out.clear();
    if (device::SupportedCodePage(codePage) == 0) {
        return false;
    }
    const std::u16string wide = device::Utf8ToUtf16(utf8);
    // Text that is not empty but converts to nothing counts as a failure.
    if (wide.empty()) {
        return utf8.empty();
    }
    out.resize(wide.size());
    BOOL replaced = FALSE;
    const int length =
        WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), out.data(),
                            static_cast<int>(out.size()), nullptr, &replaced);
    out.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    for (char c : out) {
        if (!device::IsDefinedInCodePage(codePage, static_cast<std::uint8_t>(c))) {
            return false;
        }
    }
    // One byte is expected for each UTF-16 unit; a different length, a substituted character or a
    // U+FFFD in the text each make the result false.
    return length == static_cast<int>(wide.size()) && !replaced &&
           wide.find(u'\uFFFD') == std::u16string::npos;
}

std::string CodePageToUtf8(UINT codePage, std::string_view bytes) {
    std::u16string wide(bytes.size(), u'\0');
    // MultiByteToWideChar treats a length of 0 as an error, so empty input skips the call and
    // gives empty text.
    if (!bytes.empty()) {
        MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), wide.data(),
                            static_cast<int>(wide.size()));
    }
    return device::Utf16ToUtf8(wide);
}

// A number that SupportedCodePage does not map to an entry of kPages falls through to the plain
// "code page N".
std::string CodePageName(UINT codePage) {
    for (const Page& page : kPages) {
        if (page.number == device::SupportedCodePage(codePage)) {
            return "Windows-" + std::to_string(page.number) + " (" + page.script + ")";
        }
    }
    return "code page " + std::to_string(codePage);
}

std::string SupportedCodePagesText() {
    std::string text;
    for (std::size_t i = 0; i < std::size(kPages); ++i) {
        text += (i == 0                       ? "Windows-"
                 : i + 1 == std::size(kPages) ? " and "
                                              : ", ") +
                std::to_string(kPages[i].number) + " (" + kPages[i].script + ")";
    }
    return text;
}

// Returns the number of the chosen page, or 0 when no page holds all of the text. A forced page
// reduces the allowed mask to its single bit, so the same checks serve both cases.
UINT ChooseCodePage(const std::vector<TextLine>& lines, UINT forced,
                    std::vector<ScriptFinding>& findings) {
    unsigned allowed = (1u << std::size(kPages)) - 1;
    if (forced != 0) {
        allowed = 0;
        for (std::size_t i = 0; i < std::size(kPages); ++i) {
            allowed = kPages[i].number == forced ? 1u << i : allowed;
        }
    }
    bool shown = true;
    unsigned common = allowed;
    for (const TextLine& line : lines) {
        // LineFindings stands before shown in the && so that it runs for every line, also after
        // one has failed; the other way round, only the first bad line would be reported.
        shown = LineFindings(line, allowed, forced, findings) && shown;
        for (const std::u16string& character : Characters(line.utf8)) {
            common &= PagesHolding(character);
        }
    }
    if (!shown) {
        return 0;
    }
    // Here each character has a page of its own but no page is common to them all, as with a text
    // that mixes Greek and Cyrillic letters.
    if (common == 0) {
        MixedFindings(lines, findings);
        return 0;
    }
    return kPages[FirstPage(common)].number;
}

}  // namespace skintool
