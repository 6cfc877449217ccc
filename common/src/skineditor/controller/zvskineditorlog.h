#pragma once

#include <QLoggingCategory>

// Log lines of the skin controller and its undo commands.
Q_DECLARE_LOGGING_CATEGORY(zvSkinEditorLog)
