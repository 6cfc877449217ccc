#pragma once

#include <QLoggingCategory>

// Log lines of the object project: model, file and image processing.
Q_DECLARE_LOGGING_CATEGORY(zvProjectLog)
