#pragma once

#include <QLoggingCategory>

// Log lines of the project's undo commands.
Q_DECLARE_LOGGING_CATEGORY(zvUndoLog)
