/*
 * Defines the logging category that the preview's sources write to.
 */
#include "skineditor/preview/zvpreviewlog.h"

Q_LOGGING_CATEGORY(zvSkinPreviewLog, "rundivo.skineditor.preview")
