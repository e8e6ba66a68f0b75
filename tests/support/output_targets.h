// What a writer may meet at the place it writes to, for the tests of every writer: a link
// planted beside it, a read-only file, a folder, a full disk, a missing folder. Each case
// sets up its place in a TempFolder and says what the old files were, so a test can show
// that a refused write left them byte for byte.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#ifndef _WIN32
#include <sys/mount.h>
#endif
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace testing_support {

// The bytes of a host file, or "<missing>".
inline std::string HostBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return "<missing>";
    }
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The names in a folder, sub-folders included ("a/b").
inline std::set<std::string> NamesIn(const std::string& folder) {
    std::set<std::string> names;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        names.insert(it->path().lexically_relative(folder).generic_string());
    }
    return names;
}

// A tmpfs of a few pages mounted at a folder, to be filled up. Only root may mount one, and
// not in every container: Mounted() tells, and Why() says why not.
class SmallDisk {
  public:
    explicit SmallDisk(std::string folder) : folder_(std::move(folder)) {
        std::filesystem::create_directories(folder_);
#if defined(__EMSCRIPTEN__)
        why_ = "the browser build's tests run on Node's file system, which mounts no tmpfs";
#elif defined(_WIN32)
        why_ = "a full disk needs a tmpfs, which Windows cannot mount";
#else
        if (geteuid() != 0) {
            why_ = "a full disk needs a tmpfs, which only root can mount";
        } else if (mount("tmpfs", folder_.c_str(), "tmpfs", 0, "size=256k,mode=0755") != 0) {
            why_ = std::string("cannot mount a tmpfs here: ") + std::strerror(errno);
        } else {
            mounted_ = true;
        }
#endif
    }
    ~SmallDisk() {
#if !defined(__EMSCRIPTEN__) && !defined(_WIN32)
        if (mounted_) {
            umount2(folder_.c_str(), MNT_DETACH);
        }
#endif
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Mounted() const {
        return mounted_;
    }
    const std::string& Why() const {
        return why_;
    }
    const std::string& Folder() const {
        return folder_;
    }

    // Fills what room is left with a file named name.
    void Fill(const std::string& name = "filler") const {
#ifdef _WIN32
        static_cast<void>(name);  // never mounted there
#else
        const int fd = open((folder_ + "/" + name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        static const char block[4096] = {};
        for (std::size_t size = sizeof block; size > 0; size /= 2) {
            while (write(fd, block, size) == static_cast<ssize_t>(size)) {
            }
        }
        close(fd);
#endif
    }

  private:
    std::string folder_;
    bool mounted_ = false;
    std::string why_;
};

// The places a writer is tried against.
enum class Target {
    kPlantedLinks,   // links at OUT.part and OUT's likely temporary names, to a victim file
    kLinkAtOut,      // OUT itself a link to a victim file
    kReadOnly,       // OUT a read-only file
    kFolder,         // a folder where OUT should be
    kMissingFolder,  // OUT's folder does not exist
    kFullDisk,       // OUT on a disk with no room left
};

struct TargetCase {
    const char* name;
    Target target;
    bool writes;  // whether the write is to succeed
};

inline constexpr TargetCase kTargetCases[] = {
    {"planted links", Target::kPlantedLinks, true},
    {"link at the output", Target::kLinkAtOut, true},
    {"read-only output", Target::kReadOnly, false},
    {"folder at the output", Target::kFolder, false},
    {"missing folder", Target::kMissingFolder, false},
    {"full disk", Target::kFullDisk, false},
};

inline constexpr char kVictimBytes[] = "another user's private file\n";

// The place of a writer's files, set up as a case says, with the old bytes of every file
// there that must stay as they were (path to bytes, "<folder>" for a folder).
class PlantedTarget {
  public:
    // names: the files the writer makes in Folder(); base: a folder of the test's own.
    PlantedTarget(Target target, const std::string& base, const std::set<std::string>& names)
        : folder_(base + (target == Target::kMissingFolder ? "/no-such-folder" : "/out")),
          victim_(base + "/victim") {
        if (target == Target::kFullDisk) {
            disk_ = std::make_unique<SmallDisk>(folder_);
            if (!disk_->Mounted()) {
                return;
            }
        } else if (target != Target::kMissingFolder) {
            std::filesystem::create_directories(folder_);
        }
        Plant(victim_, kVictimBytes);
        for (const std::string& name : names) {
            PlantOne(target, Path(name), victim_);
        }
        if (disk_) {
            disk_->Fill();
        }
    }

    // False when the case cannot be set up here; why() says why.
    bool Ready() const { return why_.empty() && (!disk_ || disk_->Mounted()); }
    std::string Why() const { return disk_ ? disk_->Why() : why_; }

    const std::string& Folder() const { return folder_; }
    std::string Path(const std::string& name) const { return folder_ + "/" + name; }

    // Every old file as it was: the victim of planted links always, the old files at the
    // writer's places too when outputsToo (a write that was refused).
    ::testing::AssertionResult OldFilesKept(bool outputsToo) const {
        for (const auto& [path, bytes] : kept_) {
            if (!outputsToo && path != victim_) {
                continue;
            }
            const std::string now =
                std::filesystem::is_directory(path) ? "<folder>" : HostBytes(path);
            if (now != bytes) {
                return ::testing::AssertionFailure()
                       << path << " holds \"" << now.substr(0, 40) << "\", not \"" << bytes << "\"";
            }
        }
        return ::testing::AssertionSuccess();
    }
    // The names in Folder() but for the filler of a full disk.
    std::set<std::string> Names() const {
        std::set<std::string> names = NamesIn(folder_);
        names.erase("filler");
        return names;
    }

  private:
    void Plant(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
        kept_[path] = bytes;
    }
    // Windows makes a symbolic link only for a user allowed to.
    void Link(const std::string& to, const std::string& at) {
        std::error_code error;
        std::filesystem::create_symlink(to, at, error);
        if (error && why_.empty()) {
            why_ = "cannot make a symbolic link here: " + error.message();
        }
    }
    void PlantOne(Target target, const std::string& path, const std::string& victim) {
        switch (target) {
            case Target::kPlantedLinks:
                Plant(path, "old " + path);
                for (const std::string& beside : {path + ".part", path + ".tmp", path + "~"}) {
                    Link(victim, beside);
                }
                break;
            case Target::kLinkAtOut:
                Link(victim, path);
                break;
            case Target::kReadOnly:
                Plant(path, "old " + path);
                std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                                       std::filesystem::perms::group_read |
                                                       std::filesystem::perms::others_read);
                break;
            case Target::kFolder:
                std::filesystem::create_directories(path + "/inside");
                kept_[path] = "<folder>";
                break;
            case Target::kFullDisk:
                Plant(path, "old " + path);
                break;
            case Target::kMissingFolder:
                break;
        }
    }

    std::string folder_;
    std::string victim_;
    std::unique_ptr<SmallDisk> disk_;
    std::string why_;
    std::map<std::string, std::string> kept_;
};

}  // namespace testing_support
