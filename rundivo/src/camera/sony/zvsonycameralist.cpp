#include "camera/zvcameralistupdates.h"

// Network cameras: no back-end is built yet, so the update finds nothing.
void updateSonyCameraList() {}
