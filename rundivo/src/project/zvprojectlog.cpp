#include "project/zvprojectlog.h"

Q_LOGGING_CATEGORY(zvProjectLog, "rundivo.project")
