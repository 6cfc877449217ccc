# Installs the desktop entry with Exec naming the program of this prefix by its full path, found
# at install time (cmake --install --prefix, or the package's /usr).
# Set before: ZV_DESKTOP_SOURCE, ZV_DESKTOP_STAGE, ZV_BINDIR, ZV_APPLICATIONS_DIR.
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
file(WRITE "${ZV_DESKTOP_STAGE}/${name}" "${entry}")
file(INSTALL DESTINATION "${ZV_APPLICATIONS_DIR}" TYPE FILE FILES "${ZV_DESKTOP_STAGE}/${name}")
