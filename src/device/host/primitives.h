// The small calls each host supplies for the procedures written once above them: reading a
// host file (file.cpp) and the output transaction (output.cpp). posix/ and win32/ implement
// them in files of the same names; nothing outside device/host/ calls them.
//
// An error is the host's own number (errno on POSIX, GetLastError's on Windows), 0 for none;
// ErrorReason tells it in words. A file handle is a file descriptor on POSIX and a HANDLE on
// Windows, kNoFile when there is none.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace device::host {

inline constexpr std::intptr_t kNoFile = -1;

// The errors the procedures name themselves: no such file ("No such file or directory"), and a
// folder where a file should be ("Is a directory").
extern const int kNoSuchFile;
extern const int kIsAFolder;
// A volume mounted read-only ("Read-only file system").
extern const int kReadOnlyVolume;
std::string ErrorReason(int error);

// --- reading (*/file.cpp) ------------------------------------------------------------------------
// One read of up to count bytes at offset: the number read, 0 at the end of the file, -1 on
// an error. An interrupted read is tried again.
std::int64_t ReadOnce(std::intptr_t file, std::int64_t offset, void* buffer, std::size_t count);

// --- what is at a place (*/output.cpp) -----------------------------------------------------------
enum class PlaceKind {
    kNothing,
    kFile,  // a regular file
    kFolder,
    kLink,   // a symbolic link (a reparse point on Windows), whatever it points to
    kOther,  // a device, FIFO, socket ...
};
struct Place {
    PlaceKind kind = PlaceKind::kNothing;
    int error = 0;          // it could not be looked at, for another reason than that it is missing
    bool readOnly = false;  // a file this user may not write
    bool readOnlyVolume = false;  // ... because the volume it is on is mounted read-only
    mode_t mode = 0;              // its permission bits (on Windows 0444 for read-only, else 0666)
    long long owner = -1;         // its owner and group (POSIX; -1 where there are none)
    long long group = -1;
};
Place LookAt(const std::string& path);
// The names in a folder but . and .., in no set order; an error when it cannot be read.
int NamesIn(const std::string& folder, std::vector<std::string>& names);
bool IsEmptyFolder(const std::string& path);

// --- names (*/output.cpp) ------------------------------------------------------------------------
// The folder a path is in: "." for a bare name, the root (also a drive's root) kept whole.
std::string FolderOf(const std::string& path);
// The separator the host writes between a folder and a name.
char PreferredSeparator();
// The folder path names, with "." and ".." resolved.
int RealFolder(const std::string& path, std::string& real);

// --- making and writing (*/output.cpp) -----------------------------------------------------------
// A new empty file named stem and a suffix no file has, open for writing.
int OpenFresh(const std::string& stem, std::intptr_t& file, std::string& name);
// A new empty folder (private to the user) named stem and a suffix no file has.
int MakeFreshFolder(const std::string& stem, std::string& name);
// A new file path that must not exist (a link there included), open for writing.
int CreateNew(const std::string& path, mode_t mode, std::intptr_t& file);
// Gives an open file a mode; on Windows a mode without write permission makes it read-only.
// A volume that keeps no modes (FAT, some FUSE file systems) is no error: the file keeps
// the mode that volume gives.
int SetMode(std::intptr_t file, mode_t mode);
// Gives an open file the owner and group of the file it replaces, where this user may
// (root, or a group the user is in); elsewhere the file stays the user's own.
void SetOwner(std::intptr_t file, long long owner, long long group);
int WriteAll(std::intptr_t file, const void* bytes, std::size_t count);
// Flushes a file's bytes to the disk.
int Sync(std::intptr_t file);
int Close(std::intptr_t file);
// The mode new folders get: 0777 less the umask.
mode_t NewFolderMode();
void SetFolderMode(const std::string& folder, mode_t mode);

// --- moving and removing (*/output.cpp) ----------------------------------------------------------
// A second name for the file at path, made from stem: a hard link, or a copy (where the
// volume has no links, and on Windows for a read-only file, whose attribute a link shares);
// empty when there can be none.
std::string Backup(const std::string& path, const std::string& stem);
// Moves from to to in one step, replacing a file at to (a read-only one too: the caller has
// decided it may go) or taking the place of nothing.
int Replace(const std::string& from, const std::string& to);
// Moves the folder from to to, taking the place of nothing or of an empty folder: in one
// step on POSIX; on Windows, which renames no folder over another, the empty one is
// removed first (and made again when the move fails).
int ReplaceFolder(const std::string& from, const std::string& to);
// Flushes a folder's entries to the disk, where the host can.
void SyncFolder(const std::string& folder);
// These remove what the output itself made, a read-only file included; what cannot be
// removed stays.
void Unlink(const std::string& path);
void RemoveTree(const std::string& path);

// --- writers (*/output.cpp) ----------------------------------------------------------------------
// This process as the temporary names it makes tell it: its id and its start time, "PID-START"
// (decimal digits both), so that a later process can tell a name whose writer has ended.
std::string WriterStamp();
// True when the process a stamp names has ended: no process has its id, or the one that
// has it started at another time. False when that cannot be told.
bool WriterEnded(const std::string& stamp);

}  // namespace device::host
