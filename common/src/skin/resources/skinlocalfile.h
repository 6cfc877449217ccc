#pragma once

#include "media/zip/zipfile.h"
#include "skin/skinkeptxml.h"

#include <QByteArray>
#include <QString>

class KlvConfigSkinLocalFile;

// A file carried inside the skin file. fileName is kept as written: it is data,
// and whoever writes the file out takes only its last part.
class SkinLocalFile
{
public:
    // Without an archive the bytes are stored inline as Base64.
    void save(KlvConfigSkinLocalFile *node, ZipFile *archive) const;
    // keepUnknown: what the reader does not know of the record is kept (a file being opened).
    void load(KlvConfigSkinLocalFile *node, ZipFile *archive, bool keepUnknown = false);

    QString fileName;
    QByteArray data;
    // The archive member data came from when it could not be read: saved as it was stored.
    ZipFileEntry unreadData;
    SkinKeptXml kept;
};
