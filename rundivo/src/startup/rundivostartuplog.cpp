/*
 * Defines the logging category that start-up messages are filed under.
 */
#include "startup/rundivostartuplog.h"

Q_LOGGING_CATEGORY(zvStartupLog, "rundivo.startup")
