// Languages of the other European code pages through the kit: what cannot be shown is named
// line by line, the shipped languages show their own letters in both shipped skins exactly
// as the program shows them, and a skin without fonts for a code page says how to make them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/application.h"
#include "device/backends/headless/control.h"
#include "device/setup/paths.h"
#include "oracle/main_form.h"
#include "png_reader.h"
#include "skin_fixture.h"
#include "skintool/formats/codepage.h"

namespace skintool_test {
namespace {

namespace fs = std::filesystem;

std::string Source() {
    const char* source = std::getenv("ORACULIX_SOURCE_DIR");
    return source != nullptr ? source : ".";
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

constexpr char kSupported[] =
    "it supports Windows-1252 (Western), 1250 (Central European), 1251 (Cyrillic), 1253 "
    "(Greek), 1254 (Turkish) and 1257 (Baltic)";

TEST(CodePages, WhatCannotBeShownIsNamedOnEveryLine) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> errors;  // each a line of standard error, after the file name
    };
    const Case cases[] = {
        {"Hebrew",
         "Yes\n\xD7\x9B\xD7\x9F\nNo\n\xD7\x9C\xD7\x90\n",
         {":2:1: error: `\xD7\x9B` and `\xD7\x9F` are written right to left, which the program "
          "does not draw",
          ":4:1: error: `\xD7\x9C` and `\xD7\x90` are written right to left, which the program "
          "does not draw"}},
        {"Arabic",
         "\xD9\x86\xD8\xB9\xD9\x85\n",
         {":1:1: error: `\xD9\x86`, `\xD8\xB9` and `\xD9\x85` are written right to left, which "
          "the program does not draw"}},
        {"Japanese and Thai",
         "\xE3\x81\xAF\xE3\x81\x84\nOK\n\xE0\xB8\x8A\xE0\xB9\x88\n",
         {":1:1: error: no code page the program supports holds `\xE3\x81\xAF` and "
          "`\xE3\x81\x84`; " +
              std::string(kSupported),
          ":3:1: error: no code page the program supports holds `\xE0\xB8\x8A` and "
          "`\xE0\xB9\x88`; " +
              std::string(kSupported)}},
        {"Hindi after a Latin word",
         "Ha \xE0\xA4\xB9\xE0\xA4\xBE\n",
         {":1:4: error: no code page the program supports holds `\xE0\xA4\xB9` and "
          "`\xE0\xA4\xBE`; " +
          std::string(kSupported)}},
        {"Greek and Cyrillic",
         "OK\n\xCE\x9D\xCE\xB1\xCE\xB9\n\xD0\x94\xD0\xB0\n",
         {":2:1: error: `\xCE\x9D` is Greek, but `\xD0\x94` on line 3 is Cyrillic: no code page "
          "holds both, and a language has one",
          ":3:1: error: `\xD0\x94` is Cyrillic, but `\xCE\x9D` on line 2 is Greek: write the "
          "language in one of the two scripts"}},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        folder.Write("in.txt", c.text);
        const std::string out = folder.Host() + "/out.mui";
        const Result result = Kit({"answers", folder.Host() + "/in.txt", out, "--name", "X"});
        EXPECT_EQ(result.status, 1) << c.what;
        std::string expected;
        for (const std::string& error : c.errors) {
            expected += folder.Host() + "/in.txt" + error + "\n";
        }
        EXPECT_EQ(result.err, expected) << c.what;
        EXPECT_FALSE(fs::exists(out)) << c.what;
    }
}

TEST(CodePages, TheFirstCodePageThatHoldsItAllIsWrittenInTheFile) {
    struct Case {
        const char* text;
        const char* name;
        const char* codePage;  // nullptr: none asked for
        int status;
        const char* inFile;  // expected in the file, or in standard error when it fails
    };
    const Case cases[] = {
        {"Oui\nPeut-\xC3\xAA"
         "tre\n",
         "Fran\xC3\xA7"
         "ais",
         nullptr, 0,
         "Name=Fran\xE7"
         "ais\n\n"},
        {"Tak\nMo\xC5\xBC"
         "e\n",
         "Polski", nullptr, 0, "CodePage=1250\n"},
        {"\xD0\x94\xD0\xB0\n", "\xD0\xA0\xD1\x83\xD1\x81", nullptr, 0, "a01=\xC4\xE0\n"},
        {"\xCE\x9D\xCE\xB1\xCE\xB9\n", "Greek", nullptr, 0, "CodePage=1253\n"},
        {"Evet\nBelki\n",
         "T\xC3\xBCrk\xC3\xA7"
         "e",
         "1254", 0, "CodePage=1254\n"},
        {"Taip\n", "Lietuvi\xC5\xB3", nullptr, 0, "CodePage=1257\n"},
        // The name counts: a Cyrillic name with Greek answers is two scripts.
        {"\xCE\x9D\xCE\xB1\xCE\xB9\n", "\xD0\xA0\xD1\x83\xD1\x81", nullptr, 1,
         "in --name, `\xD0\xA0` is Cyrillic, but `\xCE\x9D` on line 1 is Greek"},
        {"Yes\n", "English", "1255", 2, "--codepage takes 1252, 1250, 1251, 1253, 1254 or 1257"},
        {"\xD0\x94\xD0\xB0\n", "X", "1253", 1,
         ":1:1: error: `\xD0\x94` and `\xD0\xB0` are not Windows-1253 (Greek) characters, the "
         "code page asked for"},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        folder.Write("in.txt", c.text);
        const std::string out = folder.Host() + "/out.mui";
        std::vector<std::string> args{"answers", folder.Host() + "/in.txt", out, "--name", c.name};
        if (c.codePage != nullptr) {
            args.insert(args.end(), {"--codepage", c.codePage});
        }
        const Result result = Kit(args);
        EXPECT_EQ(result.status, c.status) << c.text << result.err;
        const std::string said = c.status == 0 ? ReadAll(out) : result.err;
        EXPECT_NE(said.find(c.inFile), std::string::npos) << said;
        if (c.status == 0 && std::string(c.inFile).rfind("Name=Fran", 0) == 0) {
            EXPECT_EQ(said.find("CodePage"), std::string::npos) << "1252 is written as before";
        }
    }
}

std::vector<std::uint16_t> Narrowed(const Decoded& image) {
    std::vector<std::uint16_t> frame;
    for (std::size_t at = 0; at + 2 < image.rgb.size(); at += 3) {
        frame.push_back(static_cast<std::uint16_t>(
            (image.rgb[at] >> 3) << 11 | (image.rgb[at + 1] >> 2) << 5 | image.rgb[at + 2] >> 3));
    }
    return frame;
}

// The program itself with the skin in folder and its current.mui, showing its one answer to
// its end after a tap.
std::vector<std::uint16_t> ProgramFrame(const std::string& folder, int width, int height) {
    headless::Reset();
    headless::SetScreenSize(width, height);
    device::SetProgramLocation(u"\\Program Files\\Oraculix\\oraculix", folder);
    HApplication application;
    OraculixMainForm form;
    const Rect area = form.answerLabel->GetScreenRect();
    const int x = (area.left + area.right) / 2;
    const int y = (area.top + area.bottom) / 2;
    headless::InjectAt(100, {backend::InputEvent::Kind::StylusDown, x, y, 0});
    headless::InjectAt(100, {backend::InputEvent::Kind::StylusUp, x, y, 0});
    headless::InjectAt(100 + static_cast<std::uint32_t>(form.answerEffectTime) + 500,
                       {backend::InputEvent::Kind::CloseRequested});
    RunApplication(application, form, nullptr);
    return headless::Frame();
}

// The answers of data/languages/CODE.txt, as the translator wrote them.
std::vector<std::string> AnswersOf(const std::string& code) {
    std::ifstream in(Source() + "/data/languages/" + code + ".txt");
    std::vector<std::string> answers;
    bool header = true;
    for (std::string line; std::getline(in, line);) {
        if (header) {
            header = !line.empty();
        } else if (!line.empty()) {
            answers.push_back(line);
        }
    }
    return answers;
}

// Each new language, in both shipped skins: the preview of two of its answers is the frame
// the program shows with the language as its current.mui, and its letters are drawn with the
// fonts of its code page: not as the Western font's letters of the same bytes, and not as
// question marks.
TEST(CodePages, ShippedLanguagesShowTheirOwnLettersAsTheProgramDoes) {
    struct Skin {
        const char* name;
        int width;
        int height;
    };
    constexpr Skin kSkins[] = {{"default", 240, 320}, {"vga", 480, 640}};
    for (const char* code : {"pl", "cs", "ru", "uk", "el", "tr"}) {
        const std::vector<std::string> answers = AnswersOf(code);
        ASSERT_EQ(answers.size(), 24u) << code;
        for (const Skin& skin : kSkins) {
            const std::string shipped = Source() + "/skins/" + skin.name;
            const std::string mui = ReadAll(shipped + "/languages/" + code + ".mui");
            const std::size_t list = mui.find("[ANSWERS]\n");
            ASSERT_NE(list, std::string::npos) << code;
            const std::size_t first = list + 10;
            // The first two answers with a letter Windows-1252 does not have.
            std::vector<std::size_t> chosen;
            for (std::size_t i = 0; i < answers.size() && chosen.size() < 2; ++i) {
                std::string western;
                if (!skintool::Utf8ToCodePage(1252, answers[i], western)) {
                    chosen.push_back(i);
                }
            }
            ASSERT_EQ(chosen.size(), 2u) << code;
            for (std::size_t index : chosen) {
                // The skin with this one answer as its language: the program's own frame.
                std::size_t line = first;
                for (std::size_t i = 0; i < index; ++i) {
                    line = mui.find('\n', line) + 1;
                }
                const std::string answerLine = mui.substr(line, mui.find('\n', line) - line);
                TempFolder copy;
                fs::copy(shipped, copy.Host(), fs::copy_options::recursive);
                const std::string head = mui.substr(0, first);
                copy.Write("current.mui", head + answerLine + "\n");
                const std::vector<std::uint16_t> program =
                    ProgramFrame(copy.Host(), skin.width, skin.height);

                const std::string out = copy.Host() + "/preview.png";
                const Result shown =
                    Kit({"preview", shipped, out, "--language", code, "--answer", answers[index]});
                ASSERT_EQ(shown.status, 0) << shown.err;
                EXPECT_EQ(Narrowed(ReadPng(out)), program) << code << " " << skin.name;

                // The same bytes without the code page: the Western fonts' letters.
                std::string western = head;
                western.erase(western.find("CodePage="), 14);
                copy.Write("current.mui", western + answerLine + "\n");
                EXPECT_NE(ProgramFrame(copy.Host(), skin.width, skin.height), program)
                    << code << " " << skin.name << ": the same frame in the Western fonts";
                std::string marks = answerLine;
                for (std::size_t i = answerLine.find('=') + 1; i < marks.size(); ++i) {
                    marks[i] = static_cast<unsigned char>(marks[i]) >= 0x80 ? '?' : marks[i];
                }
                copy.Write("current.mui", head + marks + "\n");
                EXPECT_NE(ProgramFrame(copy.Host(), skin.width, skin.height), program)
                    << code << " " << skin.name << ": the letters are question marks";
            }
        }
    }
}

// check of both shipped skins is clean with each shipped language as current.mui.
TEST(CodePages, ShippedSkinsCheckCleanInEveryLanguage) {
    for (const char* skin : {"default", "vga"}) {
        for (const char* code : {"en", "de", "fr", "es", "pl", "cs", "ru", "uk", "el", "tr"}) {
            TempFolder copy;
            fs::copy(Source() + "/skins/" + skin, copy.Host(), fs::copy_options::recursive);
            copy.Write("current.mui",
                       ReadAll(Source() + "/skins/" + skin + "/languages/" + code + ".mui"));
            const Result result = Kit({"check", copy.Host()});
            EXPECT_EQ(result.status, 0) << skin << " " << code << "\n" << result.out << result.err;
            EXPECT_NE(result.out.find("0 errors, 0 warnings"), std::string::npos)
                << skin << " " << code << "\n"
                << result.out;
        }
    }
}

// A skin of an earlier release carries no fonts for the other code pages: check and
// language add name the commands that make them, and nothing is installed.
TEST(CodePages, ASkinWithoutFontsForTheCodePageSaysHowToMakeThem) {
    TempFolder folder;
    const std::string skin = folder.Host() + "/old";
    fs::copy(Source() + "/skins/default", skin, fs::copy_options::recursive);
    const std::string fonts = ReadAll(skin + "/fonts.ini");
    std::ofstream(skin + "/fonts.ini") << fonts.substr(0, fonts.find("\n[fonts.") + 1);
    for (const char* code : {"pl", "cs", "ru", "uk", "el", "tr"}) {
        fs::remove(skin + "/languages/" + std::string(code) + ".mui");
    }
    folder.Write("bg.txt", "\xD0\x94\xD0\xB0\n");
    const Result added = Kit({"language", "add", "bg", folder.Host() + "/bg.txt", "--name",
                              "\xD0\x91\xD1\x8A\xD0\xBB\xD0\xB3\xD0\xB0\xD1\x80\xD1\x81\xD0\xBA\xD0"
                              "\xB8",
                              "--skin", skin});
    EXPECT_EQ(added.status, 1);
    EXPECT_NE(added.err.find(skin + " has no fonts for Windows-1251 (Cyrillic) (font_default, "
                                    "font_main)"),
              std::string::npos)
        << added.err;
    EXPECT_NE(added.err.find("--codepage 1251`"), std::string::npos) << added.err;
    EXPECT_NE(added.err.find("[fonts.1251] section of " + skin + "/fonts.ini"), std::string::npos)
        << added.err;
    EXPECT_FALSE(fs::exists(skin + "/languages/bg.mui"));

    fs::copy(Source() + "/skins/default/languages/uk.mui", skin + "/languages/uk.mui");
    const Result checked = Kit({"check", skin});
    EXPECT_EQ(checked.status, 1);
    EXPECT_NE(checked.out.find("languages/uk.mui:5:1: error: the language is written in "
                               "Windows-1251 (Cyrillic), but the skin has no fonts for it"),
              std::string::npos)
        << checked.out;
}

}  // namespace
}  // namespace skintool_test
