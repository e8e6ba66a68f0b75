#include "skintool/files/shipped_skins.h"

#include <unistd.h>

#include <climits>
#include <filesystem>
#include <system_error>

#include "device/setup/program_folder.h"

namespace skintool {
namespace {

std::string ExecutableFolder() {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    const std::string executable =
        length > 0 ? std::string(path, static_cast<std::size_t>(length)) : std::string();
    const std::size_t cut = executable.rfind('/');
    return cut == std::string::npos ? "." : executable.substr(0, cut);
}

}  // namespace

std::string ShippedSkin(const std::string& name) {
    namespace fs = std::filesystem;
    for (const std::string& folder : device::InstalledSkinFolders(ExecutableFolder())) {
        std::error_code error;
        if (fs::is_regular_file(fs::path(folder) / name / "OraculixMainForm.ini", error)) {
            return (fs::path(folder) / name).string();
        }
    }
    return "";
}

}  // namespace skintool
