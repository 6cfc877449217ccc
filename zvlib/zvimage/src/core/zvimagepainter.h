#pragma once

// The painter draws tiled images and lives with them; this name keeps older includes working.
#include "tiled/zvimagepainter.h"
