// Standard error sent nowhere for the life of the object: while SDL tries a library that
// prints lines of its own when it fails (the audio library without a sound device,
// libwayland without a compositor), so that the program's own one line is all the user sees.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace sdl {

// Where the program's own lines go: standard error, also while it is kept quiet. Read by
// signal handlers.
inline volatile int ownStandardError = STDERR_FILENO;

class QuietStandardError {
  public:
    QuietStandardError() : saved_(fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0)) {
        const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
        std::fflush(stderr);
        if (saved_ >= 0 && nowhere >= 0) {
            ownStandardError = saved_;
            dup2(nowhere, STDERR_FILENO);
        }
        if (nowhere >= 0) {
            close(nowhere);
        }
    }
    ~QuietStandardError() {
        if (saved_ >= 0) {
            std::fflush(stderr);
            dup2(saved_, STDERR_FILENO);
            ownStandardError = STDERR_FILENO;
            close(saved_);
        }
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

  private:
    int saved_;
};

}  // namespace sdl
