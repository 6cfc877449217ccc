/*
 * Keeps a list of custom-property objects in step with the customproperty children of a project's
 * DOM element. The constructor builds one object per such child; adding and removing then change
 * the document and the list together. Lookups read the list and not the DOM, so an element
 * inserted by other means gets no object here.
 */
#include "config/zvconfigproject.h"

#include "config/zvconfigcustomproperty.h"

#include <QDomDocument>

namespace {
const QString customPropertyTag = QStringLiteral("customproperty");
}

ZvConfigProject::ZvConfigProject(QDomNode node)
    : ZvConfigNode(node)
{
    // Only direct children count; a customproperty element nested deeper gets no object.
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isElement() && child.nodeName() == customPropertyTag)
            customProperties.append(new ZvConfigCustomProperty(child));
    }
}

ZvConfigProject::~ZvConfigProject()
{
    // Runs before the QObject base destructor. A deleted property leaves its parent's child list,
    // so one parented here is not deleted a second time.
    qDeleteAll(customProperties);
    customProperties.clear();
}

ZvConfigCustomProperty *ZvConfigProject::addNewCustomProperty(const QString &variableName, SkinVariableType type,
                                                              const QString &description,
                                                              SkinVariablePropertyType propertyType,
                                                              const QString &defaultValue)
{
    // Belongs to the node's document but stays outside its tree until appendChild below.
    QDomElement element = node.ownerDocument().createElement(customPropertyTag);
    auto *property = new ZvConfigCustomProperty(element);
    property->setParent(this);
    // This order gives the element's children their file order.
    property->setVariableName(variableName);
    property->setType(type);
    property->setDescription(description);
    property->setPropertyType(propertyType);
    property->setDefaultValue(defaultValue);
    customProperties.append(property);
    node.appendChild(element);
    return property;
}

ZvConfigCustomProperty *ZvConfigProject::findCustomProperty(const QString &variableName) const
{
    // With duplicate names the first in list order wins; the comparison is case-sensitive.
    for (ZvConfigCustomProperty *property : customProperties) {
        if (property->variableName() == variableName)
            return property;
    }
    return nullptr;
}

void ZvConfigProject::removeCustomProperty(ZvConfigCustomProperty *property)
{
    if (!property || !customProperties.contains(property))
        return;
    node.removeChild(property->node);
    customProperties.removeOne(property);
    // The caller owns it now; a parent would delete it behind the caller's back.
    if (property->parent() == this)
        property->setParent(nullptr);
}

void ZvConfigProject::removeAllCustomProperties()
{
    while (!customProperties.isEmpty()) {
        ZvConfigCustomProperty *property = customProperties.first();
        // Must come before the delete, because it still uses the property's node and parent. It
        // also shortens the list, which ends the loop.
        removeCustomProperty(property);
        delete property;
    }
}
