#pragma once

#include "config/zvconfignode.h"

// One custom-property value: an element "custompropvalue" of "customprops".
// It is tied to its definition by the variable name alone.
class ZvConfigCustomPropValue : public ZvConfigNode
{
    Q_OBJECT
    Q_PROPERTY(QString variableName READ variableName WRITE setVariableName)
    Q_PROPERTY(QString propValue READ propValue WRITE setPropValue)
public:
    explicit ZvConfigCustomPropValue(QDomNode node);

    QString variableName() const;
    void setVariableName(const QString &value);
    QString propValue() const;
    void setPropValue(const QString &value);
};
