#pragma once

#include "project/model/zvundoproperties.h"

#include <QString>

// True when name may become a new custom property: not empty, ASCII letters, digits and
// "_" only, and (with checkUnique) no definition of either kind has it. Warns when not.
bool sanityCheckVariableName(ZvObjectProjectSPtr project, const QString &name, bool checkUnique);

// The same pattern without a warning, for names that reach the player from elsewhere.
bool isValidVariableName(const QString &name);
