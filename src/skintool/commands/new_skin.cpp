// oraculix-skin new DIR [--vga]: a new skin folder, a copy of a shipped skin.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "device/host/file.h"
#include "device/host/output.h"
#include "skintool/commands/commands.h"
#include "skintool/files/output_file.h"
#include "skintool/files/shipped_skins.h"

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

// No file of a shipped skin comes near this.
constexpr std::size_t kLargestSkinFile = 64 * 1024 * 1024;

// Copies the regular files and folders of from into the new folder to, which nobody else
// can reach until it is moved into place. A file of from that cannot be read is a failure
// naming it (in from), as one that cannot be written is (in to).
bool CopyTree(const std::string& from, const std::string& to, device::OutputFailure& failure) {
    DIR* folder = opendir(from.c_str());
    if (folder == nullptr) {
        failure = {from, std::strerror(errno), false};
        return false;
    }
    bool copied = true;
    while (const dirent* entry = readdir(folder)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        const std::string source = from + "/" + name;
        const std::string target = to + "/" + name;
        std::vector<std::uint8_t> bytes;
        struct stat status {};
        if (stat(source.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
            if (mkdir(target.c_str(), 0777) != 0) {
                failure = {target, std::strerror(errno), false};
                copied = false;
            } else {
                copied = CopyTree(source, target, failure);
            }
        } else if (S_ISREG(status.st_mode) &&
                   !device::ReadWholeHostFile(source, kLargestSkinFile, bytes)) {
            failure = {source, "it cannot be read, or is larger than the 64 MiB of a skin file",
                       false};
            copied = false;
        } else if (S_ISREG(status.st_mode)) {
            copied = device::CreateHostFile(
                target, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                device::NewFileMode(), failure);
        }
        if (!copied) {
            break;
        }
    }
    closedir(folder);
    return copied;
}

// The name of a file of the new skin as the user knows it, not the staged one.
std::string AsNamed(const std::string& path, const std::string& staged, const std::string& target) {
    return path.compare(0, staged.size(), staged) == 0 ? target + path.substr(staged.size()) : path;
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
    device::HostOutput output;
    const std::string staged = output.BeginFolder(target.string());
    device::OutputFailure failure;
    if (staged.empty()) {
        return SayCannotWrite(io, "new", output.Failure());
    }
    if (!CopyTree(source, staged, failure)) {
        if (failure.file.compare(0, source.size(), source) == 0) {
            io.err << "oraculix-skin new: cannot read " << failure.file << ": " << failure.reason
                   << "\n";
            return kFailed;
        }
        failure.file = AsNamed(failure.file, staged, target.string());
        return SayCannotWrite(io, "new", failure);
    }
    if (!output.Commit()) {
        return SayCannotWrite(io, "new", output.Failure());
    }
    io.out << "made " << target.string() << " from the " << name
           << " skin; check it with: oraculix-skin check " << target.string() << "\n";
    return kClean;
}

}  // namespace skintool
