#include "skin/resources/skinlocalfile.h"

#include "config/klvconfigskinlocalfile.h"
#include "media/zip/zipfile.h"

#include <QFileInfo>

void SkinLocalFile::save(KlvConfigSkinLocalFile *node, ZipFile *archive) const
{
    node->setFileName(fileName);
    if (archive) {
        const QString entry = QStringLiteral("__cb_%1.%2").arg(archive->entryCount()).arg(QFileInfo(fileName).suffix());
        archive->addFile(data, entry);
        node->setBinFileName(entry);
    } else {
        node->setBinFileName(QString::fromLatin1(data.toBase64()));
    }
}

void SkinLocalFile::load(KlvConfigSkinLocalFile *node, ZipFile *archive)
{
    fileName = node->fileName();
    if (archive)
        data = archive->getFileData(node->binFileName());
    else
        data = QByteArray::fromBase64(node->binFileName().toLatin1());
}
