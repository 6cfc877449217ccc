#pragma once

#include "config/zvconfignode.h"

class ZvConfigCustomPropValue;

// The custom-property values of one item, over its element "customprops".
class ZvConfigCustomPropsValues : public ZvConfigNode
{
    Q_OBJECT
public:
    explicit ZvConfigCustomPropsValues(QDomNode node);
    ~ZvConfigCustomPropsValues() override;

    // New value without name or value; the caller sets both.
    ZvConfigCustomPropValue *addNewCustomPropValue();
    ZvConfigCustomPropValue *findCustomPropValue(const QString &variableName) const;
    // Detaches the value from the document and the list; the caller owns it then.
    void removeCustomPropValue(ZvConfigCustomPropValue *value);
    // Detaches and deletes every value.
    void removeAllCustomPropsValues();

    // File order, then those added since. Owns its objects.
    QList<ZvConfigCustomPropValue *> customPropValues;
};
