#pragma once

#include <QByteArray>
#include <QString>

class KlvConfigSkinLocalFile;
class ZipFile;

// A file carried inside the skin file. fileName is kept as written: it is data,
// and whoever writes the file out takes only its last part.
class SkinLocalFile
{
public:
    // Without an archive the bytes are stored inline as Base64.
    void save(KlvConfigSkinLocalFile *node, ZipFile *archive) const;
    void load(KlvConfigSkinLocalFile *node, ZipFile *archive);

    QString fileName;
    QByteArray data;
};
