# The player script is kept as parts in src/, joined in this order and minified into the one file
# every output carries; its .qrc embeds that file as ":/resources/rundivo_player_gc.js". Included
# from the directory of the target that embeds it (the commands' outputs are seen in that directory
# only); sets ZV_PLAYER_QRC for that target and the global properties ZV_PLAYER_SOURCE (the joined
# parts) and ZV_PLAYER_SCRIPT (the minified file) for their tests.
set(ZV_PLAYER_PARTS
  prelude.js   # the module: markers, limits, XML, colour, pattern and URL helpers
  player.js    # the player object: public members, DOM, view, tile and event state, messages
  config.js    # reading and installing a configuration
  images.js    # images and tile levels, the drawn rectangle, which level to draw
  loading.js   # tile loading: schedule, fetch, decode, memory budgets
  drawing.js   # drawing, frame loop, view changes and zoom
  input.js     # pointer, touch, wheel and keys, lazy start, motion, autorotate
  hotspots.js  # point hotspots and polygons
  screen.js    # context menu, full screen, resize and pixel ratio
  api-view.js  # skin interface: view, autorotate, polygons, hotspots, links, margins and size
  api-data.js  # skin interface: variables, user data, translations, media, loading, state
)
list(TRANSFORM ZV_PLAYER_PARTS PREPEND ${CMAKE_CURRENT_LIST_DIR}/src/ OUTPUT_VARIABLE zv_player_part_files)
set(zv_player_out ${PROJECT_BINARY_DIR}/resources/player)
add_custom_command(
  OUTPUT ${zv_player_out}/rundivo_player_src.js
  COMMAND ${CMAKE_COMMAND} -DOUTPUT=${zv_player_out}/rundivo_player_src.js "-DPARTS=${zv_player_part_files}"
          -P ${CMAKE_CURRENT_LIST_DIR}/join.cmake
  DEPENDS ${zv_player_part_files} ${CMAKE_CURRENT_LIST_DIR}/join.cmake
  COMMENT "Joining the player script"
  VERBATIM)
# Debian's esbuild (scripts/install-deps); one version makes the same bytes every time.
find_program(ZV_ESBUILD esbuild)
if(NOT ZV_ESBUILD)
  message(FATAL_ERROR "esbuild is needed to build the player script: install the Debian package "
                      "esbuild (scripts/install-deps does).")
endif()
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
