/*
 * Defines the logging category by whose name filter rules select these lines.
 */
#include "skinscript/zvskinscriptlog.h"

Q_LOGGING_CATEGORY(zvSkinScriptLog, "rundivo.skinscript")
