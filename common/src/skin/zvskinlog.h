#pragma once

#include <QLoggingCategory>

// Log lines of the skin model.
Q_DECLARE_LOGGING_CATEGORY(zvSkinLog)
