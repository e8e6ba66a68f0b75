# `make windows-installer`: the NSIS installer build-win/oraculix-VERSION-setup.exe (the
# program and both skins, a Start menu entry, an uninstaller in the list of programs) and the
# portable zip build-win/oraculix-VERSION-portable.zip (the program with the default skin
# beside it, which it then reads: nothing installed, nothing written but the user's choices).
find_program(ORACULIX_MAKENSIS makensis)
set(installer ${PROJECT_BINARY_DIR}/oraculix-${PROJECT_VERSION}-setup.exe)
set(portable oraculix-${PROJECT_VERSION}-portable)
set(program $<TARGET_FILE:oraculix_installed>)
add_custom_command(OUTPUT ${installer}
  COMMAND ${ORACULIX_MAKENSIS} -V2 -DVERSION=${PROJECT_VERSION} -DPROGRAM=${program}
    -DSKINS=${PROJECT_SOURCE_DIR}/skins -DICON=${PROJECT_SOURCE_DIR}/data/icons/oraculix.ico
    -DLICENSE=${PROJECT_SOURCE_DIR}/LICENSE -DOUTFILE=${installer}
    ${PROJECT_SOURCE_DIR}/data/windows/oraculix.nsi
  DEPENDS oraculix_installed ${PROJECT_SOURCE_DIR}/data/windows/oraculix.nsi
  COMMENT "Making the Windows installer"
  VERBATIM)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/${portable}.zip
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${portable}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/skins/default ${portable}
  COMMAND ${CMAKE_COMMAND} -E copy ${program} ${portable}/oraculix.exe
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/LICENSE ${portable}/LICENSE.txt
  COMMAND ${CMAKE_COMMAND} -E tar cf ${portable}.zip --format=zip ${portable}
  DEPENDS oraculix_installed
  WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
  COMMENT "Making the portable zip"
  VERBATIM)
add_custom_target(windows-installer DEPENDS ${installer} ${PROJECT_BINARY_DIR}/${portable}.zip)
