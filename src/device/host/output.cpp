// The output transaction, once for every host, over the small calls of device/host/primitives.h.
#include "device/host/output.h"

#include "device/host/host.h"
#include "device/host/primitives.h"

namespace device {

struct StagedEntry {
    std::string target;     // where it goes
    std::string temporary;  // where it is made until then
    bool folder = false;
    std::intptr_t file = host::kNoFile;
    int error = 0;        // the first error of a write
    bool hadOld = false;  // something is at target, to be replaced
    bool oldIsFile = false;
    mode_t mode = 0;  // the mode it gets
    long long owner = -1;
    long long group = -1;
    std::string backup;  // a second name of the old file while a set of files is moved
    bool moved = false;
};

namespace {

// Temporary names keep the name they stand for, cut so that the whole stays a valid name.
constexpr std::size_t kLongestNamePart = 200;

std::string NameOf(const std::string& path) {
    for (std::size_t i = path.size(); i-- > 0;) {
        if (host::IsSeparator(path[i])) {
            return path.substr(i + 1);
        }
    }
    return path;
}

// The start of a temporary name beside path: hidden, in the same folder, so that the rename
// that puts it in place never crosses a file system.
std::string StemBeside(const std::string& path) {
    std::string folder = host::FolderOf(path);
    if (!host::IsSeparator(folder.back())) {
        folder += host::PreferredSeparator();
    }
    return folder + "." + NameOf(path).substr(0, kLongestNamePart);
}

int PutInPlace(StagedEntry& entry) {
    if (entry.folder) {
        host::SetFolderMode(entry.temporary, entry.mode);
        return host::ReplaceFolder(entry.temporary, entry.target);
    }
    return host::Replace(entry.temporary, entry.target);
}

// Takes a placed entry back out, and puts the old file (or empty folder) it replaced where
// it was.
void TakeBack(StagedEntry& done) {
    if (done.folder) {
        host::ReplaceFolder(done.target, done.temporary);
        if (done.hadOld && host::CreateFolder(done.target)) {
            host::SetFolderMode(done.target, done.mode);
        }
    } else if (!done.backup.empty()) {
        host::Replace(done.backup, done.target);
        done.backup.clear();
    } else if (!done.hadOld) {
        host::Unlink(done.target);
    }
    done.moved = false;
}

}  // namespace

HostOutput::HostOutput(bool replaceReadOnly) : replaceReadOnly_(replaceReadOnly) {}

HostOutput::~HostOutput() {
    if (!committed_) {
        Discard();
    }
}

bool HostOutput::Fail(const std::string& file, int error) {
    return FailWith(file, host::ErrorReason(error).c_str());
}

bool HostOutput::FailWith(const std::string& file, const char* reason, bool readOnly) {
    if (failure_.file.empty()) {
        failure_ = {file, reason, readOnly};
    }
    return false;
}

// What is at the entry's place now may be replaced; records whether something is there.
bool HostOutput::Preflight(StagedEntry& entry) {
    const host::Place place = host::LookAt(entry.target);
    if (place.error != 0) {
        return Fail(entry.target, place.error);
    }
    entry.hadOld = place.kind != host::PlaceKind::kNothing;
    if (!entry.hadOld) {
        return true;
    }
    if (entry.folder) {
        if (place.kind != host::PlaceKind::kFolder || !host::IsEmptyFolder(entry.target)) {
            return FailWith(entry.target, "it exists and is not an empty folder");
        }
        entry.mode = place.mode;
        return true;
    }
    switch (place.kind) {
        case host::PlaceKind::kFolder:
            return Fail(entry.target, host::kIsAFolder);
        case host::PlaceKind::kLink:
            return true;  // the link itself is replaced; what it points to is left alone
        case host::PlaceKind::kOther:
            return FailWith(entry.target, "it is not a regular file");
        default:
            break;
    }
    if (place.readOnlyVolume) {
        return Fail(entry.target, host::kReadOnlyVolume);
    }
    if (!replaceReadOnly_ && place.readOnly) {
        return FailWith(entry.target, "the file is read-only", true);
    }
    entry.oldIsFile = true;
    entry.mode = place.mode;
    entry.owner = place.owner;
    entry.group = place.group;
    return true;
}

int HostOutput::Begin(const std::string& hostPath) {
    auto entry = std::make_unique<StagedEntry>();
    entry->target = hostPath;
    entry->mode = NewFileMode();
    if (hostPath.empty() || host::IsSeparator(hostPath.back())) {
        Fail(hostPath, hostPath.empty() ? host::kNoSuchFile : host::kIsAFolder);
        return -1;
    }
    if (!Preflight(*entry)) {
        return -1;
    }
    if (const int error = host::OpenFresh(StemBeside(hostPath), entry->file, entry->temporary);
        error != 0) {
        Fail(hostPath, error);
        return -1;
    }
    if (entry->oldIsFile) {
        host::SetOwner(entry->file, entry->owner, entry->group);
    }
    entry->error = host::SetMode(entry->file, entry->mode);
    entries_.push_back(std::move(entry));
    if (entries_.back()->error != 0) {
        Fail(hostPath, entries_.back()->error);
    }
    return static_cast<int>(entries_.size() - 1);
}

bool HostOutput::Write(int handle, const void* bytes, std::size_t count) {
    if (handle < 0 || static_cast<std::size_t>(handle) >= entries_.size()) {
        return false;
    }
    StagedEntry& entry = *entries_[static_cast<std::size_t>(handle)];
    if (entry.folder || entry.file == host::kNoFile || entry.error != 0) {
        return false;
    }
    entry.error = host::WriteAll(entry.file, bytes, count);
    return entry.error == 0 || Fail(entry.target, entry.error);
}

std::string HostOutput::StagedPath(int handle) const {
    if (handle < 0 || static_cast<std::size_t>(handle) >= entries_.size()) {
        return {};
    }
    return entries_[static_cast<std::size_t>(handle)]->temporary;
}

bool HostOutput::Add(const std::string& hostPath, std::string_view bytes) {
    const int handle = Begin(hostPath);
    return handle >= 0 && Write(handle, bytes.data(), bytes.size());
}

std::string HostOutput::BeginFolder(const std::string& hostPath) {
    auto entry = std::make_unique<StagedEntry>();
    entry->folder = true;
    entry->target = hostPath;
    while (entry->target.size() > 1 && host::IsSeparator(entry->target.back())) {
        entry->target.pop_back();
    }
    entry->mode = host::NewFolderMode();
    // "." or "..": the folder is made beside the one it names, under that one's own name.
    const std::string last = NameOf(entry->target);
    if (last == "." || last == "..") {
        std::string real;
        if (const int error = host::RealFolder(entry->target, real); error != 0) {
            Fail(entry->target, error);
            return {};
        }
        entry->target = real;
    }
    if (entry->target.empty() || !Preflight(*entry)) {
        if (entry->target.empty()) {
            Fail(hostPath, host::kNoSuchFile);
        }
        return {};
    }
    std::string name;
    if (const int error = host::MakeFreshFolder(StemBeside(entry->target), name); error != 0) {
        Fail(entry->target, error);
        return {};
    }
    entry->temporary = name;
    entries_.push_back(std::move(entry));
    return name;
}

bool HostOutput::Finish(StagedEntry& entry) {
    if (entry.file == host::kNoFile) {
        return entry.error == 0;
    }
    if (entry.error == 0) {
        entry.error = host::Sync(entry.file);
    }
    const int closed = host::Close(entry.file);
    if (entry.error == 0) {
        entry.error = closed;
    }
    entry.file = host::kNoFile;
    return entry.error == 0 || Fail(entry.target, entry.error);
}

bool HostOutput::Commit() {
    if (committed_) {
        return true;
    }
    bool ready = failure_.file.empty();
    for (const auto& entry : entries_) {
        ready = Finish(*entry) && ready;
    }
    for (const auto& entry : entries_) {
        ready = ready && Preflight(*entry);
    }
    if (!ready || !MoveAll()) {
        Discard();
        return false;
    }
    committed_ = true;
    return true;
}

// Moves every entry into place; when one cannot be moved, those moved before are moved back
// and the old files they replaced take their places again.
bool HostOutput::MoveAll() {
    if (entries_.size() > 1) {
        for (const auto& entry : entries_) {
            if (!entry->folder && entry->hadOld) {
                entry->backup = host::Backup(entry->target, StemBeside(entry->target));
            }
        }
    }
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        StagedEntry& entry = *entries_[i];
        if (const int error = PutInPlace(entry); error != 0) {
            Fail(entry.target, error);
            for (std::size_t back = i; back-- > 0;) {
                TakeBack(*entries_[back]);
            }
            return false;
        }
        entry.moved = true;
    }
    for (const auto& entry : entries_) {
        if (!entry->backup.empty()) {
            host::Unlink(entry->backup);
            entry->backup.clear();
        }
        host::SyncFolder(host::FolderOf(entry->target));
    }
    return true;
}

void HostOutput::Discard() {
    for (const auto& entry : entries_) {
        if (entry->file != host::kNoFile) {
            host::Close(entry->file);
            entry->file = host::kNoFile;
        }
        if (!entry->moved && !entry->temporary.empty()) {
            if (entry->folder) {
                host::RemoveTree(entry->temporary);
            } else {
                host::Unlink(entry->temporary);
            }
        }
        if (!entry->backup.empty()) {
            host::Unlink(entry->backup);
        }
    }
    entries_.clear();
}

bool WriteHostFile(const std::string& hostPath, std::string_view bytes, bool replaceReadOnly,
                   OutputFailure& failure) {
    HostOutput output(replaceReadOnly);
    const bool written = output.Add(hostPath, bytes) && output.Commit();
    failure = output.Failure();
    return written;
}

bool CreateHostFile(const std::string& hostPath, std::string_view bytes, mode_t mode,
                    OutputFailure& failure) {
    std::intptr_t file = host::kNoFile;
    int error = host::CreateNew(hostPath, mode, file);
    if (error == 0) {
        error = host::WriteAll(file, bytes.data(), bytes.size());
        if (error == 0) {
            error = host::Sync(file);
        }
        const int closed = host::Close(file);
        if (error == 0) {
            error = closed;
        }
    }
    if (error != 0) {
        failure = {hostPath, host::ErrorReason(error), false};
        return false;
    }
    return true;
}

}  // namespace device
