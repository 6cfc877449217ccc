# zv_add_library(<name> [NO_WIDGETS] INCLUDE_ROOT <dir> SOURCE_DIRS <dir>... [EXCLUDE_DIRS <dir>...]
#                [PUBLIC_LIBS ...] [PRIVATE_LIBS ...] [RESOURCES <qrc>...])
# A static library made of every .cpp/.h under SOURCE_DIRS but not under EXCLUDE_DIRS
# (found again when files are added).
# Headers are included relative to INCLUDE_ROOT, e.g. "progress/zvprogress.h".
# NO_WIDGETS: the library must not reach Qt6::Widgets through its links (cmake/ZvLayers.cmake).
function(zv_add_library name)
  cmake_parse_arguments(ARG "NO_WIDGETS" "INCLUDE_ROOT" "SOURCE_DIRS;EXCLUDE_DIRS;PUBLIC_LIBS;PRIVATE_LIBS;RESOURCES" ${ARGN})
  set(sources)
  foreach(dir IN LISTS ARG_SOURCE_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      ${dir}/*.cpp ${dir}/*.c ${dir}/*.h)
    list(APPEND sources ${found})
  endforeach()
  foreach(dir IN LISTS ARG_EXCLUDE_DIRS)
    get_filename_component(dir ${dir} ABSOLUTE)
    list(FILTER sources EXCLUDE REGEX "^${dir}/")
  endforeach()
  if(NOT sources)
    message(FATAL_ERROR "${name} has no sources under ${ARG_SOURCE_DIRS}")
  endif()
  add_library(${name} STATIC ${sources} ${ARG_RESOURCES})
  # moc must run again when the glob finds new headers: dropping autogen's stamp makes Ninja rerun it.
  string(REPLACE ";" "\n" source_list "${sources}")
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_sources.txt)
  set(old_list "")
  if(EXISTS ${list_file})
    file(READ ${list_file} old_list)
  endif()
  if(NOT old_list STREQUAL source_list)
    file(WRITE ${list_file} "${source_list}")
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/timestamp)
  endif()
  target_include_directories(${name} PUBLIC ${ARG_INCLUDE_ROOT})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS} zv_warnings)
  # What the layer check needs: the include root its headers are found under, and the widget rule.
  get_filename_component(root ${ARG_INCLUDE_ROOT} ABSOLUTE)
  set_target_properties(${name} PROPERTIES ZV_INCLUDE_ROOT ${root} ZV_NO_WIDGETS ${ARG_NO_WIDGETS})
  set_property(GLOBAL APPEND PROPERTY ZV_LIBRARIES ${name})
endfunction()

# zv_link_simulators(<target> <lib>...)
# Links device simulator libraries whole: their files register the simulators as the program
# starts, and nothing else in the program names them.
function(zv_link_simulators target)
  foreach(lib IN LISTS ARGN)
    target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
  endforeach()
endfunction()

# zv_add_tests(LIBS <lib>... [SIMULATORS <lib>...])
# One Qt Test executable per tst_*.cpp under the calling folder, registered with CTest. Tests reach
# no camera of the machine: no real camera source and no network discovery unless a test opts in.
function(zv_add_tests)
  cmake_parse_arguments(ARG "" "" "LIBS;SIMULATORS" ${ARGN})
  file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  set(libs)
  foreach(lib IN LISTS ARG_LIBS)
    if(TARGET ${lib})  # an area with no sources yet has no target
      list(APPEND libs ${lib})
    endif()
  endforeach()
  foreach(src IN LISTS tests)
    get_filename_component(name ${src} NAME_WE)
    add_executable(${name} ${src})
    target_link_libraries(${name} PRIVATE ${libs} zvtestsupport Qt6::Test zv_warnings)
    zv_link_simulators(${name} ${ARG_SIMULATORS})
    get_filename_component(srcdir ${src} DIRECTORY)
    target_compile_definitions(${name} PRIVATE
      ZV_TEST_SOURCE_DIR="${srcdir}"
      ZV_SOURCE_ROOT="${PROJECT_SOURCE_DIR}")
    add_test(NAME ${name} COMMAND ${name})
    # A home of its own, with the documents folder a desktop has: test-mode data and settings
    # live below it, so programs running side by side never share a file.
    set(home ${CMAKE_CURRENT_BINARY_DIR}/home/${name})
    file(MAKE_DIRECTORY ${home}/Documents)
    set_tests_properties(${name} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTWEBENGINE_DISABLE_SANDBOX=1;QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu;RUNDIVO_CAMERA_DEVICES=;RUNDIVO_CAMERA_DISCOVERY=off;HOME=${home}"
      TIMEOUT 300)
  endforeach()
endfunction()

# zv_add_benchmarks(LIBS <lib>...): one Google Benchmark program per bench_*.cpp under the calling folder.
# Each also runs once as a test (label "bench"), every benchmark at the shortest time, so a bench
# that no longer runs fails the test run rather than the next person who measures.
function(zv_add_benchmarks)
  cmake_parse_arguments(ARG "" "" "LIBS;SIMULATORS" ${ARGN})
  find_package(benchmark REQUIRED)
  file(GLOB_RECURSE benches CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/bench_*.cpp)
  foreach(src IN LISTS benches)
    get_filename_component(name ${src} NAME_WE)
    add_executable(${name} ${src})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} zvbenchsupport benchmark::benchmark zv_warnings)
    zv_link_simulators(${name} ${ARG_SIMULATORS})
    set(home ${CMAKE_CURRENT_BINARY_DIR}/home/${name})
    file(MAKE_DIRECTORY ${home}/Documents)
    add_test(NAME ${name}_runs COMMAND ${name} --benchmark_min_time=0.0001)
    set_tests_properties(${name}_runs PROPERTIES LABELS bench
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTWEBENGINE_DISABLE_SANDBOX=1;QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu;RUNDIVO_CAMERA_DEVICES=;RUNDIVO_CAMERA_DISCOVERY=off;HOME=${home}"
      TIMEOUT 900)
  endforeach()
endfunction()

# zv_add_fuzzers(LIBS <lib>...): one libFuzzer program per fuzz_*.cpp under the calling folder.
function(zv_add_fuzzers)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE fuzzers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_*.cpp)
  # The code under test needs coverage feedback and the address checks too. Undefined behaviour
  # stops the run, so the fuzzer reports it as a crash with its input.
  set(checks -fsanitize=address,undefined -fno-sanitize-recover=undefined)
  foreach(lib IN LISTS ARG_LIBS)
    if(TARGET ${lib})
      target_compile_options(${lib} PRIVATE -fsanitize=fuzzer-no-link ${checks})
    endif()
  endforeach()
  foreach(src IN LISTS fuzzers)
    get_filename_component(name ${src} NAME_WE)
    add_executable(${name} ${src})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer ${checks})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer ${checks})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    # The -max_len helper, and the tests' private settings.
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/fuzz ${PROJECT_SOURCE_DIR}/tests)
  endforeach()
endfunction()

# Adds every sub-folder of the calling folder that has a CMakeLists.txt.
function(zv_add_subdirectories)
  file(GLOB children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# zv_add_node_tests([ENVIRONMENT <var=value>...])
# One CTest test per *.test.mjs under the calling folder, run by Node's test runner and labelled
# "browser"; the tests drive chromium through the harness in tests/browser.
function(zv_add_node_tests)
  cmake_parse_arguments(ARG "" "" "ENVIRONMENT" ${ARGN})
  find_program(ZV_NODE node REQUIRED)
  file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.test.mjs)
  list(FILTER tests EXCLUDE REGEX "/node_modules/")
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  foreach(src IN LISTS tests)
    get_filename_component(name ${src} NAME)
    string(REGEX REPLACE "\\.test\\.mjs$" "" name ${name})
    set(test_name browser_${folder}_${name})
    add_test(NAME ${test_name} COMMAND ${ZV_NODE} --test --test-reporter=spec ${src}
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(${test_name} PROPERTIES
      LABELS browser
      ENVIRONMENT "ZV_BUILD_DIR=${PROJECT_BINARY_DIR};ZV_SOURCE_ROOT=${PROJECT_SOURCE_DIR};${ARG_ENVIRONMENT}"
      TIMEOUT 300)
  endforeach()
endfunction()
