#pragma once

#include <QLoggingCategory>

// Log lines of the player output and its export.
Q_DECLARE_LOGGING_CATEGORY(zvOutputLog)
