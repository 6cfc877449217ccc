#pragma once

#include <QLoggingCategory>

// Log lines of the preview server's window.
Q_DECLARE_LOGGING_CATEGORY(zvWebServerWindowLog)
