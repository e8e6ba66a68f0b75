/*
 * Builds the two INI texts as strings from a layout; the caller writes them to disk. The first
 * text names the bitmaps and their regions, and the second refers to those names, so a section or
 * region renamed in one must be renamed in the other. Positions come from the same boxes the
 * painters use, and the button regions from the function that also places the painted faces.
 */
#include "bitmaps/skin_files.h"

#include <cstdio>

#include "art/widget_faces.h"

namespace tools {
namespace {

std::string Line(const std::string& key, int value) {
    return key + "=" + std::to_string(value) + "\n";
}

std::string Line(const std::string& key, const std::string& value) {
    return key + "=" + value + "\n";
}

// Writes inclusive corners, not a size: the focused face of the default skin becomes
// "focused=0,28,95,55".
std::string Region(const std::string& name, const Box& box) {
    return name + "=" + std::to_string(box.left) + "," + std::to_string(box.top) + "," +
           std::to_string(box.right) + "," + std::to_string(box.bottom) + "\n";
}

std::string Size(const SkinLayout& layout) {
    return std::to_string(layout.screenWidth) + " x " + std::to_string(layout.screenHeight);
}

}  // namespace

// The mask drops anything above 24 bits, so the text is eight characters and fits the buffer with
// its terminator. Leading zeros are kept: 0x123 gives "0x000123".
std::string HexColour(std::uint32_t colour) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%06X", static_cast<unsigned>(colour & 0xFFFFFF));
    return text;
}

std::string ResourcesIni(const SkinLayout& layout) {
    // Size returns a std::string, which makes the first + a string concatenation and carries the
    // rest of the chain. The file names must match those make_bitmaps writes beside this text.
    return "# The bitmaps of the skin (" + Size(layout) +
           "). Each section is one resource: its 24-bit\n"
           "# .bmp \"fileName\" and any named regions left,top,right,bottom (inclusive).\n"
           "[background]\n" +
           Line("fileName", "background.bmp") +
           "\n# The Cancel button's faces, one above the other; a missing \"disabled\" region\n"
           "# makes the button use its normal face there.\n"
           "[button]\n" +
           Line("fileName", "button.bmp") +
           Region("normal", ButtonFaceBox(layout, ButtonFace::Normal)) +
           Region("focused", ButtonFaceBox(layout, ButtonFace::Focused)) +
           Region("pressed", ButtonFaceBox(layout, ButtonFace::Pressed)) +
           "\n# The plaque behind the version label.\n"
           "[version]\n" +
           Line("fileName", "label.bmp");
}

std::string MainFormIni(const SkinLayout& layout) {
    // The three boxes are written in different forms. For the default skin the label gets x=52,
    // y=6, width=136, height=20; the message area gets inclusive edges 32, 92, 207, 199; the
    // button gets just x=72, y=280.
    const Box& label = layout.versionLabel;
    const Box& button = layout.cancelButton;
    const Box& message = layout.messageRect;
    // One string serves the three transparentColor lines and the explanatory text, so they agree
    // with each other and with the kKeyColour the painters avoid.
    const std::string key = HexColour(kKeyColour);
    // The resource values background, version and button are section names from ResourcesIni, and
    // normal, focused and pressed are its region names. The pressed text offset is 1 at either
    // scale, unlike the positions, which grow with the layout.
    return "# The main window of the skin (" + Size(layout) +
           "). Colours are 0xRRGGBB with uppercase\n"
           "# hexadecimal digits, or decimal. The plaque and the button leave their rounded\n"
           "# corners in the colour key " +
           key +
           "; no pixel of the background has that colour,\n"
           "# so the background is always drawn whole.\n"
           "[Form]\n" +
           Line("resource", "background") + Line("transparentColor", key) +
           Line("font", "font_default") +
           "\n# The version line, centred on its plaque, which is blended over the sky.\n"
           "[LabelVersion]\n" +
           Line("x", label.left) + Line("y", label.top) + Line("width", label.Width()) +
           Line("height", label.Height()) + Line("font", "font_default") +
           Line("resource", "version") + Line("color", HexColour(kVersionColour)) +
           Line("transparentColor", key) + Line("transparency", kLabelTransparencyPercent) +
           "\n# The answer area, in the heart of the crystal ball; tapping it asks.\n"
           "[MessageRect]\n" +
           Line("left", message.left) + Line("top", message.top) + Line("right", message.right) +
           Line("bottom", message.bottom) +
           "\n# Answers fade in from black to answerTextColor in answerEffectTime milliseconds.\n"
           "[MAIN]\n" +
           Line("answerTextColor", HexColour(kAnswerColour)) +
           Line("answerEffectTime", kAnswerEffectMs) + "\n[CancelButton]\n" +
           Line("x", button.left) + Line("y", button.top) + Line("font", "font_default") +
           Line("text", "Cancel") + Line("resource", "button") + Line("normal", "normal") +
           Line("focused", "focused") + Line("pressed", "pressed") +
           Line("color", HexColour(kButtonTextColour)) + Line("transparentColor", key) +
           Line("pressedTextCorrectionX", 1) + Line("pressedTextCorrectionY", 1);
}

}  // namespace tools
