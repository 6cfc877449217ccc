# Some 470 programs link the static libraries; gold links each about four times faster than the
# default linker, about half of a warm-cache build on two cores. Sanitizer and fuzzer builds
# keep the default linker their runtimes are made with.
include(CheckLinkerFlag)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND NOT ZV_SANITIZE AND NOT ZV_BUILD_FUZZ)
  check_linker_flag(CXX "-fuse-ld=gold" ZV_LINKER_GOLD)
  if(ZV_LINKER_GOLD)
    add_link_options(-fuse-ld=gold)
  endif()
endif()
