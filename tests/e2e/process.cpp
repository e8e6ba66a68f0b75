/*
 * Starts a program by fork and exec, follows it through waitpid and ends it by signal, with small
 * helpers for polling and whole files. Every question about a child goes through Reap, which
 * collects the exit status once and remembers it; Running, WaitForExit, Stop and Kill all build on
 * that. Start has to come first, and until then the other calls find no process and do nothing.
 */
#include "e2e/process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace e2e {

namespace {

// Drops each inherited variable that changes names, then adds the new values, so a changed name
// appears once and one with an empty value not at all.
std::vector<std::string> EnvironmentWith(const std::map<std::string, std::string>& changes) {
    std::vector<std::string> result;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string line = *entry;
        const std::string name = line.substr(0, line.find('='));
        if (changes.find(name) == changes.end()) {
            result.push_back(line);
        }
    }
    for (const auto& [name, value] : changes) {
        if (!value.empty()) {
            result.push_back(name + "=" + value);
        }
    }
    return result;
}

// The pointers lead into texts, which must stay alive and unchanged until exec. The closing null
// is how exec finds the end of the list.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

bool WaitUntil(const std::function<bool()>& condition, Milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (condition()) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            // One last look, for a condition that came true after the check above but before the
            // deadline was noticed.
            return condition();
        }
        std::this_thread::sleep_for(Milliseconds(10));
    }
}

ChildProcess::~ChildProcess() {
    Kill();
}

bool ChildProcess::Start(const std::string& program, const std::vector<std::string>& arguments,
                         const std::map<std::string, std::string>& changes,
                         const std::string& outputFile, int keepOpenFd) {
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    // All lists are built before the fork, so the child need not allocate memory, which could hang
    // if another thread held the allocator's lock.
    std::vector<std::string> envp = EnvironmentWith(changes);
    std::vector<char*> argvPointers = Pointers(argv);
    std::vector<char*> envpPointers = Pointers(envp);
    const int output =
        outputFile.empty() ? -1 : open(outputFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    // Taken before the fork so the child can compare: the death signal covers only a parent that
    // dies after prctl, and a changed parent id reveals one that died earlier.
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
        // A test that dies or is killed by its time limit takes its programs with it: a
        // stopped copy left behind would still hold the single-copy name of a display number
        // the next X server may be given.
        if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent) {
            _exit(127);
        }
        if (output >= 0) {
            dup2(output, STDOUT_FILENO);
            dup2(output, STDERR_FILENO);
        }
        // Keeps the child from holding the test's other files and pipes open; keepOpenFd is the
        // one exception.
        for (int fd = 3; fd < 1024; ++fd) {
            if (fd != keepOpenFd) {
                close(fd);
            }
        }
        execvpe(program.c_str(), argvPointers.data(), envpPointers.data());
        // Reached only when exec fails. The caller sees that as exit code 127, not as a false from
        // Start, which reports only a failed fork.
        _exit(127);
    }
    if (output >= 0) {
        close(output);
    }
    ended_ = false;
    return pid_ > 0;
}

bool ChildProcess::Reap(bool block) {
    // Once reaped, the id may be given to another process, so it is not waited for again.
    if (pid_ <= 0 || ended_) {
        return ended_;
    }
    int status = 0;
    const pid_t done = waitpid(pid_, &status, block ? 0 : WNOHANG);
    if (done != pid_) {
        return false;
    }
    ended_ = true;
    // A child killed by SIGKILL, signal 9, gives 128 + 9 = 137.
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return true;
}

bool ChildProcess::Running() {
    return pid_ > 0 && !Reap(false);
}

bool ChildProcess::WaitForExit(Milliseconds limit, int& exitCode) {
    // Without a started process the wait ends at once, and exitCode is left as it was.
    if (!WaitUntil([this] { return pid_ <= 0 || Reap(false); }, limit) || pid_ <= 0) {
        return false;
    }
    exitCode = exitCode_;
    return true;
}

void ChildProcess::Stop(Milliseconds limit) {
    if (!Running()) {
        return;
    }
    kill(pid_, SIGTERM);
    int ignored = 0;
    if (!WaitForExit(limit, ignored)) {
        Kill();
    }
}

void ChildProcess::Kill() {
    // Running reaps a child that has already ended, so the signal cannot reach a stranger that got
    // its id.
    if (Running()) {
        kill(pid_, SIGKILL);
        Reap(true);
    }
}

// A file that is missing or cannot be opened reads as an empty string.
std::string ReadWholeFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

void WriteWholeFile(const std::string& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace e2e
