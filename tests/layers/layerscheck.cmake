# Configures one scratch project per case with the real zv_add_library() and layer check, and
# compares the outcome with the expected one. Run by CTest (tests/layers/CMakeLists.txt).
cmake_minimum_required(VERSION 3.25)

# Two libraries of one floor, "low" below "high", each with a header and a source that includes
# what the case says.
function(write_case dir high_includes body)
  file(REMOVE_RECURSE ${dir})
  file(WRITE ${dir}/low/src/low/low.h "#pragma once\nint low();\n")
  file(WRITE ${dir}/low/src/low/low.cpp "#include \"low/low.h\"\nint low() { return 1; }\n")
  file(WRITE ${dir}/shared/shared.h "#pragma once\n#include \"low/low.h\"\n")
  file(WRITE ${dir}/qt/QtWidgets/QMessageBox "#pragma once\n")
  file(WRITE ${dir}/qt/QtWidgets/qwidget.h "#pragma once\n")
  file(WRITE ${dir}/qt/QtPrintSupport/QPrinter "#pragma once\n")
  file(WRITE ${dir}/qt/QtCore/QString "#pragma once\n")
  # A module that is no widgets module by its name, only by what it needs.
  file(WRITE ${dir}/qt/QtUiTools/QUiLoader "#pragma once\n")
  file(WRITE ${dir}/qt/QtUiTools/QtUiToolsDepends "#include <QtCore/QtCore>\n#include <QtWidgets/QtWidgets>\n")
  file(WRITE ${dir}/high/src/high/high.h "#pragma once\nint high();\n")
  file(WRITE ${dir}/high/src/high/high.cpp "#include \"high/high.h\"\n${high_includes}int high() { return 2; }\n")
  file(WRITE ${dir}/CMakeLists.txt "cmake_minimum_required(VERSION 3.25)
project(LayersScratch LANGUAGES CXX)
list(APPEND CMAKE_MODULE_PATH ${ZV_SOURCE_ROOT}/cmake)
include(ZvTargets)
include(ZvLayers)
add_library(zv_warnings INTERFACE)
# Stands in for Qt's widgets module, and for a module that brings it along.
add_library(Qt6::Widgets INTERFACE IMPORTED)
set_target_properties(Qt6::Widgets PROPERTIES INTERFACE_INCLUDE_DIRECTORIES \${CMAKE_CURRENT_SOURCE_DIR}/qt/QtWidgets)
add_library(Qt6::WebEngineWidgets INTERFACE IMPORTED)
set_target_properties(Qt6::WebEngineWidgets PROPERTIES INTERFACE_LINK_LIBRARIES Qt6::Widgets)
${body}
zv_check_layers()
")
endfunction()

set(low "zv_add_library(low NO_WIDGETS INCLUDE_ROOT \${CMAKE_CURRENT_SOURCE_DIR}/low/src SOURCE_DIRS \${CMAKE_CURRENT_SOURCE_DIR}/low/src/low")
set(high "zv_add_library(high INCLUDE_ROOT \${CMAKE_CURRENT_SOURCE_DIR}/high/src SOURCE_DIRS \${CMAKE_CURRENT_SOURCE_DIR}/high/src/high")
set(include_low "#include \"low/low.h\"\n")
set(high_no_widgets "zv_add_library(high NO_WIDGETS INCLUDE_ROOT \${CMAKE_CURRENT_SOURCE_DIR}/high/src SOURCE_DIRS \${CMAKE_CURRENT_SOURCE_DIR}/high/src/high")

# name | includes of high.cpp | libraries | expected message (empty: the configure passes)
set(cases
  "sound|${include_low}#include <low/low.h>\n#include <vector>\n#include \"../high/high.h\"\n|${low})\n${high} PUBLIC_LIBS low)|"
  "include up and across by ../ of a library not linked|#include \"../../../low/src/low/low.h\"\n|${low})\n${high})|high/src/high/high.cpp includes \"../../../low/src/low/low.h\" of low, which high does not link"
  "angle-bracket include of a library not linked|#include <low/low.h>\n|${low})\n${high})|high/src/high/high.cpp includes <low/low.h> of low, which high does not link"
  "widgets header by its module path in a no-widgets library|#include <QtWidgets/QMessageBox>\n|${low})\n${high_no_widgets} PUBLIC_LIBS low)|high/src/high/high.cpp includes <QtWidgets/QMessageBox> of Qt's widgets, which high is marked NO_WIDGETS against"
  "widgets header by its class name in a no-widgets library|#include <QMessageBox>\n|${low})\n${high_no_widgets} PUBLIC_LIBS low)|high/src/high/high.cpp includes <QMessageBox> of Qt's widgets, which high is marked NO_WIDGETS against"
  "widgets header quoted by its module path|#include \"QtWidgets/QMessageBox\"\n|${low})\n${high_no_widgets} PUBLIC_LIBS low)|high/src/high/high.cpp includes \"QtWidgets/QMessageBox\" of Qt's widgets, which high is marked NO_WIDGETS against"
  "widgets header quoted by its file name|#include \"QtWidgets/qwidget.h\"\n|${low})\n${high_no_widgets} PUBLIC_LIBS low)|high/src/high/high.cpp includes \"QtWidgets/qwidget.h\" of Qt's widgets, which high is marked NO_WIDGETS against"
  "header of another widgets module, planted or not|#include <QtSvgWidgets/QSvgWidget>\n|${low})\n${high_no_widgets} PUBLIC_LIBS low)|high/src/high/high.cpp includes <QtSvgWidgets/QSvgWidget> of Qt's widgets, which high is marked NO_WIDGETS against"
  "print support header by its module path|#include <QtPrintSupport/QPrinter>\n|${low})\n${high_no_widgets} PUBLIC_LIBS low)|high/src/high/high.cpp includes <QtPrintSupport/QPrinter> of Qt's widgets, which high is marked NO_WIDGETS against"
  "print support header by its class name, quoted|#include \"QPrinter\"\n|${low})\n${high_no_widgets} PUBLIC_LIBS low)|high/src/high/high.cpp includes \"QPrinter\" of Qt's widgets, which high is marked NO_WIDGETS against"
  "header of a module that needs widgets|#include <QUiLoader>\n|${low})\n${high_no_widgets} PUBLIC_LIBS low)|high/src/high/high.cpp includes <QUiLoader> of Qt's widgets, which high is marked NO_WIDGETS against"
  "widgets header through Qt's include root and back|#include <QtCore/../QtWidgets/QMessageBox>\n|${low})\n${high_no_widgets} PUBLIC_LIBS low)|high/src/high/high.cpp includes <QtCore/../QtWidgets/QMessageBox> of Qt's widgets, which high is marked NO_WIDGETS against"
  "widgets header after a comment|#include /* the box */ <QtWidgets/QMessageBox>\n|${low})\n${high_no_widgets} PUBLIC_LIBS low)|high/src/high/high.cpp includes <QtWidgets/QMessageBox> of Qt's widgets, which high is marked NO_WIDGETS against"
  "include through a macro in a no-widgets library|#define H <QtWidgets/QMessageBox>\n#include H\n|${low})\n${high_no_widgets} PUBLIC_LIBS low)|high/src/high/high.cpp has an include the check cannot read (#include H), which high is marked NO_WIDGETS against"
  "include through a macro, marked|#define H <QtCore/QString>\n#include H // zv-layers: picked by the build\n|${low})\n${high_no_widgets} PUBLIC_LIBS low)|"
  "widgets, by macro and quoted, in a widgets library|#define H <QtWidgets/QMessageBox>\n#include H\n#include \"QtWidgets/QMessageBox\"\n|${low})\n${high} PUBLIC_LIBS low)|"
  "sound through a private link|${include_low}|add_library(mid INTERFACE)\ntarget_link_libraries(mid INTERFACE low)\n${low})\n${high} PRIVATE_LIBS mid)|"
  "include of a library not linked|${include_low}|${low})\n${high})|high/src/high/high.cpp includes \"low/low.h\" of low, which high does not link"
  "no widgets, linked directly|| ${low} PUBLIC_LIBS Qt6::Widgets)\n${high} PUBLIC_LIBS low)|low is marked NO_WIDGETS but links Qt6::Widgets: low -> Qt6::Widgets"
  "no widgets, through a private link and a module|| add_library(gui INTERFACE)\ntarget_link_libraries(gui INTERFACE Qt6::WebEngineWidgets)\n${low} PRIVATE_LIBS gui)\n${high} PUBLIC_LIBS low)|low is marked NO_WIDGETS but links Qt6::Widgets: low -> gui -> Qt6::WebEngineWidgets -> Qt6::Widgets"
  "no widgets, a widget library by its bare name|| ${low} PRIVATE_LIBS Qt6Widgets)\n${high} PUBLIC_LIBS low)|low is marked NO_WIDGETS but links a widget library by its name: Qt6Widgets (in low's links)"
  "no widgets, a widget library by -l and by path, through an interface library|| add_library(gui INTERFACE)\ntarget_link_libraries(gui INTERFACE -lQt6PrintSupport /usr/lib/x86_64-linux-gnu/libQt6Widgets.so.6)\n${low} PRIVATE_LIBS gui)\n${high} PUBLIC_LIBS low)|low is marked NO_WIDGETS but links a widget library by its name: -lQt6PrintSupport (in gui's links)"
  "no widgets, a widget library in a link option|| ${low})\ntarget_link_options(low INTERFACE -Wl,-lQt6OpenGLWidgets)\n${high} PUBLIC_LIBS low)|low is marked NO_WIDGETS but links a widget library by its name: -Wl,-lQt6OpenGLWidgets (in low's links)"
  "widget libraries by name in a widgets library, Qt's other libraries in a no-widgets one|| ${low} PRIVATE_LIBS Qt6Core -lQt6Gui)\n${high} PUBLIC_LIBS low Qt6Widgets)|"
  "include through a header of no library|#include \"shared.h\"\n|add_library(shared INTERFACE)\ntarget_include_directories(shared INTERFACE \${CMAKE_CURRENT_SOURCE_DIR}/shared)\n${low})\n${high} PRIVATE_LIBS shared)|shared/shared.h includes \"low/low.h\" of low, which high does not link"
  "link up a floor|${include_low}|${low} PRIVATE_LIBS high)\n${high} PUBLIC_LIBS low)|low links high, which is defined after it")

set(failures)
set(index 0)
foreach(entry IN LISTS cases)
  string(REPLACE "|" ";" fields "${entry}")
  list(GET fields 0 name)
  list(GET fields 1 includes)
  list(GET fields 2 body)
  list(LENGTH fields count)
  set(expected "")
  if(count GREATER 3)
    list(GET fields 3 expected)
  endif()
  set(dir ${WORK_DIR}/case${index})
  math(EXPR index "${index} + 1")
  write_case(${dir}/src "${includes}" "${body}")
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${dir}/src -B ${dir}/build -G ${GENERATOR}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  # CMake wraps long messages: compare with the line breaks and indents taken out.
  string(REGEX REPLACE "[\n ]+" " " text "${out}${err}")
  string(REGEX REPLACE "[\n ]+" " " expected "${expected}")
  if(expected STREQUAL "")
    if(NOT result EQUAL 0 OR NOT text MATCHES "Layer check passed")
      list(APPEND failures "${name}: expected to pass, got:\n${out}${err}")
    endif()
  else()
    string(FIND "${text}" "${expected}" at)
    if(result EQUAL 0 OR at LESS 0)
      list(APPEND failures "${name}: expected to fail with \"${expected}\", got:\n${out}${err}")
    endif()
  endif()
endforeach()

if(failures)
  list(JOIN failures "\n\n" text)
  message(FATAL_ERROR "${text}")
endif()
message(STATUS "${index} layer cases behave")
