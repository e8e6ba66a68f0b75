// Preloaded into the program by the whole-program benchmark: writes to the file named by
// ORACULIX_PRESENT_LOG a line for every frame sent to the screen ("P" microseconds and
// the time the call took), for every stylus release the program takes ("U" microseconds),
// and for every pass of the main loop that presented a frame the CPU time that pass took
// ("T" microseconds: from the end of one wait in ppoll() or poll() to the start of the next), so
// the script can time the reveal's ticks against the tap and tell what a tick itself costs.
#include <SDL.h>
#include <dlfcn.h>
#include <poll.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>

namespace {

long long NowUs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

std::FILE* Log() {
    static std::FILE* log = [] {
        const char* name = std::getenv("ORACULIX_PRESENT_LOG");
        std::FILE* file = name != nullptr ? std::fopen(name, "a") : nullptr;
        if (file != nullptr) {
            std::setvbuf(file, nullptr, _IOLBF, 0);
        }
        return file;
    }();
    return log;
}

template <typename Function>
Function Next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

long long ThreadCpuUs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

// Of the thread that presents: where its pass began, and whether it presented.
thread_local long long passStartedCpu = -1;
thread_local bool passPresented = false;

void Presented(long long start) {
    passPresented = true;
    if (Log() != nullptr) {
        std::fprintf(Log(), "P %lld %lld\n", start, NowUs() - start);
    }
}

void PassEnds() {
    if (passPresented && passStartedCpu >= 0 && Log() != nullptr) {
        std::fprintf(Log(), "T %lld\n", ThreadCpuUs() - passStartedCpu);
    }
    passPresented = false;
}

void PassBegins() {
    passStartedCpu = ThreadCpuUs();
}

}  // namespace

extern "C" {

int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
    static auto next = Next<int (*)(SDL_Window*, const SDL_Rect*, int)>(__func__);
    const long long start = NowUs();
    const int result = next(window, rects, count);
    Presented(start);
    return result;
}

int SDL_UpdateWindowSurface(SDL_Window* window) {
    static auto next = Next<int (*)(SDL_Window*)>(__func__);
    const long long start = NowUs();
    const int result = next(window);
    Presented(start);
    return result;
}

void SDL_RenderPresent(SDL_Renderer* renderer) {
    static auto next = Next<void (*)(SDL_Renderer*)>(__func__);
    const long long start = NowUs();
    next(renderer);
    Presented(start);
}

// The main loop's wait: a ppoll() with a timeout, which may be zero when a timer is due
// already (SDL's own looks use poll()).
int ppoll(pollfd* fds, nfds_t count, const timespec* timeout, const sigset_t* mask) {
    static auto next = Next<int (*)(pollfd*, nfds_t, const timespec*, const sigset_t*)>(__func__);
    if (timeout == nullptr) {
        return next(fds, count, timeout, mask);
    }
    PassEnds();
    const int result = next(fds, count, timeout, mask);
    PassBegins();
    return result;
}

// The same wait in older builds: a poll() with a timeout (SDL's own looks have none).
int poll(pollfd* fds, nfds_t count, int timeout) {
    static auto next = Next<int (*)(pollfd*, nfds_t, int)>(__func__);
    if (timeout <= 0) {
        return next(fds, count, timeout);
    }
    PassEnds();
    const int result = next(fds, count, timeout);
    PassBegins();
    return result;
}

int SDL_PollEvent(SDL_Event* event) {
    static auto next = Next<int (*)(SDL_Event*)>(__func__);
    const int result = next(event);
    if (result != 0 && event != nullptr && event->type == SDL_MOUSEBUTTONUP && Log() != nullptr) {
        std::fprintf(Log(), "U %lld\n", NowUs());
    }
    return result;
}

}  // extern "C"
