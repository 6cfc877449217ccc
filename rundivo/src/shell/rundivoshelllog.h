#pragma once

#include <QLoggingCategory>

// Log lines of the application shell and the program's start.
Q_DECLARE_LOGGING_CATEGORY(zvShellLog)
