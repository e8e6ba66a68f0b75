// Texts as the program shows them: encodings of the files, answers that do not fit the
// answer area, and characters that a font draws as nothing.
#include <algorithm>
#include <map>
#include <memory>

#include "device/files.h"
#include "device/host/file.h"
#include "device/host/names.h"
#include "device/host/text.h"
#include "device/little_endian.h"
#include "device/setup/paths.h"
#include "device/system.h"
#include "skintool/check/context.h"
#include "skintool/formats/codepage.h"
#include "skintool/formats/language_text.h"
#include "skintool/session/codepage_fonts.h"
#include "skintool/session/room_fit.h"
#include "skintool/session/text_fit.h"

namespace skintool {
namespace {

// The bytes of a skin file as the program reads them: a regular file, its first
// crt::kLargestRead bytes at most.
std::string ReadBytes(const std::string& hostPath) {
    const device::HostFile file(hostPath);
    // A negative size is taken as 0, so the buffer is never asked for a negative length, and a
    // long file is cut at the same limit the program has.
    std::string bytes(
        static_cast<std::size_t>(std::clamp<std::int64_t>(file.Size(), 0, crt::kLargestRead)),
        '\0');
    // Shrinks the buffer to what was really read. A failed read with a negative result gives an
    // empty string, which the callers treat like an empty file.
    bytes.resize(static_cast<std::size_t>(
        std::max<std::int64_t>(0, file.ReadAt(0, bytes.data(), bytes.size()))));
    return bytes;
}

bool IsUtf8(const std::string& bytes) {
    // Relies on the conversion putting U+FFFD where bytes form no UTF-8. Plain ASCII passes as
    // well, so the caller has to look for a byte above 0x7F separately.
    const std::u16string wide = device::Utf8ToUtf16(bytes);
    return std::find(wide.begin(), wide.end(), u'\uFFFD') == wide.end();
}

// The first line of bytes without its line end and the spaces around it.
std::string FirstLine(const std::string& bytes) {
    // Without a line end the search gives npos and the whole text is taken.
    std::string line = bytes.substr(0, bytes.find_first_of("\r\n"));
    // A line of spaces only gives npos, which min turns into the length, so everything is erased.
    // The next step then finds no character either, and npos + 1 is 0, which is a valid place to
    // erase from.
    line.erase(0, std::min(line.find_first_not_of(' '), line.size()));
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
}

// Runs three tests on the raw bytes: the byte-order mark, lone carriage returns, and UTF-8 text
// read in a one-byte code page. The first two do not end the function, so one file can get several
// findings.
void CheckEncoding(CheckContext& context, const IniDocument& document, UINT codePage) {
    const std::string bytes = ReadBytes(document.hostPath);
    const std::string file = context.FileOf(document);
    // The longer-than-4 test keeps the subtraction below from wrapping and rules out a file called
    // just ".mui".
    const bool language = file.size() > 4 && file.compare(file.size() - 4, 4, ".mui") == 0;
    if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) {
        // What stands on the first line decides how grave the mark is. Before a comment or an
        // empty line it costs nothing, so a warning is enough; before "[MAIN]" it hides the
        // section heading and is given as the cause of what follows.
        const std::string first = FirstLine(bytes.substr(3));
        if (first.empty() || first[0] == '#') {
            context.findings.Warning(file, 1,
                                     "UTF-8 byte-order mark: the program reads it as part of the "
                                     "first line, here a comment; save the file without it");
        } else {
            context.findings.Cause(file, 1,
                                   "UTF-8 byte-order mark before `" + first +
                                       "`: the program reads it as part of the line, so `" + first +
                                       "` is lost" +
                                       (first[0] == '[' ? " and its keys fall outside it" : "") +
                                       "; save the file without it");
        }
    }
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // A carriage return counts when no line feed follows it, and the end of the file is tested
        // first so that the next byte is not read past it. One is enough, and the loop stops there
        // to report it once.
        if (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')) {
            context.findings.Cause(file, 1,
                                   "CR-only line ends: the program reads the file as one long "
                                   "line, so its sections and keys are lost; save it with LF or "
                                   "CR LF line ends");
            break;
        }
    }
    // The mark itself consists of bytes above 0x7F. Without this step it would be found as the
    // first garbled character of a file that is otherwise plain ASCII.
    const std::size_t start = bytes.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
    const auto first = std::find_if(bytes.begin() + static_cast<std::ptrdiff_t>(start), bytes.end(),
                                    [](char c) { return (c & 0x80) != 0; });
    // With no byte above 0x7F both readings give the same text. Bytes that are not UTF-8 are taken
    // to be in the code page already.
    if (first == bytes.end() || !IsUtf8(bytes)) {
        return;
    }
    const auto line = 1 + std::count(bytes.begin(), first, '\n');
    // Gathers the whole character: following bytes of the form 10xxxxxx belong to it. For é the
    // bytes are C3 A9, so both are taken, and in Windows-1252 the message shows them as Ã©.
    auto end = first + 1;
    while (end != bytes.end() && (*end & 0xC0) == 0x80) {
        ++end;
    }
    const std::string character(first, end);
    // Every answer and name of a language file is shown, so there the garbling is certain.
    auto say = language ? &Findings::Error : &Findings::Warning;
    (context.findings.*say)(file, static_cast<std::int32_t>(line),
                            "the file is UTF-8, but the program reads Windows-" +
                                std::to_string(codePage) + ", so `" + character + "` shows as `" +
                                CodePageToUtf8(codePage, character) + "`; " +
                                (language ? "convert it with `oraculix-skin answers`"
                                          : "save the file in Windows-1252"));
}

// --- fonts and texts -------------------------------------------------------------------------

bool DrawsNothing(const HFont& font, unsigned char code) {
    // Looks for one pixel in the rectangle of the character that differs from the background
    // colour. A rectangle that lies wholly outside the picture leaves the loops without a pass, so
    // it also counts as drawing nothing.
    const Rect g = font.GlyphRect(code);
    const auto* bits = static_cast<const std::uint8_t*>(font.Info().bmBits);
    // A font without pixel data can draw no character at all.
    if (bits == nullptr) {
        return true;
    }
    for (std::int32_t y = std::max(0, g.top); y <= std::min(font.Info().bmHeight - 1, g.bottom);
         ++y) {
        // The rows are stored from the bottom up while y counts from the top. In a picture 16 rows
        // high, y 0 is read from stored row 15.
        const std::uint8_t* row = bits + static_cast<std::size_t>(font.Info().bmHeight - 1 - y) *
                                             font.Info().bmWidthBytes;
        for (std::int32_t x = std::max(0, g.left); x <= std::min(font.Info().bmWidth - 1, g.right);
             ++x) {
            // Each pixel takes one byte here, so x is used as the index without scaling.
            if (row[x] != font.BackgroundColor()) {
                return false;
            }
        }
    }
    return true;
}

// Gives the character as UTF-8 together with its number, since a byte may look like nothing in a
// message: 65 becomes `A` (code 65). The code page must be that of the text, or another letter is
// shown.
std::string Shown(unsigned char code, UINT codePage = device::kWesternCodePage) {
    const char narrow = static_cast<char>(code);
    return "`" + CodePageToUtf8(codePage, std::string(1, narrow)) + "` (code " +
           std::to_string(code) + ")";
}

// The .rcs file the program read for the font, found in the device's record of the files
// opened while the font loaded; "" for a fixed font.
std::string MetricsFile(const CheckContext& context, const HFont* font) {
    const SkinRecord& record = context.Record();
    for (const std::string& name : record.FontNames()) {
        // Fonts are compared by address against the form of the context, so a font that belongs to
        // another session matches no name and gives "". The caller must pass a font that is not
        // null, as its type is read here.
        if (context.Form().fontList.FindFont(name) != font || font->Type() != FontType::Floating) {
            continue;
        }
        for (const device::FileAccess& access : record.FontFiles(name)) {
            // The first successful read recorded for the font is taken; failed attempts and other
            // kinds of access are skipped.
            if (access.request == device::FileRequest::Read && access.succeeded) {
                return access.hostPath;
            }
        }
    }
    return "";
}

std::int32_t MetricsRecords(const std::string& hostPath) {
    const std::string bytes = ReadBytes(hostPath);
    // The count takes up the first four bytes. A shorter file counts as having no records, which
    // makes CheckGlyphs report each character other than the blanks it skips.
    if (bytes.size() < 4) {
        return 0;
    }
    // The lowest byte comes first: 60 00 00 00 in hexadecimal means 96 records.
    return static_cast<std::int32_t>(
        device::ReadU32(reinterpret_cast<const std::uint8_t*>(bytes.data())));
}

// Checks the records of a font against its picture. Many texts share a font, so done remembers
// those already seen and the caller must hand in the same list each time.
void CheckMetrics(CheckContext& context, const HFont* font, std::vector<const HFont*>& done) {
    if (font == nullptr || std::find(done.begin(), done.end(), font) != done.end()) {
        return;
    }
    done.push_back(font);
    const std::string metrics = MetricsFile(context, font);
    if (metrics.empty()) {
        return;
    }
    // Character codes are single bytes, so records past 255 cannot be reached by a text. A count
    // that turned negative in the cast leaves the loop without a pass.
    const std::int32_t records = std::min(MetricsRecords(metrics), 255);
    int outside = 0;
    int first = 0;
    for (std::int32_t code = 1; code <= records; ++code) {
        const Rect g = font->GlyphRect(code);
        // The edges are inclusive, so in a picture 256 wide a right edge of 255 fits and 256 does
        // not.
        if (g.left < 0 || g.top < 0 || g.right >= font->Info().bmWidth ||
            g.bottom >= font->Info().bmHeight) {
            // Counts and remembers the first in one step. If codes 65 and 70 reach outside, 65 is
            // stored while outside goes from 0 to 1, and at 70 first keeps its value.
            first = outside++ == 0 ? code : first;
        }
    }
    if (outside > 0) {
        context.findings.Error(
            context.session.Relative(metrics), 0,
            std::to_string(outside) + " records reach outside the font picture (" +
                std::to_string(font->Info().bmWidth) + "x" + std::to_string(font->Info().bmHeight) +
                "), the first that of " + Shown(static_cast<unsigned char>(first)) +
                "; what lies outside is not drawn");
    }
}

// One text the program draws in a font, with the line of the skin it comes from.
struct ShownText {
    // The bytes to be drawn, in the code page given below. In an answer of a language file the
    // line breaks are already '\n'.
    std::string text;
    // Borrowed, like room and session, from the form of the run that draws the text. That run must
    // outlive the entry, and font and room must come from the same one.
    const HFont* font;
    std::string file;
    std::int32_t line;
    std::string what;               // "the answer `a1`", "the version label", ...
    const HWidget* room = nullptr;  // the label or button it must fit; null for answers
    UINT codePage = device::kWesternCodePage;
    const SkinSession* session = nullptr;  // whose fonts draw it; null: the skin's own run
};

void CheckGlyphs(CheckContext& context, const ShownText& shown) {
    if (shown.font == nullptr) {
        return;
    }
    const std::string metrics = MetricsFile(context, shown.font);
    // Without a metrics file 255 is used, so no code lies past the last record and only the
    // picture decides.
    const std::int32_t records = metrics.empty() ? 255 : MetricsRecords(metrics);
    // Holds the characters already reported for this text, so a letter that occurs ten times gives
    // one finding. A new text starts afresh.
    std::string reported;
    for (char c : shown.text) {
        const auto code = static_cast<unsigned char>(c);
        // A space, a line break and the no-break space 0xA0 are meant to leave no mark, so an
        // empty glyph is right for them.
        if (code == ' ' || code == '\n' || code == 0xA0 || reported.find(c) != std::string::npos) {
            continue;
        }
        // Past the last record a character has the rectangle 0, 0, 0, 0: one pixel.
        if (code > records) {
            reported += c;
            context.findings.Error(shown.file, shown.line,
                                   shown.what + " holds " + Shown(code, shown.codePage) + ", but " +
                                       context.session.Relative(metrics) + " has only " +
                                       std::to_string(records) +
                                       " records, so it has no rectangle of its own; make the "
                                       "font with `oraculix-skin font`");
        } else if (!IsPrintableInCodePage(shown.codePage, code) &&
                   DrawsNothing(*shown.font, code)) {
            // An empty glyph has two possible reasons, and this one is tested first because
            // another font would not help. The byte 0x81, for example, stands for no character in
            // Windows-1252, so the text has to change.
            const std::string page = "Windows-" + std::to_string(shown.codePage);
            reported += c;
            context.findings.Error(shown.file, shown.line,
                                   shown.what + " holds the byte " + Shown(code, shown.codePage) +
                                       ", which is no character of " + page +
                                       ", the code page the program reads it in, so nothing is "
                                       "drawn for it; save the file in " +
                                       page + " (`oraculix-skin answers` converts UTF-8 text)");
        } else if (DrawsNothing(*shown.font, code)) {
            // Here the character exists in the code page, so the font is what lacks it. The advice
            // names the code page only when it is not the Western one.
            reported += c;
            context.findings.Error(
                shown.file, shown.line,
                shown.what + " holds " + Shown(code, shown.codePage) +
                    ", which its font draws as nothing; leave it out or make the font with "
                    "`oraculix-skin font" +
                    (shown.codePage == device::kWesternCodePage
                         ? std::string("`, which draws every Windows-1252 character")
                         : " --codepage " + std::to_string(shown.codePage) +
                               "`, which draws every character of that code page"));
        }
    }
}

void CheckFits(CheckContext& context, const ShownText& shown) {
    // The fit depends on the fonts and areas of the run that draws the text, so a language with a
    // run of its own must be measured there and not in the skin's own session.
    const SkinSession& session = shown.session != nullptr ? *shown.session : context.session;
    for (const std::string& problem : FitProblems(session, shown.text)) {
        context.findings.Error(shown.file, shown.line, shown.what + " " + problem);
    }
}

void CheckRoom(CheckContext& context, const ShownText& shown) {
    const SkinSession& session = shown.session != nullptr ? *shown.session : context.session;
    // shown.room must not be null; CheckTexts sends only texts with a label or button this way.
    // The problems found here are warnings, whereas an answer that does not fit its area is an
    // error.
    for (const std::string& problem : RoomProblems(session, *shown.room, shown.text)) {
        context.findings.Warning(shown.file, shown.line, shown.what + " " + problem);
    }
}

std::string WithLineBreaks(std::string text) {
    // In a language file & marks a line break, so "Yes&No" is measured as two lines. Answers of
    // the skin's own run are taken from the form instead and do not pass through here.
    std::replace(text.begin(), text.end(), '&', '\n');
    return text;
}

// The version label and the answers of a language file the user may choose.
void LanguageTexts(CheckContext& context, const IniDocument& document, UINT codePage,
                   const SkinSession& session, std::vector<ShownText>& texts) {
    const OraculixMainForm& form = session.Form();
    // Null stands for the skin's own session, which CheckFits and CheckRoom then take from the
    // context.
    const SkinSession* own = &session == &context.session ? nullptr : &session;
    for (const IniLookup& lookup : document.lookups) {
        if (lookup.kind != IniLookupKind::String) {
            continue;
        }
        const std::int32_t line = CheckContext::KeyLine(document, lookup.section, lookup.key);
        // Unlike for answers, found is not asked: a language without a name still gives the label
        // a text, and that text has to fit as well.
        if (lookup.section == "MAIN" && lookup.key == "Name") {
            texts.push_back({VersionText(lookup.value), form.versionLabel->GetFont(),
                             context.FileOf(document), line, "the version label",
                             form.versionLabel.get(), codePage, own});
        } else if (lookup.section == "ANSWERS" && lookup.found) {
            // Only answers that were found are taken. They have no room, which is what later sends
            // them to CheckFits.
            texts.push_back({WithLineBreaks(lookup.value), form.answerLabel->GetFont(),
                             context.FileOf(document), line, "the answer `" + lookup.key + "`",
                             nullptr, codePage, own});
        }
    }
}

// The run of the skin with a language of another code page than its current.mui's, whose
// fonts draw that language; null, after an error, when the skin has no fonts for it.
class CodePageRuns {
  public:
    explicit CodePageRuns(CheckContext& context) : context_(context) {}

    // Gives the session in which texts of this code page are measured. The pointer belongs to this
    // object and stays valid as long as it does.
    const SkinSession* RunFor(const IniDocument& document, UINT codePage) {
        const std::vector<std::string> missing =
            FontsWithoutCodePage(context_.session.Folder(), codePage);
        // The fonts are tested before a session is made, and the error is given for each language
        // file, since each has its own CodePage line to point at.
        if (!missing.empty()) {
            std::string names;
            for (const std::string& name : missing) {
                names += (names.empty() ? "" : ", ") + name;
            }
            context_.findings.Error(context_.FileOf(document),
                                    CheckContext::KeyLine(document, "MAIN", "CodePage"),
                                    "the language is written in " + CodePageName(codePage) +
                                        ", but the skin has no fonts for it (" + names +
                                        "), so the program draws its letters as Western ones; " +
                                        CodePageFontsRemedy(context_.session.Folder(), codePage));
            return nullptr;
        }
        // Taking the entry by reference creates an empty one on first use, and the assignment
        // below fills it in place. A second language of the same code page gets the session that
        // was loaded with the first one's file.
        std::unique_ptr<SkinSession>& run = runs_[codePage];
        if (run == nullptr) {
            run = std::make_unique<SkinSession>(context_.session.Folder(),
                                                context_.session.Screen(), document.hostPath);
        }
        return run.get();
    }

  private:
    CheckContext& context_;
    // The sessions sit behind pointers, so those handed out earlier stay valid when another code
    // page is added.
    std::map<UINT, std::unique_ptr<SkinSession>> runs_;
};

// Gathers the texts of the skin as it stands and then those of the other languages. The entries
// point into the form and into the sessions held by runs, so both must live while the result is
// used.
std::vector<ShownText> TextsShown(CheckContext& context, const std::vector<IniDocument>& languages,
                                  UINT currentPage, CodePageRuns& runs) {
    OraculixMainForm& form = context.Form();
    std::vector<ShownText> texts;
    const SkinRecord& record = context.Record();
    for (const IniDocument& document : record.documents) {
        // Counts the answers that were found in this document. The form keeps them in a list
        // without keys, so the nth found lookup is paired with the nth answer, which gives that
        // answer its key and line.
        std::size_t answer = 0;
        for (const IniLookup& lookup : document.lookups) {
            if (lookup.kind != IniLookupKind::String) {
                continue;
            }
            const std::int32_t line = CheckContext::KeyLine(document, lookup.section, lookup.key);
            // The size test guards the index: with two answers in the form, a third found lookup
            // is not paired. The text comes from the form and not from the lookup, so it is what
            // the program really shows.
            if (lookup.section == "ANSWERS" && lookup.found && answer < form.answers.size()) {
                texts.push_back({form.answers[answer++], form.answerLabel->GetFont(),
                                 context.FileOf(document), line, "the answer `" + lookup.key + "`",
                                 nullptr, currentPage});
            } else if (lookup.section == "MAIN" && lookup.key == "Name") {
                texts.push_back({form.versionText, form.versionLabel->GetFont(),
                                 context.FileOf(document), line, "the version label",
                                 form.versionLabel.get(), currentPage});
            } else if (lookup.key == "text" && lookup.found &&
                       lookup.value == form.cancelButton->text) {
                // The button is recognised by its text, as the key "text" could occur in other
                // sections. It keeps the Western code page because it does not depend on the
                // chosen language.
                texts.push_back({lookup.value, form.cancelButton->GetFont(),
                                 context.FileOf(document), line, "the button text",
                                 form.cancelButton.get()});
            }
        }
    }
    for (const IniDocument& document : languages) {
        const UINT codePage = CodePageOfLanguage(document.hostPath);
        // A language in the code page of current.mui is drawn by the same fonts, so the loaded
        // session serves for it and no second one is made.
        const SkinSession* run =
            codePage == currentPage ? &context.session : runs.RunFor(document, codePage);
        // Null means the skin lacks the fonts. That was reported by RunFor, and checking the
        // letters in the wrong fonts would only add findings with the same cause.
        if (run != nullptr) {
            LanguageTexts(context, document, codePage, *run, texts);
        }
    }
    return texts;
}

// Every language answers with the same keys, so each needs as many answers as current.mui.
void CheckAnswerCounts(CheckContext& context, const std::vector<IniDocument>& languages) {
    const IniDocument* current = context.Document("current.mui");
    // Without an opened current.mui there is no number to compare with, and each language would
    // seem to have too many answers.
    if (current == nullptr || !current->opened) {
        return;
    }
    const std::size_t count = CheckContext::Keys(*current, "ANSWERS").size();
    for (const IniDocument& document : languages) {
        const std::size_t own = CheckContext::Keys(document, "ANSWERS").size();
        // More answers are reported as well as fewer, as either way the number changes with the
        // language. If current.mui holds 20, both 19 and 21 give a warning.
        if (own != count) {
            context.findings.Warning(
                context.FileOf(document), CheckContext::SectionLine(document, "ANSWERS"),
                "holds " + std::to_string(own) + " answers, current.mui " + std::to_string(count) +
                    ": a user who chooses this language gets another number of answers; give "
                    "every language one for each answer of the others");
        }
    }
}

}  // namespace

// Checks the files first and the texts after them: answer counts, then encodings, then fonts for
// the current code page, and at the end glyphs and room for each text shown.
void CheckTexts(CheckContext& context) {
    const std::vector<IniDocument> languages = ReadLanguageFiles(context.session);
    CheckAnswerCounts(context, languages);
    // The name is resolved to the real path in the folder, whatever its upper and lower case, so
    // that it can be compared with hostPath below.
    const std::string current = device::FindIgnoringCase(context.session.Folder(), "current.mui");
    const UINT currentPage = CodePageOfLanguage(current);
    for (const IniDocument& document : context.Record().documents) {
        if (document.opened) {
            // Only current.mui is judged in the code page it declares; the other files of the
            // record are read as Western text.
            CheckEncoding(context, document,
                          document.hostPath == current ? currentPage : device::kWesternCodePage);
        }
    }
    for (const IniDocument& document : languages) {
        CheckEncoding(context, document, CodePageOfLanguage(document.hostPath));
    }
    // RunFor makes this test only for languages of another code page, so the page of current.mui
    // has to be tested here.
    if (const std::vector<std::string> missing =
            FontsWithoutCodePage(context.session.Folder(), currentPage);
        !missing.empty()) {
        context.findings.Error("current.mui", 1,
                               "the language is written in " + CodePageName(currentPage) +
                                   ", but the skin has no fonts for it, so the program draws its "
                                   "letters as Western ones; " +
                                   CodePageFontsRemedy(context.session.Folder(), currentPage));
    }
    // Must be declared before the loop and outlive it, because the texts of other code pages point
    // to fonts and labels in its sessions.
    CodePageRuns runs(context);
    std::vector<const HFont*> done;
    for (const ShownText& shown : TextsShown(context, languages, currentPage, runs)) {
        // Comes before the glyphs, so that a font whose records reach outside its picture is
        // reported ahead of the letters that suffer from it. The shared list makes it happen once
        // for each font.
        CheckMetrics(context, shown.font, done);
        CheckGlyphs(context, shown);
        // Answers carry no widget and are measured against the answer area, while labels and the
        // button are measured against their own room.
        if (shown.room == nullptr) {
            CheckFits(context, shown);
        } else {
            CheckRoom(context, shown);
        }
    }
}

}  // namespace skintool
