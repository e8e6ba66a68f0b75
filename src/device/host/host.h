// What differs between host systems, in one place. The device core calls only these for the
// host's files, names, clock and user; each host implements all of them in files of the same
// names: posix/*.cpp (Linux, the browser and any other POSIX system) and win32/*.cpp
// (Windows). HostFile (device/host/file.h) and HostOutput (device/host/output.h) are written
// once, in device/host/file.cpp and output.cpp, over the smaller calls of
// device/host/primitives.h that each host supplies in its file.cpp and output.cpp. Host paths
// are UTF-8 on every host.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace device::host {

// --- clock (*_clock.cpp) -------------------------------------------------------------------------
// Fills buffer from the system's random generator; false when it has none at hand.
bool RandomBytes(void* buffer, std::size_t count);
// A monotonic clock in nanoseconds, from any fixed start.
std::int64_t MonotonicNs();

// --- names (*_names.cpp) -------------------------------------------------------------------------
// True when anything is there by that name, a dangling link included.
bool Exists(const std::string& path);
// An existing regular file (links followed) that this user may read. Never blocks.
bool IsReadableFile(const std::string& path);
bool IsFolder(const std::string& path);
// What is at path, links followed: nothing (a dangling link included), a regular file, a
// folder, or anything else (a FIFO, socket or device).
enum class PathKind { Missing, File, Folder, Other };
PathKind KindOf(const std::string& path);
// The names of the entries of folder, "." and ".." left out, in no set order; empty when
// the folder cannot be read. An empty folder is the root of the file system.
// (Shared by the hosts, in user.cpp.)
std::vector<std::string> FolderEntries(const std::string& folder);
// The same names into names; false, with LastError() telling why, when the folder cannot be
// opened or read to its end (names then holds what was read), so that a caller that must
// not lose an entry tells an unreadable folder from an empty one.
bool ReadFolder(const std::string& folder, std::vector<std::string>& names);
// The separators of folders in a host path: "/", and on Windows also "\\".
bool IsSeparator(char c);
// True for a path that does not depend on the current folder (on Windows a drive letter
// with a separator, or a UNC path).
bool IsAbsolute(std::string_view path);
// The current folder; empty when it cannot be told.
std::string CurrentFolder();
// The whole path of path, as the host resolves it: on POSIX the current folder put before a
// relative path; on Windows as GetFullPathNameW makes it (a drive-relative "C:skins" from
// drive C's current folder, "." and ".." taken out, "/" turned "\\", a "\\?\\" path left as
// it is). The path as given when it cannot be made whole.
std::string FullPath(const std::string& path);
// name below folder, with one separator of the host between them ("\\" on Windows, which an
// extended-length "\\?\\" path needs). (Shared by the hosts, in names.cpp.)
std::string JoinPath(const std::string& folder, std::string_view name);
// True when both paths name the same existing folder.
bool SameFolder(const std::string& a, const std::string& b);
// Why folder cannot be read as the program folder ("no such folder", "not a folder",
// "cannot read the folder (REASON)"); empty when it can.
std::string FolderProblem(const std::string& folder);

// --- writing the user's folder (*_names.cpp) -----------------------------------------------------
// Creates folder, private to the user; true also when something is there already by that
// name (which may be no folder: the caller looks).
bool MakeFolder(const std::string& folder);
// Creates the new folder with the usual mode (0777 less the umask, as mkdir makes it, so
// that others may read what the user shares); false when it cannot, also when something is
// there by that name.
bool CreateFolder(const std::string& folder);
// Removes the file path; true also when there was none.
bool RemoveFile(const std::string& path);
// The reason the last failed call above gave, as one short phrase.
std::string LastError();

// --- the program and its user (*_program.cpp) ----------------------------------------------------
// The running executable's path, links resolved; empty when it cannot be told.
std::string RunningExecutable();
// The user's own data folder for the program ($XDG_DATA_HOME/oraculix on POSIX,
// %APPDATA%\Oraculix on Windows); empty when there is none.
std::string UserFolder();
// The user's folder as the help names it, in the host's own words.
std::string UserFolderWords();
// Why UserFolder is empty, in the host's own words, for a message.
std::string NoUserFolderReason();
// Tells the one line (without its newline) that ends the program with an error: on standard
// error, and on Windows, where a program started from the Start menu has no console to show
// it, in a message box as well when no console is attached.
void ShowFailure(const std::string& line);
// The code of the user's language ("de", "pt-BR"), as LocaleLanguage gives it; empty when
// none is chosen.
std::string UserLanguage();

// --- the rules the hosts share (user.cpp) --------------------------------------------------------
// $XDG_DATA_HOME/oraculix, or $HOME/.local/share/oraculix when XDG_DATA_HOME is unset, empty
// or relative (as the XDG rules say); empty when neither gives an absolute folder.
std::string XdgUserFolder(const char* xdgDataHome, const char* home);
// The language code of the first set one of LC_ALL, LC_MESSAGES and LANG, as gettext takes
// them, with its region when it names one: "pt_BR.UTF-8" gives "pt-BR", "de" gives "de";
// empty for C, POSIX, nothing set or a language that is not two or three letters.
std::string LocaleLanguage(const char* lcAll, const char* lcMessages, const char* lang);

}  // namespace device::host
