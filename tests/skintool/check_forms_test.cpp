// The forms check prints its findings in: columns in the text form, the JSON form against its
// documented schema, and --werror.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "json_schema.h"
#include "skin_fixture.h"
#include "skintool/check/findings.h"

namespace skintool_test {
namespace {

json_test::Value Parsed(const std::string& text) {
    json_test::Value value;
    json_test::Reader reader(text);
    EXPECT_TRUE(reader.Read(value)) << reader.error << "\n" << text;
    return value;
}

json_test::Value Schema() {
    const char* source = std::getenv("ORACULIX_SOURCE_DIR");
    EXPECT_NE(source, nullptr);
    return Parsed(
        ReadHostFile(std::string(source ? source : ".") + "/docs/check-findings.schema.json"));
}

// A skin with a finding of each kind check prints: a whole-file warning (a sound SDL cannot
// play), an error on a line with an indented entry, a warning with advice, one with a name
// to suggest, and text that needs escaping (quotes, a backslash, a control character).
void WriteFaultySkin(const TempFolder& folder) {
    WriteSkin(folder);
    folder.Write("answer.wav", "not a sound");
    std::string form = kFormFile;
    form.replace(form.find("y=48"), 4, "  y=4B");
    form.replace(form.find("resource=button"), 15, "resorce=button");
    form.replace(form.find("color=0x101010"), 14, "co\\l\x01r=0x101010");
    folder.Write("OraculixMainForm.ini", form);
    folder.Write("current.mui", "[MAIN]\nName=Test\n[ANSWERS]\na1=Sí\na2=No&way\n");
}

TEST(CheckForms, TheTextFormNamesTheColumnWhereTheEntryStarts) {
    TempFolder folder;
    WriteFaultySkin(folder);
    const Result result = Kit({"check", folder.Host(), "--screen", "40x60"});
    // The indented entry starts at its third byte; a whole file has neither line nor column.
    EXPECT_NE(result.out.find("OraculixMainForm.ini:22:3: error: `y` in [CancelButton]"),
              std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("answer.wav: warning: SDL cannot play it"), std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("unknown key `co\\l\\x01r`"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("current.mui:4:1: error: the file is UTF-8"), std::string::npos)
        << result.out;
}

TEST(CheckForms, ColumnsComeFromTheLineTheFindingIsOn) {
    skintool::Findings findings;
    findings.Error("a.ini", 2, "on an indented line");
    findings.Error("a.ini", 0, "about the whole file");
    findings.Warning("b.ini", 1, "in a file whose text is not known");
    findings.Error("a.ini", 3, "on a line of blanks");
    findings.PlaceColumns([](const std::string& file, std::int32_t line) -> const std::string* {
        static const std::string lines[] = {"[MAIN]", " \t x=1", "   "};
        return file == "a.ini" && line >= 1 && line <= 3 ? &lines[line - 1] : nullptr;
    });
    std::ostringstream out;
    findings.Print(out);
    EXPECT_EQ(out.str(),
              "a.ini: error: about the whole file\n"
              "a.ini:2:4: error: on an indented line\n"
              "a.ini:3:1: error: on a line of blanks\n"
              "b.ini:1: warning: in a file whose text is not known\n"
              "3 errors, 1 warning\n");
}

TEST(CheckForms, TheJsonFormFollowsItsSchema) {
    const json_test::Value schema = Schema();
    TempFolder faulty;
    WriteFaultySkin(faulty);
    TempFolder clean;
    WriteSkin(clean);
    const char* source = std::getenv("ORACULIX_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    // A skin with findings of every kind, a clean one, and the VGA skin with its note.
    const std::vector<std::vector<std::string>> runs = {
        {"check", faulty.Host(), "--screen", "40x60", "--format=json"},
        {"check", clean.Host(), "--screen", "40x60", "--format", "json"},
        {"check", std::string(source) + "/skins/vga", "--format=json"},
    };
    for (const auto& run : runs) {
        const Result result = Kit(run);
        const json_test::Value found = Parsed(result.out);
        std::vector<std::string> problems;
        json_test::Validate(found, schema, "", problems);
        EXPECT_EQ(problems, std::vector<std::string>{}) << run[1] << "\n" << result.out;
    }
    const json_test::Value found = Parsed(Kit(runs[0]).out);
    ASSERT_EQ(found.kind, json_test::Value::Kind::Array);
    EXPECT_EQ(Parsed(Kit(runs[1]).out).items.size(), 0u);
    EXPECT_EQ(Parsed(Kit(runs[2]).out).items.at(0).members.at("severity").text, "note");
}

TEST(CheckForms, JsonHoldsWhatTheTextFormSays) {
    TempFolder folder;
    WriteFaultySkin(folder);
    const Result text = Kit({"check", folder.Host(), "--screen", "40x60"});
    const Result json = Kit({"check", folder.Host(), "--screen", "40x60", "--format=json"});
    EXPECT_EQ(json.status, text.status);
    const json_test::Value found = Parsed(json.out);
    // Every object is one line of the text form, in the same order, rebuilt from its members.
    std::string rebuilt;
    for (const json_test::Value& finding : found.items) {
        const auto& m = finding.members;
        rebuilt += m.at("file").text;
        if (m.at("line").kind == json_test::Value::Kind::Number) {
            rebuilt += ":" + std::to_string(static_cast<int>(m.at("line").number));
        }
        if (m.at("column").kind == json_test::Value::Kind::Number) {
            rebuilt += ":" + std::to_string(static_cast<int>(m.at("column").number));
        }
        rebuilt += ": " + m.at("severity").text + ": " + m.at("message").text + "\n";
    }
    EXPECT_EQ(rebuilt, text.out.substr(0, text.out.rfind('\n', text.out.size() - 2) + 1));
}

struct FixCase {
    const char* message;
    const char* fix;
};

TEST(CheckForms, TheFixIsTheAdviceAMessageEndsWith) {
    const FixCase cases[] = {
        {"`answerTextColor` in [MAIN]: `0xffe7a6` reads as 6 (hexadecimal digits must be "
         "uppercase); write 0xFFE7A6",
         "write 0xFFE7A6"},
        {"line longer than 254 bytes; the program reads it in pieces: split it", "split it"},
        {"unknown key `resorce` in [CancelButton]; the program ignores it (did you mean "
         "`resource`?)",
         "write `resource`"},
        {"no font `x`; the text is not drawn; make it 1 pixel (did you mean `font_main`?)",
         "make it 1 pixel; or write `font_main`"},
        // Advice that is not the last clause, or a clause that only explains, is no fix.
        {"`4B` is not a number; it reads as 4", ""},
        {"write it; the program then reads 4", ""},
        {"answerEffectTime 0: answers show at once; the shipped skins use 800", ""},
        {"the writer is called writeup; writes nothing", ""},
    };
    for (const FixCase& c : cases) {
        EXPECT_EQ(skintool::FixOf(c.message), c.fix) << c.message;
    }
}

TEST(CheckForms, WerrorFailsOnWarnings) {
    TempFolder folder;
    WriteSkin(folder);
    const std::vector<std::string> check = {"check", folder.Host(), "--screen", "40x60"};
    auto with = [&](std::vector<std::string> extra) {
        std::vector<std::string> args = check;
        args.insert(args.end(), extra.begin(), extra.end());
        return Kit(args).status;
    };
    EXPECT_EQ(with({"--werror"}), 0);
    // A warning alone: 0, and 1 with --werror, in either form.
    std::string form = kFormFile;
    form.replace(form.find("answerEffectTime=400"), 20, "answerEffectTime=0");
    folder.Write("OraculixMainForm.ini", form);
    EXPECT_EQ(with({}), 0);
    EXPECT_EQ(with({"--werror"}), 1);
    EXPECT_EQ(with({"--werror", "--format=json"}), 1);
    // A note is not a warning.
    const char* source = std::getenv("ORACULIX_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(Kit({"check", std::string(source) + "/skins/vga", "--werror"}).status, 0);
}

TEST(CheckForms, AnUnknownFormatIsAUsageError) {
    TempFolder folder;
    WriteSkin(folder);
    const Result result = Kit({"check", folder.Host(), "--format=xml"});
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("--format takes text or json"), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "");
}

}  // namespace
}  // namespace skintool_test
