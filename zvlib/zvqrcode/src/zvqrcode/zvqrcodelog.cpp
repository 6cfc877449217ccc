/*
 * Defines the logging category that receives the warnings about failed encodings.
 */
#include "zvqrcode/zvqrcodelog.h"

Q_LOGGING_CATEGORY(zvQrCodeLog, "rundivo.qrcode")
