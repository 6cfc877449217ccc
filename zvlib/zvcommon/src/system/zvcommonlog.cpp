/*
 * Defines the logging category object behind the header's declaration.
 */
#include "system/zvcommonlog.h"

Q_LOGGING_CATEGORY(zvCommonLog, "rundivo.common")
