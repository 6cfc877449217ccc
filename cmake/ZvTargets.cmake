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

# Every test program runs under cmake/bounded-run: past its bound it prints its threads' stacks and
# fails, rather than being killed blind or sitting in CI. The bound is the test's TIMEOUT as the
# folder leaves it (a set_tests_properties after the registration counts); CTest's own TIMEOUT is
# raised above it by the time the report takes.
set(ZV_BOUNDED_RUN ${CMAKE_CURRENT_LIST_DIR}/bounded-run)
set(ZV_BOUND_REPORT_SECONDS 150)

function(_zv_bound_test name)
  get_test_property(${name} TIMEOUT bound)
  set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT "ZV_RUN_BOUND=${bound}")
  math(EXPR ctest_timeout "${bound} + ${ZV_BOUND_REPORT_SECONDS}")
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ctest_timeout})
endfunction()

# zv_add_bounded_test(<name> <timeout> <command>...): a test of <command> under the bound.
function(zv_add_bounded_test name timeout)
  add_test(NAME ${name} COMMAND ${ZV_BOUNDED_RUN} ${ARGN})
  set_tests_properties(${name} PROPERTIES TIMEOUT ${timeout})
  # Deferred to the folder's end, the name taken now (a deferred call reads variables when it runs).
  cmake_language(EVAL CODE "cmake_language(DEFER CALL _zv_bound_test [[${name}]])")
endfunction()

# zv_add_tests(LIBS <lib>... [SIMULATORS <lib>...] [TIMEOUT <seconds>])
# One Qt Test executable per tst_*.cpp under the calling folder, registered with CTest. Tests reach
# no camera of the machine: no real camera source and no network discovery unless a test opts in.
# TIMEOUT bounds each program's run (120 s unless given: most take a few seconds, so a hang shows in
# minutes; a program that takes longer has its own bound in its folder, about four times its run).
function(zv_add_tests)
  cmake_parse_arguments(ARG "" "TIMEOUT" "LIBS;SIMULATORS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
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
    zv_add_bounded_test(${name} ${ARG_TIMEOUT} $<TARGET_FILE:${name}>)
    # A home of its own, with the documents folder a desktop has: test-mode data and settings
    # live below it, so programs running side by side never share a file.
    set(home ${CMAKE_CURRENT_BINARY_DIR}/home/${name})
    file(MAKE_DIRECTORY ${home}/Documents)
    set_tests_properties(${name} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTWEBENGINE_DISABLE_SANDBOX=1;QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu;RUNDIVO_CAMERA_DEVICES=;RUNDIVO_CAMERA_DISCOVERY=off;HOME=${home}")
  endforeach()
endfunction()

# zv_add_benchmarks(LIBS <lib>... [SIMULATORS <lib>...] [TIMEOUT <seconds>])
# One Google Benchmark program per bench_*.cpp under the calling folder. Each also runs once as a
# test (label "bench"), a smoke run: every benchmark at the shortest time, and ZV_BENCH_SMOKE=1 in
# its environment, for which a bench's own setup shrinks its inputs to a few seconds' work. A bench
# that no longer runs fails the test run rather than the next person who measures. TIMEOUT bounds
# the smoke run (120 s unless given: the longest take about 10 s alone and three times that while
# two CI runs share the machine).
function(zv_add_benchmarks)
  cmake_parse_arguments(ARG "" "TIMEOUT" "LIBS;SIMULATORS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  find_package(benchmark REQUIRED)
  file(GLOB_RECURSE benches CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/bench_*.cpp)
  foreach(src IN LISTS benches)
    get_filename_component(name ${src} NAME_WE)
    add_executable(${name} ${src})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} zvbenchsupport benchmark::benchmark zv_warnings)
    zv_link_simulators(${name} ${ARG_SIMULATORS})
    set(home ${CMAKE_CURRENT_BINARY_DIR}/home/${name})
    file(MAKE_DIRECTORY ${home}/Documents)
    zv_add_bounded_test(${name}_runs ${ARG_TIMEOUT} $<TARGET_FILE:${name}> --benchmark_min_time=0.0001)
    set_tests_properties(${name}_runs PROPERTIES LABELS bench
      ENVIRONMENT "ZV_BENCH_SMOKE=1;QT_QPA_PLATFORM=offscreen;QTWEBENGINE_DISABLE_SANDBOX=1;QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu;RUNDIVO_CAMERA_DEVICES=;RUNDIVO_CAMERA_DISCOVERY=off;HOME=${home}")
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
    zv_add_bounded_test(${test_name} 120 ${ZV_NODE} --test --test-reporter=spec ${src})
    # A browser's own processes and Node keep more than a core busy: two of ctest's slots, so that
    # on a small machine four browser programs at once do not crowd each other past their bound.
    set_tests_properties(${test_name} PROPERTIES
      LABELS browser
      PROCESSORS 2
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
      ENVIRONMENT "ZV_BUILD_DIR=${PROJECT_BINARY_DIR};ZV_SOURCE_ROOT=${PROJECT_SOURCE_DIR};${ARG_ENVIRONMENT}")
  endforeach()
endfunction()
