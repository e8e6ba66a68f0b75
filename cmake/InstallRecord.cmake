# Shared by RecordFolders.cmake and RecordFiles.cmake: where this install goes and where its
# record lies. Each install root (DESTDIR and the prefix) has a record of its own in
# ORACULIX_RECORDS, so that installs from one build into several roots are each uninstalled.
#   oraculix_root      the root, absolute (a relative DESTDIR lies below the folder the install
#                      runs in), no link resolved
#   oraculix_record    the record's path without its extension: .folders and .files
# Refuses a root the record's lines cannot hold: a newline ends a line, a semicolon splits a
# CMake list.
foreach(oraculix_part DESTDIR CMAKE_INSTALL_PREFIX)
  if(oraculix_part STREQUAL "DESTDIR")
    set(oraculix_value "$ENV{DESTDIR}")
  else()
    set(oraculix_value "${CMAKE_INSTALL_PREFIX}")
  endif()
  if(oraculix_value MATCHES "[\n;]")
    string(REGEX REPLACE "\n" "\\\\n" oraculix_shown "${oraculix_value}")
    # Indented, so that CMake prints it as one line under its own heading.
    message(FATAL_ERROR " install: ${oraculix_part} \"${oraculix_shown}\" holds a line break or "
      "a semicolon, which the uninstall record cannot hold; nothing installed")
  endif()
endforeach()
get_filename_component(oraculix_root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
string(SHA256 oraculix_key "${oraculix_root}")
string(SUBSTRING "${oraculix_key}" 0 16 oraculix_key)
set(oraculix_record "${ORACULIX_RECORDS}/${oraculix_key}")

# Writes text to path whole or not at all: a killed install leaves the old record or the new.
function(oraculix_write_record path text)
  file(WRITE "${path}.new" "${text}")
  file(RENAME "${path}.new" "${path}")
endfunction()
