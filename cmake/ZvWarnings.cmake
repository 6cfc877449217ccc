# Warnings for our own code only; third-party headers come in as system includes.
add_library(zv_warnings INTERFACE)
target_compile_options(zv_warnings INTERFACE
  $<$<COMPILE_LANGUAGE:CXX>:-Wall -Wextra -Wno-unused-parameter>)

if(ZV_SANITIZE)
  add_compile_options(-fsanitize=${ZV_SANITIZE} -fno-omit-frame-pointer -g)
  add_link_options(-fsanitize=${ZV_SANITIZE})
endif()
