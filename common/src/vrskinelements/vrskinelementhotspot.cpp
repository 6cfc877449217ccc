/*
 * Writes the script lines for a hotspot template's root, an empty group followed by the base
 * element's lines, and two functions for its userData. zvIsActive calls zvElementNodeId, so both
 * must be on the object before the active state is asked for.
 */
#include "vrskinelements/vrskinelementhotspot.h"

#include "skin/skinelement.h"

VrSkinElementHotspot::~VrSkinElementHotspot() = default;

bool VrSkinElementHotspot::createsOwnObject() const { return true; }

QStringList VrSkinElementHotspot::getInitCreateCode()
{
    QStringList lines = getEmptyElementInitCreateCode();
    lines << VrSkinElement::getInitCreateCode();
    return lines;
}

QStringList VrSkinElementHotspot::getIsActiveCode()
{
    if (!element)
        return {};
    const QString n = objectName();
    return { QStringLiteral("%1.userData.zvIsActive = function() {").arg(n),
             QStringLiteral("\treturn %1.userData.zvElementNodeId()==player.getCurrentNode();").arg(n),
             QStringLiteral("}") };
}

QStringList VrSkinElementHotspot::getNodeIdCode()
{
    // Braces around the url mark a node link and are cut off: "{node3}" gives "node3". With
    // neither such a link nor a parentNode that can answer, the current node is returned, and
    // zvIsActive is then true.
    return { QStringLiteral("el.userData.zvElementNodeId=function() {"),
             QStringLiteral("\tif (me.hotspot.url!='' && me.hotspot.url.charAt(0)=='{') { // }"),
             QStringLiteral("\t\treturn me.hotspot.url.substr(1, me.hotspot.url.length - 2);"),
             QStringLiteral("\t} else {"),
             QStringLiteral("\t\tif ((this.parentNode) && (this.parentNode.userData.zvElementNodeId)) {"),
             QStringLiteral("\t\t\treturn this.parentNode.userData.zvElementNodeId();"),
             QStringLiteral("\t\t} else {"),
             QStringLiteral("\t\t\treturn player.getCurrentNode();"),
             QStringLiteral("\t\t}"),
             QStringLiteral("\t}"),
             QStringLiteral("}") };
}
