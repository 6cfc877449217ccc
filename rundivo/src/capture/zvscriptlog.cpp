/*
 * Defines the category function that the header's declaration lets others call.
 */
#include "capture/zvscriptlog.h"

Q_LOGGING_CATEGORY(zvScriptLog, "rundivo.capture.script")
