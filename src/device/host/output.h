// Writing files of the host, the one way the program and the kit make or replace any of
// them. Every file is made under a fresh temporary name (mkstemp) in the folder it goes to,
// written, flushed to the disk and only then renamed over its place: a file that is there
// stays untouched, byte for byte, until the rename, and nothing is ever written through a
// name another user could have planted. A failure removes only what this output made.
//
// A temporary name tells the process that made it: ".NAME" kWriterMark "PID-START.XXXXXX",
// its id and start time. A set of files in one folder is moved under a journal, a hidden
// file kJournalStem kWriterMark "PID-START.XXXXXX" that names each new file, its place and
// a second name of the old file: a process killed while it moves the set leaves the journal,
// and the next output in that folder (or TidyFolder) completes the set, or when that cannot
// be done puts every old file back. The next output in a folder also removes every
// temporary file and folder whose writer has ended.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace device {

// What went wrong: the file it concerns and the system's reason ("No space left on device").
struct OutputFailure {
    std::string file;
    std::string reason;
    bool readOnly = false;  // the file is there and read-only, and was not to be replaced
};

// The room a host file's output takes until it is committed.
struct StagedEntry;

inline constexpr char kWriterMark[] = ".~ox";
inline constexpr char kJournalStem[] = ".oraculix-set";

// What TidyFolder found of writers that ended before they were done.
struct Leftovers {
    // One line for each set it completed or undid, naming the folder and the files.
    std::vector<std::string> sets;
    // The names in the folder of temporary files and folders whose writers have ended.
    std::vector<std::string> stale;
};

// Completes or undoes every set of files in folder that a writer left half moved and, with
// removeStale, removes the temporary files and folders of ended writers (else only names
// them). Writers still running are left alone.
Leftovers TidyFolder(const std::string& folder, bool removeStale);

// Where the lines of the sets an output completes or undoes go (the kit prints them); by
// default they are told nowhere.
void TellTidying(void (*tell)(const std::string& line));

// One output of any number of files (and folders), moved into place together by Commit.
class HostOutput {
  public:
    // replaceReadOnly: a read-only file in the way is replaced too (as cp -f does); without
    // it such a file is refused.
    explicit HostOutput(bool replaceReadOnly = false);
    // Removes every temporary file and folder of an output that was not committed.
    ~HostOutput();
    HostOutput(const HostOutput&) = delete;
    HostOutput& operator=(const HostOutput&) = delete;

    // Begins the file that Commit moves to hostPath, taking the mode of the file it
    // replaces (else the usual 0666 less the umask), and its owner and group where this
    // user may give them. -1 when hostPath cannot be written (its folder missing or not
    // writable, a folder or another special file there, a read-only file there, a volume
    // mounted read-only), with Failure() telling why; else a handle for Write.
    int Begin(const std::string& hostPath);
    // Appends bytes to the begun file; false (and every later Write of it false) once the
    // system refused any of them.
    bool Write(int handle, const void* bytes, std::size_t count);
    // The host path of the begun file until Commit, for reading back what was written;
    // empty for a handle that is not one.
    std::string StagedPath(int handle) const;
    // Begin and Write in one.
    bool Add(const std::string& hostPath, std::string_view bytes);

    // A new, empty folder (mode 0700 while it is filled) that Commit moves to hostPath in
    // one step, which must then be missing or an empty folder (which the new one replaces,
    // taking its mode). Its path, or empty when it cannot be made (Failure() tells why).
    // What is put in it is the caller's to write.
    std::string BeginFolder(const std::string& hostPath);

    // Flushes every begun file to the disk and moves every file and folder into place. True
    // when all of them are; false when any write failed or any could not be moved, and then
    // every old file is as it was and nothing this output made is left. Files of one folder
    // are moved under a journal, so that also a process killed meanwhile leaves a set that
    // the next output there completes or undoes; a set of several folders is undone only
    // by this process.
    bool Commit();

    // The first failure; empty while there is none.
    const OutputFailure& Failure() const { return failure_; }

  private:
    // Both note the failure when it is the first, and return false.
    bool Fail(const std::string& file, int error);
    bool FailWith(const std::string& file, const char* reason, bool readOnly = false);
    bool Preflight(StagedEntry& entry);
    bool Finish(StagedEntry& entry);
    bool MoveAll();
    bool KeepBackups();
    bool WriteJournal();
    void Discard();
    void TidyOnce(const std::string& folder);

    bool replaceReadOnly_;
    bool committed_ = false;
    std::vector<std::unique_ptr<StagedEntry>> entries_;
    std::string journal_;              // the journal of the set while it is moved
    std::vector<std::string> tidied_;  // the folders this output has tidied
    OutputFailure failure_;
};

// Writes bytes as hostPath in one step: readers find the old file or the whole new one.
bool WriteHostFile(const std::string& hostPath, std::string_view bytes, bool replaceReadOnly,
                   OutputFailure& failure);

// Makes a new file hostPath (which must not exist) holding bytes, flushed to the disk: for
// the files of a folder of a HostOutput, which nobody else can reach until it is committed.
bool CreateHostFile(const std::string& hostPath, std::string_view bytes, mode_t mode,
                    OutputFailure& failure);

// The mode new files get: 0666 less the process's umask.
mode_t NewFileMode();

}  // namespace device
