# Runs last in `cmake --install`, inline in its script, just before CMake writes the list of
# installed files into the build folder. When that folder cannot be written the install ends here,
# having installed everything, instead of failing on the list. Set before: ZV_BUILD_FOLDER.
if(CMAKE_INSTALL_COMPONENT)
  set(zv_manifest "${ZV_BUILD_FOLDER}/install_manifest_${CMAKE_INSTALL_COMPONENT}.txt")
else()
  set(zv_manifest "${ZV_BUILD_FOLDER}/install_manifest.txt")
endif()
if(EXISTS "${zv_manifest}")
  set(zv_writable_probe "${zv_manifest}")
else()
  set(zv_writable_probe "${ZV_BUILD_FOLDER}")
endif()
execute_process(COMMAND test -w "${zv_writable_probe}" RESULT_VARIABLE zv_not_writable)
if(NOT zv_not_writable EQUAL 0)
  message(STATUS "Not written: ${zv_manifest} (the build folder cannot be written)")
  return()
endif()
