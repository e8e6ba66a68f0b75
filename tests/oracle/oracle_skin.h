// A small skin written into a temporary folder that becomes the program's folder: a
// background, a Cancel button with its faces, a Fixed font used as "font_default" and
// "font_main", and the form file and language file each test gives.
#pragma once

#include <string>

#include "device/backends/headless/control.h"
#include "support/skin_files.h"
#include "widgets/skin_fixture.h"

namespace oracle_tests {

constexpr std::uint32_t kBackground = 0x203040;
constexpr std::uint32_t kButtonFace = 0x00FF00;

// Cancel sits at (200, 280), 40 x 20; the answer area at (20, 40), 200 x 100.
constexpr const char* kFormFile =
    "[Form]\nresource=background\ntransparentColor=0xFF00FF\n"
    "[MessageRect]\nleft=20\ntop=40\nright=219\nbottom=139\n"
    "[MAIN]\nanswerTextColor=0xFFFFFF\nanswerEffectTime=410\n"
    "[LabelVersion]\nx=0\ny=0\nwidth=240\nheight=14\ncolor=0xFFFF00\n"
    "[CancelButton]\nx=200\ny=280\nresource=button\ntext=X\ncolor=0x000000\n"
    "transparentColor=0xFF00FF\n";

class OracleSkin {
  public:
    void Write(const std::string& name, const std::string& content) const {
        folder_.Write(name, content);
    }

    // Everything but the form file and the language file.
    void WriteBitmapsAndFonts() const {
        using widget_tests::BmpBytes;
        Write("background.bmp", BmpBytes(240, 320, 24, [](int, int) { return kBackground; }));
        Write("button.bmp", BmpBytes(40, 60, 24, [](int, int) { return kButtonFace; }));
        Write("resources.ini",
              "[background]\nfileName=background.bmp\n"
              "[button]\nfileName=button.bmp\nnormal=0,0,39,19\nfocused=0,20,39,39\n"
              "pressed=0,40,39,59\n");
        Write("cells.ini", "[GENERAL]\nfontType=fixed\nwidth=8\nheight=12\nbackgroundColor=0\n");
        Write("cells.bmp", BmpBytes(128, 192, 8, [](int x, int y) -> std::uint32_t {
                  return (y / 12) * 16 + x / 8 == ' ' ? 0 : 1;
              }));
        Write("fonts.ini", "[fonts]\nfont_default=cells.ini\nfont_main=cells.ini\n");
        Write("answer.wav", "RIFF\x04\x01\x02\x03WAVE");
    }

    // Makes the folder the program's folder, on a freshly booted device.
    void Install(const std::u16string& deviceFile = u"\\Program Files\\Oraculix\\oraculix") const {
        headless::Reset();
        headless::SetProgramLocation(deviceFile, folder_.Host());
    }

    const std::string& Folder() const { return folder_.Host(); }

  private:
    testing_support::TempFolder folder_;
};

}  // namespace oracle_tests
