/*
 * Keeps a list of value objects in step with the child elements they wrap: the constructor builds
 * it from the document, and adding or removing changes both sides. Values must leave through
 * removeCustomPropValue() before being deleted, or the list keeps a dangling pointer.
 */
#include "config/zvconfigcustompropsvalues.h"

#include "config/zvconfigcustompropvalue.h"

#include <QDomDocument>

namespace {
const QString customPropValueTag = QStringLiteral("custompropvalue");
}

ZvConfigCustomPropsValues::ZvConfigCustomPropsValues(QDomNode node)
    : ZvConfigNode(node)
{
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isElement() && child.nodeName() == customPropValueTag)
            customPropValues.append(new ZvConfigCustomPropValue(child));
    }
}

ZvConfigCustomPropsValues::~ZvConfigCustomPropsValues()
{
    // Runs before the QObject destructor, so values parented here have already unregistered and
    // are not deleted twice.
    qDeleteAll(customPropValues);
    customPropValues.clear();
}

ZvConfigCustomPropValue *ZvConfigCustomPropsValues::addNewCustomPropValue()
{
    QDomElement element = node.ownerDocument().createElement(customPropValueTag);
    auto *value = new ZvConfigCustomPropValue(element);
    value->setParent(this);
    customPropValues.append(value);
    node.appendChild(element);
    return value;
}

ZvConfigCustomPropValue *ZvConfigCustomPropsValues::findCustomPropValue(const QString &variableName) const
{
    // With duplicate names the first in list order wins.
    for (ZvConfigCustomPropValue *value : customPropValues) {
        if (value->variableName() == variableName)
            return value;
    }
    return nullptr;
}

void ZvConfigCustomPropsValues::removeCustomPropValue(ZvConfigCustomPropValue *value)
{
    // Compares pointers, so a value of another item is ignored, even with an equal name.
    if (!value || !customPropValues.contains(value))
        return;
    node.removeChild(value->node);
    customPropValues.removeOne(value);
    // The caller owns it now; a parent would delete it behind the caller's back.
    if (value->parent() == this)
        value->setParent(nullptr);
}

void ZvConfigCustomPropsValues::removeAllCustomPropsValues()
{
    while (!customPropValues.isEmpty()) {
        // Fetched before the removal, which shifts the list.
        ZvConfigCustomPropValue *value = customPropValues.first();
        removeCustomPropValue(value);
        delete value;
    }
}
