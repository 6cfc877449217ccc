#include "camera/zvcameralistupdates.h"

// The computer's video inputs: no back-end is built yet, so the update finds nothing.
void updateQtCameraList() {}
