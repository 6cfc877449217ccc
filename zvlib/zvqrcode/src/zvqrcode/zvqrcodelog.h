#pragma once

#include <QLoggingCategory>

// Log lines of the QR code images.
Q_DECLARE_LOGGING_CATEGORY(zvQrCodeLog)
