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
#include "device/host/host.h"
#include "device/host/names.h"
#include "device/setup/languages.h"
#include "device/setup/program_folder.h"
#include "support/non_regular_files.h"
#include "support/skin_files.h"

namespace {

using device::ProgramFolder;
using testing_support::TempFolder;

constexpr char16_t kProgram[] = u"\\Program Files\\Oraculix\\oraculix";

// What the system reads for a file of its own folder; "-" when it cannot open it.
std::string ReadProgramFile(const std::string& name) {
    crt::FILE* file = crt::fopen(("\\Program Files\\Oraculix\\" + name).c_str(), "rb");
    if (file == nullptr) {
        return "-";
    }
    std::string bytes;
    char chunk[64];
    std::size_t got = 0;
    while ((got = crt::fread(chunk, 1, sizeof chunk, file)) > 0) {
        bytes.append(chunk, got);
    }
    crt::fclose(file);
    return bytes;
}

std::string Language(const std::string& name) {
    return "[MAIN]\nName=" + name + "\n[ANSWERS]\na1=Yes\n";
}

class Layers : public ::testing::Test {
  protected:
    void SetUp() override {
        headless::Reset();
        root.Write("skin/current.mui", Language("English"));
        root.Write("skin/languages/en.mui", Language("English"));
        root.Write("skin/languages/de.mui", Language("Deutsch"));
        root.Write("skin/languages/fr.mui", Language("Fran\xe7"
                                                     "ais"));
        root.Write("skin/languages/es.mui", Language("Espa\xf1ol"));
    }

    ProgramFolder Installed(const std::string& locale = "") const {
        ProgramFolder folder;
        folder.source = ProgramFolder::Source::Installed;
        folder.skinFolder = root.Host() + "/skin";
        folder.userFolder = root.Host() + "/user";
        folder.localeLanguage = locale;
        return folder;
    }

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
        TempFolder fresh;
        ProgramFolder folder;
        folder.source = ProgramFolder::Source::Installed;
        folder.skinFolder = fresh.Host() + "/skin";
        folder.userFolder = fresh.Host() + "/user";
        std::filesystem::create_directories(folder.skinFolder);
        if (c.skinFile != nullptr) {
            fresh.Write(std::string("skin/") + c.skinFile, "skin");
        }
        if (c.userFile != nullptr) {
            fresh.Write(std::string("user/") + c.userFile, "user");
        }
        Use(folder);
        EXPECT_EQ(ReadProgramFile(c.read), c.expected) << c.what;
    }
}

#ifndef _WIN32
TEST_F(Layers, SeveralNamesDifferingInCaseGiveTheFirstInByteOrder) {
    root.Write("skin/answer.WAV", "second");
    root.Write("skin/Answer.wav", "first");
    Use(Installed());
    EXPECT_EQ(ReadProgramFile("answer.wav"), "first");
    root.Write("skin/answer.wav", "exact");
    EXPECT_EQ(ReadProgramFile("ANSWER.WAV"), "first");
    EXPECT_EQ(ReadProgramFile("answer.wav"), "exact");
}
#else
// Windows' own names are not case-sensitive: names differing in case are one file.
TEST_F(Layers, NamesDifferingInCaseAreOneFile) {
    root.Write("skin/answer.WAV", "second");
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
    std::filesystem::create_directories(root.Host() + "/user/fonts.ini");
#ifndef _WIN32
    ASSERT_EQ(mkfifo((root.Host() + "/user/resources.ini").c_str(), 0600), 0);
    ASSERT_EQ(symlink("/dev/null", (root.Host() + "/user/answer.wav").c_str()), 0);
#endif
    Use(Installed());
    EXPECT_EQ(ReadProgramFile("fonts.ini"), "skin");
    EXPECT_EQ(ReadProgramFile("resources.ini"), "skin");
    EXPECT_EQ(ReadProgramFile("answer.wav"), "skin");
}

TEST_F(Layers, PortableAndSkinOptionFoldersAreReadAlone) {
    root.Write("user/fonts.ini", "user");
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
    };
    for (const Case& c : cases) {
        Use(Installed(c.locale));
        EXPECT_EQ(ReadProgramFile("current.mui"), Language(c.expected)) << c.locale;
    }
    root.Write("user/current.mui", Language("Mine"));
    Use(Installed("de"));
    EXPECT_EQ(ReadProgramFile("current.mui"), Language("Mine"));
}

TEST_F(Layers, LanguageOptionWritesTheUsersChoiceAndAutoRemovesIt) {
    const ProgramFolder folder = Installed("fr");
    Use(folder);
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    EXPECT_EQ(device::ChooseLanguage(folder, "de", out, err), 0);
    EXPECT_EQ(ReadProgramFile("current.mui"), Language("Deutsch"));
    EXPECT_EQ(device::ChooseLanguage(folder, "Espa\xc3\xb1ol", out, err), 0);
    EXPECT_EQ(ReadProgramFile("current.mui"), Language("Espa\xf1ol"));
    EXPECT_EQ(device::ChooseLanguage(folder, "auto", out, err), 0);
    EXPECT_EQ(ReadProgramFile("current.mui"), Language("Fran\xe7"
                                                       "ais"));
    EXPECT_FALSE(device::IsReadableFile(root.Host() + "/user/current.mui"));

    EXPECT_EQ(device::ChooseLanguage(folder, "xx", out, err), 2);
    ProgramFolder portable;
    portable.skinFolder = folder.skinFolder;
    EXPECT_EQ(device::ChooseLanguage(portable, "de", out, err), 1);
    // Installed, but with neither XDG_DATA_HOME nor HOME: the reason is the missing folder.
    ProgramFolder homeless = folder;
    homeless.userFolder.clear();
    std::FILE* reason = std::tmpfile();
    EXPECT_EQ(device::ChooseLanguage(homeless, "de", out, reason), 1);
    char said[200] = {};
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
    EXPECT_EQ(ReadProgramFile("current.mui"), Language("Fran\xe7"
                                                       "ais"));
    std::fclose(out);
    std::fclose(err);
}

TEST_F(Layers, LanguagesAreListedByCodeWithTheOneInUse) {
    const ProgramFolder folder = Installed("de");
    const std::vector<device::LanguageEntry> languages = device::FindLanguages(folder);
    ASSERT_EQ(languages.size(), 4u);
    EXPECT_EQ(languages[0].code, "de");
    EXPECT_EQ(languages[0].name, "Deutsch");
    EXPECT_EQ(languages[2].name, "Espa\xc3\xb1ol");
    EXPECT_EQ(device::LanguageInUse(folder, languages), 0);
    EXPECT_EQ(device::LanguageInUse(Installed(), languages), 1);  // current.mui is English
}

TEST(ProgramFolderChoice, FirstMatchWins) {
    headless::Reset();
    TempFolder root;
    root.Write("portable/fonts.ini", "");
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
        choice.installedSkins = {r + "/missing", r + "/share"};
        choice.userFolder = r + "/user";
        const ProgramFolder folder = device::ChooseProgramFolder(choice);
        EXPECT_EQ(folder.source, c.source) << c.what;
        EXPECT_EQ(folder.skinFolder, c.skinFolder) << c.what;
        EXPECT_EQ(!folder.problem.empty(), c.problem) << c.what << ": " << folder.problem;
        EXPECT_EQ(folder.userFolder.empty(), c.source != ProgramFolder::Source::Installed)
            << c.what;
    }
}

TEST(ProgramFolderChoice, UserFolderFollowsTheXdgRules) {
    EXPECT_EQ(device::host::XdgUserFolder("/data", "/home/u"), "/data/oraculix");
    EXPECT_EQ(device::host::XdgUserFolder("/data/", "/home/u"), "/data/oraculix");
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
    const Case cases[] = {
        {nullptr, nullptr, "de_DE.UTF-8", "de"}, {"fr_CA", "de_DE", "es_ES", "fr"},
        {"", "es_MX.UTF-8@euro", "de", "es"},    {nullptr, nullptr, "C", ""},
        {nullptr, nullptr, "POSIX", ""},         {nullptr, nullptr, "C.UTF-8", ""},
        {nullptr, nullptr, "../../etc", ""},     {nullptr, nullptr, nullptr, ""},
        {nullptr, nullptr, "DE_de", "de"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(device::host::LocaleLanguage(c.lcAll, c.lcMessages, c.lang), c.code)
            << (c.lang ? c.lang : "(null)");
    }
}

}  // namespace
