/*
 * Picks the project signal that matches a custom property's owner and looks up the user data's
 * stored values.
 */
#include "project/undo/custompropertyundohelpers.h"

#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectuserdata.h"
#include "project/model/zvobjectproject.h"

namespace CustomPropertyUndo {

void emitChanged(ZvObjectProject &project, SkinVariablePropertyType propertyType)
{
    if (propertyType == VariablePropertyTypeUserData)
        emit project.userdataUpdated();
    else if (propertyType == VariablePropertyTypeHotspot)
        emit project.activeObjectElementEdited();
}

ZvConfigCustomPropsValues *userdataValues(const ZvObjectProject &project)
{
    // A configuration without user data gives null as well, so callers have to check the result.
    if (!project.config || !project.config->userdata)
        return nullptr;
    return project.config->userdata->customProps;
}

} // namespace CustomPropertyUndo
