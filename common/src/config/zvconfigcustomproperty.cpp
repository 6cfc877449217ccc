/*
 * Passes each field of a custom-property definition straight to and from a child element, so a
 * getter sees the latest write. The two enumerated fields are translated by keyword maps on the
 * way, which therefore must be filled first.
 */
#include "config/zvconfigcustomproperty.h"

#include "config/zvkeywordlookup.h"

ZvConfigCustomProperty::ZvConfigCustomProperty(QDomNode node)
    : ZvConfigNode(node)
{
}

QString ZvConfigCustomProperty::variableName() const { return readValueString("variablename", QString()); }

void ZvConfigCustomProperty::setVariableName(const QString &value) { writeValueString("variablename", value); }

SkinVariableType ZvConfigCustomProperty::type() const
{
    // Two defaults work together: the keyword stands in for a missing element, the enumerator is
    // handed to the lookup. Change both together. An element that is present but empty gives an
    // empty keyword, not number.
    return zvMapValue(variableTypeMap, readValueString("type", QStringLiteral("number")), VariableTypeNumber);
}

void ZvConfigCustomProperty::setType(SkinVariableType type)
{
    writeValueString("type", zvMapText(variableTypeMap, type));
}

QString ZvConfigCustomProperty::description() const { return readValueString("description", QString()); }

void ZvConfigCustomProperty::setDescription(const QString &value) { writeValueString("description", value); }

SkinVariablePropertyType ZvConfigCustomProperty::propertyType() const
{
    // Same pair of defaults as in type().
    return zvMapValue(variablePropertyTypeMap, readValueString("propertytype", QStringLiteral("userdata")),
                      VariablePropertyTypeUserData);
}

void ZvConfigCustomProperty::setPropertyType(SkinVariablePropertyType type)
{
    writeValueString("propertytype", zvMapText(variablePropertyTypeMap, type));
}

QString ZvConfigCustomProperty::defaultValue() const { return readValueString("defaultvalue", QString()); }

void ZvConfigCustomProperty::setDefaultValue(const QString &value) { writeValueString("defaultvalue", value); }
