#pragma once

#include "config/zvconfignode.h"
#include "config/zvvariablevocabulary.h"

#include <QStringList>

// One colour of an externalized colour and the elements that use it.
class KlvConfigSkinExternalizedSubColor : public ZvConfigNode
{
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor)
    Q_PROPERTY(QStringList skinElements READ skinElements WRITE setSkinElements)
public:
    explicit KlvConfigSkinExternalizedSubColor(QDomNode node);
    explicit KlvConfigSkinExternalizedSubColor(ZvXmlNode *xml);

    QColor color() const;
    void setColor(const QColor &color);
    // Ids of the skin elements, one "skinelements" element each.
    QStringList skinElements() const;
    void setSkinElements(const QStringList &ids);

    SkinColorCategory colorCategory() const;
    void setColorCategory(SkinColorCategory category);
};
