# Cross-builds the Windows program with MinGW-w64 (the -posix thread variant, which has
# std::thread): `cmake -B build-win --toolchain cmake/mingw-w64.cmake`. Programs built here
# run under wine when the build runs them (tests); scripts/wine.sh sets wine up for that.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine.sh)
# Windows x64 aligns the stack to 16 bytes and GCC cannot realign it for a 32- or 64-byte
# spill (GCC bug 54412): the aligned move it writes for an AVX register kept on the stack
# faults when that slot lands on an odd 16. The assembler writes every aligned vector move
# as its unaligned twin, which is as fast on aligned data and never faults on the stack.
set(CMAKE_C_FLAGS_INIT "-Wa,-muse-unaligned-vector-move")
set(CMAKE_CXX_FLAGS_INIT "-Wa,-muse-unaligned-vector-move")
