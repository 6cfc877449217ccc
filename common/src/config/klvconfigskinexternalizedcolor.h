#pragma once

#include "config/zvconfignode.h"

class KlvConfigSkinExternalizedSubColor;

// A colour offered in an output's skin configuration, with its sub-colours.
// Owns its sub-colour nodes, removed ones included, until it is destroyed.
class KlvConfigSkinExternalizedColor : public ZvConfigNode
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle)
    Q_PROPERTY(bool withAlpha READ withAlpha WRITE setWithAlpha)
public:
    explicit KlvConfigSkinExternalizedColor(QDomNode node);
    explicit KlvConfigSkinExternalizedColor(ZvXmlNode *xml);
    ~KlvConfigSkinExternalizedColor() override;

    QString title() const;
    void setTitle(const QString &title);
    bool withAlpha() const;
    void setWithAlpha(bool withAlpha);

    KlvConfigSkinExternalizedSubColor *addNewSubColor();
    // Takes the element out of the document; the node stays readable.
    void removeSubColor(KlvConfigSkinExternalizedSubColor *subColor);
    void removeAllSubColors();

    QList<KlvConfigSkinExternalizedSubColor *> subColors;

private:
    void makeSubColors();
    QList<KlvConfigSkinExternalizedSubColor *> m_removed;
};
