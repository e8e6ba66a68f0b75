# Part of the install: notes in ORACULIX_FOLDER_RECORD each folder of ORACULIX_FOLDERS (and
# above it) that does not exist yet, so that uninstall removes only folders install made.
# Absolute, as the install's own files lie: a relative DESTDIR is below the folder the install
# runs in, and the walk up from a relative path would never reach a folder that exists.
get_filename_component(oraculix_root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
set(oraculix_made)
if(EXISTS "${ORACULIX_FOLDER_RECORD}")
  file(STRINGS "${ORACULIX_FOLDER_RECORD}" oraculix_made)
endif()
foreach(relative ${ORACULIX_FOLDERS})
  set(folder "${oraculix_root}/${relative}")
  while(NOT EXISTS "${folder}")
    list(APPEND oraculix_made "${folder}")
    get_filename_component(folder "${folder}" DIRECTORY)
  endwhile()
endforeach()
list(REMOVE_DUPLICATES oraculix_made)
list(JOIN oraculix_made "\n" oraculix_lines)
file(WRITE "${ORACULIX_FOLDER_RECORD}" "${oraculix_lines}\n")
