/*
 * Defines the logging category that the network camera code writes to.
 */
#include "camera/network/zvsonylog.h"

Q_LOGGING_CATEGORY(zvSonyCameraLog, "rundivo.camera.network")
