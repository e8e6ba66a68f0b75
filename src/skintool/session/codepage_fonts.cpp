/*
 * Finds the fonts of a skin that have no counterpart for a given code page, and words the advice
 * for making them. The skin's fonts.ini is found through the device's module path, so a session
 * for the skin must be alive while that path is asked for.
 */
#include "skintool/session/codepage_fonts.h"

#include "device/codepage.h"
#include "device/system.h"
#include "skin/ini_file.h"

namespace skintool {

std::vector<std::string> FontsWithoutCodePage(const std::string& skin, UINT codePage) {
    // The western code page needs no counterparts, so the skin is not even opened.
    if (device::SupportedCodePage(codePage) == device::kWesternCodePage) {
        return {};
    }
    // Read as the program reads it, with the skin's folder as the device's program folder.
    const SkinSession session(skin, {240, 320});
    char16_t program[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    std::u16string path = program;
    // Keeps the text up to and including the last backslash. Without one, rfind gives npos, npos +
    // 1 wraps to 0 and the bare file name remains.
    path = path.substr(0, path.rfind(u'\\') + 1) + u"fonts.ini";
    HIniFile fonts;
    fonts.Load(path.c_str());
    const std::string own = "fonts." + std::to_string(codePage);
    std::vector<std::string> missing;
    const std::int32_t count = fonts.KeyCount("fonts");
    for (std::int32_t i = 0; i < count; ++i) {
        const std::string name = fonts.KeyName("fonts", i);
        // A name that is listed in the code page's section with an empty value counts as missing
        // too.
        if (fonts.GetString(own, name, "").empty()) {
            missing.push_back(name);
        }
    }
    return missing;
}

std::string CodePageFontsRemedy(const std::string& skin, UINT codePage) {
    const std::string page = std::to_string(codePage);
    return "make each with `oraculix-skin font FACE.ttf " + skin + "/NAME_" + page +
           " --size PX (--fixed | --floating) --codepage " + page +
           "` from a face that has its letters (DejaVu has them all) and name it in a [fonts." +
           page + "] section of " + skin + "/fonts.ini (NAME=NAME_" + page + ".ini)";
}

}  // namespace skintool
