#pragma once

#include <QLoggingCategory>

// Log lines of the update check.
Q_DECLARE_LOGGING_CATEGORY(zvSparkleLog)
