// oraculix-skin font FONT.ttf DIR/NAME --size PX (--fixed | --floating): a bitmap font of
// the skin from any face FreeType opens, covering every printable character of a code page.
#include <algorithm>
#include <cstdio>

#include "device/host/host.h"
#include "skintool/commands/commands.h"
#include "skintool/commands/language_file.h"
#include "skintool/files/input_file.h"
#include "skintool/files/output_file.h"
#include "skintool/formats/bitmap_fonts.h"
#include "skintool/formats/codepage.h"
#include "skintool/formats/glyph_renderer.h"
#include "skintool/formats/language_text.h"

namespace skintool {
namespace {

// Renders the characters of one code page from a face and packs them into the files of a bitmap
// font. RunFont settles the options and the font's base name, renders, and asks SayLacking whether
// the skin can do without what the face lacks. It then builds the files in memory through
// MakeFixed or MakeFloating, and WriteFont puts them in place together. Characters travel as byte
// codes of the code page, which index the glyph and needed tables; Shown turns them into Unicode
// for messages.
constexpr char kHelp[] =
    "Usage: oraculix-skin font FONT.ttf DIR/NAME --size PX (--fixed | --floating)\n"
    "                         [--codepage N] [--force]\n"
    "\n"
    "Renders a TrueType or OpenType face through FreeType as a bitmap font of the skin in\n"
    "DIR: NAME.ini, NAME.bmp and, for a floating font, NAME.rcs, covering every printable\n"
    "character of Windows-1252, or of code page N. DIR/NAME.ini, .bmp and .rcs name the\n"
    "same font; a NAME that is a folder or starts with a dot is refused. Characters the face\n"
    "lacks are drawn as nothing: one warning names them, or, when the skin's texts of that\n"
    "code page (its language files, the Latin letters and digits) use any of them, one\n"
    "error, and nothing is written. The files are replaced together, or none of them. Name\n"
    "the font in the skin's fonts.ini as NAME=NAME.ini: in [fonts] for Windows-1252, in\n"
    "[fonts.N] for code page N, under the name the 1252 font has there.\n"
    "\n"
    "  --codepage N for the languages of code page N: 1250 (Central European), 1251\n"
    "               (Cyrillic), 1253 (Greek), 1254 (Turkish), 1257 (Baltic) or 1252\n"
    "  --size PX    the face's size in pixels (4 to 128)\n"
    "  --fixed      equal cells, 16 to a row (as font_default)\n"
    "  --floating   one rectangle per character (as font_main, for the answers)\n"
    "  --force      replace read-only files of the font\n"
    "  --help       show this help\n";

// Faces are a few megabytes; the largest families of every script stay below this.
constexpr std::int64_t kLargestFace = 256LL * 1024 * 1024;

// The complete contents of the font, built before anything is written. Empty metrics tell
// WriteFont that there is no .rcs file, and summary ends up in the line printed on success.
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
    // Starting at 1, like the floor on the height below, keeps the cell from being empty when no
    // printable glyph has ink or an advance.
    width = 1;
    for (int code = 0; code < 256; ++code) {
        const Glyph& glyph = glyphs.glyphs[static_cast<std::size_t>(code)];
        if (!glyphs.printable[static_cast<std::size_t>(code)]) {
            continue;
        }
        // Ink can be wider than the advance: an advance of 7 with ink 9 wide needs a cell of 9.
        width = std::max({width, glyph.advance, glyph.width});
        // A glyph without ink, such as the space, counts for the width but has no say in where the
        // baseline lies.
        if (glyph.height > 0) {
            ascent = std::max(ascent, glyph.bearingY);
            descent = std::max(descent, glyph.Descent());
        }
    }
    // The two extremes may come from different glyphs. An ascent of 12 from one and a descent of 4
    // from another give 16, since all cells share one baseline.
    height = std::max(1, ascent + descent);
}

Written MakeFixed(const CodePageGlyphs& glyphs, const std::string& name) {
    int width = 0;
    int height = 0;
    // The same two numbers go to BuildFixedFont and into the .ini text, so the cells described
    // there match those drawn; change them in one place and the other must follow.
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
    // The second argument is 256 up to size 16 and grows with the face after that: size 12 gives
    // 256, size 32 gives 512 and the largest size, 128, gives 2048.
    const FloatingFont font = BuildFloatingFont(glyphs, std::max(256, 16 * size));
    Written written;
    written.ini = "# " + name + ": proportional; " + name +
                  ".rcs holds the rectangle of every character in " + name +
                  ".bmp. Palette index 0 of the picture is background.\n"
                  "[GENERAL]\nfontType=floating\nbackgroundColor=0\n";
    written.picture = EncodeBmp8(font.picture);
    // The rectangles and the picture come from the same FloatingFont and describe each other, so
    // they have to be replaced as a pair.
    written.metrics = EncodeRcs(font.boxes);
    written.summary = "line height " + std::to_string(font.lineHeight);
    return written;
}

// The view does not own the bytes: the vector must stay alive and unchanged while it is used. In
// WriteFont it points into written, which the caller holds until after the commit.
std::string_view AsText(const std::vector<std::uint8_t>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The three files go into place together: a failure leaves the old font whole.
bool WriteFont(const std::string& base, const Written& written, bool force, const Io& io) {
    device::HostOutput output(force);
    // The chain stops at the first file that is refused, so Commit is reached once all of them
    // were accepted. A fixed font has no metrics and skips the .rcs step.
    const bool ok =
        output.Add(base + ".bmp", AsText(written.picture)) &&
        (written.metrics.empty() || output.Add(base + ".rcs", AsText(written.metrics))) &&
        output.Add(base + ".ini", written.ini) && output.Commit();
    if (!ok) {
        SayCannotWrite(io, "font", output.Failure());
    }
    return ok;
}

// U+0041 as "A", a character that does not print as U+00A0.
std::string Shown(std::uint8_t code, UINT codePage) {
    const char32_t character = CodePageToUnicode(codePage, code);
    // The bounds leave out the space, shown as U+0020, because it would be invisible in a list
    // parted by spaces. Accented and non-Latin letters get the U+ form too, which keeps the
    // message plain ASCII.
    if (character > 0x20 && character < 0x7F) {
        return std::string(1, static_cast<char>(character));
    }
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(character));
    return text;
}

// Ten codes give the first eight and " ..."; exactly eight give no dots.
std::string FirstFew(const std::vector<std::uint8_t>& codes, UINT codePage) {
    constexpr std::size_t kShown = 8;
    std::string list;
    for (std::size_t i = 0; i < codes.size() && i < kShown; ++i) {
        list += (i == 0 ? "" : " ") + Shown(codes[i], codePage);
    }
    return list + (codes.size() > kShown ? " ..." : "");
}

// The characters the skin's texts need: the Latin letters and digits of the version label
// and the buttons, and every character of the skin's language files of the code page.
std::vector<bool> NeededCharacters(const std::string& skinFolder, UINT codePage) {
    std::vector<bool> needed(256, false);
    for (int c = 0; c < 256; ++c) {
        // The digits and Latin letters have their ASCII values in the Windows code pages, so these
        // codes hold whichever page is asked for.
        needed[static_cast<std::size_t>(c)] =
            (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    }
    for (const std::string& file : LanguageFilesOf(skinFolder)) {
        // A byte means different letters in different pages: 0xE9 is é in 1252 but й in 1251.
        // Codes from a file of another page would mark the wrong characters as needed.
        if (CodePageOfLanguage(file) != codePage) {
            continue;
        }
        for (std::uint8_t code : TextCharactersOf(file)) {
            needed[code] = true;
        }
    }
    return needed;
}

// One line for what the face lacks: an error (false) when the skin's texts use any of it.
bool SayLacking(const std::string& face, const std::string& skinFolder, UINT codePage,
                const std::vector<std::uint8_t>& lacking, const Io& io) {
    if (lacking.empty()) {
        return true;
    }
    // Reached when something is lacking, so a face that covers the page never costs a reading of
    // the language files.
    const std::vector<bool> needed = NeededCharacters(skinFolder, codePage);
    std::vector<std::uint8_t> missing;
    for (std::uint8_t code : lacking) {
        if (needed[code]) {
            missing.push_back(code);
        }
    }
    // With five characters lacking and two of them needed, the error counts and names those two;
    // the other three go unmentioned.
    if (!missing.empty()) {
        io.err << "oraculix-skin font: " << face << " has no glyph for " << missing.size()
               << " characters the skin's texts use (" << FirstFew(missing, codePage)
               << "), so the font cannot show them; nothing was written: choose a face with "
                  "these letters\n";
        return false;
    }
    io.err << face << ": warning: the face has no glyph for " << lacking.size()
           << " printable Windows-" << codePage << " characters (" << FirstFew(lacking, codePage)
           << "), which the skin's texts do not use; they are drawn as nothing\n";
    return true;
}

// DIR/NAME as the base of the font's files. A NAME ending in one of their extensions is
// mended (mended says so); one that is a folder or starts with a dot (a hidden file, or the
// folder itself, as `.` is) is refused: kUsage after saying why.
int FontBase(const Io& io, std::string& base, std::string& mended) {
    for (const char* extension : {".ini", ".bmp", ".rcs"}) {
        // The tests on length and slash leave DIR/.ini and a bare .ini whole, so that the dot test
        // below refuses them instead of an empty name being made.
        if (HasExtension(base, extension) && base.size() > 4 && base[base.size() - 5] != '/') {
            mended = base + " names the font " + base.substr(0, base.size() - 4) + ", without " +
                     extension + "\n";
            base.resize(base.size() - 4);
            // One extension is taken off at most: font.rcs.bmp becomes font.rcs, where going on
            // would strip that as well.
            break;
        }
    }
    const std::size_t slash = base.rfind('/');
    const std::string name = slash == std::string::npos ? base : base.substr(slash + 1);
    // The name is empty when the path ends in a slash, as DIR/ does.
    if (name.empty() || name[0] == '.') {
        return UsageError(io, "font",
                          "DIR/NAME needs a NAME after the folder that does not start with a dot, "
                          "such as DIR/font_main");
    }
    // Tested after the extension is gone, because the shortened path is the one the files are
    // named from.
    if (device::host::KindOf(base) == device::host::PathKind::Folder) {
        return UsageError(
            io, "font",
            base + " is a folder; give the font's NAME after it, such as " + base + "/font_main");
    }
    return kGoOn;
}

}  // namespace

int RunFont(const Args& args, const Io& io) {
    Arguments parsed;
    if (const int status =
            parsed.ParseCommand(args, {"--size", "--codepage"},
                                {"--fixed", "--floating", "--force"}, "font", kHelp, io);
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
    // Equal answers mean that both options were given or neither was.
    if (parsed.Has("--fixed") == parsed.Has("--floating")) {
        return UsageError(io, "font", "give one of --fixed and --floating");
    }
    UINT codePage = device::kWesternCodePage;
    if (parsed.Has("--codepage") && !ParseCodePage(parsed.Value("--codepage"), codePage)) {
        return UsageError(io, "font", kCodePageUsage);
    }
    const std::string& face = parsed.positional[0];
    // A copy, since FontBase may shorten it; the slash and the name below are taken from the
    // result, not from the argument.
    std::string base = parsed.positional[1];
    std::string mended;
    if (const int status = FontBase(io, base, mended); status != kGoOn) {
        return status;
    }
    const std::size_t slash = base.rfind('/');
    const std::string name = slash == std::string::npos ? base : base.substr(slash + 1);
    std::string why;
    // A face that cannot be read or is too large counts as unreadable input and gives kUsage; one
    // that passes here but that the renderer cannot open gives kFailed.
    if (!CheckInputFile(face, kLargestFace, "a face the kit opens", why)) {
        io.err << "oraculix-skin font: " << face << ": " << why << "\n";
        return kUsage;
    }
    GlyphRenderer renderer;
    std::string problem;
    if (!renderer.Open(face, static_cast<int>(size), problem)) {
        io.err << "oraculix-skin font: " << problem << "\n";
        return kFailed;
    }
    CodePageGlyphs glyphs;
    // RenderCodePage fills glyphs and returns the codes for which the face has no glyph.
    const std::vector<std::uint8_t> lacking = RenderCodePage(renderer, glyphs, codePage);
    // font_main gives ".", /font_main gives "/" and skins/a/font_main gives skins/a. Without the
    // middle case a font in the root would yield an empty folder name.
    const std::string folder =
        slash == std::string::npos ? "." : (slash == 0 ? "/" : base.substr(0, slash));
    // Has to come before WriteFont, as its error promises that nothing was written. A mere warning
    // returns true and the work goes on.
    if (!SayLacking(face, folder, codePage, lacking, io)) {
        return kFailed;
    }
    const Written written = parsed.Has("--fixed")
                                ? MakeFixed(glyphs, name)
                                : MakeFloating(glyphs, name, static_cast<int>(size));
    if (!WriteFont(base, written, parsed.Has("--force"), io)) {
        return kFailed;
    }
    // mended is empty unless an extension was taken off, and then brings its own line end. It is
    // told here, so a run that failed earlier does not mention it.
    io.out << mended << "made " << name << " (" << written.summary << "); name it in fonts.ini as ";
    if (codePage == device::kWesternCodePage) {
        io.out << name << "=" << name << ".ini\n";
    } else {
        io.out << "FONT=" << name << ".ini in section [fonts." << codePage
               << "], FONT being the font of [fonts] it stands in for (font_main, ...)\n";
    }
    return kClean;
}

}  // namespace skintool
