#pragma once

#include <QLoggingCategory>

// Log lines of the export: page templates, translations and the export's messages.
Q_DECLARE_LOGGING_CATEGORY(zvExportLog)
