/*
 * Defines the logging category, switched on and off as "rundivo.widgets".
 */
#include "widgets/zvwidgetslog.h"

Q_LOGGING_CATEGORY(zvWidgetsLog, "rundivo.widgets")
