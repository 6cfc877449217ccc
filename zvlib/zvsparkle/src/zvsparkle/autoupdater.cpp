/*
 * Defines the virtual destructor that derived updaters run when destroyed.
 */
#include "zvsparkle/autoupdater.h"

AutoUpdater::~AutoUpdater() = default;
