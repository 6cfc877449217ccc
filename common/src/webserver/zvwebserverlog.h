#pragma once

#include <QLoggingCategory>

// Log lines of the local preview server.
Q_DECLARE_LOGGING_CATEGORY(zvWebServerLog)
