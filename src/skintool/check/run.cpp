// One run of check over a skin folder: every part, then the columns of the findings.
#include "skintool/check/context.h"

namespace skintool {
namespace {

// The text of a line of a skin file the program (or check) read, for its column.
class LineTexts {
  public:
    LineTexts(const CheckContext& context, const std::vector<IniDocument>& languages) {
        for (const IniDocument& document : context.Record().documents) {
            Add(context.FileOf(document), document);
        }
        for (const IniDocument& document : languages) {
            Add(context.FileOf(document), document);
        }
    }

    const std::string* operator()(const std::string& file, std::int32_t line) const {
        for (const auto& [name, document] : files) {
            if (name != file) {
                continue;
            }
            for (const IniLine& text : document->lines) {
                if (text.number == line && !text.continued) {
                    return &text.text;
                }
            }
        }
        return nullptr;
    }

  private:
    void Add(const std::string& file, const IniDocument& document) {
        if (document.opened) {
            files.emplace_back(file, &document);
        }
    }

    std::vector<std::pair<std::string, const IniDocument*>> files;
};

}  // namespace

Findings CheckSkin(const std::string& folder, ScreenSize requested) {
    SkinSession session(folder, ChooseScreen(folder, requested));
    Findings findings;
    CheckContext context(session, findings);
    NoteScreen(context, requested.width > 0);
    CheckSkinFiles(context);
    CheckIniFiles(context);
    CheckNames(context);
    CheckLayout(context);
    CheckTexts(context);
    const std::vector<IniDocument> languages = ReadLanguageFiles(session);
    findings.PlaceColumns(LineTexts(context, languages));
    return findings;
}

}  // namespace skintool
