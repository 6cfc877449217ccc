#include "controller/zvcontrollerlog.h"

Q_LOGGING_CATEGORY(zvControllerLog, "rundivo.controller")
