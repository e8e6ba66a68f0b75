# Puts the page together in SITE: the page's files from SOURCE with the theme colour and the
# skins filled in, the icons, and last the service worker with the digest of everything else.
#   cmake -DSITE=... -DSOURCE=... -DTOOLS=... -DICONS=... -DVERSION=... -DSKINS=a;b
#         -DPACKAGES=a;a-1251;b;... -DCODE_PAGES=ru:1251,... -DSKINS_MOUNT=...
#         -DTHEME_FILE=... -DNODE=... -P WebSite.cmake

file(READ ${THEME_FILE} THEME)
string(STRIP "${THEME}" THEME)
if(NOT THEME MATCHES "^#[0-9a-f]+$")
  set(THEME "#000000")
endif()
set(SKINS_JSON "")
foreach(name ${SKINS})
  string(APPEND SKINS_JSON "\"${name}\", ")
endforeach()
string(REGEX REPLACE ", $" "" SKINS_JSON "[${SKINS_JSON}]")
set(PACKAGES_JSON "")
foreach(name ${PACKAGES})
  string(APPEND PACKAGES_JSON "\"${name}\", ")
endforeach()
string(REGEX REPLACE ", $" "" PACKAGES_JSON "[${PACKAGES_JSON}]")
# {"ru": 1251, ...}: the languages whose fonts are a package of their own.
string(REGEX REPLACE "([a-z-]+):([0-9]+)," "\"\\1\": \\2, " CODE_PAGES_JSON "${CODE_PAGES}")
string(REGEX REPLACE ", $" "" CODE_PAGES_JSON "{${CODE_PAGES_JSON}}")

# No script or style inside the page, so that a host may forbid them (a Content-Security-Policy
# of script-src 'self').
configure_file(${SOURCE}/index.html ${SITE}/index.html @ONLY)
configure_file(${SOURCE}/start.js ${SITE}/start.js @ONLY)
configure_file(${SOURCE}/page.css ${SITE}/page.css COPYONLY)
configure_file(${SOURCE}/manifest.webmanifest ${SITE}/manifest.webmanifest @ONLY)
foreach(size 192 512)
  execute_process(COMMAND ${NODE} ${TOOLS}/compress-png.js ${ICONS}/${size}x${size}/apps/oraculix.png
                          ${SITE}/icon-${size}.png
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
# The icon a phone cuts to its own shape: the whole icon inside the part every shape keeps.
execute_process(COMMAND ${NODE} ${TOOLS}/compress-png.js --maskable ${ICONS}/256x256/apps/oraculix.png
                        512 "#000000" ${SITE}/icon-maskable-512.png
                COMMAND_ERROR_IS_FATAL ANY)

# Packages of skins an earlier build of this folder had.
file(GLOB packages ${SITE}/skin-*.js ${SITE}/skin-*.data ${SITE}/skin-*.gz ${SITE}/skin-*.br)
foreach(package ${packages})
  get_filename_component(name ${package} NAME_WE)
  string(REGEX REPLACE "^skin-" "" name ${name})
  list(FIND PACKAGES ${name} found)
  if(found LESS 0)
    file(REMOVE ${package})
  endif()
endforeach()

# Each file of the site beside its .gz and .br (the worker last, below).
set(compressed index.html page.css start.js manifest.webmanifest oraculix.js oraculix.wasm)
foreach(name ${PACKAGES})
  list(APPEND compressed skin-${name}.js skin-${name}.data)
endforeach()
list(TRANSFORM compressed PREPEND ${SITE}/ OUTPUT_VARIABLE compressed_paths)
execute_process(COMMAND ${NODE} ${TOOLS}/compress-site.js ${compressed_paths} COMMAND_ERROR_IS_FATAL ANY)

# The worker keeps these when it is installed; the other files of the site when the page
# first uses them, or in the background after (the VGA skin, the large icons, the files as
# they are for a browser that cannot unpack the .gz ones).
set(precached index.html page.css start.js manifest.webmanifest icon-192.png oraculix.js
  oraculix.wasm.gz skin-default.js skin-default.data.gz)
set(site_files ${precached} icon-512.png icon-maskable-512.png oraculix.wasm)
foreach(name ${PACKAGES})
  list(APPEND site_files skin-${name}.js skin-${name}.data.gz skin-${name}.data)
endforeach()
list(REMOVE_DUPLICATES site_files)
set(digests "")
set(FILES "'./'")
foreach(name ${precached})
  string(APPEND FILES ", '${name}'")
endforeach()
set(SITE_FILES "'./'")
foreach(name ${site_files})
  file(SHA256 ${SITE}/${name} digest)
  string(APPEND digests "${digest}")
  string(APPEND SITE_FILES ", '${name}'")
endforeach()
string(SHA256 DIGEST "${digests}")
string(SUBSTRING "${DIGEST}" 0 16 DIGEST)
configure_file(${SOURCE}/service-worker.js ${SITE}/service-worker.js @ONLY)
execute_process(COMMAND ${NODE} ${TOOLS}/compress-site.js ${SITE}/service-worker.js COMMAND_ERROR_IS_FATAL ANY)
