#pragma once

#include <QLoggingCategory>

// Log lines of the component library: packages it skips and why.
Q_DECLARE_LOGGING_CATEGORY(zvToolboxLog)
