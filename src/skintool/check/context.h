// What the parts of check share: the loaded skin, the findings, and the ways to point at a
// line of a skin file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "skintool/check/findings.h"
#include "skintool/session/skin_session.h"

namespace skintool {

class CheckContext {
  public:
    CheckContext(SkinSession& skin, Findings& found) : session(skin), findings(found) {}

    SkinSession& session;
    Findings& findings;

    const SkinRecord& Record() const { return session.Record(); }
    OraculixMainForm& Form() const { return session.Form(); }
    // The document's file, relative to the skin folder.
    std::string FileOf(const IniDocument& document) const;
    // The first opened document of that relative name; null when the program loaded none.
    const IniDocument* Document(const std::string& relativeName) const;

    // The first line that holds the section's header (0 when none does).
    static std::int32_t SectionLine(const IniDocument& document, const std::string& section);
    // The line of the key the reader kept; else the section's line.
    static std::int32_t KeyLine(const IniDocument& document, const std::string& section,
                                const std::string& key);
    // Every section the file holds, in file order, the unnamed one first.
    static std::vector<std::string> Sections(const IniDocument& document);
    // Every key the section holds, in file order.
    static std::vector<std::string> Keys(const IniDocument& document, const std::string& section);
};

// The section a line belongs to, for every line of the document.
std::vector<std::string> SectionOfEachLine(const IniDocument& document);

// Shown in a message: the section as written, or "the lines before the first section".
std::string SectionLabel(const std::string& section);

// Every file of the skin's languages/, read as the main form reads current.mui; those that
// open, in the order of their names.
std::vector<IniDocument> ReadLanguageFiles(const SkinSession& session);

// Every finding of the skin in folder, laid out on the screen ChooseScreen picks for
// requested (a note names it when it is not 240 x 320), with the column of each finding on
// a line of a file that was read.
Findings CheckSkin(const std::string& folder, ScreenSize requested);

// The parts of check, each adding its findings.
void CheckIniFiles(CheckContext& context);
void CheckSkinFiles(CheckContext& context);
void CheckNames(CheckContext& context);
void CheckLayout(CheckContext& context);
// A note when the skin was laid out on another screen than the 240 x 320 `oraculix --skin`
// shows (ScreenNote); requested: --screen chose it.
void NoteScreen(CheckContext& context, bool requested);
void CheckTexts(CheckContext& context);

}  // namespace skintool
