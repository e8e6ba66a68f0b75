// oraculix-skin font FONT.ttf DIR/NAME --size PX (--fixed | --floating): a bitmap font of
// the skin from any face FreeType opens, covering every printable Windows-1252 character.
#include <algorithm>
#include <cstdio>

#include "skintool/bitmap_fonts.h"
#include "skintool/commands.h"
#include "skintool/cp1252.h"
#include "skintool/glyph_renderer.h"
#include "skintool/output_file.h"

namespace skintool {
namespace {

// The range 4 to 128 stated here stands again as plain numbers in RunFont's check and in its error
// message, so a change of the limits touches all three places.
constexpr char kHelp[] =
    "Usage: oraculix-skin font FONT.ttf DIR/NAME --size PX (--fixed | --floating)\n"
    "\n"
    "Renders a TrueType or OpenType face through FreeType as a bitmap font of the skin in\n"
    "DIR: NAME.ini, NAME.bmp and, for a floating font, NAME.rcs, covering every printable\n"
    "Windows-1252 character. Characters the face lacks are reported and drawn as nothing.\n"
    "Name the font in the skin's fonts.ini as NAME=NAME.ini.\n"
    "\n"
    "  --size PX    the face's size in pixels (4 to 128)\n"
    "  --fixed      equal cells, 16 to a row (as font_default)\n"
    "  --floating   one rectangle per character (as font_main, for the answers)\n"
    "  --help       show this help\n";

// One font ready for the disk, in memory until WriteFont stores it. An empty metrics vector is how
// WriteFont knows a fixed font and leaves the .rcs out.
struct Written {
    std::string ini;
    std::vector<std::uint8_t> picture;
    std::vector<std::uint8_t> metrics;  // floating only
    std::string summary;
};

// The cell that holds every printable glyph with its advance: the widest ink or advance,
// and the tallest ascent plus the deepest descent.
void CellSize(const CodePageGlyphs& glyphs, int& width, int& height) {
    int ascent = 0;
    int descent = 0;
    width = 1;
    for (int code = 0; code < 256; ++code) {
        const Glyph& glyph = glyphs.glyphs[static_cast<std::size_t>(code)];
        if (!glyphs.printable[static_cast<std::size_t>(code)]) {
            continue;
        }
        // A glyph without ink, such as the space, still counts here through its advance; only the
        // vertical measures below skip it.
        width = std::max({width, glyph.advance, glyph.width});
        if (glyph.height > 0) {
            ascent = std::max(ascent, glyph.bearingY);
            descent = std::max(descent, glyph.Descent());
        }
    }
    // Ascent and descent are largest values over different glyphs, not one glyph's height: a
    // tallest ascent of 12 and a deepest descent of 4 give 16 rows. The rules match those in
    // bitmap_fonts.cpp, where BuildFixedFont puts the baseline at 16 - 4 = 12, so the tallest
    // glyph starts on the cell's first row.
    height = std::max(1, ascent + descent);
}

// Measures the cell from the same glyphs that BuildFixedFont then draws, so no ink is wider than
// its cell. The size goes into the .ini as width and height, which therefore describe exactly this
// picture.
Written MakeFixed(const CodePageGlyphs& glyphs, const std::string& name) {
    int width = 0;
    int height = 0;
    CellSize(glyphs, width, height);
    int clipped = 0;
    const Picture8 picture = BuildFixedFont(glyphs, width, height, clipped);
    Written written;
    written.ini = "# " + name + ": fixed cells, 16 to a row of " + name +
                  ".bmp. Palette index 0 of the picture is background.\n"
                  "[GENERAL]\nfontType=fixed\nwidth=" +
                  std::to_string(width) + "\nheight=" + std::to_string(height) +
                  "\nbackgroundColor=0\n";
    written.picture = EncodeBmp8(picture);
    written.summary = "cells " + std::to_string(width) + "x" + std::to_string(height);
    return written;
}

Written MakeFloating(const CodePageGlyphs& glyphs, const std::string& name, int size) {
    // The picture grows with the face but is never narrower than 256 pixels: size 12 gives 256,
    // size 40 gives 640.
    const FloatingFont font = BuildFloatingFont(glyphs, std::max(256, 16 * size));
    Written written;
    written.ini = "# " + name + ": proportional; " + name +
                  ".rcs holds the rectangle of every character in " + name +
                  ".bmp. Palette index 0 of the picture is background.\n"
                  "[GENERAL]\nfontType=floating\nbackgroundColor=0\n";
    written.picture = EncodeBmp8(font.picture);
    written.metrics = EncodeRcs(font.boxes);
    written.summary = "line height " + std::to_string(font.lineHeight);
    return written;
}

// The .ini goes last, after the files it describes, and the && chain stops at the first write that
// fails, so error holds that write's reason.
bool WriteFont(const std::string& base, const Written& written, const Io& io) {
    std::string error;
    const bool ok =
        WriteWhole(base + ".bmp", written.picture, error) &&
        (written.metrics.empty() || WriteWhole(base + ".rcs", written.metrics, error)) &&
        WriteWhole(base + ".ini", written.ini, error);
    if (!ok) {
        io.err << "oraculix-skin font: cannot write " << base << ": " << error << "\n";
        // A failure at any step removes all three names, so no partial font stays behind. That
        // includes files which were there under these names before the call; a name that does not
        // exist is simply passed over.
        for (const char* extension : {".bmp", ".rcs", ".ini"}) {
            std::remove((base + extension).c_str());
        }
    }
    return ok;
}

}  // namespace

// Checks the arguments first, then the face, then renders, and touches the skin folder only in
// WriteFont, so every earlier return leaves the folder as it was. Bad arguments and an unreadable
// face path end in a usage status; a face that does not open and a failed write end in kFailed.
int RunFont(const Args& args, const Io& io) {
    Arguments parsed;
    if (const int status =
            parsed.ParseCommand(args, {"--size"}, {"--fixed", "--floating"}, "font", kHelp, io);
        status != kGoOn) {
        return status;
    }
    long size = 0;
    if (parsed.positional.size() != 2) {
        return UsageError(io, "font", "expects a face and DIR/NAME");
    }
    if (!parsed.Has("--size") || !ParseWhole(parsed.Value("--size"), 4, 128, size)) {
        return UsageError(io, "font", "--size takes the size in pixels, from 4 to 128");
    }
    // Equal means both were given or neither was, and one message serves both cases.
    if (parsed.Has("--fixed") == parsed.Has("--floating")) {
        return UsageError(io, "font", "give one of --fixed and --floating");
    }
    const std::string& face = parsed.positional[0];
    const std::string& base = parsed.positional[1];
    // "skins/blue/font_main" gives the name "font_main", a base without a slash is the name
    // itself, and "skins/blue/" leaves nothing and is refused below. Only the forward slash
    // separates.
    const std::size_t slash = base.rfind('/');
    const std::string name = slash == std::string::npos ? base : base.substr(slash + 1);
    if (name.empty()) {
        return UsageError(io, "font", "DIR/NAME needs a NAME after the folder");
    }
    if (!IsReadableFile(face)) {
        io.err << "oraculix-skin font: " << face << ": not a file that can be read\n";
        return kUsage;
    }
    GlyphRenderer renderer;
    std::string problem;
    if (!renderer.Open(face, static_cast<int>(size), problem)) {
        io.err << "oraculix-skin font: " << problem << "\n";
        return kFailed;
    }
    CodePageGlyphs glyphs;
    // Characters the face lacks are warnings only: the font is still made and the command still
    // ends with kClean.
    const std::vector<std::uint8_t> lacking = RenderCodePage(renderer, glyphs);
    for (std::uint8_t code : lacking) {
        char character[32];
        // Byte 0x80, the euro sign in Windows-1252, reads "U+20AC (byte 0x80)", well within the 32
        // characters.
        std::snprintf(character, sizeof character, "U+%04X (byte 0x%02X)",
                      static_cast<unsigned>(Cp1252ToUnicode(code)), static_cast<unsigned>(code));
        io.err << face << ": warning: the face has no glyph for " << character
               << "; it is drawn as nothing\n";
    }
    const Written written = parsed.Has("--fixed")
                                ? MakeFixed(glyphs, name)
                                : MakeFloating(glyphs, name, static_cast<int>(size));
    if (!WriteFont(base, written, io)) {
        return kFailed;
    }
    io.out << "made " << name << " (" << written.summary << "); name it in fonts.ini as " << name
           << "=" << name << ".ini\n";
    return kClean;
}

}  // namespace skintool
