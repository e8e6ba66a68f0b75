// How a pixel operation picks its loop. Every operation has one table of kernels in priority
// order, each naming the instruction set it needs; the last is the plain loop, which needs
// nothing and takes every call. A call runs the first kernel the chosen level allows that
// takes it: a kernel may decline a call it cannot do exactly (a transparency outside 0..1,
// tables that failed their check, a block too small to be worth its tables), and the next
// one runs.
//
// The level is the processor's (CPUID and XGETBV, read on first use, so that drawing works
// from static constructors before main), lowered by ORACULIX_CPU=plain|sse2|avx2|avx512 to
// measure or to work around a processor, and set by tests to run every level in turn.
#pragma once

#include <cstdint>
#include <span>
#include <string>

// Instruction sets a kernel may need, each one including those before it. kVector is the
// architecture's baseline, written in the compiler's portable vectors: SSE2 on x86-64, NEON
// on aarch64; kAvx2 and kAvx512 exist on x86-64 only (kAvx512: F, BW, DQ and VL, the set of
// every AVX-512 processor since Skylake-X).
enum class CpuLevel : std::int32_t { kPlain = 0, kVector = 1, kAvx2 = 2, kAvx512 = 3 };

// What ORACULIX_CPU and the tests call a level: "plain", "sse2" ("neon" on aarch64,
// "vector" elsewhere), "avx2", "avx512".
const char* CpuLevelName(CpuLevel level);

// The program the warnings below are from, as each of them begins: "oraculix" unless the
// program that runs the pixel loops names itself before it draws (the skin kit does, first
// thing). name is not copied: a literal.
void SetProgramName(const char* name);
const char* ProgramName();

// The level an ORACULIX_CPU of setting (null or empty: not set) chooses on a processor that
// runs detected at most. warning is the line that says why the level is not the one asked
// for, "PROGRAM: ORACULIX_CPU=...\n"; empty when it is, or when nothing was asked.
CpuLevel LevelForSetting(const char* setting, CpuLevel detected, std::string& warning);

// The highest level this processor and its operating system run; read once.
CpuLevel DetectedCpuLevel();

// The level kernels are chosen by: DetectedCpuLevel (), lowered by ORACULIX_CPU. Fixed on
// first use but for ScopedCpuLevel.
CpuLevel ChosenCpuLevel();

// For tests: every level the processor runs, kPlain first.
std::span<const CpuLevel> RunnableCpuLevels();

// For tests: kernels are chosen by level while it lives (at most DetectedCpuLevel ()).
class ScopedCpuLevel {
  public:
    explicit ScopedCpuLevel(CpuLevel level);
    ~ScopedCpuLevel();
    ScopedCpuLevel(const ScopedCpuLevel&) = delete;
    ScopedCpuLevel& operator=(const ScopedCpuLevel&) = delete;

  private:
    CpuLevel before;
};

// For benchmarks: the kernel whose table entry has this name (the table's own pointer) is
// passed over while it lives, as if it declined every call; one at a time.
class ScopedKernelSkip {
  public:
    explicit ScopedKernelSkip(const char* tableName);
    ~ScopedKernelSkip();
    ScopedKernelSkip(const ScopedKernelSkip&) = delete;
    ScopedKernelSkip& operator=(const ScopedKernelSkip&) = delete;
};
const char* SkippedPixelKernel();

// One kernel of an operation: false when it declines the call (and then it has written
// nothing).
template <typename... Args>
struct PixelKernel {
    const char* name;
    CpuLevel needs;
    bool (*run)(Args...);
};

// The first kernel of kernels that the chosen level allows and that takes the call. The
// table's last kernel must need kPlain and take every call.
template <typename... Args, typename... Given>
void RunPixelKernel(std::span<const PixelKernel<Args...>> kernels, Given&&... args) {
    const CpuLevel level = ChosenCpuLevel();
    const char* skipped = SkippedPixelKernel();
    for (const PixelKernel<Args...>& kernel : kernels) {
        if (kernel.needs <= level && kernel.name != skipped && kernel.run(args...)) {
            return;
        }
    }
}

// Where the x86-64 kernels are compiled: every GCC and clang for x86-64 (Linux, Windows
// through MinGW-w64), each function with the target attribute of its instruction set.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define ORACULIX_X86_KERNELS 1
#define ORACULIX_TARGET_AVX2 __attribute__((target("avx2")))
#define ORACULIX_TARGET_AVX512 __attribute__((target("avx512f,avx512bw,avx512dq,avx512vl")))
#endif
// Where the portable-vector kernels are compiled: GCC and clang on a little-endian processor.
#if (defined(__GNUC__) || defined(__clang__)) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
#define ORACULIX_VECTOR_KERNELS 1
#endif
