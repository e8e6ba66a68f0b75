# Part of the install, run once every file is in place: notes in the root's .files record
# (InstallRecord.cmake) the root as given and as it really is (its links resolved), the DESTDIR
# and the prefix, then each file this install put there, where it really went (CMake's own
# install_manifest.txt leaves DESTDIR out) and its SHA-256, one "HASH  PATH" a line as sha256sum
# writes them. Uninstall removes exactly those files, and only while they are still the ones
# this install made, below this root.
include(${CMAKE_CURRENT_LIST_DIR}/InstallRecord.cmake)
file(REAL_PATH "${oraculix_root}" oraculix_physical)
set(oraculix_lines "root ${oraculix_root}\nphysical ${oraculix_physical}\n")
string(APPEND oraculix_lines "destdir $ENV{DESTDIR}\nprefix ${CMAKE_INSTALL_PREFIX}\n")
string(REGEX REPLACE "/$" "" oraculix_below "${oraculix_root}")
foreach(oraculix_file ${CMAKE_INSTALL_MANIFEST_FILES})
  get_filename_component(oraculix_real "$ENV{DESTDIR}${oraculix_file}" ABSOLUTE)
  string(FIND "${oraculix_real}" "${oraculix_below}/" oraculix_at)
  if(NOT oraculix_at EQUAL 0)
    message(FATAL_ERROR "install: ${oraculix_real} lies outside ${oraculix_root}, which "
      "uninstall would refuse")
  endif()
  file(SHA256 "${oraculix_real}" oraculix_hash)
  string(APPEND oraculix_lines "${oraculix_hash}  ${oraculix_real}\n")
endforeach()
oraculix_write_record("${oraculix_record}.files" "${oraculix_lines}")
