#include "skin/resources/skinlocalfile.h"

#include "config/klvconfigskinlocalfile.h"
#include "media/zip/zipfile.h"

#include <QFileInfo>

void SkinLocalFile::save(KlvConfigSkinLocalFile *node, ZipFile *archive) const
{
    node->setFileName(fileName);
    if (archive) {
        const QString entry = QStringLiteral("__cb_%1.%2").arg(archive->entryCount()).arg(QFileInfo(fileName).suffix());
        if (data.isEmpty() && unreadData.asStored)
            archive->addStoredMember(unreadData, entry);
        else
            archive->addFile(data, entry);
        node->setBinFileName(entry);
    } else {
        node->setBinFileName(QString::fromLatin1(data.toBase64()));
    }
    kept.restoreInto(node);
}

void SkinLocalFile::load(KlvConfigSkinLocalFile *node, ZipFile *archive, bool keepUnknown)
{
    SkinKeptXml::Reading reading(node, keepUnknown);
    fileName = node->fileName();
    if (archive) {
        const QString member = node->binFileName();
        data = archive->getFileData(member);
        unreadData = data.isEmpty() ? archive->unreadMember(member) : ZipFileEntry();
    } else {
        data = QByteArray::fromBase64(node->binFileName().toLatin1());
    }
    reading.keepInto(&kept);
}
