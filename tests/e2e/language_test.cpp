// A new language in one step, as a translator adds one: the kit makes, measures and installs
// the file, and the real program then lists it, takes it from the locale and chooses it.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "e2e/process.h"
#include "support/skin_files.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// What one run leaves behind. The exit code starts at -1, so a program that could not be started
// passes neither for a success (0) nor for the refusals with code 1 that tests expect.
struct Outcome {
    int exitCode = -1;
    std::string output;  // standard output and error together
};

// Gives each test a temporary folder with a home of its own. The kit and the program both run
// through Run with that home, so what the kit writes for the user is what the program then finds.
class Translator : public testing::Test {
  protected:
    // GTEST_SKIP returns from here and keeps the test body from running, so without the kit
    // nothing below it is set up.
    void SetUp() override {
#ifndef ORACULIX_SKIN_KIT_PROGRAM
        GTEST_SKIP() << "built without the skin kit";
#endif
        // One answer to a line, in UTF-8: the two bytes C3 AC are the letter that the language
        // file must hold as one.
        WriteWholeFile(folder.HostPath("it.txt"),
                       "S\xC3\xAC, senza dubbio\nLe stelle&sono d'accordo\nForse\n");
        fs::create_directories(home);
    }

    // Runs a program to its end with its output sent to a file, read back once the wait is over.
    // Entries in environment win over the defaults set below.
    Outcome Run(const std::string& program, const std::vector<std::string>& arguments,
                std::map<std::string, std::string> environment = {}) {
        const std::string said = folder.HostPath("said.txt");
        // The same path serves each run; without the removal, a run that wrote nothing could show
        // the text of the one before.
        fs::remove(said);
        // insert leaves keys that are already there alone: a caller's LANG=it_IT.UTF-8 stays,
        // while LC_ALL and LC_MESSAGES, which would outrank it, are emptied. An empty
        // XDG_DATA_HOME counts as unset, which leads to .local/share under HOME.
        environment.insert({{"HOME", home},
                            {"XDG_DATA_HOME", ""},
                            {"LANG", ""},
                            {"LC_ALL", ""},
                            {"LC_MESSAGES", ""},
                            {"DISPLAY", ""},
                            {"WAYLAND_DISPLAY", ""},
                            {"HANDHELD_SCREEN", ""}});
        ChildProcess child;
        Outcome outcome;
        // A program that does not start is not waited for. The failure is recorded without ending
        // the test, since an ASSERT cannot be used in a function that returns a value; the output
        // so far still goes back to the caller.
        if (!child.Start(program, arguments, environment, said) ||
            !child.WaitForExit(Milliseconds(60000), outcome.exitCode)) {
            ADD_FAILURE() << program << " did not run to its end";
        }
        outcome.output = ReadWholeFile(said);
        return outcome;
    }

    // The branch without the kit only lets the tests compile, as SetUp has skipped them by then.
    Outcome Kit(const std::vector<std::string>& arguments) {
#ifdef ORACULIX_SKIN_KIT_PROGRAM
        return Run(ORACULIX_SKIN_KIT_PROGRAM, arguments);
#else
        static_cast<void>(arguments);
        return {};
#endif
    }

    // Members are initialised in the order they are declared: home needs folder, and own needs
    // home.
    testing_support::TempFolder folder;
    const std::string home = folder.HostPath("home");
    // SetUp makes home but not this folder, so a test can tell from its absence that nothing was
    // written for the user.
    const std::string own = home + "/.local/share/oraculix";
};

TEST_F(Translator, AddsALanguageForThemselves) {
    const Outcome added =
        Kit({"language", "add", "it", folder.HostPath("it.txt"), "--name", "Italiano"});
    ASSERT_EQ(added.exitCode, 0) << added.output;
    const std::string file = ReadWholeFile(own + "/languages/it.mui");
    EXPECT_NE(file.find("Name=Italiano\n"), std::string::npos) << file;
    // The first line of it.txt becomes a01, with C3 AC turned into the single byte EC of
    // Windows-1252.
    EXPECT_NE(file.find("a01=S\xEC, senza dubbio\n"), std::string::npos) << file;
    EXPECT_NE(added.output.find("`oraculix --language it` chooses it"), std::string::npos);

    const Outcome listed = Run(ORACULIX_PROGRAM, {"--language"});
    // Two spaces before the code mark a language that is listed but not picked; the locale run
    // below expects a star there.
    EXPECT_NE(listed.output.find("\n  it   Italiano\n"), std::string::npos) << listed.output;
    const Outcome byLocale = Run(ORACULIX_PROGRAM, {"--language"}, {{"LANG", "it_IT.UTF-8"}});
    EXPECT_NE(byLocale.output.find("* it   Italiano\n"), std::string::npos) << byLocale.output;
    const Outcome chosen = Run(ORACULIX_PROGRAM, {"--language", "it"});
    EXPECT_EQ(chosen.exitCode, 0) << chosen.output;
    // Choosing a language puts the same bytes in the user's current.mui.
    EXPECT_EQ(ReadWholeFile(own + "/current.mui"), file);
}

TEST_F(Translator, AddsALanguageToASkin) {
    const std::string skin = folder.HostPath("skin");
    // The kit writes into the skin it is given, so it gets a copy and the default skin stays as it
    // was.
    fs::copy(ORACULIX_DEFAULT_SKIN, skin, fs::copy_options::recursive);
    const Outcome added = Kit(
        {"language", "add", "IT", folder.HostPath("it.txt"), "--name", "Italiano", "--skin", skin});
    ASSERT_EQ(added.exitCode, 0) << added.output;
    // The code was given as IT, yet the file name is in lower case.
    EXPECT_TRUE(fs::is_regular_file(skin + "/languages/it.mui"));
    // With --skin the language goes to the skin alone; not even the user's folder is made.
    EXPECT_FALSE(fs::exists(own));
    const Outcome listed = Run(ORACULIX_PROGRAM, {"--skin", skin, "--language"});
    EXPECT_NE(listed.output.find("\n  it   Italiano\n"), std::string::npos) << listed.output;
}

TEST_F(Translator, WhatDoesNotFitOrCannotBePutThereIsSaid) {
    WriteWholeFile(folder.HostPath("long.txt"),
                   "Forse\nUna risposta troppo lunga per la palla di cristallo\n");
    const Outcome tooLong =
        Kit({"language", "add", "it", folder.HostPath("long.txt"), "--name", "Italiano"});
    EXPECT_EQ(tooLong.exitCode, 1);
    EXPECT_NE(tooLong.output.find("long.txt:2: error: the answer is "), std::string::npos)
        << tooLong.output;
    // A refused language leaves no file behind.
    EXPECT_FALSE(fs::exists(own + "/languages/it.mui"));

    // A name too long for the version label only earns a warning: the exit code is still 0.
    const Outcome longName = Kit({"language", "add", "it", folder.HostPath("it.txt"), "--name",
                                  "Italiano, la lingua del si"});
    EXPECT_EQ(longName.exitCode, 0) << longName.output;
    EXPECT_NE(longName.output.find("warning: in "), std::string::npos) << longName.output;
    EXPECT_NE(longName.output.find("the version label `v.0.4 Italiano, la lingua del si` is "),
              std::string::npos)
        << longName.output;

    // A file where the user's folder should be: the kit and the program name it.
    fs::remove_all(home + "/.local");
    // The language added above made own a folder, hence the removal. Only its parent is made
    // again, so that own can be written as a plain file.
    fs::create_directories(home + "/.local/share");
    WriteWholeFile(own, "");
    const Outcome blocked =
        Kit({"language", "add", "it", folder.HostPath("it.txt"), "--name", "Italiano"});
    EXPECT_EQ(blocked.exitCode, 1);
    EXPECT_NE(blocked.output.find(own + " is in the way: it is not a folder"), std::string::npos)
        << blocked.output;
    const Outcome choice = Run(ORACULIX_PROGRAM, {"--language", "de"});
    EXPECT_EQ(choice.exitCode, 1);
    EXPECT_NE(choice.output.find(own + " is in the way: it is not a folder"), std::string::npos)
        << choice.output;
}

// A language no code page of 1252 holds, in one step into the user's folder: Slovak is
// written in Windows-1250 and listed, picked by its locale and chosen by the program.
TEST_F(Translator, AddsASlovakLanguageInOneStep) {
    // C4 8D and C5 BE are letters that Windows-1252 and Windows-1250 place differently or that
    // need the right page to be read back.
    WriteWholeFile(folder.HostPath("sk.txt"), "\xC3\x81no, ur\xC4\x8Dite\nNie\nMo\xC5\xBEno\n");
    const Outcome added =
        Kit({"language", "add", "sk", folder.HostPath("sk.txt"), "--name", "Sloven\xC4\x8Dina"});
    ASSERT_EQ(added.exitCode, 0) << added.output;
    const std::string file = ReadWholeFile(own + "/languages/sk.mui");
    // C4 8D becomes E8, which is another letter in Windows-1252, so the file has to name its code
    // page for the byte to be read rightly.
    EXPECT_NE(file.find("Name=Sloven\xE8ina\nCodePage=1250\n"), std::string::npos) << file;
    EXPECT_NE(file.find("a01=\xC1no, ur\xE8ite\n"), std::string::npos) << file;
    const Outcome byLocale = Run(ORACULIX_PROGRAM, {"--language"}, {{"LANG", "sk_SK.UTF-8"}});
    // The listing is in UTF-8 again: E8 from the file comes out as C4 8D.
    EXPECT_NE(byLocale.output.find("* sk   Sloven\xC4\x8Dina\n"), std::string::npos)
        << byLocale.output;
    // Chosen by its name here, not by its code.
    const Outcome chosen = Run(ORACULIX_PROGRAM, {"--language", "Sloven\xC4\x8Dina"});
    EXPECT_EQ(chosen.exitCode, 0) << chosen.output;
    EXPECT_EQ(ReadWholeFile(own + "/current.mui"), file);
}

// Bulgarian into a skin made with `new`: Cyrillic, drawn with the fonts the copy carries, and
// the skin checks clean with it as its current.mui.
TEST_F(Translator, AddsBulgarianToANewSkin) {
    const std::string skin = folder.HostPath("mine");
    ASSERT_EQ(Kit({"new", skin}).exitCode, 0);
    WriteWholeFile(folder.HostPath("bg.txt"), "\xD0\x94\xD0\xB0\n\xD0\x9D\xD0\xB5\n");
    const Outcome added =
        Kit({"language", "add", "bg", folder.HostPath("bg.txt"), "--name",
             "\xD0\x91\xD1\x8A\xD0\xBB\xD0\xB3\xD0\xB0\xD1\x80\xD1\x81\xD0\xBA\xD0\xB8", "--skin",
             skin});
    ASSERT_EQ(added.exitCode, 0) << added.output;
    const std::string file = ReadWholeFile(skin + "/languages/bg.mui");
    EXPECT_NE(file.find("CodePage=1251\n"), std::string::npos) << file;
    // The four UTF-8 bytes D0 94 D0 B0 become C4 E0 in Windows-1251.
    EXPECT_NE(file.find("a01=\xC4\xE0\n"), std::string::npos) << file;
    // Makes Bulgarian the skin's own current language, which the check and the listing below
    // depend on.
    WriteWholeFile(skin + "/current.mui", file);
    const Outcome checked = Kit({"check", skin});
    EXPECT_EQ(checked.exitCode, 0) << checked.output;
    const Outcome preview = Kit({"preview", skin, folder.HostPath("bg.png"), "--language", "bg",
                                 "--answer", "\xD0\x94\xD0\xB0"});
    EXPECT_EQ(preview.exitCode, 0) << preview.output;
    // LANG is empty, so no locale asks for bg; the star follows the current.mui written above.
    const Outcome listed = Run(ORACULIX_PROGRAM, {"--skin", skin, "--language"});
    EXPECT_NE(
        listed.output.find(
            "* bg   \xD0\x91\xD1\x8A\xD0\xBB\xD0\xB3\xD0\xB0\xD1\x80\xD1\x81\xD0\xBA\xD0\xB8\n"),
        std::string::npos)
        << listed.output;
}

// Each shipped language is picked by its own locale.
TEST_F(Translator, EachShippedLanguageFollowsItsLocale) {
    struct Case {
        const char* locale;
        const char* line;
    };
    // Some strings are split after an escape because a hex escape takes in every hex digit that
    // follows: the e after 8C or A7 would become part of it. The last case has a region without a
    // file of its own, de_AT, which falls back to de.
    const Case cases[] = {
        {"pl_PL.UTF-8", "* pl   Polski\n"},
        {"cs_CZ.UTF-8",
         "* cs   \xC4\x8C"
         "e\xC5\xA1tina\n"},
        {"ru_RU.UTF-8", "* ru   \xD0\xA0\xD1\x83\xD1\x81\xD1\x81\xD0\xBA\xD0\xB8\xD0\xB9\n"},
        {"uk_UA.UTF-8",
         "* uk   "
         "\xD0\xA3\xD0\xBA\xD1\x80\xD0\xB0\xD1\x97\xD0\xBD\xD1\x81\xD1\x8C\xD0\xBA\xD0\xB0\n"},
        {"el_GR.UTF-8",
         "* el   \xCE\x95\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC\n"},
        {"tr_TR.UTF-8",
         "* tr   T\xC3\xBCrk\xC3\xA7"
         "e\n"},
        {"de_AT.UTF-8", "* de   Deutsch\n"},
    };
    for (const Case& c : cases) {
        const Outcome listed = Run(ORACULIX_PROGRAM, {"--language"}, {{"LANG", c.locale}});
        EXPECT_NE(listed.output.find(c.line), std::string::npos) << c.locale << "\n"
                                                                 << listed.output;
    }
}

// A regional language: pt-BR.mui, picked by pt_BR.UTF-8 before pt, and chosen by its code.
TEST_F(Translator, ARegionalLanguageComesBeforeItsLanguage) {
    // Both languages share these answers, so only the code and the name tell their files apart.
    WriteWholeFile(folder.HostPath("pt.txt"), "Sim\nTalvez\n");
    ASSERT_EQ(
        Kit({"language", "add", "pt", folder.HostPath("pt.txt"), "--name", "Portugu\xC3\xAAs"})
            .exitCode,
        0);
    // The code pt_br is accepted as typed and stored as pt-BR, the form the file name and the
    // listing use.
    const Outcome added = Kit({"language", "add", "pt_br", folder.HostPath("pt.txt"), "--name",
                               "Portugu\xC3\xAAs do Brasil"});
    ASSERT_EQ(added.exitCode, 0) << added.output;
    EXPECT_TRUE(fs::is_regular_file(own + "/languages/pt-BR.mui"));
    const Outcome brazil = Run(ORACULIX_PROGRAM, {"--language"}, {{"LANG", "pt_BR.UTF-8"}});
    EXPECT_NE(brazil.output.find("* pt-BR Portugu\xC3\xAAs do Brasil\n"), std::string::npos)
        << brazil.output;
    // No pt-PT was added, so this locale falls back to pt although pt-BR is there too.
    const Outcome portugal = Run(ORACULIX_PROGRAM, {"--language"}, {{"LANG", "pt_PT.UTF-8"}});
    EXPECT_NE(portugal.output.find("* pt   Portugu\xC3\xAAs\n"), std::string::npos)
        << portugal.output;
    const Outcome chosen = Run(ORACULIX_PROGRAM, {"--language", "pt-BR"});
    EXPECT_EQ(chosen.exitCode, 0) << chosen.output;
    // The files differ in their names, so a current.mui taken from pt would not match.
    EXPECT_EQ(ReadWholeFile(own + "/current.mui"), ReadWholeFile(own + "/languages/pt-BR.mui"));
}

}  // namespace
}  // namespace e2e
