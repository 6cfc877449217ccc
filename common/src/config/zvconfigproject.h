#pragma once

#include "config/zvconfignode.h"
#include "config/zvvariablevocabulary.h"

class ZvConfigCustomProperty;

// Base of a project file's root node; keeps the custom-property definitions.
class ZvConfigProject : public ZvConfigNode
{
    Q_OBJECT
public:
    explicit ZvConfigProject(QDomNode node);
    ~ZvConfigProject() override;

    ZvConfigCustomProperty *addNewCustomProperty(const QString &variableName, SkinVariableType type,
                                                 const QString &description, SkinVariablePropertyType propertyType,
                                                 const QString &defaultValue);
    ZvConfigCustomProperty *findCustomProperty(const QString &variableName) const;
    // Detaches the definition from the document and the list; the caller owns it then.
    void removeCustomProperty(ZvConfigCustomProperty *property);
    // Detaches and deletes every definition.
    void removeAllCustomProperties();

    // File order, then those added since. Owns its objects.
    QList<ZvConfigCustomProperty *> customProperties;
};
