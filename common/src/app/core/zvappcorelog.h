#pragma once

#include <QLoggingCategory>

// Log lines of the project base, text fields and folder copies.
Q_DECLARE_LOGGING_CATEGORY(zvAppCoreLog)
