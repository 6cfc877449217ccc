#pragma once

#include "config/zvvariablevocabulary.h"
#include "project/model/zvundoproperties.h"

#include <QString>

class ZvConfigCustomPropsValues;

// The steps the custom-property commands share.
namespace CustomPropertyUndo {
// Tells the panels of the property's owner: user data or hotspots. Other kinds have no panel.
void emitChanged(ZvObjectProject &project, SkinVariablePropertyType propertyType);
// The user data's stored values, or null for a project without configuration.
ZvConfigCustomPropsValues *userdataValues(const ZvObjectProject &project);
} // namespace CustomPropertyUndo
