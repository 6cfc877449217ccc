/*
 * Defines the one category under which the cloud client logs.
 */
#include "cloud/zvcloudlog.h"

Q_LOGGING_CATEGORY(zvCloudLog, "rundivo.cloud")
