// The program's command line as a user meets it: what each start prints on standard output
// and standard error, and its exit status. None of these starts may open a window: there is no
// display server here, so one that tried would end with 1.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/process.h"
#include "support/shipped_languages.h"
#include "support/skin_files.h"

namespace e2e {
namespace {

// The exit code starts at -1, which no case expects, so a program that did not end cannot pass for
// one that did.
struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs the program once, waits up to ten seconds and reads both streams back from files in the
// given folder. Each run uses the same two file names, so runs sharing a folder must follow one
// another.
Outcome RunProgram(const testing_support::TempFolder& folder,
                   const std::vector<std::string>& arguments) {
    const std::string out = folder.HostPath("stdout.txt");
    const std::string err = folder.HostPath("stderr.txt");
    // Without the removal, a start that fails could be judged by the output of the run before it.
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    // The shell keeps the two streams apart: the test's process helper joins them.
    std::vector<std::string> shellArguments = {"-c", "exec \"$0\" \"$@\" 2>\"$E2E_STDERR\"",
                                               ORACULIX_PROGRAM};
    // After -c and its script, sh takes the next word as $0 and the rest as "$@". The program's
    // path is therefore $0, and the arguments arrive unchanged, even the empty one after --skin.
    // Because of exec the program replaces the shell, so the process waited for and its exit
    // status are the program's own.
    shellArguments.insert(shellArguments.end(), arguments.begin(), arguments.end());
    ChildProcess program;
    Outcome outcome;
    // Empty display variables hide any display server of the machine running the tests.
    // XDG_DATA_HOME points into the folder so that a test can see whether the program stored
    // something. The checks are EXPECT because gtest's ASSERT needs a function that returns void.
    EXPECT_TRUE(program.Start("/bin/sh", shellArguments,
                              {{"E2E_STDERR", err},
                               {"DISPLAY", ""},
                               {"WAYLAND_DISPLAY", ""},
                               {"XDG_DATA_HOME", folder.HostPath("data")},
                               {"HANDHELD_SCREEN", ""}},
                              out));
    EXPECT_TRUE(program.WaitForExit(Milliseconds(10000), outcome.exitCode));
    outcome.out = ReadWholeFile(out);
    outcome.err = ReadWholeFile(err);
    return outcome;
}

TEST(CommandLine, EachStartSaysWhatItShouldAndEndsWithItsStatus) {
    testing_support::TempFolder folder;
    const std::string skin = folder.HostPath("skin");
    // The program gets a copy, so a write to the skin would show in the comparison at the end and
    // leave the source tree alone.
    std::filesystem::copy(ORACULIX_DEFAULT_SKIN, skin, std::filesystem::copy_options::recursive);
    const std::string before = ReadWholeFile(skin + "/current.mui");
    WriteWholeFile(folder.HostPath("plain-file"), "");
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        std::string out;  // the whole of standard output, or its start when outStart
        bool outStart;
        std::string errPart;  // standard error is empty, or one line holding this
    };
    // Every shipped language, English (the skin's current.mui) in use.
    std::string listing;
    std::string known;
    for (const auto& [code, name] : testing_support::ShippedLanguages(ORACULIX_SOURCE_DIR)) {
        // The name starts in a fixed column: "en" gets 4 - 2 + 1 = 3 spaces after it. Codes may
        // have at most five characters, since the unsigned count would wrap below zero with six.
        // The order is that of ShippedLanguages, and the program must list them in the same one.
        listing += (code == "en" ? "* " : "  ") + code + std::string(4 - code.size() + 1, ' ') +
                   name + "\n";
        known += (known.empty() ? "" : ", ") + code + " (" + name + ")";
    }
    // Status 2 goes with arguments that cannot be used. The last case ends with 1 instead: the
    // language is known, but the skin it would be set in is not the installed one.
    const Case cases[] = {
        {{"--help"}, 0, "Usage: oraculix [OPTION]...\n", true, ""},
        {{"-h"}, 0, "Usage: oraculix [OPTION]...\n", true, ""},
        {{"--version"}, 0, "oraculix " ORACULIX_VERSION "\n", false, ""},
        {{"--skin", skin, "--language"}, 0, listing, false, ""},
        {{"--language", "--skin", skin}, 0, listing, false, ""},
        {{"--frobnicate"}, 2, "", false, "unknown option \"--frobnicate\""},
        {{"--help=yes"}, 2, "", false, "unknown option \"--help=yes\""},
        {{"answer"}, 2, "", false, "unexpected argument \"answer\""},
        {{"--screen", "640"}, 2, "", false, "--screen \"640\" is not WIDTHxHEIGHT"},
        {{"--screen=0x10"}, 2, "", false, "--screen \"0x10\""},
        {{"--zoom", "65"}, 2, "", false, "--zoom \"65\" is not a whole number"},
        {{"--zoom"}, 2, "", false, "--zoom needs a value"},
        {{"--skin", ""}, 2, "", false, "--skin needs a folder"},
        {{"--skin", folder.HostPath("missing")}, 2, "", false, "missing: no such folder"},
        {{"--skin", folder.HostPath("plain-file")}, 2, "", false, "plain-file: not a folder"},
        {{"--skin", skin, "--language", "xx"},
         2,
         "",
         false,
         "no language \"xx\"; known: " + known + "\n"},
        {{"--skin", skin, "--language", "de"}, 1, "", false, "not the installed one"},
    };
    for (const Case& c : cases) {
        const std::string shown = testing::PrintToString(c.arguments);
        const Outcome outcome = RunProgram(folder, c.arguments);
        EXPECT_EQ(outcome.exitCode, c.exitCode) << shown << "\n" << outcome.err;
        if (c.outStart) {
            // rfind with position 0 tries only the very start, so this is a prefix test.
            EXPECT_EQ(outcome.out.rfind(c.out, 0), 0u) << shown << "\n" << outcome.out;
        } else {
            EXPECT_EQ(outcome.out, c.out) << shown;
        }
        if (c.errPart.empty()) {
            EXPECT_EQ(outcome.err, "") << shown;
        } else {
            EXPECT_NE(outcome.err.find(c.errPart), std::string::npos) << shown << outcome.err;
            // The first line break must also be the last character, which makes it exactly one
            // line. Empty text would pass, as both sides are then npos, but the check before this
            // one rules it out.
            EXPECT_EQ(outcome.err.find('\n'), outcome.err.size() - 1) << shown << outcome.err;
        }
    }
    // A skin given on the command line is never written to.
    EXPECT_EQ(ReadWholeFile(skin + "/current.mui"), before);
    // No start, whether it succeeded or failed, may have created the data folder.
    EXPECT_FALSE(std::filesystem::exists(folder.HostPath("data")));
}

TEST(CommandLine, AnUnreadableSkinFolderIsOneLineAndStatusTwo) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "root reads every folder";
    }
    testing_support::TempFolder folder;
    const std::string locked = folder.HostPath("locked");
    std::filesystem::create_directories(locked);
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    const Outcome outcome = RunProgram(folder, {"--skin", locked});
    // Given back before the checks, because a folder that cannot be read cannot be listed by a
    // clean-up either.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
    EXPECT_EQ(outcome.exitCode, 2);
    EXPECT_NE(outcome.err.find("cannot read the folder"), std::string::npos) << outcome.err;
}

}  // namespace
}  // namespace e2e
