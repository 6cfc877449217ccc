#pragma once

#include <QLoggingCategory>

// Log lines of the image library: QT_LOGGING_RULES="rundivo.image.debug=true"
// turns its debug lines on without those of other areas.
Q_DECLARE_LOGGING_CATEGORY(zvImageLog)
