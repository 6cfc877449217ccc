#pragma once

#include "config/zvconfignode.h"

// A file whose bytes travel with the skin.
class KlvConfigSkinLocalFile : public ZvConfigNode
{
    Q_OBJECT
    Q_PROPERTY(QString fileName READ fileName WRITE setFileName)
    Q_PROPERTY(QString binFileName READ binFileName WRITE setBinFileName)
public:
    explicit KlvConfigSkinLocalFile(QDomNode node);
    explicit KlvConfigSkinLocalFile(ZvXmlNode *xml);

    // Name of the file as it was added to the skin.
    QString fileName() const;
    void setFileName(const QString &fileName);
    // Archive member holding the bytes, or the bytes in Base64 without an archive.
    QString binFileName() const;
    void setBinFileName(const QString &binFileName);
};
