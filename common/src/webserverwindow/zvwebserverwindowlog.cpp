#include "webserverwindow/zvwebserverwindowlog.h"

Q_LOGGING_CATEGORY(zvWebServerWindowLog, "rundivo.webserver.window")
