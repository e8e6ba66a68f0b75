# The browser build's toolchain (the web preset): Emscripten's own toolchain file, as
# `emcmake cmake` passes it, from the folder em-config names (Debian's is /usr/share/emscripten).
if(NOT ORACULIX_EMSCRIPTEN_ROOT)
  execute_process(COMMAND em-config EMSCRIPTEN_ROOT OUTPUT_VARIABLE ORACULIX_EMSCRIPTEN_ROOT
    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT ORACULIX_EMSCRIPTEN_ROOT)
    set(ORACULIX_EMSCRIPTEN_ROOT /usr/share/emscripten)
  endif()
endif()
set(ORACULIX_EMSCRIPTEN_ROOT ${ORACULIX_EMSCRIPTEN_ROOT} CACHE PATH "Where Emscripten is installed")
include(${ORACULIX_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)
