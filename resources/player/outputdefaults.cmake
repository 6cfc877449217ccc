# Values the output writer and the player share: the settings' defaults, which an output written
# with them leaves to the player, and the tile size's fallback. They live in src/outputdefaults.json;
# the player's modules import it, and this writes it as the C++ header "zvoutputdefaults.h"
# (namespace ZvOutputDefaults) into the build's generated/ folder. Included from the top
# CMakeLists.txt before the floors; zv_output_defaults() gives the sources that use it that folder.
set(zv_defaults_json ${CMAKE_CURRENT_LIST_DIR}/src/outputdefaults.json)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${zv_defaults_json})
file(READ ${zv_defaults_json} zv_defaults)
string(JSON zv_count LENGTH "${zv_defaults}")
set(zv_lines "")
math(EXPR zv_last "${zv_count} - 1")
foreach(i RANGE ${zv_last})
  string(JSON name MEMBER "${zv_defaults}" ${i})
  string(JSON type TYPE "${zv_defaults}" ${name})
  string(JSON value GET "${zv_defaults}" ${name})
  if(type STREQUAL "NUMBER" AND value MATCHES "^-?[0-9]+$")
    string(APPEND zv_lines "constexpr int ${name} = ${value};\n")
  elseif(type STREQUAL "NUMBER")
    string(APPEND zv_lines "constexpr double ${name} = ${value};\n")
  elseif(type STREQUAL "STRING" AND NOT value MATCHES "[\"\\\\]")
    string(APPEND zv_lines "constexpr char ${name}[] = \"${value}\";\n")
  else()
    message(FATAL_ERROR "${zv_defaults_json}: ${name} must be a number or a string without quotes or backslashes")
  endif()
endforeach()
set(zv_header "// Written by resources/player/outputdefaults.cmake from resources/player/src/outputdefaults.json,\n")
string(APPEND zv_header "// which the player imports too: change the values there.\n#pragma once\n\nnamespace ZvOutputDefaults {\n")
string(APPEND zv_header "${zv_lines}} // namespace ZvOutputDefaults\n")
# Written only when it changes, so that a configure does not rebuild what includes it.
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/generated/zvoutputdefaults.h CONTENT "${zv_header}" @ONLY)
set(ZV_OUTPUT_DEFAULTS_DIR ${PROJECT_BINARY_DIR}/generated)

# zv_output_defaults(<folder of the target> <source>...): those sources may include
# "zvoutputdefaults.h". Only they: an include path for whole targets would change, and rebuild,
# every file of every library that links them.
function(zv_output_defaults dir)
  foreach(source IN LISTS ARGN)
    set_property(SOURCE ${dir}/${source} DIRECTORY ${dir} APPEND PROPERTY INCLUDE_DIRECTORIES ${ZV_OUTPUT_DEFAULTS_DIR})
    set_property(SOURCE ${dir}/${source} DIRECTORY ${dir} APPEND PROPERTY OBJECT_DEPENDS ${ZV_OUTPUT_DEFAULTS_DIR}/zvoutputdefaults.h)
  endforeach()
endfunction()
