# cmake -DOUTPUT=<file> -DPARTS=<part;...> -P join.cmake
# Writes the parts one after another, byte for byte, into OUTPUT.
set(text "")
foreach(part IN LISTS PARTS)
  file(READ "${part}" content)
  string(APPEND text "${content}")
endforeach()
file(WRITE "${OUTPUT}" "${text}")
