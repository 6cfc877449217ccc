#include "camera/sdk/zvedslog.h"

Q_LOGGING_CATEGORY(zvEdsLog, "rundivo.camera.sdk")
