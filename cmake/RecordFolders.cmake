# Part of the install, run before any file is put in place: notes in the root's .folders record
# (InstallRecord.cmake) the root, then each folder of ORACULIX_FOLDERS (and above it) that does
# not exist yet, so that uninstall removes only folders install made. Absolute, as the install's
# own files lie: the walk up from a relative path would never reach a folder that exists.
include(${CMAKE_CURRENT_LIST_DIR}/InstallRecord.cmake)
set(oraculix_made)
if(EXISTS "${oraculix_record}.folders")
  file(STRINGS "${oraculix_record}.folders" oraculix_made)
  list(FILTER oraculix_made EXCLUDE REGEX "^root ")
endif()
foreach(relative ${ORACULIX_FOLDERS})
  set(folder "${oraculix_root}/${relative}")
  while(NOT EXISTS "${folder}")
    list(APPEND oraculix_made "${folder}")
    get_filename_component(folder "${folder}" DIRECTORY)
  endwhile()
endforeach()
list(REMOVE_DUPLICATES oraculix_made)
set(oraculix_lines "root ${oraculix_root}\n")
foreach(folder ${oraculix_made})
  string(APPEND oraculix_lines "${folder}\n")
endforeach()
file(MAKE_DIRECTORY "${ORACULIX_RECORDS}")
oraculix_write_record("${oraculix_record}.folders" "${oraculix_lines}")
