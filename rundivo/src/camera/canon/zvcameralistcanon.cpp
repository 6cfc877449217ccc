#include "camera/zvcameralistupdates.h"

// Cameras of the maker's SDK: no back-end is built yet, so the update finds nothing.
void updateCanonCameraList() {}
