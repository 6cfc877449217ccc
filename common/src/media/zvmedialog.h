#pragma once

#include <QLoggingCategory>

// Log lines of the ZIP archives, the output tiler, QuickTime movies and online video data.
Q_DECLARE_LOGGING_CATEGORY(zvMediaLog)
