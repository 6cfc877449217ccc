# Installs the desktop entry with Exec naming the program of this prefix by its full path, found
# at install time (cmake --install --prefix, or the package's /usr). The entry is written straight
# into the prefix (under DESTDIR, as file(INSTALL) does): the install only reads the build folder,
# which the installing user may not be able to write.
# Set before: ZV_DESKTOP_SOURCE, ZV_BINDIR, ZV_APPLICATIONS_DIR.
foreach(dir ZV_BINDIR ZV_APPLICATIONS_DIR)
  if(NOT IS_ABSOLUTE "${${dir}}")
    set(${dir} "${CMAKE_INSTALL_PREFIX}/${${dir}}")
  endif()
endforeach()
set(program "${ZV_BINDIR}/rundivo")
if(program MATCHES "\n")
  message(FATAL_ERROR "The desktop entry cannot name a program whose path holds a line break: ${program}")
endif()
if(NOT program MATCHES "^[A-Za-z0-9/._+-]+$")
  # Quoted, with the quoting's own escapes, then the value's escape of the backslash; % is the
  # field codes' sign.
  string(REPLACE "\\" "\\\\\\\\" program "${program}")
  string(REPLACE "\"" "\\\\\"" program "${program}")
  string(REPLACE "`" "\\\\`" program "${program}")
  string(REPLACE "$" "\\\\$" program "${program}")
  set(program "\"${program}\"")
endif()
string(REPLACE "%" "%%" program "${program}")
file(READ "${ZV_DESKTOP_SOURCE}" entry)
string(REPLACE "\nExec=rundivo " "\nExec=${program} " entry "${entry}")
get_filename_component(name "${ZV_DESKTOP_SOURCE}" NAME)
set(installed "${ZV_APPLICATIONS_DIR}/${name}")
set(target "$ENV{DESTDIR}${installed}")
message(STATUS "Installing: ${target}")
file(MAKE_DIRECTORY "$ENV{DESTDIR}${ZV_APPLICATIONS_DIR}")
file(WRITE "${target}" "${entry}")
file(CHMOD "${target}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${target}")
