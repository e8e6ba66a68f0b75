/*
 * Finds the highest instruction set that both processor and operating system support, lowers it if
 * the environment asks, and keeps the result as the level by which pixel kernels are picked.
 * Detection runs once; its result caps the environment's setting, the list of runnable levels and
 * the scoped override alike. The chosen level, the skipped kernel and the program name are
 * process-wide atomics, so a scoped change reaches every thread that draws while it lasts.
 */
#include "skin/pixel_dispatch.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#if defined(ORACULIX_X86_KERNELS)
#include <cpuid.h>
#endif

namespace {

// In the order of the enum's values, so that a level's index equals its value; RunnableCpuLevels
// relies on this to return a prefix.
constexpr CpuLevel kLevels[] = {CpuLevel::kPlain, CpuLevel::kVector, CpuLevel::kAvx2,
                                CpuLevel::kAvx512};

#if defined(ORACULIX_X86_KERNELS)

// The register state the operating system saves on a task switch (XCR0): the AVX registers
// are usable only where it saves them, whatever CPUID says the processor has.
std::uint64_t SavedState() {
    std::uint32_t low = 0, high = 0;
    __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    return std::uint64_t{high} << 32 | low;
}

// Each failed test falls back to kVector, not kPlain, because SSE2 belongs to every x86-64
// processor.
CpuLevel Detect() {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0) {
        return CpuLevel::kVector;
    }
    constexpr unsigned kOsSaves = 1u << 27, kAvx = 1u << 28;
    if ((ecx & (kOsSaves | kAvx)) != (kOsSaves | kAvx)) {
        return CpuLevel::kVector;
    }
    // Only after the OSXSAVE bit was seen: without it xgetbv raises an illegal instruction fault.
    const std::uint64_t state = SavedState();
    constexpr std::uint64_t kYmm = 0x6;   // SSE and AVX state
    constexpr std::uint64_t kZmm = 0xE0;  // opmask and the upper ZMM state
    if ((state & kYmm) != kYmm || __get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) == 0) {
        return CpuLevel::kVector;
    }
    constexpr unsigned kAvx2 = 1u << 5;
    constexpr unsigned kAvx512 = 1u << 16 | 1u << 17 | 1u << 30 | 1u << 31;  // F, DQ, BW, VL
    if ((ebx & kAvx2) == 0) {
        return CpuLevel::kVector;
    }
    // With every AVX-512 bit present, a state of 0xE7 gives kAvx512, but 0x07 gives kAvx2, since
    // the ZMM registers would not survive a task switch.
    return (ebx & kAvx512) == kAvx512 && (state & kZmm) == kZmm ? CpuLevel::kAvx512
                                                                : CpuLevel::kAvx2;
}

#elif defined(ORACULIX_VECTOR_KERNELS)

CpuLevel Detect() {
    return CpuLevel::kVector;
}

#else

CpuLevel Detect() {
    return CpuLevel::kPlain;
}

#endif

std::atomic<const char*> programName{"oraculix"};

// The level ORACULIX_CPU names, at most detected; detected when it is not set. A name this
// build does not know is reported once and left aside.
CpuLevel FromEnvironment(CpuLevel detected) {
    std::string warning;
    const CpuLevel level = LevelForSetting(std::getenv("ORACULIX_CPU"), detected, warning);
    if (!warning.empty()) {
        std::fputs(warning.c_str(), stderr);
    }
    return level;
}

// Outside the enum's 0 to 3, so it cannot be mistaken for a level.
constexpr std::int32_t kUnset = -1;
std::atomic<std::int32_t> chosen{kUnset};
std::atomic<const char*> skipped{nullptr};

}  // namespace

void SetProgramName(const char* name) {
    programName.store(name, std::memory_order_relaxed);
}

const char* ProgramName() {
    return programName.load(std::memory_order_relaxed);
}

CpuLevel LevelForSetting(const char* setting, CpuLevel detected, std::string& warning) {
    warning.clear();
    if (setting == nullptr || *setting == '\0') {
        return detected;
    }
    const std::string prefix = std::string(ProgramName()) + ": ORACULIX_CPU=" + setting;
    // Names match whole and in lower case. Where kAvx2 is detected, "plain" gives kPlain silently,
    // while "avx512" gives kAvx2 with a warning.
    for (CpuLevel level : kLevels) {
        if (std::strcmp(setting, CpuLevelName(level)) == 0) {
            if (level > detected) {
                warning = prefix + ": this processor has " + CpuLevelName(detected) + " at most\n";
                return detected;
            }
            return level;
        }
    }
    warning = prefix + " is none of plain, " + CpuLevelName(CpuLevel::kVector) +
              ", avx2, avx512; using " + CpuLevelName(detected) + "\n";
    return detected;
}

const char* CpuLevelName(CpuLevel level) {
    switch (level) {
        case CpuLevel::kPlain:
            return "plain";
        case CpuLevel::kVector:
#if defined(__x86_64__)
            return "sse2";
#elif defined(__aarch64__)
            return "neon";
#else
            return "vector";
#endif
        case CpuLevel::kAvx2:
            return "avx2";
        case CpuLevel::kAvx512:
            return "avx512";
    }
    return "plain";
}

CpuLevel DetectedCpuLevel() {
    static const CpuLevel detected = Detect();
    return detected;
}

CpuLevel ChosenCpuLevel() {
    std::int32_t level = chosen.load(std::memory_order_relaxed);
    if (level == kUnset) {
        // A static, so that the variable is read and its warning printed once even when threads
        // race here. The exchange writes only over kUnset, and the reload returns whichever level
        // was stored first.
        static const CpuLevel fromEnvironment = FromEnvironment(DetectedCpuLevel());
        std::int32_t expected = kUnset;
        chosen.compare_exchange_strong(expected, static_cast<std::int32_t>(fromEnvironment));
        level = chosen.load(std::memory_order_relaxed);
    }
    return static_cast<CpuLevel>(level);
}

std::span<const CpuLevel> RunnableCpuLevels() {
    // The last runnable level is included, hence the one more: kAvx2 is 2 and gives three entries.
    return std::span<const CpuLevel>(kLevels, static_cast<std::size_t>(DetectedCpuLevel()) + 1);
}

// Reading the old level first also settles it, so the destructor never puts kUnset back. Nested
// scopes must end in reverse order.
ScopedCpuLevel::ScopedCpuLevel(CpuLevel level) : before(ChosenCpuLevel()) {
    const CpuLevel runnable = level <= DetectedCpuLevel() ? level : DetectedCpuLevel();
    chosen.store(static_cast<std::int32_t>(runnable), std::memory_order_relaxed);
}

ScopedCpuLevel::~ScopedCpuLevel() {
    chosen.store(static_cast<std::int32_t>(before), std::memory_order_relaxed);
}

ScopedKernelSkip::ScopedKernelSkip(const char* tableName) {
    skipped.store(tableName, std::memory_order_relaxed);
}

// Clears the skip instead of restoring an earlier name, which is why two must not overlap.
ScopedKernelSkip::~ScopedKernelSkip() {
    skipped.store(nullptr, std::memory_order_relaxed);
}

const char* SkippedPixelKernel() {
    return skipped.load(std::memory_order_relaxed);
}
