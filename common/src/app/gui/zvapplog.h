#pragma once

#include <QLoggingCategory>

// Log lines of the application object, its languages and the welcome dialog's base.
Q_DECLARE_LOGGING_CATEGORY(zvAppLog)
