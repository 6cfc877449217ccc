/*
 * Defines the toolbox's one logging category under its fixed name.
 */
#include "toolbox/package/zvtoolboxlog.h"

Q_LOGGING_CATEGORY(zvToolboxLog, "rundivo.toolbox")
