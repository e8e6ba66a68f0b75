// Skin files are outside input: whatever they hold, the program starts, answers a tap on
// its answer area and ends with 0.
#include <gtest/gtest.h>

#include <string>

#include "app/application.h"
#include "device/backends/headless/control.h"
#include "oracle/main_form.h"
#include "oracle_skin.h"

namespace {

using oracle_tests::OracleSkin;

// The keys count up from a100000, so they stay distinct and equally long: with count 10000 they
// run from a100000 to a109999.
std::string ManyAnswers(int count, std::size_t length) {
    std::string mui = "[MAIN]\nName=English\n[ANSWERS]\n";
    for (int i = 0; i < count; ++i) {
        mui += "a" + std::to_string(100000 + i) + "=" + std::string(length, 'x') + "\n";
    }
    return mui;
}

// The seed is fixed and unsigned arithmetic wraps, so a given size yields the same bytes in every
// run and a failure can be repeated.
std::string Junk(std::size_t size) {
    std::string bytes;
    unsigned state = 12345;
    for (std::size_t i = 0; i < size; ++i) {
        state = state * 1103515245u + 12345u;
        // Bits 16 to 23 are taken because the low bits of such a generator repeat after a short
        // period.
        bytes += static_cast<char>(state >> 16);
    }
    return bytes;
}

// arrange is a plain function pointer, so the lambdas in the table must capture nothing.
struct Case {
    const char* what;
    void (*arrange)(const OracleSkin&);
    const char16_t* deviceFile = u"\\Program Files\\Oraculix\\oraculix";
};

void Usual(const OracleSkin& skin) {
    skin.WriteBitmapsAndFonts();
    skin.Write("OraculixMainForm.ini", oracle_tests::kFormFile);
}

const Case kCases[] = {
    {"no skin files at all", [](const OracleSkin&) {}},
    {"10 000 answers",
     [](const OracleSkin& s) { Usual(s), s.Write("current.mui", ManyAnswers(10000, 5)); }},
    {"answers longer than 255 bytes",
     [](const OracleSkin& s) { Usual(s), s.Write("current.mui", ManyAnswers(3, 400)); }},
    {"a name of 300 characters",
     [](const OracleSkin& s) {
         Usual(s), s.Write("current.mui", "[MAIN]\nName=" + std::string(300, 'n') + "\n");
     }},
    {"every skin file empty",
     [](const OracleSkin& s) {
         for (const char* name :
              {"resources.ini", "fonts.ini", "OraculixMainForm.ini", "current.mui", "cells.ini",
               "cells.bmp", "background.bmp", "answer.wav"}) {
             s.Write(name, "");
         }
     }},
    {"every skin file binary junk",
     [](const OracleSkin& s) {
         // The form file from Usual is not in the list below, so this case keeps a readable layout
         // while the rest is junk.
         Usual(s);
         for (const char* name : {"resources.ini", "fonts.ini", "current.mui", "cells.ini",
                                  "cells.bmp", "background.bmp", "button.bmp", "answer.wav"}) {
             s.Write(name, Junk(5000));
         }
     }},
    {"a folder longer than the paths", Usual,
     u"\\aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
     u"aaaa"
     u"\\aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
     u"aaaa"
     u"\\aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
     u"aaaa"
     u"\\oraculix"},
};

TEST(BadSkin, TheProgramStartsAnswersAndEnds) {
    for (const Case& c : kCases) {
        OracleSkin skin;
        // The folder has to be chosen before arrange writes the files into it.
        skin.Install(c.deviceFile);
        c.arrange(skin);
        HApplication application;
        OraculixMainForm form;
        const Rect area = form.answerLabel->GetScreenRect();
        // One pixel inside the corner, with negative edges raised to 0 first: a left edge of -5
        // gives x = 1.
        headless::Tap(std::max(area.left, 0) + 1, std::max(area.top, 0) + 1);
        // The tap and the close are set up beforehand, since RunApplication returns only once the
        // program has ended.
        headless::CloseButton();
        EXPECT_EQ(RunApplication(application, form, nullptr), 0) << c.what;
        // One tap must give exactly one sound, even in the cases where answer.wav is missing,
        // empty or junk.
        EXPECT_EQ(headless::PlayedSounds().size(), 1u) << c.what;
        // The 400-byte answers must arrive cut to 255 bytes or fewer.
        EXPECT_LE(std::string(form.answerLabel->text).size(), 255u) << c.what;
    }
}

}  // namespace
