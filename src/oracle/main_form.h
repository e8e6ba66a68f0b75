// The program's one form: loads the whole skin from the executable's folder, reads the
// answers from the language file, builds the version label, the answer area and the Cancel
// button, and answers every tap on the answer area and every key release.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "device/rect.h"
#include "device/types.h"
#include "skin/font.h"
#include "skin/resources.h"
#include "widgets/button.h"
#include "widgets/effect_label.h"
#include "widgets/form.h"
#include "widgets/label.h"

class OraculixMainForm : public HForm {
  public:
    // Everything is read here, once; a missing or unreadable skin file gives defaults.
    OraculixMainForm();
    // The children go first (the members below), then fontList, bitmapList and answers.
    ~OraculixMainForm() override;

    // Plays the answer sound and hands a random answer to the answer area. With no answers
    // at all only the sound plays.
    void Ask();
    // Every key released while the form is active asks; no key moves the focus.
    void OnKeyUp(std::int16_t key) override;

    // The answer for a value r of the generator (0 to 32767) among count answers:
    // count * r / 32767, and the last answer for r = 32767.
    static std::size_t AnswerIndex(std::size_t count, int r);

    Rect messageRect = {0, 0, 100, 100};
    std::vector<std::string> answers;
    std::int32_t answerTextColor = 0xFFFFFF;
    std::int32_t answerEffectTime = 0;  // milliseconds
    char versionText[kWidgetTextSize] = "";
    char16_t soundPath[MAX_PATH] = u"";
    HResources bitmapList;
    HFontList fontList;
    // After the lists they draw from, so that they go before them.
    std::unique_ptr<HLabel> versionLabel;
    std::unique_ptr<HEffectLabel> answerLabel;
    std::unique_ptr<HButton> cancelButton;

  private:
    void ReadLayout(const HIniFile& formFile);
    // Reads current.mui; returns the code page its texts are written in (1252 without one,
    // or for a code page the device does not have).
    UINT ReadLanguage(const std::string& folder);
    void CreateChildren(const HIniFile& formFile);

    static void OnAnswerClicked(void* receiver, std::int32_t argument);
    static void OnCancelClicked(void* receiver, std::int32_t argument);
};
