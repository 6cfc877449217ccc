/*
 * Emits the script function that gives a hotspot template's root the id of its target node.
 */
#include "skinscript/elements/jsskinelementhotspot.h"

QStringList JsSkinElementHotspot::getNodeIdCode()
{
    // A url of '{node5}' yields 'node5', because substr starts at 1 and takes length - 2
    // characters. Any other url, also an empty one, defers to the parent's answer and last to the
    // player's current node.
    return { QStringLiteral("el.zvElementNodeId=function() {"),
             QStringLiteral("\tif (me.hotspot.url!='' && me.hotspot.url.charAt(0)=='{') { // }"),
             QStringLiteral("\t\treturn me.hotspot.url.substr(1, me.hotspot.url.length - 2);"),
             QStringLiteral("\t} else {"),
             QStringLiteral("\t\tif ((this.parentNode) && (this.parentNode.zvElementNodeId)) {"),
             QStringLiteral("\t\t\treturn this.parentNode.zvElementNodeId();"),
             QStringLiteral("\t\t} else {"),
             QStringLiteral("\t\t\treturn player.getCurrentNode();"),
             QStringLiteral("\t\t}"),
             QStringLiteral("\t}"),
             QStringLiteral("}") };
}
