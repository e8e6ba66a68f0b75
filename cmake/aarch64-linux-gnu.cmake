# Cross build for 64-bit Arm Linux (a Raspberry Pi, a Linux phone) with Debian's
# g++-aarch64-linux-gnu; the tests run under qemu-aarch64 (qemu-user), which finds the target's
# C++ runtime through -L. `make test-aarch64` builds the system, the headless device and their
# tests this way.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(ORACULIX_TARGET_ROOT /usr/aarch64-linux-gnu)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L ${ORACULIX_TARGET_ROOT})

# Libraries and headers of the target only; programs (the emulator, bash) of the host.
set(CMAKE_FIND_ROOT_PATH ${ORACULIX_TARGET_ROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
