#pragma once

#include <QLoggingCategory>

// Log lines of the utility library: QT_LOGGING_RULES="rundivo.common.debug=true"
// turns its debug lines on without those of other areas.
Q_DECLARE_LOGGING_CATEGORY(zvCommonLog)
