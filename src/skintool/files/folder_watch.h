// Waiting for a change of the files in a folder and its sub-folders (a skin and its
// languages/): the kernel's notice where the host has inotify, else a look at the names,
// sizes and times of the files once a second. Neither spins: between changes the process
// sleeps.
#pragma once

#include <chrono>
#include <memory>
#include <set>
#include <string>

namespace skintool {

class FolderWatch {
  public:
    // Watches folder (a host path); ignored holds names of files in it (not paths) whose
    // changes do not count, such as the outputs of the command that watches; nor do those
    // of hidden files (an editor's swap file, an output's copy staged before its rename). look:
    // look once a second even where the kernel gives notices (which a network file system may not
    // send for another machine's changes).
    FolderWatch(const std::string& folder, std::set<std::string> ignored, bool look = false);
    ~FolderWatch();
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // Blocks until a file changed, was made, removed or renamed, then until the changes
    // settle (an editor that saves through a temporary file and a rename makes several);
    // the names of what changed, relative to the folder, sorted. Empty when the folder
    // itself is gone (removed or renamed away).
    std::set<std::string> Wait();

    // "inotify" or "a look once a second", for the line that says how the folder is watched.
    const char* How() const;

  private:
    struct Notices;
    std::string folder_;
    std::set<std::string> ignored_;
    std::unique_ptr<Notices> notices_;
};

}  // namespace skintool
