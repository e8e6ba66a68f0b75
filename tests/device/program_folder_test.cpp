// The program folder as the system reads it: the layers, the case-insensitive names, the
// locale's language and the user's language choice, all seen through the device's file reads.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <string>

#include "device/backends/core.h"
#include "device/backends/headless/control.h"
#include "device/files.h"
#include "device/host/file.h"
#include "device/host/host.h"
#include "device/host/names.h"
#include "device/setup/languages.h"
#include "device/setup/program_folder.h"
#include "support/non_regular_files.h"
#include "support/skin_files.h"

namespace {

using device::ProgramFolder;
using testing_support::TempFolder;

// The folder part must equal the prefix that ReadProgramFile puts before a name; otherwise the
// reads would miss the folder that Use sets.
constexpr char16_t kProgram[] = u"\\Program Files\\Oraculix\\oraculix";

// What the system reads for a file of its own folder; "-" when it cannot open it.
std::string ReadProgramFile(const std::string& name) {
    // Goes through the device's own fopen, so the name passes through the layers that the last
    // call of Use set up.
    crt::FILE* file = crt::fopen(("\\Program Files\\Oraculix\\" + name).c_str(), "rb");
    if (file == nullptr) {
        return "-";
    }
    std::string bytes;
    char chunk[64];
    std::size_t got = 0;
    // Files longer than 64 bytes arrive in several rounds; only the bytes really read are
    // appended, and a count of zero ends the loop.
    while ((got = crt::fread(chunk, 1, sizeof chunk, file)) > 0) {
        bytes.append(chunk, got);
    }
    crt::fclose(file);
    return bytes;
}

// The bytes of a host file; "-" when it cannot be read.
std::string HostBytes(const std::string& hostPath) {
    // Reads by host path, past the layers, so a test can tell which folder holds the bytes and not
    // just what the system would see.
    std::vector<std::uint8_t> bytes;
    return device::ReadWholeHostFile(hostPath, 1 << 20, bytes)
               ? std::string(bytes.begin(), bytes.end())
               : "-";
}

// The smallest language file the tests need. The name is given in Windows-1252 bytes, as there is
// no CodePage line, and tests compare the whole text to see which file was read.
std::string Language(const std::string& name) {
    return "[MAIN]\nName=" + name + "\n[ANSWERS]\na1=Yes\n";
}

// Gives each test a fresh skin with four languages below one temporary root. Tests add files,
// describe the folder with Installed, and put it in force with Use before they read.
class Layers : public ::testing::Test {
  protected:
    void SetUp() override {
        headless::Reset();
        // The skin's own current.mui has the same text as en.mui, so English is the result when
        // neither the locale nor the user chooses another language.
        root.Write("skin/current.mui", Language("English"));
        root.Write("skin/languages/en.mui", Language("English"));
        root.Write("skin/languages/de.mui", Language("Deutsch"));
        // The literal is split after \xe7 because the next letter, a, is a hex digit and would be
        // taken into the escape. "Espa\xf1ol" needs no split, as o is not one.
        root.Write("skin/languages/fr.mui", Language("Fran\xe7"
                                                     "ais"));
        root.Write("skin/languages/es.mui", Language("Espa\xf1ol"));
    }

    // Only describes the folders; nothing is created. The user folder does not exist until a test
    // or ChooseLanguage writes into it, so reads must also work without it.
    ProgramFolder Installed(const std::string& locale = "") const {
        ProgramFolder folder;
        folder.source = ProgramFolder::Source::Installed;
        folder.skinFolder = root.Host() + "/skin";
        folder.userFolder = root.Host() + "/user";
        folder.localeLanguage = locale;
        return folder;
    }

    // Needed again when the description changes, such as another locale, but not when files
    // change: later writes are seen by the next read.
    void Use(const ProgramFolder& folder) { device::SetProgramFolder(kProgram, folder); }

    TempFolder root;
};

TEST_F(Layers, UserFilesLieOverTheSkinFileByFile) {
    struct Case {
        const char* what;
        const char* skinFile;  // written into the skin when not null
        const char* userFile;  // written into the user folder when not null
        const char* read;      // the name the system asks for
        const char* expected;
    };
    const Case cases[] = {
        {"only in the skin", "fonts.ini", nullptr, "fonts.ini", "skin"},
        {"only in the user folder", nullptr, "fonts.ini", "fonts.ini", "user"},
        {"in both: the user's", "fonts.ini", "fonts.ini", "fonts.ini", "user"},
        {"in a sub-folder of both", "a/b.bmp", "a/b.bmp", "a\\b.bmp", "user"},
        {"case differs in the skin", "FONTS.INI", nullptr, "fonts.ini", "skin"},
        {"case differs in the user folder", "fonts.ini", "Fonts.Ini", "fonts.ini", "user"},
        {"case differs in a folder name", "Sub/x.bmp", nullptr, "SUB\\X.BMP", "skin"},
        {"Windows-1252 letters fold", "\xc3\x84RGER.bmp", nullptr, "\xe4rger.bmp", "skin"},
        {"missing everywhere", nullptr, nullptr, "fonts.ini", "-"},
    };
    for (const Case& c : cases) {
        // Each row has its own folders in place of the fixture's root, so a fonts.ini from one row
        // cannot answer the next.
        TempFolder fresh;
        ProgramFolder folder;
        folder.source = ProgramFolder::Source::Installed;
        folder.skinFolder = fresh.Host() + "/skin";
        folder.userFolder = fresh.Host() + "/user";
        // The skin folder is there even when the row puts nothing in it, while the user folder
        // exists only in rows that write a user file.
        std::filesystem::create_directories(folder.skinFolder);
        if (c.skinFile != nullptr) {
            fresh.Write(std::string("skin/") + c.skinFile, "skin");
        }
        if (c.userFile != nullptr) {
            fresh.Write(std::string("user/") + c.userFile, "user");
        }
        Use(folder);
        // In the row with "Fonts.Ini" the skin's name matches exactly and the user's only without
        // regard to case, yet the user's wins: the layer counts before the spelling. In the
        // Windows-1252 row the host name is UTF-8, and 0xE4 asked for finds the file named with
        // U+00C4.
        EXPECT_EQ(ReadProgramFile(c.read), c.expected) << c.what;
    }
}

#ifndef _WIN32
TEST_F(Layers, SeveralNamesDifferingInCaseGiveTheFirstInByteOrder) {
    root.Write("skin/answer.WAV", "second");
    root.Write("skin/Answer.wav", "first");
    Use(Installed());
    // Neither name matches exactly, so byte order decides: 'A' is 0x41 and 'a' is 0x61, which puts
    // "Answer.wav" before "answer.WAV" although it was written later.
    EXPECT_EQ(ReadProgramFile("answer.wav"), "first");
    root.Write("skin/answer.wav", "exact");
    // Now three names fit without regard to case and "Answer.wav" is still the first. Only a
    // request spelled exactly "answer.wav" gets the new file.
    EXPECT_EQ(ReadProgramFile("ANSWER.WAV"), "first");
    EXPECT_EQ(ReadProgramFile("answer.wav"), "exact");
}
#else
// Windows' own names are not case-sensitive: names differing in case are one file.
TEST_F(Layers, NamesDifferingInCaseAreOneFile) {
    root.Write("skin/answer.WAV", "second");
    // This writes over the file made just before, so "first" is the text left under either
    // spelling.
    root.Write("skin/Answer.wav", "first");
    Use(Installed());
    EXPECT_EQ(ReadProgramFile("answer.wav"), "first");
    EXPECT_EQ(ReadProgramFile("ANSWER.WAV"), "first");
}
#endif

TEST_F(Layers, WhatIsNoReadableFileInTheUserFolderGivesTheSkinsFile) {
    ORACULIX_SKIP_WITHOUT_SPECIAL_FILES();
    root.Write("skin/fonts.ini", "skin");
    root.Write("skin/resources.ini", "skin");
    root.Write("skin/answer.wav", "skin");
    // A folder with the name of a file must not hide the skin's file. This case runs on Windows
    // too, where the other two names are simply absent from the user folder.
    std::filesystem::create_directories(root.Host() + "/user/fonts.ini");
#ifndef _WIN32
    // Opening a pipe for reading waits for a writer, so a lookup that opened it without checking
    // its kind would hang the test.
    ASSERT_EQ(mkfifo((root.Host() + "/user/resources.ini").c_str(), 0600), 0);
    // The link leads to a device that opens and reads as empty, so following it would give "" and
    // not "skin".
    ASSERT_EQ(symlink("/dev/null", (root.Host() + "/user/answer.wav").c_str()), 0);
#endif
    Use(Installed());
    EXPECT_EQ(ReadProgramFile("fonts.ini"), "skin");
    EXPECT_EQ(ReadProgramFile("resources.ini"), "skin");
    EXPECT_EQ(ReadProgramFile("answer.wav"), "skin");
}

TEST_F(Layers, PortableAndSkinOptionFoldersAreReadAlone) {
    root.Write("user/fonts.ini", "user");
    // No userFolder is set, so there is no upper layer: the user/fonts.ini beside the skin is not
    // found, and reading it gives "-".
    ProgramFolder portable;
    portable.skinFolder = root.Host() + "/skin";
    Use(portable);
    EXPECT_EQ(ReadProgramFile("fonts.ini"), "-");
    EXPECT_EQ(ReadProgramFile("current.mui"), Language("English"));
}

TEST_F(Layers, TheLocaleChoosesTheLanguageUnlessTheUserHasOne) {
    struct Case {
        const char* locale;
        const char* expected;
    };
    const Case cases[] = {
        {"de", "Deutsch"},
        {"fr",
         "Fran\xe7"
         "ais"},
        {"es", "Espa\xf1ol"},
        {"pt", "English"},
        {"", "English"},
        {"de-AT", "Deutsch"},          // no file of the region: its language
        {"pt-BR", "Portugu\xeas"},     // the region's own file
        {"pt-PT", "Portugu\xeas PT"},  // found without regard to case
        {"pt", "Portugu\xeas PT"},     // pt.mui
        {"zh-TW", "English"},          // neither: English
    };
    // Written before the loop, so the first "pt" row shows that a bare language does not take a
    // region's file: with only pt-BR.mui there, the result is English.
    root.Write("skin/languages/pt-BR.mui", Language("Portugu\xeas"));
    for (const Case& c : cases) {
        // The order of the rows matters. These files appear only when the loop reaches "pt-PT";
        // the same locale "pt" gives English before that and pt.mui after it.
        if (std::string(c.locale) == "pt-PT") {
            root.Write("skin/languages/PT-pt.mui", Language("Portugu\xeas PT"));
            root.Write("skin/languages/pt.mui", Language("Portugu\xeas PT"));
        }
        Use(Installed(c.locale));
        EXPECT_EQ(ReadProgramFile("current.mui"), Language(c.expected)) << c.locale;
    }
    // The user's own current.mui wins over the locale: with "de" the German file is in the skin,
    // but "Mine" is read.
    root.Write("user/current.mui", Language("Mine"));
    Use(Installed("de"));
    EXPECT_EQ(ReadProgramFile("current.mui"), Language("Mine"));
}

TEST_F(Layers, LanguageOptionWritesTheUsersChoiceAndAutoRemovesIt) {
    // The locale is French, which differs from both languages chosen below, so a return to French
    // shows that the choice is really gone.
    const ProgramFolder folder = Installed("fr");
    Use(folder);
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    EXPECT_EQ(device::ChooseLanguage(folder, "de", out, err), 0);
    EXPECT_EQ(ReadProgramFile("current.mui"), Language("Deutsch"));
    // A language can be named by its code or by its own name. The name comes in UTF-8, while the
    // file holds the ñ as the single byte 0xF1.
    EXPECT_EQ(device::ChooseLanguage(folder, "Espa\xc3\xb1ol", out, err), 0);
    EXPECT_EQ(ReadProgramFile("current.mui"), Language("Espa\xf1ol"));
    EXPECT_EQ(device::ChooseLanguage(folder, "auto", out, err), 0);
    EXPECT_EQ(ReadProgramFile("current.mui"), Language("Fran\xe7"
                                                       "ais"));
    EXPECT_FALSE(device::IsReadableFile(root.Host() + "/user/current.mui"));

    // The results differ by cause: 2 for a language that is not there, 1 when there is no user
    // folder to keep the choice in.
    EXPECT_EQ(device::ChooseLanguage(folder, "xx", out, err), 2);
    ProgramFolder given;
    given.source = ProgramFolder::Source::SkinOption;
    given.skinFolder = folder.skinFolder;
    EXPECT_EQ(device::ChooseLanguage(given, "de", out, err), 1);
    // Installed, but with neither XDG_DATA_HOME nor HOME: the reason is the missing folder.
    ProgramFolder homeless = folder;
    homeless.userFolder.clear();
    // A stream of its own, so that the message read back is the one of this call and not one left
    // in err by the calls before.
    std::FILE* reason = std::tmpfile();
    EXPECT_EQ(device::ChooseLanguage(homeless, "de", out, reason), 1);
    char said[200] = {};
    // The stream is at its end after the write; without going back to the start, fgets would find
    // nothing.
    std::rewind(reason);
    EXPECT_NE(std::fgets(said, sizeof said, reason), nullptr);
#ifdef _WIN32
    EXPECT_STREQ(said,
                 "oraculix: no user folder to keep the language in: APPDATA is not set to an "
                 "absolute path\n");
#else
    EXPECT_STREQ(said,
                 "oraculix: no user folder to keep the language in: neither XDG_DATA_HOME nor "
                 "HOME is set to an absolute path\n");
#endif
    std::fclose(reason);
    // The three refused calls changed nothing: the locale's language is still the one read.
    EXPECT_EQ(ReadProgramFile("current.mui"), Language("Fran\xe7"
                                                       "ais"));
    std::fclose(out);
    std::fclose(err);
}

// A portable copy: the skin beside the program, the copy's own user/ folder over it.
TEST_F(Layers, APortableCopyFollowsTheLocaleAndKeepsTheChoiceInItsOwnUserFolder) {
    device::FolderChoice choice;
    // The skin folder is also the program's folder, so its files make this a portable copy. The
    // other user folder is given as well, to show that such a copy does not use it.
    choice.executableFolder = root.Host() + "/skin";
    choice.installedSkins = {root.Host() + "/missing"};
    choice.userFolder = root.Host() + "/elsewhere";
    choice.localeLanguage = "de";
    const ProgramFolder folder = device::ChooseProgramFolder(choice);
    ASSERT_EQ(folder.source, ProgramFolder::Source::Executable);
    const std::string own = device::host::JoinPath(folder.skinFolder, "user");
    EXPECT_EQ(folder.userFolder, own);
    Use(folder);
    EXPECT_EQ(ReadProgramFile("current.mui"), Language("Deutsch"));

    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    EXPECT_EQ(device::ChooseLanguage(folder, "es", out, err), 0);
    EXPECT_EQ(ReadProgramFile("current.mui"), Language("Espa\xf1ol"));
    EXPECT_EQ(HostBytes(device::host::JoinPath(own, "current.mui")), Language("Espa\xf1ol"));
    // What the copy shipped with is left as it was, and nothing goes to the other user folder.
    EXPECT_EQ(HostBytes(root.Host() + "/skin/current.mui"), Language("English"));
    EXPECT_FALSE(device::IsFolder(root.Host() + "/elsewhere"));
    char said[300] = {};
    // Read before the "auto" call below, so the text holds just the lines of the one choice made
    // so far.
    std::rewind(out);
    std::string lines;
    while (std::fgets(said, sizeof said, out) != nullptr) {
        lines += said;
    }
    EXPECT_EQ(lines, "Language: Espa\xc3\xb1ol (es)\nKept in " +
                         device::host::JoinPath(own, "current.mui") +
                         ", this copy's own folder beside the program\n");

    // The loop above read out to its end, which C requires before writing again to the same stream
    // without a repositioning call. Removing the choice brings back the locale's German.
    EXPECT_EQ(device::ChooseLanguage(folder, "auto", out, err), 0);
    EXPECT_EQ(ReadProgramFile("current.mui"), Language("Deutsch"));
    EXPECT_EQ(HostBytes(root.Host() + "/skin/current.mui"), Language("English"));
    std::fclose(out);
    std::fclose(err);
}

TEST_F(Layers, LanguagesAreListedByCodeWithTheOneInUse) {
    const ProgramFolder folder = Installed("de");
    const std::vector<device::LanguageEntry> languages = device::FindLanguages(folder);
    // Four entries, sorted as de, en, es, fr. The skin's current.mui lies outside the languages
    // folder and adds none.
    ASSERT_EQ(languages.size(), 4u);
    EXPECT_EQ(languages[0].code, "de");
    EXPECT_EQ(languages[0].name, "Deutsch");
    EXPECT_EQ(languages[2].name, "Espa\xc3\xb1ol");
    // The result is an index into the list: 0 is "de", taken from the locale, and without a locale
    // it is 1, "en".
    EXPECT_EQ(device::LanguageInUse(folder, languages), 0);
    EXPECT_EQ(device::LanguageInUse(Installed(), languages), 1);  // current.mui is English
}

// Regional codes are listed as ll-CC, and each name is read in its file's code page.
TEST_F(Layers, ALanguageIsShownInItsOwnCodePage) {
    root.Write("skin/languages/pt-br.mui", Language("Portugu\xeas"));
    // The name stands before the CodePage line, so it cannot be decoded until the whole section is
    // known. The first byte, 0xD0, is U+0420 in code page 1251 but U+00D0 in 1252.
    root.Write("skin/languages/ru.mui",
               "[MAIN]\nName=\xd0\xf3\xf1\xf1\xea\xe8\xe9\nCodePage=1251\n");
    // Here the spaces around '=' and the CodePage line ahead of the name must make no difference.
    root.Write("skin/languages/el.mui",
               "[MAIN]\nCodePage = 1253\nName=\xc5\xeb\xeb\xe7\xed\xe9\xea\xdc\n");
    root.Write("skin/languages/xx.mui", "[MAIN]\nName=\xd0\nCodePage=1255\n");  // unknown: 1252
    const ProgramFolder folder = Installed();
    const std::vector<device::LanguageEntry> languages = device::FindLanguages(folder);
    std::vector<std::string> shown;
    for (const device::LanguageEntry& language : languages) {
        shown.push_back(language.code + " " + language.name);
    }
    EXPECT_EQ(shown,
              (std::vector<std::string>{
                  "de Deutsch", "el \u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac", "en English",
                  "es Espa\u00f1ol", "fr Fran\u00e7ais", "pt-BR Portugu\u00eas",
                  "ru \u0420\u0443\u0441\u0441\u043a\u0438\u0439", "xx \u00d0"}));
    Use(folder);
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    // The code is matched without regard to case: "PT-br" finds the file pt-br.mui.
    EXPECT_EQ(device::ChooseLanguage(folder, "PT-br", out, err), 0);
    EXPECT_EQ(ReadProgramFile("current.mui"), Language("Portugu\xeas"));
    EXPECT_EQ(
        device::ChooseLanguage(folder, "\u0420\u0443\u0441\u0441\u043a\u0438\u0439", out, err), 0);
    // The file chosen by its Cyrillic name keeps its CodePage line, so the system can still tell
    // how to read the text.
    EXPECT_EQ(device::LanguageCodePage(ReadProgramFile("current.mui")), 1251u);
    std::fclose(out);
    std::fclose(err);
}

TEST(ProgramFolderChoice, FirstMatchWins) {
    headless::Reset();
    TempFolder root;
    root.Write("portable/fonts.ini", "");
    // This folder holds a program but no skin file, so it does not count as a portable copy and
    // the installed skins are tried.
    root.Write("bare/oraculix", "");
    root.Write("share/default/fonts.ini", "");
    root.Write("share/vga/fonts.ini", "");
    root.Write("plain-file", "");
    struct Case {
        const char* what;
        std::optional<std::string> skinOption;
        const char* executable;
        device::ScreenSize screen;
        ProgramFolder::Source source;
        std::string skinFolder;
        bool problem;
    };
    const std::string r = root.Host();
    // A folder given by option is taken even when it is missing or is a file: the problem is
    // reported and there is no fall back to the portable folder, which would fit. A skin beside
    // the program comes next, and only then does the screen size choose between "default" and
    // "vga".
    const Case cases[] = {
        {"--skin",
         r + "/share/vga",
         "portable",
         {240, 320},
         ProgramFolder::Source::SkinOption,
         device::host::FullPath(r + "/share/vga"),
         false},
        {"--skin missing",
         r + "/nothing",
         "portable",
         {240, 320},
         ProgramFolder::Source::SkinOption,
         device::host::FullPath(r + "/nothing"),
         true},
        {"--skin on a file",
         r + "/plain-file",
         "portable",
         {240, 320},
         ProgramFolder::Source::SkinOption,
         device::host::FullPath(r + "/plain-file"),
         true},
        {"a skin file beside",
         std::nullopt,
         "portable",
         {480, 640},
         ProgramFolder::Source::Executable,
         r + "/portable",
         false},
        {"installed default",
         std::nullopt,
         "bare",
         {240, 320},
         ProgramFolder::Source::Installed,
         device::host::JoinPath(r + "/share", "default"),
         false},
        {"installed vga",
         std::nullopt,
         "bare",
         {480, 640},
         ProgramFolder::Source::Installed,
         device::host::JoinPath(r + "/share", "vga"),
         false},
    };
    for (const Case& c : cases) {
        device::FolderChoice choice;
        choice.executableFolder = r + "/" + c.executable;
        choice.skinOption = c.skinOption;
        choice.screen = c.screen;
        // The first folder does not exist, so the installed rows pass only if the search goes on
        // to the second.
        choice.installedSkins = {r + "/missing", r + "/share"};
        choice.userFolder = r + "/user";
        const ProgramFolder folder = device::ChooseProgramFolder(choice);
        EXPECT_EQ(folder.source, c.source) << c.what;
        EXPECT_EQ(folder.skinFolder, c.skinFolder) << c.what;
        EXPECT_EQ(!folder.problem.empty(), c.problem) << c.what << ": " << folder.problem;
        // Only a folder given by option goes without a user folder; the portable and installed
        // ones must have one.
        EXPECT_EQ(folder.userFolder.empty(), c.source == ProgramFolder::Source::SkinOption)
            << c.what;
    }
}

TEST(ProgramFolderChoice, UserFolderFollowsTheXdgRules) {
    EXPECT_EQ(device::host::XdgUserFolder("/data", "/home/u"), "/data/oraculix");
    EXPECT_EQ(device::host::XdgUserFolder("/data/", "/home/u"), "/data/oraculix");
    // A relative XDG_DATA_HOME counts as unset, just as an empty or null one does, and HOME takes
    // its place. With HOME null or relative too, the result is empty.
    EXPECT_EQ(device::host::XdgUserFolder("relative", "/home/u"), "/home/u/.local/share/oraculix");
    EXPECT_EQ(device::host::XdgUserFolder("", "/home/u"), "/home/u/.local/share/oraculix");
    EXPECT_EQ(device::host::XdgUserFolder(nullptr, "/home/u"), "/home/u/.local/share/oraculix");
    EXPECT_EQ(device::host::XdgUserFolder(nullptr, nullptr), "");
    EXPECT_EQ(device::host::XdgUserFolder(nullptr, "home"), "");
}

TEST(ProgramFolderChoice, LocaleLanguageAsGettextTakesIt) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* code;
    };
    // LC_ALL goes before LC_MESSAGES and that before LANG, and an empty value is passed over: "",
    // "es_MX.UTF-8@euro", "de" gives "es-MX", with the encoding and modifier cut off. The code
    // becomes part of a file name, so values with dots or slashes, such as "../../etc" or
    // "pt_B/R", must give nothing.
    const Case cases[] = {
        {nullptr, nullptr, "de_DE.UTF-8", "de-DE"},
        {"fr_CA", "de_DE", "es_ES", "fr-CA"},
        {"", "es_MX.UTF-8@euro", "de", "es-MX"},
        {nullptr, nullptr, "pt_BR.UTF-8", "pt-BR"},
        {nullptr, nullptr, "pl", "pl"},
        {nullptr, nullptr, "sr_RS@latin", "sr-RS"},
        {nullptr, nullptr, "zh_Hant_TW", "zh-TW"},  // a Windows name, its script before the region
        {nullptr, nullptr, "es_419.UTF-8", "es"},   // a region of digits names no file of ours
        {nullptr, nullptr, "C", ""},
        {nullptr, nullptr, "POSIX", ""},
        {nullptr, nullptr, "C.UTF-8", ""},
        {nullptr, nullptr, "../../etc", ""},
        {nullptr, nullptr, "pt_B/R", ""},
        {nullptr, nullptr, nullptr, ""},
        {nullptr, nullptr, "DE_de", "de-DE"},
        {nullptr, nullptr, "deutsch_DE", ""},
    };
    for (const Case& c : cases) {
        // The message needs its own text for a null LANG, as streaming a null char pointer is
        // undefined.
        EXPECT_EQ(device::host::LocaleLanguage(c.lcAll, c.lcMessages, c.lang), c.code)
            << (c.lang ? c.lang : "(null)");
    }
}

}  // namespace
