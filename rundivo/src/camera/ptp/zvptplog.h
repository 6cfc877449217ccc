#pragma once

#include <QLoggingCategory>

// Log lines of the PTP cameras: transport, virtual camera and camera control.
Q_DECLARE_LOGGING_CATEGORY(zvPtpLog)
