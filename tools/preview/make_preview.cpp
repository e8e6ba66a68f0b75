// Composes frames of a finished skin from its files, as the program draws them, into one
// PNG to look at: the idle screen, an answer with the button focused, and an answer half
// faded in with the button pressed.
//
//   make_preview <skin folder> <default|vga> <output .png> [answer key] [answer key]

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "art/widget_faces.h"
#include "common/bytes.h"
#include "common/layout.h"
#include "common/png.h"
#include "preview/frame.h"

namespace {

// What the panels are drawn from. The background index of both fonts keeps its default 0, which
// matches backgroundColor=0 in the font descriptions; answers hold newlines in place of "&".
struct Skin {
    tools::Picture24 background;
    tools::Picture24 plaque;
    tools::Picture24 button;
    tools::PreviewFont fixedFont;
    tools::PreviewFont mainFont;
    std::string name;
    std::map<std::string, std::string> answers;
};

bool Load24(const std::string& path, tools::Picture24& picture) {
    std::vector<std::uint8_t> bytes;
    return tools::ReadFile(path, bytes) && tools::DecodeBmp24(bytes, picture);
}

bool Load8(const std::string& path, tools::Picture8& picture) {
    std::vector<std::uint8_t> bytes;
    return tools::ReadFile(path, bytes) && tools::DecodeBmp8(bytes, picture);
}

// Just enough of the INI grammar for the shipped language file.
void ReadLanguage(const std::string& path, Skin& skin) {
    std::vector<std::uint8_t> bytes;
    tools::ReadFile(path, bytes);
    std::string line;
    for (std::uint8_t byte : bytes) {
        // A line is handled when its newline arrives, so the last line needs one too.
        if (byte != '\n') {
            line.push_back(static_cast<char>(byte));
            continue;
        }
        const std::size_t equals = line.find('=');
        // Tested first, as a name line also holds "=" and would otherwise land among the answers.
        if (line.rfind("Name=", 0) == 0) {
            skin.name = line.substr(5);
        } else if (equals != std::string::npos && line[0] != '#') {
            // A found "=" means the line is not empty, so line[0] could be read; section lines
            // such as [MAIN] have none and are dropped. "a04=It will come&to pass" is stored under
            // a04 with a newline inside.
            std::string value = line.substr(equals + 1);
            for (char& c : value) {
                c = c == '&' ? '\n' : c;
            }
            skin.answers[line.substr(0, equals)] = value;
        }
        line.clear();
    }
}

// Stops at the first file that fails and leaves skin partly filled, so nothing may be drawn from
// it after false.
bool LoadSkin(const std::string& folder, const tools::SkinLayout& layout, Skin& skin) {
    std::vector<std::uint8_t> metrics;
    if (!Load24(folder + "/background.bmp", skin.background) ||
        !Load24(folder + "/label.bmp", skin.plaque) ||
        !Load24(folder + "/button.bmp", skin.button) ||
        !Load8(folder + "/font_default.bmp", skin.fixedFont.picture) ||
        !Load8(folder + "/font_main.bmp", skin.mainFont.picture) ||
        !tools::ReadFile(folder + "/font_main.rcs", metrics) ||
        !tools::DecodeRcs(metrics, skin.mainFont.boxes)) {
        return false;
    }
    // The fixed font has no metrics file; its boxes follow from the layout's cell size, which must
    // be the one font_default.bmp was made with.
    skin.fixedFont.boxes =
        tools::FixedCellBoxes(layout.fonts.fixedCellWidth, layout.fonts.fixedCellHeight);
    ReadLanguage(folder + "/current.mui", skin);
    return true;
}

// Negative when the text is larger than its room, so it overhangs both sides: room 10 and size 14
// give -2.
int Centre(int room, int size) {
    return (room - size) / 2;
}

void DrawAnswer(tools::Frame& frame, const Skin& skin, const tools::SkinLayout& layout,
                const std::string& answer, std::uint32_t colour) {
    // Starts with one empty line, so lines.back() exists from the first character and an empty
    // answer draws nothing.
    std::vector<std::string> lines(1);
    for (char c : answer) {
        if (c == '\n') {
            lines.emplace_back();
        } else {
            lines.back().push_back(c);
        }
    }
    const tools::Box& area = layout.messageRect;
    const int count = static_cast<int>(lines.size());
    for (int i = 0; i < count; ++i) {
        const tools::TextSize size = tools::MeasureLine(skin.mainFont.boxes, lines[i]);
        // The block of lines is centred, then line i is moved down by i heights: two lines of 20
        // in an area 100 high start 30 and 50 below its top. This relies on the lines measuring
        // the same height.
        frame.Text(skin.mainFont, lines[i], area.left + Centre(area.Width(), size.width),
                   area.top + Centre(area.Height(), count * size.height) + i * size.height, colour);
    }
}

// Paints back to front: the plaque needs the background in place to blend with it, and the texts
// of plaque and button follow their pictures, which would otherwise cover them.
tools::Frame Compose(const Skin& skin, const tools::SkinLayout& layout, const std::string& answer,
                     std::uint32_t answerColour, tools::ButtonFace face) {
    tools::Frame frame(layout.screenWidth, layout.screenHeight);
    const tools::Box whole{0, 0, skin.background.width - 1, skin.background.height - 1};
    frame.Blit(skin.background, whole, 0, 0, tools::kKeyColour, 0.0);
    const tools::Box& label = layout.versionLabel;
    frame.Blit(skin.plaque, tools::Box{0, 0, skin.plaque.width - 1, skin.plaque.height - 1},
               label.left, label.top, tools::kKeyColour, tools::kLabelTransparencyPercent * 0.01);
    const std::string version = "v.0.4 " + skin.name;
    const int cellWidth = layout.fonts.fixedCellWidth;
    const int cellHeight = layout.fonts.fixedCellHeight;
    frame.Text(skin.fixedFont, version,
               label.left + Centre(label.Width(), static_cast<int>(version.size()) * cellWidth),
               label.top + Centre(label.Height(), cellHeight), tools::kVersionColour);
    DrawAnswer(frame, skin, layout, answer, answerColour);
    const tools::Box& button = layout.cancelButton;
    frame.Blit(skin.button, tools::ButtonFaceBox(layout, face), button.left, button.top,
               tools::kKeyColour, 0.0);
    // The caption moves one pixel right and down with the pressed face.
    const int shift = face == tools::ButtonFace::Pressed ? 1 : 0;
    // 6 is the number of letters in "Cancel" and has to change with it.
    frame.Text(skin.fixedFont, "Cancel",
               button.left + Centre(button.Width(), 6 * cellWidth) + shift,
               button.top + Centre(button.Height(), cellHeight) + shift, tools::kButtonTextColour);
    return frame;
}

// Halves each channel on its own: the 0x7F mask drops the bit shifted in from the neighbouring
// channel, so 0xFF8040 becomes 0x7F4020.
std::uint32_t HalfShade(std::uint32_t colour) {
    return (colour >> 17 & 0x7F) << 16 | (colour >> 9 & 0x7F) << 8 | (colour >> 1 & 0x7F);
}

}  // namespace

int main(int argc, char** argv) {
    tools::SkinLayout layout;
    if (argc < 4 || argc > 6 || !tools::LayoutForName(argv[2], layout)) {
        std::fprintf(stderr,
                     "usage: make_preview <skin folder> <default|vga> <out.png> [key] [key]\n");
        return 2;
    }
    Skin skin;
    if (!LoadSkin(argv[1], layout, skin)) {
        std::fprintf(stderr, "the skin in %s is incomplete\n", argv[1]);
        return 1;
    }
    // operator[] adds an empty answer for a key the skin lacks, so that panel is drawn without an
    // answer instead of failing.
    const std::string first = skin.answers[argc > 4 ? argv[4] : "a08"];
    const std::string second = skin.answers[argc > 5 ? argv[5] : "a02"];
    const tools::Frame frames[] = {
        Compose(skin, layout, "", 0, tools::ButtonFace::Normal),
        Compose(skin, layout, first, tools::kAnswerColour, tools::ButtonFace::Focused),
        Compose(skin, layout, second, HalfShade(tools::kAnswerColour), tools::ButtonFace::Pressed),
    };
    const int zoom = layout.scale == 1 ? 2 : 1;
    const int gap = 8;
    const int panelWidth = layout.screenWidth * zoom;
    // Three panels with a gap between neighbours: a screen 240 wide at zoom 2 gives panels of 480
    // and a sheet of 3 * 480 + 2 * 8 = 1456.
    const int width = 3 * panelWidth + 2 * gap;
    const int height = layout.screenHeight * zoom;
    // Filling with 255 makes the gaps opaque white; the panels overwrite the rest.
    std::vector<std::uint8_t> sheet(static_cast<std::size_t>(width) * height * 4, 255);
    for (int i = 0; i < 3; ++i) {
        const std::vector<std::uint8_t> panel = frames[i].Rgba(zoom);
        for (int y = 0; y < height; ++y) {
            // Rows are copied one by one because the sheet's rows are longer than a panel's. With
            // panels of 480, panel 1 begins 488 pixels, or 1952 bytes, into a sheet row.
            std::copy_n(panel.begin() + static_cast<std::ptrdiff_t>(y) * panelWidth * 4,
                        panelWidth * 4,
                        sheet.begin() +
                            (static_cast<std::ptrdiff_t>(y) * width + i * (panelWidth + gap)) * 4);
        }
    }
    return tools::WriteFile(argv[3], tools::EncodePng(width, height, sheet)) ? 0 : 1;
}
