/*
 * Defines the logging category object that the header declares for its users.
 */
#include "skineditor/controller/zvskineditorlog.h"

Q_LOGGING_CATEGORY(zvSkinEditorLog, "rundivo.skineditor")
