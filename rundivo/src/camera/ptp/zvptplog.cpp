/*
 * Defines the logging category that the PTP transport writes its debug lines to.
 */
#include "camera/ptp/zvptplog.h"

Q_LOGGING_CATEGORY(zvPtpLog, "rundivo.camera.ptp")
