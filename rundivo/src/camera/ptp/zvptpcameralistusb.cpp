#include "camera/zvcameralistupdates.h"

// PTP cameras over USB: no back-end is built yet, so the update finds nothing.
void updateUsbCameraList() {}
