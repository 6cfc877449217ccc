/*
 * Defines the logging category that writes under the name "rundivo.shell".
 */
#include "shell/rundivoshelllog.h"

Q_LOGGING_CATEGORY(zvShellLog, "rundivo.shell")
