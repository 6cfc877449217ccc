#pragma once

#include <QLoggingCategory>

// Log lines of the skin script generator.
Q_DECLARE_LOGGING_CATEGORY(zvSkinScriptLog)
