#include "vrskinelements/vrskinelementcontainer.h"

#include "skin/skinelement.h"

VrSkinElementContainer::~VrSkinElementContainer() = default;

bool VrSkinElementContainer::createsOwnObject() const { return true; }

QStringList VrSkinElementContainer::getInitCreateCode()
{
    if (!element)
        return {};
    QStringList lines = getEmptyElementInitCreateCode();
    lines << VrSkinElementResizable::getInitCreateCode();
    // Read by the player's VR mode: clicks stop at a container that is not permeable.
    if (!element->permeable)
        lines << QStringLiteral("el.userData.zvPermeable=false;");
    return lines;
}
