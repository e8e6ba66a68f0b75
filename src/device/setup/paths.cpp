/*
 * Turns device paths into host paths around one process-wide location: the device's name for the
 * program, the folder part of it, and the host folders behind that. The location is worked out
 * from the running executable on first use unless SetProgramFolder has put one in, and it then
 * stays until it is set again or reset. Paths under the device folder go to
 * ResolveInProgramFolder; others are taken as paths of the host.
 */
#include "device/setup/paths.h"

#include <optional>

#include "device/backends/core.h"
#include "device/host/host.h"
#include "device/host/names.h"
#include "device/host/text.h"
#include "device/system.h"

namespace {

constexpr char16_t kProgramFolder[] = u"\\Program Files\\Oraculix\\";

struct ProgramLocation {
    std::u16string deviceFile;
    std::u16string deviceFolder;  // with its trailing backslash
    device::ProgramFolder hostFolder;
};

// The folder keeps its backslash, so \Program Files\Oraculix\a.ini lies in it but \Program
// Files\OraculixOld\a.ini does not. A device file without a backslash leaves the folder empty,
// which StartsWithFolder takes as matching nothing.
ProgramLocation MakeLocation(std::u16string deviceFile, device::ProgramFolder hostFolder) {
    const std::size_t cut = deviceFile.rfind(u'\\');
    std::u16string folder = cut == std::u16string::npos ? u"" : deviceFile.substr(0, cut + 1);
    std::string& skin = hostFolder.skinFolder;
    while (skin.size() > 1 && device::host::IsSeparator(skin.back()) &&
           !(skin.size() == 3 && skin[1] == ':')) {
        skin.pop_back();
    }
    return ProgramLocation{std::move(deviceFile), std::move(folder), std::move(hostFolder)};
}

// The running executable's host path, links resolved, so that a program started through a
// link finds the files beside the real executable.
std::string RunningExecutable() {
    std::string path = device::host::RunningExecutable();
    // Without a path the bare name stands in; it has no separator, so HostLocation takes the
    // current folder, ".".
    return path.empty() ? std::string("oraculix") : path;
}

// Where the folder part of a host path ends: the last separator of the host.
std::size_t LastSeparator(const std::string& path) {
    // i is one past the character looked at, so the unsigned count can stop at 0 without wrapping.
    for (std::size_t i = path.size(); i > 0; --i) {
        if (device::host::IsSeparator(path[i - 1])) {
            return i - 1;
        }
    }
    return std::string::npos;
}

ProgramLocation HostLocation() {
    const std::string executable = RunningExecutable();
    const std::size_t cut = LastSeparator(executable);
    const std::string hostFolder = cut == std::string::npos ? "." : executable.substr(0, cut);
    const std::string name = cut == std::string::npos ? executable : executable.substr(cut + 1);
    return MakeLocation(kProgramFolder + device::Utf8ToUtf16(name),
                        device::ChooseProgramFolder(device::HostFolderChoice(hostFolder)));
}

std::optional<ProgramLocation>& Location() {
    static std::optional<ProgramLocation> location;
    return location;
}

// The reference is to the stored object: SetProgramFolder changes what it shows and
// ResetProgramLocation ends it, so it must not be kept across either.
const ProgramLocation& CurrentLocation() {
    std::optional<ProgramLocation>& location = Location();
    if (!location) {
        location = HostLocation();
    }
    return *location;
}

char16_t FoldCase(char16_t c) {
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

// Device file names are not case-sensitive.
bool StartsWithFolder(std::u16string_view path, std::u16string_view folder) {
    if (folder.empty() || path.size() < folder.size()) {
        return false;
    }
    for (std::size_t i = 0; i < folder.size(); ++i) {
        if (FoldCase(path[i]) != FoldCase(folder[i])) {
            return false;
        }
    }
    return true;
}

std::string WithSlashes(std::u16string_view devicePath) {
    // The conversion comes first; every byte of a multi-byte UTF-8 character is 0x80 or above, so
    // none can be mistaken for a backslash.
    std::string host = device::Utf16ToUtf8(devicePath);
    for (char& c : host) {
        if (c == '\\') {
            c = '/';
        }
    }
    return host;
}

}  // namespace

namespace device {

std::u16string ModuleFileName() {
    return CurrentLocation().deviceFile;
}

std::string HostPath(std::u16string_view devicePath) {
    const ProgramLocation& location = CurrentLocation();
    if (StartsWithFolder(devicePath, location.deviceFolder)) {
        return ResolveInProgramFolder(location.hostFolder,
                                      WithSlashes(devicePath.substr(location.deviceFolder.size())));
    }
    // Any other path from the root is the host's, from its root ("/", or the current
    // drive's on Windows), found there without regard to case.
    const std::string host = WithSlashes(devicePath);
    // A path that is empty or does not start at the root is returned as it is, with no search by
    // case.
    return host.empty() || host.front() != '/' ? host
                                               : FindIgnoringCase(host::JoinPath("", ""), host);
}

std::string HostPathFromAnsi(std::string_view devicePath) {
    std::u16string wide(devicePath.size(), u'\0');
    if (!devicePath.empty()) {
        MultiByteToWideChar(CP_ACP, 0, devicePath.data(), static_cast<int>(devicePath.size()),
                            wide.data(), static_cast<int>(wide.size()));
    }
    return HostPath(wide);
}

void SetProgramLocation(std::u16string deviceFile, std::string hostFolder) {
    // The user folder and locale language stay empty, so only hostFolder is read.
    ProgramFolder folder;
    folder.skinFolder = std::move(hostFolder);
    SetProgramFolder(std::move(deviceFile), std::move(folder));
}

void SetProgramFolder(std::u16string deviceFile, ProgramFolder folder) {
    Location() = MakeLocation(std::move(deviceFile), std::move(folder));
}

const ProgramFolder& CurrentProgramFolder() {
    return CurrentLocation().hostFolder;
}

void ResetProgramLocation() {
    Location().reset();
}

}  // namespace device
