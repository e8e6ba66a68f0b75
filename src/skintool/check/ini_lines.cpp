// The INI files as the reader took them: lines it ignored or cut and repeated keys; and the
// checks of every INI file the program opened, in one pass.
#include "skintool/check/ini_checks.h"

#include <string>

#include "skin/ini_file.h"

namespace skintool {
namespace {

// Turns what the INI reader recorded about each line into findings, so the user sees where the
// file as written differs from the file as read. The line check walks the lines in file order with
// independent tests, so one line can earn more than one finding. The last function runs it for
// each opened document, followed by the checks for unread names and for numbers, all adding to the
// findings of the same context.
constexpr char kBom[] = "\xEF\xBB\xBF";

}  // namespace

void CheckIniLines(CheckContext& context, const IniDocument& document) {
    const std::string file = context.FileOf(document);
    // Runs parallel to document.lines: owners[i] is the section that lines[i] belongs to, so both
    // must be indexed by the same i.
    const std::vector<std::string> owners = SectionOfEachLine(document);
    for (std::size_t i = 0; i < document.lines.size(); ++i) {
        const IniLine& line = document.lines[i];
        // Later pieces of an overlong line are skipped, so the line is reported at its first piece
        // and not once per piece.
        if (line.cut && !line.continued) {
            context.findings.Warning(file, line.number,
                                     "line longer than " +
                                         std::to_string(HIniFile::kLineBytes - 1) +
                                         " bytes; the program reads it in pieces of " +
                                         std::to_string(HIniFile::kLineBytes) +
                                         " bytes, each taken as a line of its own: split it");
        }
        // A first line that starts with the mark is exempt from the general "ignores this line"
        // error below. Searching backwards from position 0 tests the prefix alone.
        const bool bomLine = line.number == 1 && !line.continued && line.text.rfind(kBom, 0) == 0;
        const std::size_t first = line.text.find_first_not_of(' ');
        const bool semicolon = first != std::string::npos && line.text[first] == ';';
        if (semicolon && !line.continued) {
            context.findings.Warning(
                file, line.number,
                "`;` does not start a comment for the program, `#` does, so it reads this line " +
                    (line.kind == IniLineKind::Key ? "as the key `" + line.name + "`"
                                                   : std::string("as nothing it knows")) +
                    "; start the comment with #");
        }
        // At least two characters are required so that a lone quote does not match itself and
        // size() - 2 cannot wrap. `Name="Blue"` gets the advice `Name=Blue`.
        if (line.kind == IniLineKind::Key && line.value.size() >= 2 &&
            (line.value.front() == '"' || line.value.front() == '\'') &&
            line.value.back() == line.value.front()) {
            context.findings.Warning(
                file, line.number,
                "the value of `" + line.name + "` is `" + line.value +
                    "`: the program reads no quotes, so they are part of it (a text shows them, "
                    "a name finds nothing); write " +
                    line.name + "=" + line.value.substr(1, line.value.size() - 2));
        }
        if (line.kind == IniLineKind::Ignored && !bomLine && !semicolon) {
            context.findings.Error(file, line.number,
                                   "the program ignores this line: it is neither a [section] "
                                   "header nor key = value");
        }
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

void CheckIniFiles(CheckContext& context) {
    for (const IniDocument& document : context.Record().documents) {
        if (!document.opened) {
            continue;
        }
        CheckIniLines(context, document);
        // A font the program left out read only what told it to stop; that is reported with
        // the font, and its other keys are not unknown.
        const IniLookup* font = context.Record().SourceOf(document);
        // With no source look-up, or with a font that did reach the font list, the keys are
        // checked too; section names are checked in either case.
        CheckUnreadNames(context, document,
                         font == nullptr || context.Form().fontList.FindFont(font->key) != nullptr);
        CheckIniNumbers(context, document);
    }
}

}  // namespace skintool
