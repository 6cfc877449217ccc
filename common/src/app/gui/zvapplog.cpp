/*
 * Defines the logging category; filter rules address it as "rundivo.app".
 */
#include "app/gui/zvapplog.h"

Q_LOGGING_CATEGORY(zvAppLog, "rundivo.app")
