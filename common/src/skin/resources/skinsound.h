#pragma once

#include "media/zip/zipfile.h"
#include "skin/skinkeptxml.h"

#include <QByteArray>
#include <QSharedPointer>
#include <QString>
#include <QWeakPointer>

class KlvConfigSkinSound;
class Skin;
class ZipFile;

// What the editor changes of a sound: every field but what the reader kept of the file.
struct SkinSoundFields
{
    QString id;
    float level = 1.0f;
    int frame = 0;
    // 0 endless, -1 no automatic start.
    int loop = 1;
    QWeakPointer<Skin> skin;
    QByteArray data;
};

// A sound of the skin; its MP3 bytes travel in the skin file as "snd_N.mp3".
class SkinSound : public SkinSoundFields
{
public:
    explicit SkinSound(QSharedPointer<Skin> skin);
    virtual ~SkinSound();

    // counter: the sound's place in the list, which names its archive entry.
    void save(KlvConfigSkinSound *node, ZipFile *archive, int *counter) const;
    // keepUnknown: what the reader does not know of the record is kept (a file being opened).
    void load(KlvConfigSkinSound *node, ZipFile *archive, bool keepUnknown = false);

    // The archive member data came from when it could not be read: saved as it was stored.
    ZipFileEntry unreadData;
    SkinKeptXml kept;
};
