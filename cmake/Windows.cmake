# The Windows program, cross-built with MinGW-w64 (cmake/mingw-w64.cmake): the system on the
# Win32 backend, one static executable that imports only system DLLs. The skin kit is not
# built here (ORACULIX_SKIN_KIT=OFF): FreeType, libpng and SDL2_image are not at hand for
# MinGW.

enable_language(RC)
add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX UNICODE _UNICODE)
# Windows x64 aligns the stack to 16 bytes and GCC cannot realign it for a 32- or 64-byte
# spill (GCC bug 54412): the aligned move it writes for an AVX register kept on the stack
# faults when that slot lands on an odd 16. The assembler writes every aligned vector move
# as its unaligned twin, which is as fast on aligned data and never faults on the stack.
set(ORACULIX_UNALIGNED_VECTOR_MOVES -Wa,-muse-unaligned-vector-move)
add_compile_options(${ORACULIX_UNALIGNED_VECTOR_MOVES})
# No libstdc++, libgcc or winpthread DLL to ship beside the program.
add_link_options(-static)
# BCryptGenRandom for the clock's start, in every program of the device core.
link_libraries(bcrypt)

# Installed, the skins lie in skins\ beside the executable, and nowhere else.
set(ORACULIX_RELATIVE_SKINS skins)
set(ORACULIX_INSTALLED_SKINS "")
# A program started from the build folder under wine sees this machine's files on drive Z:.
if(CMAKE_HOST_UNIX)
  set(ORACULIX_BUILD_HOST_ROOT "Z:")
endif()

# The program's resources (the icon from the icon generator in tools/icons, the version, the
# manifest) and the windows subsystem, for both builds of TARGET.
function(oraculix_windows_program target)
  set(win32 ${PROJECT_SOURCE_DIR}/data/windows)
  set(ORACULIX_VERSION_QUAD ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.0.0)
  set(ORACULIX_VERSION_COMMAS ${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},0,0)
  set(ORACULIX_ICON_FILE ${PROJECT_SOURCE_DIR}/data/icons/oraculix.ico)
  set(ORACULIX_MANIFEST_FILE ${PROJECT_BINARY_DIR}/oraculix.manifest)
  configure_file(${win32}/oraculix.manifest ${ORACULIX_MANIFEST_FILE} @ONLY)
  configure_file(${win32}/resources.rc.in ${PROJECT_BINARY_DIR}/resources.rc @ONLY)
  foreach(variant ${target} ${target}_installed)
    target_sources(${variant} PRIVATE ${PROJECT_BINARY_DIR}/resources.rc)
    set_target_properties(${variant} PROPERTIES WIN32_EXECUTABLE ON)
    target_link_options(${variant} PRIVATE -s)
  endforeach()
endfunction()

if(CMAKE_HOST_UNIX)
  include(${CMAKE_CURRENT_LIST_DIR}/WindowsInstaller.cmake)
endif()

# The first-frame peer of bench/windows.sh, built when it asks for it.
add_executable(bare_win32 EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/bench/bare_win32.cpp)
set_target_properties(bare_win32 PROPERTIES WIN32_EXECUTABLE ON)
