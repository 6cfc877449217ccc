/*
 * Defines the logging category that filter rules address as rundivo.output.
 */
#include "output/zvoutputlog.h"

Q_LOGGING_CATEGORY(zvOutputLog, "rundivo.output")
