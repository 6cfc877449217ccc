/*
 * Defines the logging category through which the export code writes its messages.
 */
#include "export/zvexportlog.h"

Q_LOGGING_CATEGORY(zvExportLog, "rundivo.export")
