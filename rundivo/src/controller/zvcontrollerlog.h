#pragma once

#include <QLoggingCategory>

// Log lines of the project controller.
Q_DECLARE_LOGGING_CATEGORY(zvControllerLog)
