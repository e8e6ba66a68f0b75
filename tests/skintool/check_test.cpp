/*
 * Runs the skin tool's command line on small skins and compares what it prints and the status it
 * returns with the exact words expected. A test usually writes the fixture skin into a temporary
 * folder, spoils one or more files, runs `check` through Kit and looks for the finding in the
 * output. Findings start with file, line and column, so the tables here depend on the fixture's
 * line layout: adding a line to the fixture moves the numbers. The statuses expected are 0 for a
 * skin without errors, even with warnings or notes, 1 when an error is found and 2 for bad use.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "device/wave.h"
#include "skin_fixture.h"

namespace skintool_test {
namespace {

// Replaces the first `from` in the file's text with `to`.
void Change(const TempFolder& folder, const std::string& file, const std::string& from,
            const std::string& to) {
    // Binary mode keeps the bytes as they are, so line ends and text that is not ASCII survive the
    // trip through Change.
    std::ifstream in(folder.Host() + "/" + file, std::ios::binary);
    // The extra parentheses around the first iterator matter: without them C++ would read this
    // line as the declaration of a function named text.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t at = text.find(from);
    // A missing `from` is a fatal failure, but ASSERT_NE returns only from Change. The calling
    // test runs on with the file unchanged, so a second failure about the finding may follow this
    // one; the first names the text that was not found.
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    folder.Write(file, text);
}

// The fixture skin is made for a 40x60 screen.
Result Check(const TempFolder& folder) {
    // The screen size is passed because check would otherwise lay so small a skin out on 240x320.
    // It also fixes the numbers in the findings: the last visible column is 39 and the last row
    // 59, since right and bottom edges are inclusive.
    return Kit({"check", folder.Host(), "--screen", "40x60"});
}

// This is the baseline for the tables below. Because the untouched skin yields no finding at all,
// a finding in another test comes from the change that test made.
TEST(Check, TheFixtureSkinIsClean) {
    TempFolder folder;
    WriteSkin(folder);
    const Result result = Check(folder);
    EXPECT_EQ(result.out, "0 errors, 0 warnings\n");
    EXPECT_EQ(result.status, 0);
}

// Here the output is compared whole, so a new warning about a shipped skin fails the test even
// though the exit status would stay 0.
TEST(Check, ShippedSkinsAreClean) {
    // The skins are read from the source tree, so the variable must be set when the test runs.
    // ASSERT_NE stops the test here if it is not, before a null pointer reaches std::string.
    const char* source = std::getenv("ORACULIX_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const std::string skins = std::string(source) + "/skins/";
    const Result standard = Kit({"check", skins + "default"});
    EXPECT_EQ(standard.out, "0 errors, 0 warnings\n");
    EXPECT_EQ(standard.status, 0);
    // The VGA skin is checked on its own screen, which check names.
    const Result vga = Kit({"check", skins + "vga"});
    // The folder appears twice in the note exactly as it was given on the command line, so the
    // expected text is built from the same `skins` string. The note is not counted: the totals
    // stay at 0 errors and 0 warnings, and the status stays 0.
    EXPECT_EQ(vga.out,
              "OraculixMainForm.ini: note: laid out on the 480x640 screen, the size of its "
              "background, which `oraculix --skin " +
                  skins +
                  "vga` does not show (it shows 240x320); `oraculix --screen 480x640 "
                  "--skin " +
                  skins + "vga` shows it so\n0 errors, 0 warnings\n");
    EXPECT_EQ(vga.status, 0);
}

// One small edit to the fixture skin and the finding it must cause. The strings are plain
// literals, so the table needs no code to build it; cases that need generated bytes use FileCase
// instead.
struct Case {
    // Shown only when the case fails, to tell which row it was.
    const char* name;
    // The file that is edited, which need not be the file the finding names. Lowering the label's
    // height in OraculixMainForm.ini, for example, is reported at current.mui:2, where the text
    // that no longer fits comes from.
    const char* file;
    const char* from;
    const char* to;
    const char* finding;  // one line check must print
    // 1 where the finding is an error, 0 where it is a warning.
    int status;
};

// Some numbers are chosen to tell one way of reading from another. 4294967396 is 2^32 + 100, so a
// reader that wrapped would give 100, while the finding says 2147483647. `0x100101010` keeps its
// last 8 digits, 00101010, which is 1052688. Transparency -5 becomes 2^32 - 5 = 4294967291. The
// button is 20x10, so at x=30 it ends at 30 + 20 - 1 = 49, past column 39, and at x=2147483640 its
// end exceeds 2147483647. Fixed characters are 2 pixels wide: the 21 of `Yes, beyond all doubt`
// make 42, the 13 of `Cancel it all` make 26.
const Case kCases[] = {
    {"section typo", "OraculixMainForm.ini", "[CancelButton]", "[CancelButon]",
     "OraculixMainForm.ini:20:1: error: unknown section [CancelButon]; the program never reads it, "
     "and every key of [CancelButton] takes its default, so there is no Cancel button to see or "
     "tap (did you mean [CancelButton]?)",
     1},
    {"font list section typo", "fonts.ini", "[fonts]", "[Fonts]",
     "fonts.ini:1:1: error: unknown section [Fonts]; the program never reads it, and [fonts] is "
     "read as empty, so no font loads and no text is drawn (did you mean [fonts]?)",
     1},
    {"key typo", "OraculixMainForm.ini", "resource=button", "resorce=button",
     "OraculixMainForm.ini:24:1: error: unknown key `resorce` in [CancelButton]; the program "
     "ignores "
     "it, and `resource` takes its default \"\" (did you mean `resource`?)",
     1},
    {"lowercase colour", "OraculixMainForm.ini", "0xFFE7A6", "0xffe7a6",
     "OraculixMainForm.ini:18:1: error: `answerTextColor` in [MAIN]: `0xffe7a6` reads as 6 "
     "(hexadecimal digits must be uppercase); write 0xFFE7A6",
     1},
    {"colour as #RRGGBB", "OraculixMainForm.ini", "color=0xFFFFFF", "color=#FFFFFF",
     "OraculixMainForm.ini:10:1: error: `color` in [LabelVersion]: `#FFFFFF` is a comment, so the "
     "value is empty and reads as 0; write 0xFFFFFF",
     1},
    {"letters in a number", "OraculixMainForm.ini", "y=48", "y=4B",
     "OraculixMainForm.ini:22:1: error: `y` in [CancelButton]: `4B` is not a number; it reads as 4",
     1},
    {"number past 32 bits", "OraculixMainForm.ini", "x=10", "x=99999999999",
     "OraculixMainForm.ini:21:1: error: `x` in [CancelButton]: `99999999999` does not fit the "
     "program's 32-bit numbers (-2147483648 to 2147483647), so it reads as 2147483647",
     1},
    {"number just past 32 bits", "OraculixMainForm.ini", "y=48", "y=4294967396",
     "OraculixMainForm.ini:22:1: error: `y` in [CancelButton]: `4294967396` does not fit the "
     "program's 32-bit numbers (-2147483648 to 2147483647), so it reads as 2147483647",
     1},
    {"negative number past 32 bits", "OraculixMainForm.ini", "x=10", "x=-2147483649",
     "OraculixMainForm.ini:21:1: error: `x` in [CancelButton]: `-2147483649` does not fit the "
     "program's 32-bit numbers (-2147483648 to 2147483647), so it reads as -2147483648",
     1},
    {"key past 32 bits that nothing else checks", "OraculixMainForm.ini", "text=OK",
     "text=OK\npressedTextCorrectionX=88888888888",
     "OraculixMainForm.ini:24:1: error: `pressedTextCorrectionX` in [CancelButton]: `88888888888` "
     "does not fit the program's 32-bit numbers (-2147483648 to 2147483647), so it reads as "
     "2147483647",
     1},
    {"button that ends past 32 bits", "OraculixMainForm.ini", "x=10", "x=2147483640",
     "OraculixMainForm.ini:21:1: error: the Cancel button at 2147483640, 48 ends past the largest "
     "number the program computes with, so none of it is drawn, seen or tapped; move it inside "
     "0, 0, 39, 59",
     1},
    {"hexadecimal past 8 digits", "OraculixMainForm.ini", "color=0x101010", "color=0x100101010",
     "OraculixMainForm.ini:25:1: error: `color` in [CancelButton]: `0x100101010` has more than 8 "
     "hexadecimal digits; the program keeps the last 8, so it reads as 1052688",
     1},
    {"invisible character in a name", "OraculixMainForm.ini", "resource=button",
     "resource=button\xE2\x80\x8B",
     "OraculixMainForm.ini:24:1: error: `resource` in [CancelButton]: no resource "
     "`button<U+200B>` in resources.ini, so nothing is drawn from it (did you mean `button`?)",
     1},
    {"quoted text", "OraculixMainForm.ini", "text=OK", "text=\"OK\"",
     "OraculixMainForm.ini:23:1: warning: the value of `text` is `\"OK\"`: the program reads no "
     "quotes, so they are part of it (a text shows them, a name finds nothing); write text=OK",
     0},
    {"comment with a semicolon", "OraculixMainForm.ini", "[MAIN]\n", "[MAIN]\n; the answers\n",
     "OraculixMainForm.ini:18:1: warning: `;` does not start a comment for the program, `#` does, "
     "so it reads this line as nothing it knows; start the comment with #",
     0},
    {"transparency past 100", "OraculixMainForm.ini", "color=0xFFFFFF",
     "color=0xFFFFFF\ntransparency=150",
     "OraculixMainForm.ini:11:1: warning: `transparency` in [LabelVersion]: 150 is outside 0 to "
     "100, the percent of the background that shows through; the program blends with 150 "
     "percent all the same, so the colours overshoot and come out wrong; write a number from 0 "
     "(opaque) to 100",
     0},
    {"negative transparency", "OraculixMainForm.ini", "color=0xFFFFFF",
     "color=0xFFFFFF\ntransparency=-5",
     "OraculixMainForm.ini:11:1: warning: `transparency` in [LabelVersion]: -5 is outside 0 to "
     "100, the percent of the background that shows through; the program blends with "
     "4294967291 percent all the same, so the colours overshoot and come out wrong; write a "
     "number from 0 (opaque) to 100",
     0},
    {"region of three numbers", "resources.ini", "normal=0,0,19,9", "normal=0,0,19",
     "resources.ini:5:1: error: `normal` in [button]: `0,0,19` holds 3 of the 4 numbers the "
     "program "
     "reads here, so the region is 0, 0, 0, 0; write 4 numbers separated by commas",
     1},
    {"region outside its bitmap", "resources.ini", "normal=0,0,19,9", "normal=0,0,20,9",
     "resources.ini:5:1: error: region `normal` (0, 0, 20, 9) is not inside the 20x10 bitmap of "
     "[button]; what lies outside is not drawn (right and bottom are inclusive: at most 19, 9)",
     1},
    {"missing bitmap", "resources.ini", "fileName=button.bmp", "fileName=buton.bmp",
     "resources.ini:4:1: error: `buton.bmp`: no such file; the resource [button] is left out and "
     "nothing is drawn for it",
     1},
    {"font name typo", "OraculixMainForm.ini", "font=font_default", "font=font_defualt",
     "OraculixMainForm.ini:4:1: error: `font` in [Form]: no font `font_defualt` in fonts.ini, so "
     "the text in it is not drawn (did you mean `font_default`?)",
     1},
    {"resource name typo", "OraculixMainForm.ini", "resource=button", "resource=buton",
     "OraculixMainForm.ini:24:1: error: `resource` in [CancelButton]: no resource `buton` in "
     "resources.ini, so nothing is drawn from it (did you mean `button`?)",
     1},
    {"font type", "font_main.ini", "fontType=fixed", "fontType=Fixed",
     "font_main.ini:2:1: error: fontType `Fixed` is not a kind of font the program knows, so the "
     "font `font_main` is left out and no answer is drawn at all (did you mean `fixed`?)",
     1},
    {"button off screen", "OraculixMainForm.ini", "x=10", "x=30",
     "OraculixMainForm.ini:21:1: error: the Cancel button (30, 48, 49, 57) lies partly off the "
     "40x60 screen, so what lies off it is not seen or tapped; move it inside 0, 0, 39, 59",
     1},
    {"answer too wide", "current.mui", "a1=Yes", "a1=Yes, beyond all doubt",
     "current.mui:4:1: error: the answer `a1` is 42 pixels wide, the answer area 40x30, so its "
     "sides are cut off; break it with & or shorten it",
     1},
    {"UTF-8 answer", "current.mui", "a1=Yes", "a1=Sí",
     "current.mui:4:1: error: the file is UTF-8, but the program reads Windows-1252, so `í` "
     "shows as `Ã<U+00AD>`; convert it with `oraculix-skin answers`",
     1},
    {"byte-order mark", "OraculixMainForm.ini", "[Form]", "\xEF\xBB\xBF[Form]",
     "OraculixMainForm.ini:1:1: error: UTF-8 byte-order mark before `[Form]`: the program reads it "
     "as part of the line, so `[Form]` is lost and its keys fall outside it; save the file "
     "without it",
     1},
    {"byte-order mark before a comment", "OraculixMainForm.ini", "[Form]",
     "\xEF\xBB\xBF# the form\n[Form]",
     "OraculixMainForm.ini:1:1: warning: UTF-8 byte-order mark: the program reads it as part of "
     "the first line, here a comment; save the file without it",
     0},
    {"tab before a key", "OraculixMainForm.ini", "x=10", "\tx=10",
     "OraculixMainForm.ini:21:2: error: tab before the key `x`: the tab is part of the name, so "
     "the "
     "program ignores the key and `x` takes its default 0; indent with spaces or not at all",
     1},
    {"key in another case in resources.ini", "resources.ini", "fileName=button.bmp",
     "filename=button.bmp",
     "resources.ini:4:1: error: unknown key `filename` in [button]; the program ignores it and "
     "finds "
     "no `fileName`, so the resource `button` is left out and nothing is drawn from it (did you "
     "mean `fileName`?)",
     1},
    {"colour without 0x", "OraculixMainForm.ini", "color=0x101010", "color=E6DCFF",
     "OraculixMainForm.ini:25:1: error: `color` in [CancelButton]: `E6DCFF` is not a number; it "
     "reads as 0; a colour is one hexadecimal number: write 0xE6DCFF",
     1},
    {"colour as red, green, blue", "OraculixMainForm.ini", "color=0x101010", "color=255,241,204",
     "OraculixMainForm.ini:25:1: error: `color` in [CancelButton]: `255,241,204` is not a number; "
     "it "
     "reads as 255; a colour is one hexadecimal number: write 0xFFF1CC",
     1},
    {"colour key misspelt", "OraculixMainForm.ini", "answerTextColor=", "answerTextColour=",
     "OraculixMainForm.ini:18:1: error: unknown key `answerTextColour` in [MAIN]; the program "
     "ignores it, and `answerTextColor` takes its default 0xFFFFFF (did you mean "
     "`answerTextColor`?)",
     1},
    {"region of letters", "resources.ini", "normal=0,0,19,9", "normal=abc",
     "resources.ini:5:1: error: `normal` in [button]: `abc` holds 1 of the 4 numbers the program "
     "reads here, and `abc` is not a number, so the region is 0, 0, 0, 0; write 4 numbers "
     "separated by commas",
     1},
    {"UTF-8 quotation mark", "current.mui", "a1=Yes", "a1=\xE2\x80\x9DYes",
     "current.mui:4:1: error: the file is UTF-8, but the program reads Windows-1252, so "
     "`\xE2\x80\x9D` "
     "shows as `\xC3\xA2\xE2\x82\xAC\\x9D`; convert it with `oraculix-skin answers`",
     1},
    {"button text wider than the button", "OraculixMainForm.ini", "text=OK", "text=Cancel it all",
     "OraculixMainForm.ini:23:1: warning: the button text `Cancel it all` is 26 pixels wide in "
     "font_default; the button holds 20, so both its ends are cut off; make the font smaller "
     "(`oraculix-skin font FACE.ttf DIR/font_default --size PX`), floating (`--floating` gives "
     "each character its own width) or the text shorter",
     0},
    {"version label taller than the label", "OraculixMainForm.ini", "height=4", "height=1",
     "current.mui:2:1: warning: the version label `v.0.4 Test` is 2 pixels high in font_default; "
     "the label holds 1, so its top and bottom are cut off; make the font smaller (`oraculix-skin "
     "font FACE.ttf DIR/font_default --size PX`) or the label taller (`height`)",
     0},
    {"effect time zero", "OraculixMainForm.ini", "answerEffectTime=400", "answerEffectTime=0",
     "OraculixMainForm.ini:19:1: warning: answerEffectTime 0: answers show at once, without fading "
     "in; the shipped skins use 800",
     0},
};

// Goes through kCases with one edit a row. The wording is part of what is tested, so a changed
// message in the tool means a changed row here.
TEST(Check, ReportsEachMistakeAsTheProgramTakesIt) {
    for (const Case& c : kCases) {
        // A new folder for each row keeps one row's mistake out of the next; the skin is written
        // afresh before it is changed.
        TempFolder folder;
        WriteSkin(folder);
        Change(folder, c.file, c.from, c.to);
        const Result result = Check(folder);
        if (c.finding[0] != '\0') {
            // The added line break means the finding must run to the end of its line, so a message
            // that goes on with further words does not match. Other lines may stand before or
            // after it: this test does not ask that the finding be the only one.
            EXPECT_NE(result.out.find(std::string(c.finding) + "\n"), std::string::npos)
                << c.name << "\n"
                << result.out;
        }
        // The whole output is printed on failure, because a wrong status often comes from a second
        // finding that the search above does not look at.
        EXPECT_EQ(result.status, c.status) << c.name << "\n" << result.out;
    }
}

// A case that replaces or adds a whole file, for mistakes that an edit of one piece of text cannot
// make: an empty file, other line ends, pictures, sounds and extra languages.
struct FileCase {
    const char* name;
    const char* file;
    // A std::string and not a C string, because pictures and sounds hold zero bytes that would end
    // a C string early.
    std::string contents;  // the file's whole new contents
    // Searched for as a piece of the output. Rows that end in a line break pin the end of the line
    // too; the others give only the beginning of a longer message or leave its end open.
    const char* finding;
};

// The contents of a font_main.ini that turns the fixture's fixed font into a floating one. Such a
// font takes its character rectangles from font_main.rcs, so the test that uses this writes both
// files.
std::string FloatingFont() {
    return "[GENERAL]\nfontType=floating\nbackgroundColor=0\n";
}

// Gives all the characters the same rectangle, which is enough where only the number of records or
// their reach matters. The count must not be negative: the cast would turn it into a huge size.
std::vector<Rect> Glyphs(int count, const Rect& each) {
    return std::vector<Rect>(static_cast<std::size_t>(count), each);
}

// Checks the finding only and not the exit status, since the rows mix errors and warnings and
// FileCase carries no status.
TEST(Check, ReportsWhatWholeFilesDo) {
    // The sizes are picked to cross a limit. The long comment line is 2 + 300 = 302 bytes, past
    // 254. The large sound is a valid wave file plus as many zero bytes as the limit allows, so it
    // is over by the length of that wave file. The overrunning sound keeps what follows the first
    // 8 bytes, the RIFF tag and size, and claims 1000 bytes instead. `v.0.4 Far too long a name`
    // has 25 characters of 2 pixels, so 50 in a label of 40. The black button has 20 x 10 = 200
    // pixels.
    const FileCase cases[] = {
        {"empty form file", "OraculixMainForm.ini", "",
         "OraculixMainForm.ini: error: empty file; every setting in it takes its default"},
        {"CR-only line ends", "current.mui", "[MAIN]\rName=Test\r[ANSWERS]\ra1=Yes\r",
         "current.mui:1:1: error: CR-only line ends: the program reads the file as one long line, "
         "so its sections and keys are lost; save it with LF or CR LF line ends"},
        {"long line", "current.mui",
         "[MAIN]\nName=Test\n# " + std::string(300, 'x') + "\n[ANSWERS]\na1=Yes\n",
         "current.mui:3:1: warning: line longer than 254 bytes; the program reads it in pieces of "
         "255 bytes, each taken as a line of its own: split it"},
        {"repeated key", "resources.ini",
         "[background]\nfileName=background.bmp\n[button]\nfileName=button.bmp\n"
         "normal=0,0,19,9\nnormal=0,0,5,5\n",
         "resources.ini:6:1: warning: key `normal` is repeated in [button]; the program keeps the "
         "first (line 5) and ignores this one"},
        {"font picture of 24 bits", "font_main.bmp",
         testing_support::BmpTrueColor(32, 32, std::vector<std::uint32_t>(32 * 32, 0xFFFFFF)),
         "font_main.bmp: error: a 24-bit picture; a font picture is an 8-bit palette .bmp, so the "
         "font `font_main` is left out and no answer is drawn at all: make the font with "
         "`oraculix-skin font`"},
        {"sound SDL cannot play", "answer.wav", "RIFF....WAVEjunk",
         "answer.wav: warning: SDL cannot play it"},
        {"sound larger than the program plays", "answer.wav",
         WaveFile() + std::string(device::kLargestWaveFile, '\0'),
         "answer.wav: error: the sound is 16 MiB; the program refuses a sound file over 16 MiB, "
         "so no sound plays on an answer"},
        {"sound whose chunks overrun the file", "answer.wav",
         "RIFF" + testing_support::U32(1000) + WaveFile().substr(8),
         "answer.wav: warning: SDL cannot play it (it is no RIFF WAVE file whose chunks fit it)"},
        {"language file whose name is too wide", "languages/xx.mui",
         "[MAIN]\nName=Far too long a name\n[ANSWERS]\na1=Yes\n",
         "languages/xx.mui:2:1: warning: the version label `v.0.4 Far too long a name` is 50 "
         "pixels "
         "wide in font_default; the label holds 40, so both its ends are cut off; make the font "
         "smaller (`oraculix-skin font FACE.ttf DIR/font_default --size PX`), floating "
         "(`--floating` gives each character its own width) or the Name shorter\n"},
        {"language file with a long answer", "languages/xx.mui",
         "[MAIN]\nName=X\n[ANSWERS]\na1=Yes\na2=Yes, beyond all doubt\n",
         "languages/xx.mui:5:1: error: the answer `a2` is 42 pixels wide, the answer area 40x30, "
         "so "
         "its sides are cut off; break it with & or shorten it\n"},
        {"a file beside its name in another case", "BACKGROUND.BMP",
         testing_support::BmpTrueColor(40, 60, std::vector<std::uint32_t>(40 * 60, 0)),
         "background.bmp: warning: `BACKGROUND.BMP` and `background.bmp` differ only in letter "
         "case, which the handheld's file names ignore, so it keeps one of them; the program "
         "opens `background.bmp`: remove or rename the others"},
        {"a language beside its name in another case", "languages/EN.mui",
         "[MAIN]\nName=X\n[ANSWERS]\na1=Yes\na2=No\n",
         "languages/EN.mui: warning: `EN.mui` and `en.mui` differ only in letter case, which the "
         "handheld's file names ignore, so it keeps one of them; the program opens none of them"},
        {"language of fewer answers than current.mui", "languages/xx.mui",
         "[MAIN]\nName=X\n[ANSWERS]\na1=Yes\n",
         "languages/xx.mui:3:1: warning: holds 1 answers, current.mui 2: a user who chooses this "
         "language gets another number of answers; give every language one for each answer of "
         "the others"},
        {"black pixels under colour key 0", "button.bmp",
         testing_support::BmpTrueColor(20, 10, std::vector<std::uint32_t>(20 * 10, 0)),
         "OraculixMainForm.ini:20:1: warning: the colour key of the Cancel button is 0 (black) and "
         "its bitmap has 200 black pixels, which are not drawn; set transparentColor to a colour "
         "the picture does not use, such as 0xFF00FF"},
    };
    for (const FileCase& c : cases) {
        TempFolder folder;
        WriteSkin(folder);
        // Gives the rows about languages a sound neighbour: EN.mui needs an en.mui to clash with.
        // It has two answers, as current.mui does, so it does not itself set off the finding about
        // differing numbers of answers. The row's own file is written later, so it would win if
        // the names were the same.
        folder.Write("languages/en.mui", "[MAIN]\nName=X\n[ANSWERS]\na1=Yes\na2=No\n");
        // This row needs a second file changed, which FileCase cannot express, so it is picked out
        // by its name. Renaming the row without this string would leave the colour key at 0xFF00FF
        // and the finding would not come.
        if (std::string(c.name) == "black pixels under colour key 0") {
            // Taking the transparentColor line out makes the key fall back to 0, black. The colour
            // line before it is part of the search text so that the one in the Cancel button's
            // section is hit. With no line left to point at, the finding names the section's own
            // line, 20.
            Change(folder, "OraculixMainForm.ini", "color=0x101010\ntransparentColor=0xFF00FF\n",
                   "color=0x101010\n");
        }
        // Creates the file or replaces the fixture's. The two rows on letter case need a file
        // system that keeps `BACKGROUND.BMP` and `background.bmp` apart; on one that does not,
        // this would overwrite the first file and there would be nothing to report.
        folder.Write(c.file, c.contents);
        const Result result = Check(folder);
        EXPECT_NE(result.out.find(c.finding), std::string::npos) << c.name << "\n" << result.out;
    }
}

// The .rcs file holds one rectangle a character, and the first record belongs to code 1. Both rows
// describe errors, so the status is fixed at 1.
TEST(Check, MetricsOfAFloatingFont) {
    struct MetricsCase {
        const char* name;
        std::string metrics;
        const char* finding;
    };
    // With 3 records only codes 1 to 3 have a rectangle, and `Y`, the first letter of the answer
    // `Yes`, is code 89. In the second row the rectangles start at 30 and reach to 40, while the
    // font picture is 32 pixels wide, so its last column is 31. All 255 records share that
    // rectangle, so all are counted and the first is named.
    const MetricsCase cases[] = {
        {"fewer records than the answers use", testing_support::RcsFile(3, Glyphs(3, {0, 0, 1, 1})),
         "current.mui:4:1: error: the answer `a1` holds `Y` (code 89), but font_main.rcs has only "
         "3 "
         "records, so it has no rectangle of its own; make the font with `oraculix-skin font`"},
        {"records outside the picture",
         testing_support::RcsFile(255, Glyphs(255, {30, 30, 40, 31})),
         "font_main.rcs: error: 255 records reach outside the font picture (32x32), the first that "
         "of `\\x01` (code 1); what lies outside is not drawn"},
    };
    for (const MetricsCase& c : cases) {
        TempFolder folder;
        WriteSkin(folder);
        // The type in font_main.ini and the records in font_main.rcs go together: with the
        // fixture's fixed type, the records would not be what decides the character widths.
        folder.Write("font_main.ini", FloatingFont());
        folder.Write("font_main.rcs", c.metrics);
        const Result result = Check(folder);
        EXPECT_NE(result.out.find(c.finding), std::string::npos) << c.name << "\n" << result.out;
        EXPECT_EQ(result.status, 1) << c.name;
    }
}

// Puts three faults in one skin to show that they are reported side by side: losing fonts.ini does
// not keep check from looking at the sound and the button.
TEST(Check, MissingFilesAndPicturesOfOtherFormats) {
    TempFolder folder;
    WriteSkin(folder);
    std::remove((folder.Host() + "/fonts.ini").c_str());
    std::remove((folder.Host() + "/answer.wav").c_str());
    // The name still ends in .bmp, so only the first bytes, the PNG signature, can tell check what
    // the picture is. The rest need not be a valid picture.
    folder.Write("button.bmp", "\x89PNG\r\n\x1A\nrest of a picture");
    const Result result = Check(folder);
    EXPECT_NE(result.out.find("fonts.ini: error: no such file; the program reads this file at "
                              "start and goes on without it"),
              std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("answer.wav: error: no such file; no sound plays on an answer"),
              std::string::npos);
    EXPECT_NE(result.out.find("resources.ini:4:1: error: `button.bmp` is a PNG picture, which the "
                              "program does not load here; the resource [button] is left out and "
                              "nothing is drawn for it: convert it with `oraculix-skin picture "
                              "button.bmp button.bmp`"),
              std::string::npos)
        << result.out;
    EXPECT_EQ(result.status, 1);
}

// One mistake, one finding: not its consequences (the button's text in a face of 1x1) too.
TEST(Check, ARegionOfLettersIsOneFinding) {
    // The same edit as the `region of letters` row in kCases, but here the output is compared
    // whole. That row would still pass if check added a complaint about the button's text; this
    // test would not.
    TempFolder folder;
    WriteSkin(folder);
    Change(folder, "resources.ini", "normal=0,0,19,9", "normal=abc");
    EXPECT_EQ(Check(folder).out,
              "resources.ini:5:1: error: `normal` in [button]: `abc` holds 1 of the 4 numbers the "
              "program reads here, and `abc` is not a number, so the region is 0, 0, 0, 0; write "
              "4 numbers separated by commas\n1 error, 0 warnings\n");
}

// Each file is missed in its own way, and the finding must say what the user would see. A lost
// font picture is reported against the .ini of the font, not against the picture.
TEST(Check, SaysWhatAMissingFileMeans) {
    const struct {
        const char* file;
        const char* finding;
    } cases[] = {
        {"current.mui",
         "current.mui: error: no such file; the version label reads \"v.0.4 Damaged\" and the "
         "oracle answers only Yes or No; copy a file of languages/ over it, such as `cp "
         "languages/en.mui current.mui`\n"},
        {"font_main.bmp",
         "font_main.ini: error: `font_main.bmp`: no such file; the font `font_main` is left out "
         "and no answer is drawn at all\n"},
        {"font_default.bmp",
         "font_default.ini: error: `font_default.bmp`: no such file; the font `font_default` is "
         "left out and the version label and the Cancel button's text are not drawn\n"},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        WriteSkin(folder);
        // The finding for current.mui proposes copying languages/en.mui over it, so that file has
        // to be in the folder for the advice to make sense.
        folder.Write("languages/en.mui", "[MAIN]\nName=English\n[ANSWERS]\na1=Yes\n");
        std::filesystem::remove(folder.Host() + "/" + c.file);
        const Result result = Check(folder);
        EXPECT_NE(result.out.find(c.finding), std::string::npos) << c.file << "\n" << result.out;
        EXPECT_EQ(result.status, 1) << c.file;
    }
}

// Without --screen, check lays the skin out on the screen the program would run it on.
// One rule for check, preview and reveal: --screen, else the background's size when it is
// one of the handheld's screens, else 240x320; a note names the command line that shows the
// skin so whenever `oraculix --skin DIR` would not.
TEST(Check, TheScreenIsTheBackgroundsWhenItIsAHandheldsElseTheProgramsOwn) {
    // The rows cover the rule's branches. 200x300 and 300x400 are no handheld's screen, so 240x320
    // is used; 480x640 is one, so it is used and a note says so; with `--screen 240x320` the
    // option wins over the same background. The button is 20 wide, so at x=300 it ends at 319:
    // inside 480, but wholly past column 239.
    const struct {
        const char* name;
        int width, height;  // the background's size
        const char* buttonX;
        std::vector<std::string> args;
        // Compared with the start of the output, so it may stop in the middle of a line. In the
        // note it stops just before the folder, whose name differs from run to run.
        const char* first;  // the first line check prints, without the folder's name
        int status;
    } cases[] = {
        {"smaller background",
         200,
         300,
         "x=10",
         {},
         "OraculixMainForm.ini:2:1: warning: the background is 200x300, the screen 240x320: the "
         "program draws it at the top left corner, so the rest of the screen stays black; make "
         "the picture 240x320 (or check the skin with --screen 200x300 if it is made for that "
         "screen)",
         0},
        {"background of no handheld's screen",
         300,
         400,
         "x=10",
         {},
         "OraculixMainForm.ini:2:1: warning: the background is 300x400, the screen 240x320",
         0},
        {"a skin for the VGA screen",
         480,
         640,
         "x=300",
         {},
         "OraculixMainForm.ini: note: laid out on the 480x640 screen, the size of its "
         "background, which `oraculix --skin ",
         0},
        {"a VGA skin on the program's own screen",
         480,
         640,
         "x=10",
         {"--screen", "240x320"},
         "OraculixMainForm.ini:2:1: warning: the background is 480x640, the screen 240x320: the "
         "program draws it at the top left corner, so what lies past 240x320 is cut off",
         0},
        {"a button off a 240x320 skin",
         240,
         320,
         "x=300",
         {},
         "OraculixMainForm.ini:21:1: error: the Cancel button (300, 48, 319, 57) lies wholly off "
         "the 240x320 screen",
         1},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        WriteSkin(folder);
        // Only the picture's size matters to these cases; it is filled with a single colour.
        folder.Write("background.bmp",
                     testing_support::BmpTrueColor(
                         c.width, c.height,
                         std::vector<std::uint32_t>(static_cast<std::size_t>(c.width * c.height),
                                                    0x203080)));
        // Rows with `x=10` replace the text with itself, which changes nothing but still confirms
        // that the fixture has the line.
        Change(folder, "OraculixMainForm.ini", "x=10", c.buttonX);
        std::vector<std::string> args = {"check", folder.Host()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Result result = Kit(args);
        // Searching backwards from position 0 can only match at position 0, so this tests that the
        // output begins with the text. A finding that sorted before it would fail the case.
        EXPECT_EQ(result.out.rfind(c.first, 0), 0u) << c.name << "\n" << result.out;
        EXPECT_EQ(result.status, c.status) << c.name << "\n" << result.out;
        // The preview goes into a folder of its own, so the skin folder holds nothing but the
        // skin.
        TempFolder out;
        args[0] = "preview";
        // Turns the check command into a preview one. The output path goes in at index 2, after
        // the folder and before the options: {"check", DIR, "--screen", "240x320"} becomes
        // {"preview", DIR, OUT/p.png, "--screen", "240x320"}.
        args.insert(args.begin() + 2, out.Host() + "/p.png");
        const Result preview = Kit(args);
        // Preview succeeds in all the rows, also in the last, where check returns 1: a button off
        // the screen is no reason not to draw the skin.
        EXPECT_EQ(preview.status, 0) << c.name << "\n" << preview.err;
        const bool noted = result.out.find(": note: ") != std::string::npos;
        // Preview must print its note exactly when check does, which shows that both choose the
        // screen by the same rule. Check puts the note among its findings on standard output,
        // preview on standard error.
        EXPECT_EQ(
            preview.err.find("oraculix-skin preview: note: laid out on the ") != std::string::npos,
            noted)
            << c.name << "\n"
            << preview.err;
    }
}

// Covers both directions: a file on disk whose letter case differs from the name the program uses,
// and a name in resources.ini whose case differs from the file on disk. In both, the finding gives
// the name as it is on disk.
TEST(Check, AFileNamedInAnotherCaseIsReadAndChecked) {
    TempFolder folder;
    WriteSkin(folder);
    Change(folder, "OraculixMainForm.ini", "x=0", "x=30");
    std::filesystem::rename(folder.Host() + "/OraculixMainForm.ini",
                            folder.Host() + "/oraculixmainform.ini");
    Change(folder, "resources.ini", "fileName=button.bmp", "fileName=Button.BMP");
    // The PNG bytes serve as a marker: the finding about them can only come if `Button.BMP` led
    // check to open button.bmp.
    folder.Write("button.bmp", "\x89PNG\r\n\x1A\nrest of a picture");
    const Result result = Check(folder);
    EXPECT_NE(result.out.find("oraculixmainform.ini:6:1: error: the version label"),
              std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("resources.ini:4:1: error: `button.bmp` is a PNG picture"),
              std::string::npos)
        << result.out;
}

TEST(Check, FindingsAreSortedByFileAndLineThenCounted) {
    TempFolder folder;
    WriteSkin(folder);
    Change(folder, "OraculixMainForm.ini", "y=48", "y=4B");
    Change(folder, "OraculixMainForm.ini", "resource=background", "resource=backgroud");
    Change(folder, "OraculixMainForm.ini", "answerEffectTime=400", "answerEffectTime=0");
    Change(folder, "current.mui", "a1=Yes", "a1=Sí");
    const Result result = Check(folder);
    std::vector<std::string> lines;
    std::istringstream in(result.out);
    for (std::string line; std::getline(in, line);) {
        // Keeps what stands before the first colon and space, that is file, line and column. The
        // closing line has no such pair, so find returns npos and substr keeps it whole, which is
        // how the counts come to be compared as well.
        lines.push_back(line.substr(0, line.find(": ")));
    }
    // The misspelt background, `4B` and the UTF-8 answer are the 3 errors, and the effect time of
    // 0 is the warning. OraculixMainForm.ini comes before current.mui, and a count of one is
    // written in the singular.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "OraculixMainForm.ini:2:1", "OraculixMainForm.ini:19:1",
                         "OraculixMainForm.ini:22:1", "current.mui:4:1", "3 errors, 1 warning"}));
}

// A cause that spoils the reading of a whole file comes alone, its consequences (in that
// file and in the files that need it) folded into its count.
TEST(Check, TheRootCauseComesFirstWithItsConsequencesFolded) {
    const struct {
        const char* file;
        const char* from;
        const char* to;
        const char* out;
    } cases[] = {
        {"fonts.ini", "[fonts]", "\xEF\xBB\xBF[fonts]",
         "fonts.ini:1:1: error: UTF-8 byte-order mark before `[fonts]`: the program reads it as "
         "part of the line, so `[fonts]` is lost and its keys fall outside it; save the file "
         "without it\n"},
        {"resources.ini", "\n", "\r", "resources.ini:1:1: error: CR-only line ends"},
    };
    // The replacement is done here and not with Change because Change stops after the first match,
    // and the row for resources.ini needs all its line ends turned into CR.
    for (const auto& c : cases) {
        TempFolder folder;
        WriteSkin(folder);
        std::ifstream in(folder.Host() + "/" + c.file, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Each search starts after the text just put in. This is needed for `[fonts]`, whose
        // replacement contains `[fonts]` again: searching from the same place would find it
        // forever. There the match at 0 becomes 3 + 7 = 10 bytes and the search goes on from 10.
        for (std::size_t at = text.find(c.from); at != std::string::npos;
             at = text.find(c.from, at + std::string(c.to).size())) {
            text.replace(at, std::string(c.from).size(), c.to);
        }
        folder.Write(c.file, text);
        const Result result = Check(folder);
        EXPECT_EQ(result.out.rfind(c.out, 0), 0u) << c.file << "\n" << result.out;
        // Two line breaks mean two lines, the root cause and the closing count. A consequence
        // listed on its own would make a third.
        EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 2) << result.out;
        // The number of findings left out is not pinned, only the words around it, so a new check
        // that adds a consequence does not break this test.
        EXPECT_NE(result.out.find("\n1 error, 0 warnings; "), std::string::npos) << result.out;
        EXPECT_NE(result.out.find(" more follow from it and are left out: mend it and check "
                                  "again\n"),
                  std::string::npos)
            << result.out;
        EXPECT_EQ(result.status, 1);
    }
}

// Status 2 keeps a wrong command line apart from a skin with errors, which gives 1. For a folder
// that does not exist, the message goes to standard error and standard output stays empty, so a
// reader of the findings gets none.
TEST(Check, BadUseIsAUsageError) {
    TempFolder folder;
    EXPECT_EQ(Kit({"check"}).status, 2);
    EXPECT_EQ(Kit({"check", folder.Host(), "--screen", "wide"}).status, 2);
    const Result missing = Kit({"check", folder.Host() + "/nothing"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("nothing: does not exist"), std::string::npos);
    EXPECT_EQ(missing.out, "");
    EXPECT_EQ(Kit({"check", "--help"}).status, 0);
}

// ORACULIX_VERSION has to be a string literal, because the compiler joins it to the words on both
// sides of it.
TEST(Kit, HelpAndVersionGoToStandardOutput) {
    const Result version = Kit({"--version"});
    EXPECT_EQ(version.out, "oraculix-skin " ORACULIX_VERSION "\n");
    EXPECT_EQ(version.status, 0);
    const Result help = Kit({"--help"});
    for (const char* command : {"check", "preview", "reveal", "picture", "font", "answers", "new",
                                "language", "sound", "watch"}) {
        // The two spaces before and the one after make this look for the command's entry in the
        // list, so a mention of the word inside a sentence does not count. A command missing from
        // the list in the loop is not tested.
        EXPECT_NE(help.out.find(std::string("  ") + command + " "), std::string::npos) << command;
        const Result own = Kit({"help", command});
        EXPECT_EQ(own.status, 0) << command;
        // The command's own help must begin with its usage line, with nothing printed before it.
        EXPECT_EQ(own.out.rfind(std::string("Usage: oraculix-skin ") + command, 0), 0u) << command;
    }
    EXPECT_EQ(help.err, "");
}

}  // namespace
}  // namespace skintool_test
