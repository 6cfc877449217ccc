# Warnings for our own code only; third-party headers come in as system includes.
add_library(zv_warnings INTERFACE)
target_compile_options(zv_warnings INTERFACE
  $<$<COMPILE_LANGUAGE:CXX>:-Wall -Wextra -Wno-unused-parameter>
  # Deleting an incomplete type runs no destructor; an ignored ZvResult hides a failure.
  $<$<COMPILE_LANGUAGE:CXX>:-Werror=delete-incomplete -Werror=unused-result>
  # Parentheses that declare a function where an object was meant; clang refuses more such lines
  # outright, so the tree keeps building with both.
  $<$<COMPILE_LANGUAGE:CXX>:-Werror=vexing-parse>)

# ZV_SANITIZE is a list (address;undefined, or thread). Undefined behaviour
# stops the program, so a test that hits it fails instead of printing a line.
# ZV_SANITIZE_DIRS (folders relative to the source root) limits the instrumentation to the
# targets defined in or below them; every program still links the sanitizer's runtime, and the
# other targets compile as in the normal build, so the compiler cache serves them. The sanitizer
# then checks only code of those folders: ThreadSanitizer sees a race when both sides are there.
set(ZV_SANITIZE_DIRS "" CACHE STRING "Folders whose targets the sanitizers instrument; empty: all")
if(ZV_SANITIZE)
  list(JOIN ZV_SANITIZE "," zv_sanitizers)
  set(zv_sanitize_flags -fsanitize=${zv_sanitizers} -fno-omit-frame-pointer -g)
  if("undefined" IN_LIST ZV_SANITIZE)
    list(APPEND zv_sanitize_flags -fno-sanitize-recover=undefined)
  endif()
  add_link_options(-fsanitize=${zv_sanitizers})
  if(ZV_SANITIZE_DIRS)
    cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _zv_sanitize_dirs ${CMAKE_SOURCE_DIR})
  else()
    add_compile_options(${zv_sanitize_flags})
  endif()
  if("thread" IN_LIST ZV_SANITIZE)
    # Process starts the sanitizer can follow (cmake/zvtsanfork.cpp), in every program.
    cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _zv_tsan_fork_dirs ${CMAKE_SOURCE_DIR})
  endif()
endif()

function(_zv_tsan_fork_dirs dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(imported ${target} IMPORTED)
    if(type STREQUAL "EXECUTABLE" AND NOT imported)
      target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/zvtsanfork.cpp)
    endif()
  endforeach()
  get_property(children DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(child IN LISTS children)
    _zv_tsan_fork_dirs(${child})
  endforeach()
endfunction()

function(_zv_sanitize_dirs dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(source_dir ${target} SOURCE_DIR)
    foreach(wanted IN LISTS ZV_SANITIZE_DIRS)
      get_filename_component(wanted ${wanted} ABSOLUTE BASE_DIR ${CMAKE_SOURCE_DIR})
      if(source_dir STREQUAL wanted OR source_dir MATCHES "^${wanted}/")
        set_property(TARGET ${target} APPEND PROPERTY COMPILE_OPTIONS ${zv_sanitize_flags})
        break()
      endif()
    endforeach()
  endforeach()
  get_property(children DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(child IN LISTS children)
    _zv_sanitize_dirs(${child})
  endforeach()
endfunction()
