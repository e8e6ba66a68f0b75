// Child processes of an end-to-end test: started with their own environment, waited for
// with a limit, and ended (only they, by their own id) when the test is over.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace e2e {

using Milliseconds = std::chrono::milliseconds;

// Polls condition every few milliseconds until it holds or limit has passed; its last answer.
bool WaitUntil(const std::function<bool()>& condition, Milliseconds limit);

class ChildProcess {
  public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    // Kills the process if it still runs and reaps it.
    ~ChildProcess();

    // Runs program with arguments; the environment is this process's with changes applied
    // (an empty value removes the variable). Standard output and error go to outputFile
    // (appended) when one is given. False when the process cannot be started.
    bool Start(const std::string& program, const std::vector<std::string>& arguments,
               const std::map<std::string, std::string>& changes,
               const std::string& outputFile = "", int keepOpenFd = -1);

    pid_t Pid() const { return pid_; }
    bool Running();
    // Waits at most limit for the end; true with the exit code in exitCode when the process
    // ended by itself (a signal gives exitCode 128 + signal).
    bool WaitForExit(Milliseconds limit, int& exitCode);
    // SIGTERM, then SIGKILL if it does not end within limit.
    void Stop(Milliseconds limit);
    void Kill();

  private:
    bool Reap(bool block);

    pid_t pid_ = -1;
    bool ended_ = false;
    int exitCode_ = -1;
};

std::string ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::string& bytes);

}  // namespace e2e
