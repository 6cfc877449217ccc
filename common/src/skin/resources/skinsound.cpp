#include "skin/resources/skinsound.h"

#include "config/klvconfigskinsound.h"
#include "media/zip/zipfile.h"
#include "skin/skin.h"
#include "skin/skinnumbers.h"

SkinSound::SkinSound(QSharedPointer<Skin> owner) { skin = owner; }

SkinSound::~SkinSound() = default;

void SkinSound::save(KlvConfigSkinSound *node, ZipFile *archive, int *counter) const
{
    node->setId(id);
    node->writeValueFloat("level", double(level));
    node->setLoop(loop);
    node->setFrame(frame);
    const QString entry = QStringLiteral("snd_%1.mp3").arg(*counter);
    node->setFilename(entry);
    if (archive && data.isEmpty() && unreadData.asStored)
        archive->addStoredMember(unreadData, entry);
    else if (archive)
        archive->addFile(data, entry);
    kept.restoreInto(node);
}

void SkinSound::load(KlvConfigSkinSound *node, ZipFile *archive, bool keepUnknown)
{
    SkinKeptXml::Reading reading(node, keepUnknown);
    id = node->id();
    level = float(SkinNumbers::readFloat(*node, "level", 1.0));
    loop = node->readValueInteger("loop", 1);
    frame = node->readValueInteger("frame", 3000);
    if (archive) {
        data = archive->getFileData(node->filename());
        unreadData = data.isEmpty() ? archive->unreadMember(node->filename()) : ZipFileEntry();
    }
    reading.keepInto(&kept);
}
