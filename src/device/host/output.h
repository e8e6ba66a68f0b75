// Writing files of the host, the one way the program and the kit make or replace any of
// them. Every file is made under a fresh temporary name (mkstemp) in the folder it goes to,
// written, flushed to the disk and only then renamed over its place: a file that is there
// stays untouched, byte for byte, until the rename, and nothing is ever written through a
// name another user could have planted. A failure removes only what this output made.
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
    // every old file is as it was and nothing this output made is left.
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
    void Discard();

    bool replaceReadOnly_;
    bool committed_ = false;
    std::vector<std::unique_ptr<StagedEntry>> entries_;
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
