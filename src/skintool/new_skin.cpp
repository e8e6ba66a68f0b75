// oraculix-skin new DIR [--vga]: a new skin folder, a copy of a shipped skin.
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <system_error>

#include "device/program_folder.h"
#include "skintool/commands.h"

namespace skintool {
namespace {

constexpr char kHelp[] =
    "Usage: oraculix-skin new DIR [--vga]\n"
    "\n"
    "Makes DIR a new skin: a copy of the shipped default skin (240x320), or with --vga of\n"
    "the VGA skin (480x640), ready to edit. DIR must not exist yet or be empty.\n"
    "\n"
    "  --vga   copy the VGA skin\n"
    "  --help  show this help\n";

namespace fs = std::filesystem;

std::string ExecutableFolder() {
    char path[PATH_MAX];
    // readlink adds no closing zero, so the string below is built from the returned length. A
    // failure gives -1 and with it an empty string.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    const std::string executable =
        length > 0 ? std::string(path, static_cast<std::size_t>(length)) : std::string();
    const std::size_t cut = executable.rfind('/');
    // /opt/kit/oraculix-skin gives /opt/kit. Without a slash, as after a failed readlink, the
    // current folder is used.
    return cut == std::string::npos ? "." : executable.substr(0, cut);
}

// The shipped skin of that name where the program finds its installed skins.
std::string ShippedSkin(const std::string& name) {
    // The first folder that holds the skin's main form wins, so the order of the list matters.
    // With the error code passed in, a folder that cannot be looked into counts as not holding the
    // skin instead of throwing.
    for (const std::string& folder : device::InstalledSkinFolders(ExecutableFolder())) {
        std::error_code error;
        if (fs::is_regular_file(fs::path(folder) / name / "OraculixMainForm.ini", error)) {
            return (fs::path(folder) / name).string();
        }
    }
    return "";
}

}  // namespace

int RunNew(const Args& args, const Io& io) {
    Arguments parsed;
    if (const int status = parsed.ParseCommand(args, {}, {"--vga"}, "new", kHelp, io);
        status != kGoOn) {
        return status;
    }
    if (parsed.positional.size() != 1) {
        return UsageError(io, "new", "expects the folder to make");
    }
    const fs::path target = parsed.positional[0];
    std::error_code error;
    // The folder test must come before is_empty, which is also true for a regular file of zero
    // bytes; such a file is refused here.
    if (fs::exists(target, error) &&
        !(fs::is_directory(target, error) && fs::is_empty(target, error))) {
        io.err << "oraculix-skin new: " << target.string()
               << ": exists and is not an empty folder; name a new one\n";
        return kFailed;
    }
    const std::string name = parsed.Has("--vga") ? "vga" : "default";
    const std::string source = ShippedSkin(name);
    if (source.empty()) {
        io.err << "oraculix-skin new: the shipped " << name
               << " skin is not installed beside this program\n";
        return kFailed;
    }
    // Makes missing parents too. An existing empty folder is no error but gives false, so the
    // error code is tested and not the result.
    fs::create_directories(target, error);
    if (!error) {
        // The contents of source land directly in target, without a folder named after the skin
        // between; recursive brings its subfolders along.
        fs::copy(source, target, fs::copy_options::recursive, error);
    }
    if (error) {
        io.err << "oraculix-skin new: cannot make " << target.string() << ": " << error.message()
               << "\n";
        return kFailed;
    }
    io.out << "made " << target.string() << " from the " << name
           << " skin; check it with: oraculix-skin check " << target.string() << "\n";
    return kClean;
}

}  // namespace skintool
