/*
 * Defines the logging category under which this folder's code writes its debug lines.
 */
#include "app/core/zvappcorelog.h"

Q_LOGGING_CATEGORY(zvAppCoreLog, "rundivo.app.core")
