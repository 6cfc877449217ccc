# Warnings for our own code only; third-party headers come in as system includes.
add_library(zv_warnings INTERFACE)
target_compile_options(zv_warnings INTERFACE
  $<$<COMPILE_LANGUAGE:CXX>:-Wall -Wextra -Wno-unused-parameter>)

# ZV_SANITIZE is a list (address;undefined, or thread). Undefined behaviour
# stops the program, so a test that hits it fails instead of printing a line.
if(ZV_SANITIZE)
  list(JOIN ZV_SANITIZE "," zv_sanitizers)
  add_compile_options(-fsanitize=${zv_sanitizers} -fno-omit-frame-pointer -g)
  add_link_options(-fsanitize=${zv_sanitizers})
  if("undefined" IN_LIST ZV_SANITIZE)
    add_compile_options(-fno-sanitize-recover=undefined)
  endif()
endif()
