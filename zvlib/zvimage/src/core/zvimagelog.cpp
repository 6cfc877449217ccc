/*
 * Defines the category behind zvImageLog, named rundivo.image.
 */
#include "core/zvimagelog.h"

Q_LOGGING_CATEGORY(zvImageLog, "rundivo.image")
