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

// exitCode keeps its -1 when the program did not start or ran past its limit, because WaitForExit
// writes it only on success.
struct Outcome {
    int exitCode = -1;
    std::string output;  // standard output and error together
};

// Each test works in its own temporary folder, with a home of its own inside it, so what the kit
// writes there the program can find and no real user's files are touched.
class Translator : public testing::Test {
  protected:
    void SetUp() override {
#ifndef ORACULIX_SKIN_KIT_PROGRAM
        // Skipping here returns from SetUp and the test body is not run, so the empty branch of
        // Kit is there only to compile.
        GTEST_SKIP() << "built without the skin kit";
#endif
        // The answers are written as UTF-8: the two bytes C3 AC are one letter, which the first
        // test expects back as the single byte EC.
        WriteWholeFile(folder.HostPath("it.txt"),
                       "S\xC3\xAC, senza dubbio\nLe stelle&sono d'accordo\nForse\n");
        // Only the home is made. The user's folder below it is left absent, so a test can tell
        // whether a run created it.
        fs::create_directories(home);
    }

    Outcome Run(const std::string& program, const std::vector<std::string>& arguments,
                std::map<std::string, std::string> environment = {}) {
        const std::string said = folder.HostPath("said.txt");
        // ChildProcess appends to its output file, so without this the output of an earlier run
        // would be read as part of this one.
        fs::remove(said);
        // insert leaves keys that are already present, so a LANG given by the caller wins over the
        // empty one here. The names left empty are removed from the child's environment, which
        // keeps the tester's own locale and data folder out of the result.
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
        if (!child.Start(program, arguments, environment, said) ||
            !child.WaitForExit(Milliseconds(60000), outcome.exitCode)) {
            // A non-fatal failure, since a fatal one cannot be used in a function that returns a
            // value. The caller still gets the output so far, with exit code -1.
            ADD_FAILURE() << program << " did not run to its end";
        }
        outcome.output = ReadWholeFile(said);
        return outcome;
    }

    Outcome Kit(const std::vector<std::string>& arguments) {
#ifdef ORACULIX_SKIN_KIT_PROGRAM
        return Run(ORACULIX_SKIN_KIT_PROGRAM, arguments);
#else
        static_cast<void>(arguments);
        return {};
#endif
    }

    // The order of these three matters: members are initialised as declared, and home is built
    // from folder, own from home.
    testing_support::TempFolder folder;
    const std::string home = folder.HostPath("home");
    const std::string own = home + "/.local/share/oraculix";
};

TEST_F(Translator, AddsALanguageForThemselves) {
    const Outcome added =
        Kit({"language", "add", "it", folder.HostPath("it.txt"), "--name", "Italiano"});
    ASSERT_EQ(added.exitCode, 0) << added.output;
    const std::string file = ReadWholeFile(own + "/languages/it.mui");
    EXPECT_NE(file.find("Name=Italiano\n"), std::string::npos) << file;
    EXPECT_NE(file.find("a01=S\xEC, senza dubbio\n"), std::string::npos) << file;
    EXPECT_NE(added.output.find("`oraculix --language it` chooses it"), std::string::npos);

    const Outcome listed = Run(ORACULIX_PROGRAM, {"--language"});
    // The two spaces right after the line break show the language listed but not marked; with an
    // Italian locale the same entry starts with a star.
    EXPECT_NE(listed.output.find("\n  it   Italiano\n"), std::string::npos) << listed.output;
    const Outcome byLocale = Run(ORACULIX_PROGRAM, {"--language"}, {{"LANG", "it_IT.UTF-8"}});
    EXPECT_NE(byLocale.output.find("* it   Italiano\n"), std::string::npos) << byLocale.output;
    const Outcome chosen = Run(ORACULIX_PROGRAM, {"--language", "it"});
    EXPECT_EQ(chosen.exitCode, 0) << chosen.output;
    // Choosing a language must leave current.mui byte for byte equal to the installed file.
    EXPECT_EQ(ReadWholeFile(own + "/current.mui"), file);
}

TEST_F(Translator, AddsALanguageToASkin) {
    const std::string skin = folder.HostPath("skin");
    fs::copy(ORACULIX_DEFAULT_SKIN, skin, fs::copy_options::recursive);
    // The code is given in capitals here, while the file is expected under the small-letter name
    // it.mui.
    const Outcome added = Kit(
        {"language", "add", "IT", folder.HostPath("it.txt"), "--name", "Italiano", "--skin", skin});
    ASSERT_EQ(added.exitCode, 0) << added.output;
    EXPECT_TRUE(fs::is_regular_file(skin + "/languages/it.mui"));
    // With --skin the language goes into the skin alone, so the user's folder must not even be
    // created.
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
    EXPECT_FALSE(fs::exists(own + "/languages/it.mui"));

    // A name that is too long only brings a warning: the exit code stays 0, unlike for an answer
    // that is too long.
    const Outcome longName = Kit({"language", "add", "it", folder.HostPath("it.txt"), "--name",
                                  "Italiano, la lingua del si"});
    EXPECT_EQ(longName.exitCode, 0) << longName.output;
    EXPECT_NE(longName.output.find("warning: in "), std::string::npos) << longName.output;
    EXPECT_NE(longName.output.find("the version label `v.0.4 Italiano, la lingua del si` is "),
              std::string::npos)
        << longName.output;

    // A file where the user's folder should be: the kit and the program name it.
    fs::remove_all(home + "/.local");
    // The add just before succeeded and may have left a folder at this path, so the tree is
    // cleared and only the parent made again before a plain file takes its place.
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

}  // namespace
}  // namespace e2e
