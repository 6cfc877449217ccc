/*
 * Defines the logging category the system camera code writes to.
 */
#include "camera/qtcamera/zvqtcameralog.h"

Q_LOGGING_CATEGORY(zvQtCameraLog, "rundivo.camera.system")
