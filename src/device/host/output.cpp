// The output transaction, once for every host, over the small calls of device/host/primitives.h.
#include "device/host/output.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "device/host/file.h"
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
// A journal names a few files; anything longer is not one.
constexpr std::size_t kLongestJournal = 64 * 1024;
constexpr char kJournalHead[] = "oraculix set 1";
constexpr char kJournalEnd[] = "end";
constexpr char kNoOld[] = "-";

void (*tellTidying)(const std::string&) = nullptr;

std::string NameOf(const std::string& path) {
    for (std::size_t i = path.size(); i-- > 0;) {
        if (host::IsSeparator(path[i])) {
            return path.substr(i + 1);
        }
    }
    return path;
}

std::string InFolder(std::string folder, const std::string& name) {
    if (!host::IsSeparator(folder.back())) {
        folder += host::PreferredSeparator();
    }
    return folder + name;
}

// The start of a temporary name beside path: hidden, in the same folder, so that the rename
// that puts it in place never crosses a file system, and naming this process.
std::string StemBeside(const std::string& path) {
    return InFolder(host::FolderOf(path), "." + NameOf(path).substr(0, kLongestNamePart) +
                                              kWriterMark + host::WriterStamp());
}

bool IsDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The writer's stamp of a temporary name (".NAME.~oxPID-START.SUFFIX"); empty for any other.
std::string StampOf(const std::string& name) {
    const std::size_t mark = name.rfind(kWriterMark);
    if (name.empty() || name[0] != '.' || mark == std::string::npos) {
        return {};
    }
    const std::string rest = name.substr(mark + std::string_view(kWriterMark).size());
    const std::size_t dash = rest.find('-');
    const std::size_t dot = rest.find('.');
    if (dash == std::string::npos || dot == std::string::npos || dash > dot ||
        !IsDigits(std::string_view(rest).substr(0, dash)) ||
        !IsDigits(std::string_view(rest).substr(dash + 1, dot - dash - 1))) {
        return {};
    }
    const std::string_view suffix = std::string_view(rest).substr(dot + 1);
    if (suffix.empty() || suffix.size() > 16) {
        return {};
    }
    for (char c : suffix) {
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            return {};
        }
    }
    return rest.substr(0, dot);
}

bool IsJournalName(const std::string& name) {
    return name.compare(
               0, std::string_view(kJournalStem).size() + std::string_view(kWriterMark).size(),
               std::string(kJournalStem) + kWriterMark) == 0;
}

// A name a journal may hold: one in its own folder.
bool IsPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           std::none_of(name.begin(), name.end(), [](char c) {
               return host::IsSeparator(c) || c == '\\' || c == '\n' || c == '\t' || c == '\0';
           });
}

struct JournalLine {
    std::string target;
    std::string temporary;
    std::string backup;  // kNoOld when nothing was at target
};

// The lines of a whole journal of the writer stamp names; false for one cut short (its
// writer ended before it moved anything) or one that is not such a journal, also one that
// names another writer's temporary files.
bool ParseJournal(const std::string& text, const std::string& stamp,
                  std::vector<JournalLine>& lines) {
    std::vector<std::string> rows;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        if (end == std::string::npos) {
            return false;
        }
        rows.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    if (rows.size() < 3 || rows.front() != kJournalHead || rows.back() != kJournalEnd) {
        return false;
    }
    for (std::size_t i = 1; i + 1 < rows.size(); ++i) {
        const std::size_t first = rows[i].find('\t');
        const std::size_t second =
            first == std::string::npos ? first : rows[i].find('\t', first + 1);
        if (second == std::string::npos) {
            return false;
        }
        JournalLine line{rows[i].substr(0, first), rows[i].substr(first + 1, second - first - 1),
                         rows[i].substr(second + 1)};
        if (!IsPlainName(line.target) || !IsPlainName(line.temporary) ||
            StampOf(line.temporary) != stamp ||
            (line.backup != kNoOld &&
             (!IsPlainName(line.backup) || StampOf(line.backup) != stamp))) {
            return false;
        }
        lines.push_back(line);
    }
    return true;
}

std::string Listed(const std::vector<JournalLine>& lines) {
    std::string list;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        list += (i == 0 ? "" : i + 1 == lines.size() ? " and " : ", ") + lines[i].target;
    }
    return list;
}

bool IsThere(const std::string& path) {
    return host::LookAt(path).kind != host::PlaceKind::kNothing;
}

// Finishes the set a journal names: each new file still under its temporary name is moved
// into place. A set that its writer had begun to undo, or whose next file cannot be
// moved, is undone instead: every new file goes and every old one is put back. The line
// that tells which, empty for a journal that moved nothing.
std::string FinishSet(const std::string& folder, const std::string& journal) {
    std::vector<std::uint8_t> bytes;
    std::vector<JournalLine> lines;
    const bool whole =
        ReadWholeHostFile(InFolder(folder, journal), kLongestJournal, bytes) &&
        ParseJournal(std::string(bytes.begin(), bytes.end()), StampOf(journal), lines);
    if (!whole) {
        host::Unlink(InFolder(folder, journal));
        return {};
    }
    auto path = [&folder](const std::string& name) { return InFolder(folder, name); };
    // A file is back as it was when its new one has gone from both names it had.
    bool undoing = false;
    for (const JournalLine& line : lines) {
        const bool taken =
            !IsThere(path(line.temporary)) &&
            (line.backup == kNoOld ? !IsThere(path(line.target)) : !IsThere(path(line.backup)));
        undoing = undoing || taken;
    }
    std::string reason;
    for (std::size_t i = 0; i < lines.size() && !undoing; ++i) {
        const host::Place staged = host::LookAt(path(lines[i].temporary));
        if (staged.kind == host::PlaceKind::kNothing) {
            continue;  // moved before its writer ended
        }
        const int error = staged.kind == host::PlaceKind::kFile
                              ? host::Replace(path(lines[i].temporary), path(lines[i].target))
                              : host::kNoSuchFile;
        if (error != 0) {
            reason = lines[i].target + ": " + host::ErrorReason(error);
            undoing = true;
        }
    }
    if (undoing) {
        for (const JournalLine& line : lines) {
            if (IsThere(path(line.temporary))) {
                host::Unlink(path(line.temporary));
            } else if (line.backup == kNoOld) {
                host::Unlink(path(line.target));
            } else if (IsThere(path(line.backup))) {
                host::Replace(path(line.backup), path(line.target));
            }
        }
    }
    host::SyncFolder(folder);
    for (const JournalLine& line : lines) {
        if (line.backup != kNoOld) {
            host::Unlink(path(line.backup));
        }
    }
    host::Unlink(path(journal));
    host::SyncFolder(folder);
    if (undoing) {
        return folder + ": put back " + Listed(lines) +
               " as they were before a command that ended half way through replacing them" +
               (reason.empty() ? "" : " (" + reason + ")");
    }
    return folder + ": completed the replacement of " + Listed(lines) +
           " that a command had begun and not finished";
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

void TellTidying(void (*tell)(const std::string& line)) {
    tellTidying = tell;
}

Leftovers TidyFolder(const std::string& folder, bool removeStale) {
    Leftovers found;
    std::vector<std::string> names;
    if (host::NamesIn(folder, names) != 0) {
        return found;
    }
    std::sort(names.begin(), names.end());
    bool finished = false;
    for (const std::string& name : names) {
        const std::string stamp = StampOf(name);
        if (IsJournalName(name) && !stamp.empty() && host::WriterEnded(stamp)) {
            std::string line = FinishSet(folder, name);
            if (!line.empty()) {
                found.sets.push_back(std::move(line));
            }
            finished = true;
        }
    }
    if (finished && host::NamesIn(folder, names) != 0) {
        return found;
    }
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const std::string stamp = StampOf(name);
        if (stamp.empty() || !host::WriterEnded(stamp)) {
            continue;
        }
        found.stale.push_back(name);
        if (removeStale) {
            const std::string path = InFolder(folder, name);
            if (host::LookAt(path).kind == host::PlaceKind::kFolder) {
                host::RemoveTree(path);
            } else {
                host::Unlink(path);
            }
        }
    }
    return found;
}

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

// Before the first file an output makes in a folder, what ended writers left there goes.
void HostOutput::TidyOnce(const std::string& folder) {
    if (std::find(tidied_.begin(), tidied_.end(), folder) != tidied_.end()) {
        return;
    }
    tidied_.push_back(folder);
    for (const std::string& line : TidyFolder(folder, true).sets) {
        if (tellTidying != nullptr) {
            tellTidying(line);
        }
    }
}

int HostOutput::Begin(const std::string& hostPath) {
    auto entry = std::make_unique<StagedEntry>();
    entry->target = hostPath;
    entry->mode = NewFileMode();
    if (hostPath.empty() || host::IsSeparator(hostPath.back())) {
        Fail(hostPath, hostPath.empty() ? host::kNoSuchFile : host::kIsAFolder);
        return -1;
    }
    TidyOnce(host::FolderOf(hostPath));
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
    if (entry->target.empty()) {
        Fail(hostPath, host::kNoSuchFile);
        return {};
    }
    TidyOnce(host::FolderOf(entry->target));
    if (!Preflight(*entry)) {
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

// Keeps a second name of every old file of a set, to put it back with when the set cannot be
// moved whole; a set whose old files cannot all be kept is not moved.
bool HostOutput::KeepBackups() {
    for (const auto& entry : entries_) {
        if (!entry->folder && entry->hadOld) {
            entry->backup = host::Backup(entry->target, StemBeside(entry->target));
            if (entry->backup.empty()) {
                return FailWith(entry->target,
                                "no second copy of the old file can be kept to undo with");
            }
        }
    }
    return true;
}

// The journal of a set of files in one folder, whole on the disk before the first of them
// is moved. A set of several folders, or with a folder in it, is moved without one.
bool HostOutput::WriteJournal() {
    const std::string folder = host::FolderOf(entries_.front()->target);
    std::string text = std::string(kJournalHead) + "\n";
    for (const auto& entry : entries_) {
        const std::string target = NameOf(entry->target);
        if (entry->folder || host::FolderOf(entry->target) != folder || !IsPlainName(target)) {
            return true;
        }
        text += target + "\t" + NameOf(entry->temporary) + "\t" +
                (entry->backup.empty() ? kNoOld : NameOf(entry->backup)) + "\n";
    }
    text += std::string(kJournalEnd) + "\n";
    std::intptr_t file = host::kNoFile;
    std::string name;
    int error = host::OpenFresh(
        InFolder(folder, std::string(kJournalStem) + kWriterMark + host::WriterStamp()), file,
        name);
    if (error == 0) {
        error = host::WriteAll(file, text.data(), text.size());
        if (error == 0) {
            error = host::Sync(file);
        }
        const int closed = host::Close(file);
        error = error != 0 ? error : closed;
        if (error != 0) {
            host::Unlink(name);
        }
    }
    if (error != 0) {
        return Fail(entries_.front()->target, error);
    }
    journal_ = name;
    host::SyncFolder(folder);
    return true;
}

// Moves every entry into place; when one cannot be moved, those moved before are moved back
// and the old files they replaced take their places again.
bool HostOutput::MoveAll() {
    if (entries_.size() > 1 && (!KeepBackups() || !WriteJournal())) {
        return false;
    }
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        StagedEntry& entry = *entries_[i];
        if (const int error = PutInPlace(entry); error != 0) {
            Fail(entry.target, error);
            for (std::size_t back = i; back-- > 0;) {
                TakeBack(*entries_[back]);
            }
            if (!journal_.empty()) {
                host::SyncFolder(host::FolderOf(journal_));
                host::Unlink(journal_);
                journal_.clear();
            }
            return false;
        }
        entry.moved = true;
    }
    std::vector<std::string> folders;
    for (const auto& entry : entries_) {
        const std::string folder = host::FolderOf(entry->target);
        if (std::find(folders.begin(), folders.end(), folder) == folders.end()) {
            folders.push_back(folder);
            host::SyncFolder(folder);
        }
    }
    if (!journal_.empty()) {
        host::Unlink(journal_);
        journal_.clear();
    }
    for (const auto& entry : entries_) {
        if (!entry->backup.empty()) {
            host::Unlink(entry->backup);
            entry->backup.clear();
        }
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
