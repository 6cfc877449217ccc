# cmake -DESBUILD=<esbuild> -DINPUT=<bundled script> -DOUTPUT=<file> -P minify.cmake
# Makes the player every output carries from the bundled modules: comments, blanks and long local
# names go (the script is most of what a visitor downloads before the object can be turned). The
# module stays a parenthesised function called at once, so that the browser compiles it while the
# script streams in rather than again when it runs. Fails when the result could not be written as
# an output's player: a line the output writer would drop, a byte outside ASCII, a lost marker.
#
# The names below are properties of the player's own records only (the parsed configuration, the
# view grid, tile and polygon records, autorotate state) and are shortened like local names. None
# may name a property that a skin, a page, a listener or the player's state reads or sets: a name
# added here must not appear on any object that leaves the player.
set(internal_properties
  columns rows states tiled bias overlap tileurl tilesize memraw membmp queueraw queuebmp aliases
  windowwidth windowheight imagepath lazystart tileW tileH rawSize bmpSize lastUse
  control wrapx wrapy revx revy swapxy controller sensitivity simulatemass lockedmouse lockedkeyboard
  lockedwheel invertwheel trapwheel speedwheel automovemode dblclickfullscreen contextfullscreen
  hideabout menulinks
  zoomMin zoomDefault zoomMax zoomMaxPixel centerx centery panmin panmax tiltmin tiltmax imagescaling
  translationsJson projectTranslations customProps userdataProps polystyle bgAlpha borderAlpha forced
  els turned resumeAt)
# The parts' shared records (P and its dom, page, view, zoom, paint, load and input records) and the
# functions a part offers the others through P. A field whose name some other object carries (as
# centerX on the state a skin keeps) is left out and keeps its name.
list(APPEND internal_properties
  dom page paint load container viewDiv ctx polyLayer hotspotLayer menuDiv previewImg liveDiv cfg
  configUrl basePath loadSerial apiVersion defaultView media mediaVolume pendingState pointHs
  polyHs destroyed grid posX posY vstate imgW imgH natW natH viewW viewH contW contH dpr margins
  polyMode geo viewShownAt fade isFullscreen fullWindow savedStyle onFsChange dirty geometryDirty
  scheduleNeeded hotspotsDirty frameStamp rafId canvasUsed startDrawn imagesReadyFired views
  tileSize opaqueTiles budgetRaw budgetBmp queueRaw queueBmp rawTotal bmpTotal useFetch wanted
  wantedDisplay preloadList preloadDone preloadTotal tilesPending requestedUrls preloadRest
  quietSchedule dragging lastActivity lastMoveAt nearView nearObserver tappedHotspot
  buildPointHotspots showMessage hideMessage emptyHotspot fire clearHotspots releaseImages
  stopAutorotateInternal mergeTranslations visitorLanguage setupImages nameView touchActionFor
  buildPolygons updateGeometry clampCenter placePreview watchNearView schedule buildMenu
  startAutorotateFromConfig requestFrame fireImagesReady computeGeo viewRecord targetLevel
  visibleRange tileEntry visibleTileCount extendPreloadList tileUrl drawStartNow prepareCanvas
  flatIndex previewFrame placeHotspots stepMotion baseScale hideMenu moveBy turnBy applyPos
  setZoomAt showMenu viewHasImage activity setAutorotate stylePolygons marginPx aboutHidden)
list(JOIN internal_properties "|" internal_pattern)
execute_process(
  COMMAND "${ESBUILD}" "${INPUT}" --minify --target=es2017 --charset=ascii --legal-comments=none
          "--mangle-props=^(${internal_pattern})$" --log-level=warning
  OUTPUT_VARIABLE text
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${ESBUILD} could not minify ${INPUT}")
endif()

set(head "var rundivoPlayer=function(){")
set(tail "}();\n")
string(LENGTH "${head}" head_length)
string(LENGTH "${tail}" tail_length)
string(LENGTH "${text}" length)
string(SUBSTRING "${text}" 0 ${head_length} first)
math(EXPR tail_at "${length} - ${tail_length}")
string(SUBSTRING "${text}" ${tail_at} ${tail_length} last)
if(NOT first STREQUAL head OR NOT last STREQUAL tail)
  message(FATAL_ERROR "${INPUT}: the minified player is not one 'var rundivoPlayer' module called at once")
endif()
math(EXPR body_length "${tail_at} - ${head_length}")
string(SUBSTRING "${text}" ${head_length} ${body_length} body)
set(text "var rundivoPlayer=(function(){${body}})();\n")

# The player's constructor holds nearly all of the script. Parenthesised, it is compiled with the
# module, off the main thread while the script streams in, rather than on the main thread when the
# page first calls it. bundle.cmake made sure nothing but the module's return names it, so nothing
# relies on the declaration being hoisted.
string(REGEX MATCH "}return ([A-Za-z_$][A-Za-z0-9_$]*)}\\)\\(\\);\n$" returned "${text}")
if(NOT returned)
  message(FATAL_ERROR "${INPUT}: the minified player does not end by returning its constructor")
endif()
set(ctor "${CMAKE_MATCH_1}")
# Its short name may be given again in an inner scope: the declaration below must be the only one.
string(REPLACE "$" "[$]" ctor_pattern "${ctor}")
string(REGEX MATCHALL "function ${ctor_pattern}\\(" declarations "${text}")
list(LENGTH declarations declaration_count)
if(NOT declaration_count EQUAL 1)
  message(FATAL_ERROR "${INPUT}: the player's constructor ${ctor} is not declared as one function")
endif()
string(REPLACE "function ${ctor}(" "var ${ctor}=(function(" text "${text}")
string(REPLACE "}return ${ctor}})();\n" "});return ${ctor}})();\n" text "${text}")

# The page calls most of the player while it starts (configuration, first picture, input), and
# each function compiled at its first call costs the main thread then. This comment, V8's
# file-level compile hint, has the whole script compiled while it streams in, off the main thread;
# where Chromium does not stream it (a busy machine), compiling it whole on the main thread costs
# about what the first calls would have. Other engines take it as a comment. The space keeps the
# output writer from dropping the line (it drops lines that begin with //); the comment must come
# before any code.
set(text " //# allFunctionsCalledOnLoad\n${text}")

string(REGEX MATCH "(^|\n)//" dropped "${text}")
if(dropped)
  message(FATAL_ERROR "${INPUT}: a line of the minified player begins with //, which the output writer drops")
endif()
string(REGEX MATCH "[^\t\n\r -~]" wide "${text}")
if(wide)
  message(FATAL_ERROR "${INPUT}: the minified player is not ASCII")
endif()
foreach(marker "Rundivo-version-###" "<<L>>")
  string(FIND "${text}" "${marker}" at)
  if(at LESS 0)
    message(FATAL_ERROR "${INPUT}: the minified player lost the marker ${marker}")
  endif()
endforeach()
file(WRITE "${OUTPUT}" "${text}")
