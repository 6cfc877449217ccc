#pragma once

#include <QLoggingCategory>

// Log lines of the dialog base and the shared field widgets.
Q_DECLARE_LOGGING_CATEGORY(zvWidgetsLog)
