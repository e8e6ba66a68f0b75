#include "skintool/files/folder_watch.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <thread>
#include <utility>
#include <vector>

#if __has_include(<sys/inotify.h>)
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#define ORACULIX_HAS_INOTIFY 1
#endif

namespace skintool {
namespace {

namespace fs = std::filesystem;

// How long the changes of one save may take to come in: each notice or look within this of
// the last extends the wait.
constexpr std::chrono::milliseconds kSettle{150};
constexpr std::chrono::seconds kLookEvery{1};

// What a look at the folder sees of each file: its size and the time it was written.
using Look = std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>>;

// The folder and its sub-folders, one level deep as a skin has them (languages/); null
// entries for what cannot be read. A folder that is gone gives no entries.
Look LookAt(const std::string& folder, bool& gone) {
    Look look;
    std::error_code error;
    gone = !fs::is_directory(folder, error);
    if (gone) {
        return look;
    }
    auto add = [&look](const fs::path& path, const std::string& name) {
        std::error_code ignored;
        look[name] = {fs::is_regular_file(path, ignored) ? fs::file_size(path, ignored) : 0,
                      fs::last_write_time(path, ignored)};
    };
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        add(it->path(), name);
        std::error_code inner;
        if (it->is_directory(inner)) {
            for (fs::directory_iterator sub(it->path(), inner); !inner && sub != end;
                 sub.increment(inner)) {
                add(sub->path(), name + "/" + sub->path().filename().string());
            }
        }
    }
    return look;
}

std::set<std::string> Differences(const Look& before, const Look& after) {
    std::set<std::string> changed;
    for (const auto& [name, seen] : after) {
        const auto found = before.find(name);
        if (found == before.end() || found->second != seen) {
            changed.insert(name);
        }
    }
    for (const auto& [name, seen] : before) {
        if (after.count(name) == 0) {
            changed.insert(name);
        }
    }
    return changed;
}

// Whether a change of name counts: not one of ignored, and not a hidden file, which the
// skin's readers never ask for but editors (swap files) and outputs (the copy staged
// before its rename) make.
bool Counts(const std::string& name, const std::set<std::string>& ignored) {
    const std::size_t slash = name.rfind('/');
    const char first = name[slash == std::string::npos ? 0 : slash + 1];
    return ignored.count(name) == 0 && first != '.';
}

void KeepCounted(std::set<std::string>& changed, const std::set<std::string>& ignored) {
    for (auto it = changed.begin(); it != changed.end();) {
        it = Counts(*it, ignored) ? std::next(it) : changed.erase(it);
    }
}

// Looks at the folder once a second until what it holds differs from the last look (which
// it then updates) in a name that counts; empty when the folder is gone. A change made
// between two calls is seen by the next.
std::set<std::string> LookUntilChanged(const std::string& folder,
                                       const std::set<std::string>& ignored, Look& last) {
    for (;;) {
        std::this_thread::sleep_for(kLookEvery);
        bool gone = false;
        Look now = LookAt(folder, gone);
        if (gone) {
            return {};
        }
        std::set<std::string> changed = Differences(last, now);
        last = std::move(now);
        KeepCounted(changed, ignored);
        if (!changed.empty()) {
            return changed;
        }
    }
}

}  // namespace

#ifdef ORACULIX_HAS_INOTIFY

// The kernel's notices of one folder and its sub-folders, or the last look at it.
struct FolderWatch::Notices {
    Look last;
    int fd = -1;
    std::map<int, std::string> folders;  // watch descriptor: the folder, relative ("" the top)
    bool gone = false;

    static constexpr std::uint32_t kMask = IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM |
                                           IN_CREATE | IN_DELETE | IN_ATTRIB | IN_DELETE_SELF |
                                           IN_MOVE_SELF;

    ~Notices() {
        if (fd >= 0) {
            close(fd);
        }
    }

    bool Add(const std::string& root, const std::string& relative) {
        const std::string path = relative.empty() ? root : root + "/" + relative;
        const int watch = inotify_add_watch(fd, path.c_str(), kMask);
        if (watch < 0) {
            return false;
        }
        folders[watch] = relative;
        return true;
    }

    // Reads the notices waiting; the names they concern into changed. False when the
    // descriptor failed.
    bool Read(const std::string& root, std::set<std::string>& changed) {
        alignas(inotify_event) char buffer[16 * 1024];
        const ssize_t length = read(fd, buffer, sizeof buffer);
        if (length <= 0) {
            return length < 0 && (errno == EAGAIN || errno == EINTR);
        }
        for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            const auto folder = folders.find(event->wd);
            if (folder == folders.end()) {
                continue;
            }
            if ((event->mask & (IN_DELETE_SELF | IN_MOVE_SELF)) != 0 && folder->second.empty()) {
                gone = true;
            }
            if (event->len == 0) {
                continue;
            }
            const std::string name = folder->second.empty() ? std::string(event->name)
                                                            : folder->second + "/" + event->name;
            changed.insert(name);
            // A sub-folder made (languages/) is watched too.
            if ((event->mask & IN_ISDIR) != 0 && (event->mask & (IN_CREATE | IN_MOVED_TO)) != 0 &&
                folder->second.empty()) {
                Add(root, name);
            }
        }
        return true;
    }

    // Waits up to timeout (forever when negative) for notices; true when there are some.
    bool Poll(int timeoutMs) const {
        pollfd watched{fd, POLLIN, 0};
        int ready = 0;
        do {
            ready = poll(&watched, 1, timeoutMs);
        } while (ready < 0 && errno == EINTR);
        return ready > 0;
    }
};

FolderWatch::FolderWatch(const std::string& folder, std::set<std::string> ignored, bool look)
    : folder_(folder), ignored_(std::move(ignored)), notices_(std::make_unique<Notices>()) {
    bool gone = false;
    notices_->last = LookAt(folder_, gone);
    if (look) {
        return;
    }
    notices_->fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (notices_->fd < 0 || !notices_->Add(folder_, "")) {
        return;
    }
    std::error_code error;
    for (fs::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error)) {
        std::error_code inner;
        if (it->is_directory(inner)) {
            notices_->Add(folder_, it->path().filename().string());
        }
    }
}

const char* FolderWatch::How() const {
    return notices_->fd >= 0 ? "inotify" : "a look once a second";
}

std::set<std::string> FolderWatch::Wait() {
    if (notices_->fd < 0) {
        return LookUntilChanged(folder_, ignored_, notices_->last);
    }
    for (;;) {
        std::set<std::string> changed;
        notices_->Poll(-1);
        do {
            if (!notices_->Read(folder_, changed)) {
                close(notices_->fd);
                notices_->fd = -1;
                return Wait();
            }
        } while (notices_->Poll(static_cast<int>(kSettle.count())));
        if (notices_->gone) {
            return {};
        }
        // A file that came and went within the wait (an editor's or sed's temporary file,
        // renamed over the one it replaces) is no change of its own.
        bool gone = false;
        Look now = LookAt(folder_, gone);
        for (auto it = changed.begin(); it != changed.end();) {
            const bool known = now.count(*it) != 0 || notices_->last.count(*it) != 0;
            it = known ? std::next(it) : changed.erase(it);
        }
        notices_->last = std::move(now);
        KeepCounted(changed, ignored_);
        if (!changed.empty()) {
            return changed;
        }
    }
}

#else

struct FolderWatch::Notices {
    Look last;
};

FolderWatch::FolderWatch(const std::string& folder, std::set<std::string> ignored, bool)
    : folder_(folder), ignored_(std::move(ignored)), notices_(std::make_unique<Notices>()) {
    bool gone = false;
    notices_->last = LookAt(folder_, gone);
}

const char* FolderWatch::How() const {
    return "a look once a second";
}

std::set<std::string> FolderWatch::Wait() {
    return LookUntilChanged(folder_, ignored_, notices_->last);
}

#endif

FolderWatch::~FolderWatch() = default;

}  // namespace skintool
