# Part of the install, run once every file is in place: notes in ORACULIX_FILE_RECORD each file
# this install put there, where it really went (CMake's own install_manifest.txt leaves DESTDIR
# out) and its SHA-256, one "HASH  PATH" a line as sha256sum writes them. Uninstall removes
# exactly those files, and only while they are still the ones this install made.
set(oraculix_lines "")
foreach(oraculix_file ${CMAKE_INSTALL_MANIFEST_FILES})
  # A relative DESTDIR lies below the folder the install runs in.
  get_filename_component(oraculix_real "$ENV{DESTDIR}${oraculix_file}" ABSOLUTE)
  file(SHA256 "${oraculix_real}" oraculix_hash)
  string(APPEND oraculix_lines "${oraculix_hash}  ${oraculix_real}\n")
endforeach()
file(WRITE "${ORACULIX_FILE_RECORD}" "${oraculix_lines}")
