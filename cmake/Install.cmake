# Installs like any Linux program: `cmake --install BUILD --prefix P` (DESTDIR works too).
#   P/bin/oraculix, P/bin/oraculix-skin
#   P/share/oraculix/skins/default, .../vga
#   P/share/icons/hicolor/NxN/apps/oraculix.png, the desktop entry, the AppStream metainfo
#   P/share/man/man1/oraculix.1.gz, oraculix-skin.1.gz
#   P/share/doc/oraculix/: the licenses and the copyright notes
# `uninstall` (scripts/uninstall.sh) removes what the install into a root (DESTDIR and the
# prefix) put there, where it really went, and the folders it made; it refuses when those files
# are no longer the ones installed or the record names anything outside that root. Each root
# has its record in BUILD/installs/.

set(ORACULIX_APP_ID "io.github.oraculix.Oraculix" CACHE STRING
  "Reverse-DNS id of the application: the desktop entry's and the metainfo's name")
set(ORACULIX_HOMEPAGE "https://github.com/oraculix/oraculix" CACHE STRING
  "The program's home page, named in the metainfo and the package")
set(ORACULIX_SCREENSHOT_URL
  "https://raw.githubusercontent.com/oraculix/oraculix/main/docs/screenshot.png" CACHE STRING
  "Where software centres find docs/screenshot.png")
set(ORACULIX_ICON_SIZES 16 32 48 64 128 256)

set(oraculix_data ${PROJECT_BINARY_DIR}/data)
configure_file(data/oraculix.desktop ${oraculix_data}/${ORACULIX_APP_ID}.desktop COPYONLY)
configure_file(data/oraculix.metainfo.xml.in
  ${oraculix_data}/${ORACULIX_APP_ID}.metainfo.xml @ONLY)

# Manual pages and the change log are installed compressed, as Debian keeps them.
find_program(GZIP_PROGRAM gzip REQUIRED)
set(oraculix_man_pages data/man/oraculix.1.in)
set(oraculix_compressed ${oraculix_data}/changelog.gz)
add_custom_command(OUTPUT ${oraculix_data}/changelog.gz
  COMMAND ${GZIP_PROGRAM} -9nc ${PROJECT_SOURCE_DIR}/data/debian/changelog > ${oraculix_data}/changelog.gz
  DEPENDS data/debian/changelog VERBATIM)
if(EXISTS ${PROJECT_SOURCE_DIR}/data/man/oraculix-skin.1.in)
  list(APPEND oraculix_man_pages data/man/oraculix-skin.1.in)
endif()
# Their header names the version.
foreach(page ${oraculix_man_pages})
  get_filename_component(name ${page} NAME_WLE)
  configure_file(${page} ${oraculix_data}/${name} @ONLY)
  add_custom_command(OUTPUT ${oraculix_data}/${name}.gz
    COMMAND ${GZIP_PROGRAM} -9nc ${oraculix_data}/${name} > ${oraculix_data}/${name}.gz
    DEPENDS ${oraculix_data}/${name} VERBATIM)
  list(APPEND oraculix_compressed ${oraculix_data}/${name}.gz)
endforeach()
add_custom_target(oraculix_compressed_docs ALL DEPENDS ${oraculix_compressed})

# The folders an install makes are noted first, so that uninstall removes those alone.
set(oraculix_folders
  ${CMAKE_INSTALL_BINDIR}
  ${CMAKE_INSTALL_DATADIR}/oraculix/skins/default/languages
  ${CMAKE_INSTALL_DATADIR}/oraculix/skins/vga/languages
  ${CMAKE_INSTALL_DATADIR}/applications
  ${CMAKE_INSTALL_DATADIR}/metainfo
  ${CMAKE_INSTALL_MANDIR}/man1
  ${CMAKE_INSTALL_DOCDIR})
# Each skin's fonts of the other code pages, a folder for each.
foreach(skin default vga)
  foreach(page 1250 1251 1253 1254 1257)
    list(APPEND oraculix_folders ${CMAKE_INSTALL_DATADIR}/oraculix/skins/${skin}/fonts-${page})
  endforeach()
endforeach()
foreach(size ${ORACULIX_ICON_SIZES})
  list(APPEND oraculix_folders ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(CODE "set(ORACULIX_FOLDERS \"${oraculix_folders}\")
  set(ORACULIX_RECORDS \"${PROJECT_BINARY_DIR}/installs\")")
install(SCRIPT cmake/RecordFolders.cmake)

# The programs made for installing: those of the build folder know the source tree's skins.
if(TARGET oraculix_installed)
  install(TARGETS oraculix_installed RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
# The skin kit is installed beside the program wherever in the tree its target is made.
function(oraculix_install_skin_kit)
  if(TARGET oraculix-skin_installed)
    install(TARGETS oraculix-skin_installed RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endfunction()
cmake_language(DEFER CALL oraculix_install_skin_kit)
# What the install put in place is noted last of all: deferred twice, so that it follows every
# install rule of the tree, deferred ones included.
function(oraculix_record_installed_files)
  install(CODE "set(ORACULIX_RECORDS \"${PROJECT_BINARY_DIR}/installs\")")
  install(SCRIPT ${PROJECT_SOURCE_DIR}/cmake/RecordFiles.cmake)
endfunction()
cmake_language(DEFER CALL cmake_language DEFER CALL oraculix_record_installed_files)
install(DIRECTORY skins/default skins/vga DESTINATION ${CMAKE_INSTALL_DATADIR}/oraculix/skins)
foreach(size ${ORACULIX_ICON_SIZES})
  install(FILES data/icons/hicolor/${size}x${size}/apps/oraculix.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${oraculix_data}/${ORACULIX_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${oraculix_data}/${ORACULIX_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${oraculix_data}/oraculix.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
if(EXISTS ${PROJECT_SOURCE_DIR}/data/man/oraculix-skin.1.in)
  install(FILES ${oraculix_data}/oraculix-skin.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
install(FILES LICENSE data/licenses/DejaVu-fonts.txt data/debian/copyright
  ${oraculix_data}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The desktop entry and the metainfo are the same in every build: checked with the sources'
# other checks (ORACULIX_LINT).
if(ORACULIX_TESTS AND ORACULIX_LINT AND NOT CMAKE_CROSSCOMPILING)
  enable_testing()
  add_test(NAME desktop_entry_is_valid
    COMMAND desktop-file-validate ${oraculix_data}/${ORACULIX_APP_ID}.desktop)
  add_test(NAME metainfo_is_valid
    COMMAND appstreamcli validate --no-net ${oraculix_data}/${ORACULIX_APP_ID}.metainfo.xml)
  set_tests_properties(desktop_entry_is_valid metainfo_is_valid PROPERTIES LABELS lint)
endif()

add_custom_target(uninstall
  COMMAND sh ${PROJECT_SOURCE_DIR}/scripts/uninstall.sh ${PROJECT_BINARY_DIR}
  COMMENT "Removing what the install put in place"
  VERBATIM)
