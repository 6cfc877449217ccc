/*
 * Defines the logging category that the header declares, once for the program.
 */
#include "media/zvmedialog.h"

Q_LOGGING_CATEGORY(zvMediaLog, "rundivo.media")
