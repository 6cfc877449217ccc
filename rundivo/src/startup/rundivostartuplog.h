#pragma once

#include <QLoggingCategory>

// Log lines of the start-up: batch generation and the start-up dialogs.
Q_DECLARE_LOGGING_CATEGORY(zvStartupLog)
