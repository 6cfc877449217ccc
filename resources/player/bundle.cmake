# cmake -DESBUILD=<esbuild> -DSOURCE_DIR=<src> -DOUTPUT=<file> -P bundle.cmake
# Bundles the player's modules, from player.js down, into one readable script: the module becomes a
# function called at once that returns the player's constructor as `var rundivoPlayer`, the shape
# outputs have always carried. esbuild runs in the source folder so that the file names it notes
# in the bundle do not depend on where the build sits.
execute_process(
  COMMAND "${ESBUILD}" player.js --bundle --format=esm --target=es2017 --charset=ascii --log-level=warning
  WORKING_DIRECTORY "${SOURCE_DIR}"
  OUTPUT_VARIABLE text
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${ESBUILD} could not bundle the player in ${SOURCE_DIR}")
endif()
string(REGEX MATCH "\nexport {\n  ([A-Za-z_$][A-Za-z0-9_$]*)\n};\n$" exported "${text}")
if(NOT exported)
  message(FATAL_ERROR "${SOURCE_DIR}/player.js must export the player's constructor, and only that")
endif()
set(ctor "${CMAKE_MATCH_1}")
# The minifier turns the constructor's declaration into a parenthesised expression, which is not
# hoisted: nothing but the export may name it (a name followed by a space is taken for text).
string(REGEX MATCHALL "[^A-Za-z0-9_$.]${ctor}[^A-Za-z0-9_$: ]" uses "${text}")
list(LENGTH uses use_count)
if(NOT use_count EQUAL 2)
  message(FATAL_ERROR "${SOURCE_DIR}: the player's constructor ${ctor} is used elsewhere than its declaration and the export")
endif()
string(LENGTH "${text}" length)
string(LENGTH "${exported}" tail_length)
math(EXPR body_length "${length} - ${tail_length}")
string(SUBSTRING "${text}" 0 ${body_length} body)
file(WRITE "${OUTPUT}" "var rundivoPlayer = (function () {\n'use strict';\n${body}\nreturn ${ctor};\n})();\n")
