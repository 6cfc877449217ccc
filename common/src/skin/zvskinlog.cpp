/*
 * Defines the logging category that skin code writes its warnings to.
 */
#include "skin/zvskinlog.h"

Q_LOGGING_CATEGORY(zvSkinLog, "rundivo.skin")
