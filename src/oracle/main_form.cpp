/*
 * Builds the form from the skin files beside the executable and answers questions with a randomly
 * picked text. The constructor does the loading in a fixed order: language before fonts, and both
 * lists, the layout and the version text before the widgets that use them. After that the form
 * only reacts: a click on the answer area or a released key ends in Ask, which plays the sound and
 * sets the label, while Cancel closes the form.
 */
#include "oracle/main_form.h"

#include <cstdio>
#include <memory>
#include <new>

#include "device/codepage.h"
#include "device/crt.h"
#include "device/sound.h"
#include "device/system.h"
#include "skin/ini_file.h"
#include "widgets/widget_common.h"

namespace {

constexpr const char* kVersion = ORACULIX_VERSION;

// The executable's folder with its trailing backslash, in the ANSI code page.
std::string ExecutableFolder() {
    // Left at full length if it holds no backslash; otherwise cut just after the last one, so a
    // file name can be appended directly.
    char16_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::u16string folder = path;
    const std::size_t cut = folder.rfind(u'\\');
    if (cut != std::u16string::npos) {
        folder.resize(cut + 1);
    }
    char ansi[MAX_PATH] = {};
    WideCharToMultiByte(CP_ACP, 0, folder.c_str(), -1, ansi, MAX_PATH, nullptr, nullptr);
    // A conversion that runs out of room may leave no terminator, so one is forced before the
    // buffer becomes a string.
    ansi[MAX_PATH - 1] = 0;
    return ansi;
}

// "%s<name>" with the folder, or the empty path (which opens nothing) when it does not fit
// the platform's path length: a cut path could name some other file.
std::string SkinPath(const std::string& folder, const char* name) {
    char path[MAX_PATH];
    // snprintf returns the length it needed, not what it wrote, so a result of MAX_PATH or more
    // means the path was cut.
    const int length = std::snprintf(path, sizeof path, "%s%s", folder.c_str(), name);
    return length >= 0 && static_cast<std::size_t>(length) < sizeof path ? path : "";
}

// An ini value sits on one line, so '&' stands for a line break: "Ask&again" shows as two lines.
// There is no escape for a literal '&'.
std::string WithLineBreaks(std::string value) {
    for (char& c : value) {
        if (c == '&') {
            c = '\n';
        }
    }
    return value;
}

}  // namespace

OraculixMainForm::OraculixMainForm() : HForm(nullptr, 0, nullptr) {
    const std::string folder = ExecutableFolder();

    bitmapList.SetFolder(folder);
    bitmapList.Load(SkinPath(folder, "resources.ini").c_str());
    // The language comes before the fonts: its texts are drawn with the fonts of its code page.
    const UINT codePage = ReadLanguage(folder);
    fontList.SetFolder(folder);
    fontList.Load(SkinPath(folder, "fonts.ini").c_str(), codePage);

    HIniFile formFile;
    formFile.Load(SkinPath(folder, "OraculixMainForm.ini").c_str());
    Load(formFile, "Form", bitmapList, fontList);
    ReadLayout(formFile);

    const std::string sound = SkinPath(folder, "answer.wav");
    // The folder was narrowed to the ANSI code page, so the path is widened again for PlaySoundW.
    MultiByteToWideChar(CP_ACP, 0, sound.c_str(), -1, soundPath, MAX_PATH);

    CreateChildren(formFile);
    crt::srand(GetTickCount());
}

OraculixMainForm::~OraculixMainForm() {
    // The inherited list is emptied before the widget members are destroyed, so the base
    // destructor, which runs after them, finds no entries for dead widgets.
    children.clear();
}

void OraculixMainForm::ReadLayout(const HIniFile& formFile) {
    messageRect.left = formFile.GetInt("MessageRect", "left", 0);
    messageRect.top = formFile.GetInt("MessageRect", "top", 0);
    messageRect.right = formFile.GetInt("MessageRect", "right", 100);
    messageRect.bottom = formFile.GetInt("MessageRect", "bottom", 100);
    answerTextColor = formFile.GetInt("MAIN", "answerTextColor", 0xFFFFFF);
    answerEffectTime = formFile.GetInt("MAIN", "answerEffectTime", 0);
}

UINT OraculixMainForm::ReadLanguage(const std::string& folder) {
    HIniFile language;
    if (!language.Load(SkinPath(folder, "current.mui").c_str())) {
        std::snprintf(versionText, sizeof versionText, "v.%s Damaged", kVersion);
        // Without a language file the form still has two answers to give.
        answers = {"Yes", "No"};
        return device::kWesternCodePage;
    }
    // A name too long for the text is cut.
    const std::string languageName = language.GetString("MAIN", "Name", "Unknown");
    std::snprintf(versionText, sizeof versionText, "v.%s %s", kVersion, languageName.c_str());

    const std::int32_t count = language.KeyCount("ANSWERS");
    for (std::int32_t i = 0; i < count; ++i) {
        const std::string key = language.KeyName("ANSWERS", i);
        // A key without a name cannot be looked up, so it adds no answer.
        if (key.empty()) {
            continue;
        }
        answers.push_back(WithLineBreaks(language.GetString("ANSWERS", key, "")));
    }
    const UINT codePage =
        device::SupportedCodePage(static_cast<UINT>(language.GetInt("MAIN", "CodePage", 0)));
    return codePage != 0 ? codePage : device::kWesternCodePage;
}

void OraculixMainForm::CreateChildren(const HIniFile& formFile) {
    versionLabel = std::make_unique<HLabel>(this);
    versionLabel->Load(formFile, "LabelVersion", bitmapList, fontList);
    versionLabel->SetText(versionText);

    answerLabel = std::make_unique<HEffectLabel>(this);
    answerLabel->SetPosition(messageRect.left, messageRect.top);
    // The rectangle's right and bottom edges are inclusive: 0 to 100 is 101 pixels wide.
    // Subtracting in 64 bits keeps extreme values from the file from overflowing.
    answerLabel->SetWidth(WrappingSum(std::int64_t{messageRect.right} - messageRect.left + 1));
    answerLabel->SetHeight(WrappingSum(std::int64_t{messageRect.bottom} - messageRect.top + 1));
    answerLabel->AddFont(fontList.FindFont("font_main"));
    answerLabel->SetTextColor(static_cast<std::uint32_t>(answerTextColor));
    // Milliseconds are scaled by 0.001, so 1500 becomes 1.5.
    answerLabel->SetEffectTime(static_cast<double>(answerEffectTime) * 0.001);
    // The form passes itself as receiver; the static handlers cast that pointer back, so it must
    // be an OraculixMainForm.
    answerLabel->clickEvents.ConnectEvent("clicked", this, OnAnswerClicked);

    cancelButton = std::make_unique<HButton>(this);
    cancelButton->Load(formFile, "CancelButton", bitmapList, fontList);
    cancelButton->events.ConnectEvent("clicked", this, OnCancelClicked);
}

// Needs a count above zero, since count - 1 would wrap around. With 20 answers, r = 16384 gives
// 327680 / 32767 = 10, and r = 32767 gives 20, which is brought back to 19.
std::size_t OraculixMainForm::AnswerIndex(std::size_t count, int r) {
    const std::size_t index = count * static_cast<std::size_t>(r) / crt::kRandMax;
    return index < count ? index : count - 1;
}

void OraculixMainForm::Ask() {
    // Asynchronous, so the answer appears without waiting for the sound to end.
    PlaySoundW(soundPath, nullptr, SND_FILENAME | SND_ASYNC);
    const int r = crt::rand();
    // Must come before AnswerIndex, which cannot handle an empty list.
    if (answers.empty()) {
        return;
    }
    answerLabel->SetText(answers[AnswerIndex(answers.size(), r)].c_str());
}

void OraculixMainForm::OnKeyUp(std::int16_t) {
    Ask();
}

void OraculixMainForm::OnAnswerClicked(void* receiver, std::int32_t) {
    static_cast<OraculixMainForm*>(receiver)->Ask();
}

void OraculixMainForm::OnCancelClicked(void* receiver, std::int32_t) {
    static_cast<OraculixMainForm*>(receiver)->Close();
}
