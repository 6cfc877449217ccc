#pragma once

#include <QLoggingCategory>

// Debug lines of the turntable script host, its ports and its panels.
Q_DECLARE_LOGGING_CATEGORY(zvScriptLog)
