# The program as a web page (an Emscripten build: `make web`): the system with the browser
# backend as WebAssembly, each skin as a data package preloaded into the program's files,
# and the page around it, all in site/, a folder for any static web server.

set(ORACULIX_WEB_SKIN "" CACHE PATH
  "The one skin folder the page shows on every screen; empty: the shipped default and vga skins")

set(web_backend ${PROJECT_SOURCE_DIR}/src/device/backends/web)
set(site ${CMAKE_BINARY_DIR}/site)
set(web_page ${PROJECT_SOURCE_DIR}/data/web)
set(web_build ${CMAKE_BINARY_DIR}/web)
# Where the device looks for the installed skins: each package is preloaded there.
set(skins_mount "${CMAKE_INSTALL_FULL_DATADIR}/oraculix/skins")

# The main loop polls, as on the handheld: its idle wait is a promise (Asyncify) that ends at
# the next input or when the next timer is due. No indirect call is on the stack of that
# wait, which keeps Asyncify's code small.
add_executable(oraculix ${PROJECT_SOURCE_DIR}/src/main.cpp)
target_link_libraries(oraculix PRIVATE oraculix_system)
oraculix_use_backend(oraculix web)
set_target_properties(oraculix PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${site})
target_link_options(oraculix PRIVATE
  -sASYNCIFY -sASYNCIFY_IGNORE_INDIRECT=1 "-sASYNCIFY_IMPORTS=['oraculix_page_idle_wait']"
  -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web -sFORCE_FILESYSTEM=1 -lidbfs.js
  # The files as the page's console (and its tests) reach them: Module.FS.
  "-sEXPORTED_RUNTIME_METHODS=['FS']"
  --js-library ${web_backend}/page.js --pre-js ${web_backend}/environment.js)
set_property(TARGET oraculix APPEND PROPERTY LINK_DEPENDS
  ${web_backend}/page.js ${web_backend}/environment.js)

# The program on the headless device, run by Node with the host's files: the page's theme
# colour, and the frames the page's tests compare with.
add_executable(headless_frames ${PROJECT_SOURCE_DIR}/tools/web/headless_frames.cpp)
target_link_libraries(headless_frames PRIVATE oraculix_system)
oraculix_use_backend(headless_frames headless)
set_target_properties(headless_frames PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${web_build})
target_link_options(headless_frames PRIVATE -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1
  -sENVIRONMENT=node)

find_program(NODE_PROGRAM node REQUIRED)
# Node 20's own fetch would take the place of the file reads of this Emscripten's output.
set(ORACULIX_NODE ${NODE_PROGRAM} --no-experimental-fetch CACHE INTERNAL "")
find_program(FILE_PACKAGER file_packager.py PATHS ${EMSCRIPTEN_ROOT_PATH}/tools NO_DEFAULT_PATH)
find_program(FILE_PACKAGER file_packager REQUIRED)

if(ORACULIX_WEB_SKIN)
  set(skin_names default)
  set(skin_default ${ORACULIX_WEB_SKIN})
else()
  set(skin_names default vga)
  set(skin_default ${PROJECT_SOURCE_DIR}/skins/default)
  set(skin_vga ${PROJECT_SOURCE_DIR}/skins/vga)
endif()

# A skin's fonts of another code page (its folder fonts-<code page>/) are a package of their
# own, which the page fetches only for a language of that code page; the first visit carries
# the skin without them.
set(site_outputs)
set(skin_packages)
# oraculix_pack_skin(PACKAGE FOLDER MOUNT COMMENT [FILE_PACKAGER OPTIONS...]): FOLDER as the data
# package skin-PACKAGE, preloaded at MOUNT.
function(oraculix_pack_skin package folder mount comment)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${folder}/*)
  add_custom_command(OUTPUT ${site}/skin-${package}.data ${site}/skin-${package}.js
    COMMAND ${FILE_PACKAGER} skin-${package}.data --preload ${folder}@${mount} ${ARGN}
            --js-output=skin-${package}.js
    DEPENDS ${files}
    WORKING_DIRECTORY ${site}
    COMMENT "${comment}"
    VERBATIM)
  set(site_outputs ${site_outputs} ${site}/skin-${package}.data ${site}/skin-${package}.js
    PARENT_SCOPE)
  set(skin_packages ${skin_packages} ${package} PARENT_SCOPE)
endfunction()

foreach(name ${skin_names})
  # A code page's fonts are packages of their own, fetched only for a language that needs them.
  oraculix_pack_skin(${name} ${skin_${name}} ${skins_mount}/${name} "Packing the ${name} skin"
    --exclude "*/fonts-[0-9]*")
  file(GLOB code_page_folders LIST_DIRECTORIES true ${skin_${name}}/fonts-[0-9]*)
  foreach(folder ${code_page_folders})
    get_filename_component(fonts ${folder} NAME)
    string(REGEX REPLACE "^fonts-" "" page ${fonts})
    oraculix_pack_skin(${name}-${page} ${folder} ${skins_mount}/${name}/${fonts}
      "Packing the ${name} skin's fonts of code page ${page}")
  endforeach()
endforeach()

# The code page of each shipped language, for the page to know which fonts the language the
# browser asks for needs: ru:1251,uk:1251,..., the Western ones left out.
set(code_pages "")
file(GLOB language_files ${skin_default}/languages/*.mui)
foreach(file ${language_files})
  get_filename_component(code ${file} NAME_WE)
  file(STRINGS ${file} page REGEX "^CodePage[ ]*=" LIMIT_COUNT 1)
  string(REGEX REPLACE "^CodePage[ ]*=[ ]*([0-9]+).*" "\\1" page "${page}")
  if(page MATCHES "^[0-9]+$" AND NOT page STREQUAL "1252")
    string(TOLOWER ${code} code)
    string(APPEND code_pages "${code}:${page},")
  endif()
endforeach()

add_custom_command(OUTPUT ${web_build}/theme.txt
  COMMAND ${ORACULIX_NODE} $<TARGET_FILE:headless_frames> theme ${skin_default} 240x320
          > ${web_build}/theme.txt
  DEPENDS headless_frames ${skin_default}/resources.ini
  VERBATIM)

# The page itself, its manifest, icons and service worker; the worker's version is a digest
# of every file it keeps, so a changed site replaces the copies browsers keep.
set(page_sources index.html page.css start.js service-worker.js manifest.webmanifest)
list(TRANSFORM page_sources PREPEND ${web_page}/)
list(APPEND page_sources ${PROJECT_SOURCE_DIR}/tools/web/compress-png.js
  ${PROJECT_SOURCE_DIR}/tools/web/compress-site.js)
add_custom_target(site ALL
  COMMAND ${CMAKE_COMMAND} -DSITE=${site} -DSOURCE=${web_page} -DTOOLS=${PROJECT_SOURCE_DIR}/tools/web
          -DICONS=${PROJECT_SOURCE_DIR}/data/icons/hicolor -DVERSION=${PROJECT_VERSION}
          "-DSKINS=${skin_names}" "-DPACKAGES=${skin_packages}"
          "-DCODE_PAGES=${code_pages}" -DSKINS_MOUNT=${skins_mount}
          -DNODE=${NODE_PROGRAM}
          -DTHEME_FILE=${web_build}/theme.txt
          -P ${PROJECT_SOURCE_DIR}/cmake/WebSite.cmake
  DEPENDS oraculix ${site_outputs} ${web_build}/theme.txt ${page_sources}
          ${PROJECT_SOURCE_DIR}/cmake/WebSite.cmake
  COMMENT "Putting the page together in ${site}"
  VERBATIM)

# The system's unit tests, run by Node on the headless device; and the page's own tests, each
# file of tests/web/ in headless Chromium against this build's site.
if(ORACULIX_TESTS)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ORACULIX_NODE})
  add_subdirectory(${PROJECT_SOURCE_DIR}/tests ${CMAKE_BINARY_DIR}/tests)
  file(GLOB page_tests CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/web/*.test.mjs)
  foreach(file ${page_tests})
    get_filename_component(name ${file} NAME_WE)
    add_test(NAME Web.${name} COMMAND ${NODE_PROGRAM} --test ${file})
    set_tests_properties(Web.${name} PROPERTIES LABELS browser TIMEOUT 600
      ENVIRONMENT "ORACULIX_WEB_BUILD=${CMAKE_BINARY_DIR}")
  endforeach()
endif()
