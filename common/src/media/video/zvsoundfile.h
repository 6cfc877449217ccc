#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

// A sound file a skin can play: the suffixes the web player accepts and a frame-by-frame
// scan of MP3 data. The header fields describe the last frame header decoded.
class ZvSoundFile : public QObject
{
    Q_OBJECT
public:
    ZvSoundFile() = default;

    static QStringList webAudioExtentions();
    static QString webAudioFilterExtentions();
    static QString webAudioFilter();
    static QString webAudioFilterPlusAll();

    void readMp3File(QString path);
    void readMp3Data(QByteArray data);
    // One step of the scan; false when no further frame header is found.
    bool findNextMp3Frame();

    QByteArray fileData;
    QByteArray frameData; // every complete frame, header included, in file order
    int position = 0;
    int version = 0;
    int layer = 0;
    int protectionBit = 0;
    int bitrate = 0;
    int sampleRate = 0;
    int paddingBit = 0;
    int privateBit = 0;
    int channelMode = 0;
    int modeExtension = 0;
    int copyFlags = 0;
    int emphasis = 0;
    int frameLength = 0; // -1 when it cannot be computed
    int frameCount = 0;
};
