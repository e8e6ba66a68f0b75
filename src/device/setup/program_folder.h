// The host folder behind the program's own folder. The handheld program reads every skin
// file from its own folder; on the desktop the device chooses that folder as a whole, first
// match wins:
//   1. --skin DIR;
//   2. the executable's own folder, when it holds any skin file (a portable copy: a skin
//      file missing there stays missing), with the copy's own user/ folder beside the
//      executable laid over it as the user folder is in 3;
//   3. the installed skin for the screen size (vga for 480x640, default otherwise), with the
//      user's own folder, $XDG_DATA_HOME/oraculix, laid over it file by file.
// In 2 and 3, when the user has no current.mui of their own, the locale's language file
// languages/<code>.mui stands in for current.mui; --skin DIR is read alone, as given.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "device/setup/settings.h"

namespace device {

struct ProgramFolder {
    enum class Source { SkinOption, Executable, Installed };
    Source source = Source::Executable;
    std::string skinFolder;      // where the skin files are read, without a trailing slash
    std::string userFolder;      // laid over skinFolder; empty for none (always for --skin)
    std::string localeLanguage;  // the locale's language code, or empty (always for --skin)
    std::string problem;         // the one line telling why the folder cannot be used
    std::string languageFile;    // when set, the host file read as current.mui (the kit's
                                 // pictures of a skin in another language)
};

struct FolderChoice {
    std::string executableFolder;
    std::optional<std::string> skinOption;
    ScreenSize screen = kDefaultScreen;
    // Folders that may hold the installed skins (default/, vga/), most likely first.
    std::vector<std::string> installedSkins;
    std::string userFolder;
    std::string localeLanguage;
};

ProgramFolder ChooseProgramFolder(const FolderChoice& choice);

// The host path of relative (a path with slashes inside the program folder): the first layer
// holding it as a readable regular file, names matched without regard to case; the path in
// the skin folder when no layer holds it.
std::string ResolveInProgramFolder(const ProgramFolder& folder, std::string_view relative);

// The device path of the language file of a code, inside the program folder.
std::string LanguageFile(std::string_view code);

// Where the installed skins may lie for an executable in that folder: beside the source tree's
// build folder, the source tree's skins; otherwise PREFIX/share/oraculix/skins found from the
// executable (so an installed tree can be moved), then the one the build was configured for.
std::vector<std::string> InstalledSkinFolders(const std::string& executableFolder);

// The choice for this run: the running executable, the command line and the environment.
FolderChoice HostFolderChoice(const std::string& executableFolder);

}  // namespace device
