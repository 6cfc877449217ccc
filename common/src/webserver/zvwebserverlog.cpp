#include "webserver/zvwebserverlog.h"

// Debug lines (method, path, length) only when asked for: they cost on every request.
Q_LOGGING_CATEGORY(zvWebServerLog, "rundivo.webserver", QtInfoMsg)
