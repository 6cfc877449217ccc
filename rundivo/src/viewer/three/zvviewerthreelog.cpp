/*
 * Defines, once for the program, the category its header declares.
 */
#include "viewer/three/zvviewerthreelog.h"

Q_LOGGING_CATEGORY(zvViewerThreeLog, "rundivo.viewer.three")
