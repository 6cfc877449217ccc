/*
 * Defines the logging category under which the update check's warnings can be filtered.
 */
#include "zvsparkle/zvsparklelog.h"

Q_LOGGING_CATEGORY(zvSparkleLog, "rundivo.update")
