# The player script is kept as ES modules in src/, bundled and minified into the one file every
# output carries; its .qrc embeds that file as ":/resources/rundivo_player_gc.js". Included
# from the directory of the target that embeds it (the commands' outputs are seen in that directory
# only); sets ZV_PLAYER_QRC for that target and the global properties ZV_PLAYER_SOURCE (the bundled
# modules) and ZV_PLAYER_SCRIPT (the minified file) for their tests.
# The modules of src/, from player.js down; a change to any of them, or to the values shared with
# the writer, bundles the player again.
file(GLOB zv_player_modules CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/src/*.js)
set(zv_player_out ${PROJECT_BINARY_DIR}/resources/player)
# Debian's esbuild (scripts/install-deps); one version makes the same bytes every time.
find_program(ZV_ESBUILD esbuild)
if(NOT ZV_ESBUILD)
  message(FATAL_ERROR "esbuild is needed to build the player script: install the Debian package "
                      "esbuild (scripts/install-deps does).")
endif()
add_custom_command(
  OUTPUT ${zv_player_out}/rundivo_player_src.js
  COMMAND ${CMAKE_COMMAND} -DESBUILD=${ZV_ESBUILD} -DSOURCE_DIR=${CMAKE_CURRENT_LIST_DIR}/src
          -DOUTPUT=${zv_player_out}/rundivo_player_src.js -P ${CMAKE_CURRENT_LIST_DIR}/bundle.cmake
  DEPENDS ${zv_player_modules} ${CMAKE_CURRENT_LIST_DIR}/src/outputdefaults.json ${CMAKE_CURRENT_LIST_DIR}/bundle.cmake
  COMMENT "Bundling the player script"
  VERBATIM)
add_custom_command(
  OUTPUT ${zv_player_out}/rundivo_player_gc.js
  COMMAND ${CMAKE_COMMAND} -DESBUILD=${ZV_ESBUILD} -DINPUT=${zv_player_out}/rundivo_player_src.js
          -DOUTPUT=${zv_player_out}/rundivo_player_gc.js -P ${CMAKE_CURRENT_LIST_DIR}/minify.cmake
  DEPENDS ${zv_player_out}/rundivo_player_src.js ${CMAKE_CURRENT_LIST_DIR}/minify.cmake
  COMMENT "Minifying the player script"
  VERBATIM)
# The .qrc names its file relative to itself: it sits beside the minified file.
configure_file(${CMAKE_CURRENT_LIST_DIR}/rundivo_player.qrc ${zv_player_out}/rundivo_player.qrc COPYONLY)
set(ZV_PLAYER_QRC ${zv_player_out}/rundivo_player.qrc)
set_property(GLOBAL PROPERTY ZV_PLAYER_SOURCE ${zv_player_out}/rundivo_player_src.js)
set_property(GLOBAL PROPERTY ZV_PLAYER_SCRIPT ${zv_player_out}/rundivo_player_gc.js)
