/*
 * Defines the AutoUpdater destructor out of line, with default behaviour.
 */
#include "autoupdater.h"

AutoUpdater::~AutoUpdater() = default;
