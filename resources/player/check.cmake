# cmake -DFILE=<player file> -DEXPECTED=<sha256sum file> -P check.cmake
# Fails when the player file is not the one whose hash is recorded.
file(SHA256 "${FILE}" actual)
file(READ "${EXPECTED}" recorded)
string(REGEX MATCH "^[0-9a-f]+" recorded "${recorded}")
if(NOT actual STREQUAL recorded)
  message(FATAL_ERROR "${FILE}: SHA-256 ${actual}, recorded ${recorded} in ${EXPECTED}. "
                      "The player of every output changed (a part, or the minifier): when that is meant, record the new hash.")
endif()
