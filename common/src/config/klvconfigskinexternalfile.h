#pragma once

#include "config/zvconfignode.h"
#include "config/zvvariablevocabulary.h"

// A script or style sheet that a skin (or a code element) references by address.
class KlvConfigSkinExternalFile : public ZvConfigNode
{
    Q_OBJECT
    Q_PROPERTY(QString url READ url WRITE setUrl)
public:
    explicit KlvConfigSkinExternalFile(QDomNode node);
    explicit KlvConfigSkinExternalFile(ZvXmlNode *xml);

    QString url() const;
    void setUrl(const QString &url);

    SkinExternalFileType fileType() const;
    void setFileType(SkinExternalFileType type);
};
