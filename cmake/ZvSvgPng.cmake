# Pictures of our own kept as SVG, rendered to PNG at build time and embedded.
# zv_add_svg_pngs(<target> <resource name> PREFIX <prefix> SIZE <pixels> FILES <svg>...)
set(ZV_SVGTOPNG_SOURCE ${CMAKE_CURRENT_LIST_DIR}/tools/svgtopng.cpp)

function(zv_add_svg_pngs target name)
  cmake_parse_arguments(ARG "" "PREFIX;SIZE" "FILES" ${ARGN})
  if(NOT TARGET zvsvgtopng)
    add_executable(zvsvgtopng ${ZV_SVGTOPNG_SOURCE})
    target_link_libraries(zvsvgtopng PRIVATE Qt6::Gui Qt6::Svg)
  endif()
  set(out_dir ${CMAKE_CURRENT_BINARY_DIR}/${name})
  set(pngs)
  foreach(svg IN LISTS ARG_FILES)
    get_filename_component(base ${svg} NAME_WE)
    set(png ${out_dir}/${base}.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
      COMMAND zvsvgtopng ${svg} ${png} ${ARG_SIZE}
      DEPENDS zvsvgtopng ${svg}
      VERBATIM)
    list(APPEND pngs ${png})
  endforeach()
  qt_add_resources(${target} ${name} PREFIX ${ARG_PREFIX} BASE ${out_dir} FILES ${pngs})
endfunction()
