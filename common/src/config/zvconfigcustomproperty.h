/*
 * Declares typed access to one custom-property definition whose values live in the XML element,
 * not in members.
 */
#pragma once

#include "config/zvconfignode.h"
#include "config/zvvariablevocabulary.h"

// One custom-property definition: an element "customproperty" of the project root.
class ZvConfigCustomProperty : public ZvConfigNode
{
    Q_OBJECT
    Q_PROPERTY(QString variableName READ variableName WRITE setVariableName)
    Q_PROPERTY(QString description READ description WRITE setDescription)
    Q_PROPERTY(QString defaultValue READ defaultValue WRITE setDefaultValue)
public:
    // QDomNode is a shared handle, so the setters change the document the node came from.
    explicit ZvConfigCustomProperty(QDomNode node);

    QString variableName() const;
    void setVariableName(const QString &value);
    // Type and property type are plain methods without Q_PROPERTY, so they cannot be reached by
    // property name.
    SkinVariableType type() const;
    void setType(SkinVariableType type);
    QString description() const;
    void setDescription(const QString &value);
    SkinVariablePropertyType propertyType() const;
    void setPropertyType(SkinVariablePropertyType type);
    QString defaultValue() const;
    void setDefaultValue(const QString &value);
};
