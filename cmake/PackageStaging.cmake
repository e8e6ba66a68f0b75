# Run by CPack on the package's files before it packs them: what Debian's helpers do to a
# package and `cmake --install` does not.
set(root ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
if(NOT EXISTS ${root}/bin/oraculix)
  set(root ${CPACK_TEMPORARY_INSTALL_DIRECTORY})
endif()
# Stripped as dh_strip does, with the compilers' notes gone.
file(GLOB programs ${root}/bin/*)
foreach(program ${programs})
  execute_process(COMMAND ${CPACK_STRIP} --remove-section=.comment --remove-section=.note
    ${program} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
# The copyright file holds the license, as Debian wants it.
file(REMOVE ${root}/share/doc/oraculix/LICENSE)
configure_file(${CPACK_ORACULIX_SOURCE}/data/debian/lintian-overrides
  ${root}/share/lintian/overrides/oraculix COPYONLY NO_SOURCE_PERMISSIONS)
