#pragma once

#include <QLoggingCategory>

// Log lines of the 3D model view.
Q_DECLARE_LOGGING_CATEGORY(zvViewerThreeLog)
