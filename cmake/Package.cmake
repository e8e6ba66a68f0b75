# `make deb`: a Debian package built by CPack from the install rules, installing into /usr.
set(ORACULIX_MAINTAINER "The Oraculix developers <oraculix@users.noreply.github.com>" CACHE STRING
  "Maintainer named in the Debian package")

set(CPACK_PACKAGE_NAME oraculix)
set(CPACK_PACKAGE_VENDOR "The Oraculix developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# The change log is the package's history; its newest entry must be this version's.
file(STRINGS data/debian/changelog ORACULIX_CHANGELOG_TOP LIMIT_COUNT 1)
if(NOT ORACULIX_CHANGELOG_TOP MATCHES "^oraculix \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "data/debian/changelog: the newest entry is not for ${PROJECT_VERSION}, "
    "the version in CMakeLists.txt: add that entry at the top")
endif()
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "crystal ball that answers questions")
# The long description as one paragraph, wrapped at 79 columns: the list of languages grows
# with data/languages/, and Debian wants no line of it longer than 80.
set(oraculix_description "Oraculix is a small answering program, first written for Pocket PC \
handhelds. Ask it a question in your head, tap the crystal ball or release any key, and it \
plays a chime and fades in its answer, in ${ORACULIX_LANGUAGE_NAMES_OR}. Everything it shows \
comes from a skin of pictures, bitmap fonts and plain-text files, and each user can lay files \
of their own over the installed skin.")
string(REPLACE " " ";" oraculix_words "${oraculix_description}")
set(CPACK_PACKAGE_DESCRIPTION "")
set(oraculix_line "")
foreach(word ${oraculix_words})
  string(LENGTH "${oraculix_line} ${word}" oraculix_length)
  if(oraculix_line STREQUAL "")
    set(oraculix_line "${word}")
  elseif(oraculix_length GREATER 79)
    string(APPEND CPACK_PACKAGE_DESCRIPTION "${oraculix_line}\n")
    set(oraculix_line "${word}")
  else()
    string(APPEND oraculix_line " ${word}")
  endif()
endforeach()
string(APPEND CPACK_PACKAGE_DESCRIPTION "${oraculix_line}")
set(CPACK_PACKAGE_CONTACT "${ORACULIX_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# cmake/PackageStaging.cmake strips the programs as Debian does and adds the package's own files.
set(CPACK_STRIP_FILES OFF)
set(CPACK_STRIP ${CMAKE_STRIP})
set(CPACK_ORACULIX_SOURCE ${PROJECT_SOURCE_DIR})
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/PackageStaging.cmake)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Not "games": Debian keeps those in /usr/games, and this one is a plain program of /usr/bin.
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${ORACULIX_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
