/*
 * Chooses the host folders that stand for the program's folder and finds single files in them.
 * HostFolderChoice gathers the command line, screen, user settings and install places into a
 * FolderChoice; ChooseProgramFolder decides from that and the disk; ResolveInProgramFolder then
 * looks a name up in the result on each request, so files added or removed later are noticed. A
 * folder that cannot be used is still returned, with its problem filled in, so callers must look
 * at problem.
 */
#include "device/setup/program_folder.h"

#include "device/host/host.h"
#include "device/host/names.h"
#include "device/setup/build_tree.h"
#include "device/setup/command_line.h"

#ifndef ORACULIX_RELATIVE_SKINS
#define ORACULIX_RELATIVE_SKINS "../share/oraculix/skins"
#endif
#ifndef ORACULIX_INSTALLED_SKINS
#define ORACULIX_INSTALLED_SKINS "/usr/local/share/oraculix/skins"
#endif

namespace {

constexpr const char* kRelativeSkins = ORACULIX_RELATIVE_SKINS;
constexpr const char* kInstalledSkins = ORACULIX_INSTALLED_SKINS;
constexpr const char* kPortableUserFolder = "user";

// The fixed names of a skin; any one of them beside the executable makes it a portable copy.
constexpr const char* kSkinFiles[] = {"resources.ini", "fonts.ini", "OraculixMainForm.ini",
                                      "current.mui", "answer.wav"};

bool HoldsSkinFile(const std::string& folder) {
    for (const char* name : kSkinFiles) {
        if (device::IsReadableFile(device::FindIgnoringCase(folder, name))) {
            return true;
        }
    }
    return false;
}

std::string WithoutTrailingSlashes(std::string path) {
    // A root keeps its separator ("/", "C:\\"): without it, a drive letter names a folder
    // of its own.
    while (path.size() > 1 && device::host::IsSeparator(path.back()) &&
           !(path.size() == 3 && path[1] == ':')) {
        path.pop_back();
    }
    return path;
}

// An empty result means the folder can be used; the message repeats the option as it was given,
// not the full path.
std::string SkinOptionProblem(const std::string& folder, const std::string& given) {
    const std::string problem = device::host::FolderProblem(folder);
    return problem.empty() ? problem : "oraculix: --skin " + given + ": " + problem;
}

bool IsCurrentLanguage(std::string_view relative) {
    return device::SameNameIgnoringCase(relative, "current.mui");
}

// The user's file when there is a readable one, else the skin's.
std::string Layered(const device::ProgramFolder& folder, std::string_view relative) {
    if (!folder.userFolder.empty()) {
        std::string own = device::FindIgnoringCase(folder.userFolder, relative);
        if (device::IsReadableFile(own)) {
            return own;
        }
    }
    // Not tested for being readable: the caller gets the skin's path even when nothing is there.
    return device::FindIgnoringCase(folder.skinFolder, relative);
}

}  // namespace

namespace device {

ProgramFolder ChooseProgramFolder(const FolderChoice& choice) {
    ProgramFolder folder;
    // userFolder and localeLanguage stay empty here, which turns off both the overlay and the
    // locale's language in ResolveInProgramFolder.
    if (choice.skinOption) {
        folder.source = ProgramFolder::Source::SkinOption;
        folder.skinFolder = WithoutTrailingSlashes(host::FullPath(*choice.skinOption));
        folder.problem = SkinOptionProblem(folder.skinFolder, *choice.skinOption);
        return folder;
    }
    if (HoldsSkinFile(choice.executableFolder)) {
        // A portable copy carries its user's files with it: its own user/ folder, laid over
        // its skin as the user folder is over the installed one.
        folder.source = ProgramFolder::Source::Executable;
        folder.skinFolder = choice.executableFolder;
        folder.userFolder = host::JoinPath(choice.executableFolder, kPortableUserFolder);
        folder.localeLanguage = choice.localeLanguage;
        return folder;
    }
    folder.source = ProgramFolder::Source::Installed;
    // Only exactly 480x640 takes vga; 640x480 and larger screens take default.
    const std::string name = choice.screen == ScreenSize{480, 640} ? "vga" : "default";
    for (const std::string& root : choice.installedSkins) {
        if (IsFolder(host::JoinPath(root, name))) {
            folder.skinFolder = host::JoinPath(root, name);
            break;
        }
    }
    // No root held the skin, so skinFolder still gets a path, under the first root, which the
    // problem names.
    if (folder.skinFolder.empty()) {
        const std::string where = choice.installedSkins.empty() ? "" : choice.installedSkins[0];
        folder.skinFolder = host::JoinPath(where, name);
        folder.problem = "oraculix: no skin beside the program and none installed in " + where +
                         "; start it with --skin DIR";
    }
    folder.userFolder = choice.userFolder;
    folder.localeLanguage = choice.localeLanguage;
    return folder;
}

std::string ResolveInProgramFolder(const ProgramFolder& folder, std::string_view relative) {
    // current.mui is looked for in this order: a set languageFile, the user's own readable file,
    // the locale's language, then the skin's own. Other names go straight to Layered.
    if (!folder.languageFile.empty() && IsCurrentLanguage(relative)) {
        return folder.languageFile;
    }
    if (!folder.localeLanguage.empty() && IsCurrentLanguage(relative) &&
        !(!folder.userFolder.empty() &&
          IsReadableFile(FindIgnoringCase(folder.userFolder, relative)))) {
        // pt-BR, then pt.
        const std::string& code = folder.localeLanguage;
        // For pt-BR this tries pt-BR and then pt. In a code without a hyphen, such as de, find
        // gives npos and substr the whole code, so the same name is tried twice with the same
        // result.
        for (const std::string& tried : {code, code.substr(0, code.find('-'))}) {
            std::string language = Layered(folder, LanguageFile(tried));
            if (IsReadableFile(language)) {
                return language;
            }
        }
    }
    return Layered(folder, relative);
}

std::string LanguageFile(std::string_view code) {
    return "languages/" + std::string(code) + ".mui";
}

std::vector<std::string> InstalledSkinFolders(const std::string& executableFolder) {
    // A source tree's skins are the only answer when there are some, so installed ones cannot take
    // their place.
    if (std::optional<std::string> source = SourceTreeSkins(executableFolder)) {
        return {*source};
    }
    std::vector<std::string> folders{host::JoinPath(executableFolder, kRelativeSkins)};
    // A build may set the installed folder to empty, leaving only the one found from the
    // executable.
    if (kInstalledSkins[0] != '\0') {
        folders.emplace_back(kInstalledSkins);
    }
    return folders;
}

FolderChoice HostFolderChoice(const std::string& executableFolder) {
    FolderChoice choice;
    choice.executableFolder = executableFolder;
    choice.skinOption = StartCommandLine().skin;
    // On its first use DeviceScreen may print its warning about a bad HANDHELD_SCREEN here.
    choice.screen = DeviceScreen();
    choice.installedSkins = InstalledSkinFolders(executableFolder);
    choice.userFolder = host::UserFolder();
    choice.localeLanguage = host::UserLanguage();
    return choice;
}

}  // namespace device
