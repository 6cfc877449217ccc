/*
 * Lists audio suffixes for file dialogs and cuts MP3 data into its Layer III frames. readMp3File()
 * loads a file for readMp3Data(), which resets the scan and calls findNextMp3Frame() until the
 * data runs out. Each step moves position to a header and decodes it; the loop then uses
 * frameLength to copy the frame and move past it.
 */
#include "media/video/zvsoundfile.h"

#include <QFile>

namespace {

// Layer III bit rates in kbit/s by index 1-14: MPEG-1, and MPEG-2 / 2.5 (lower sampling frequencies).
constexpr int Mpeg1Layer3Rates[14] = { 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320 };
constexpr int Mpeg2Layer3Rates[14] = { 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160 };

// These are the raw two-bit values of the frame header. Version 1 is reserved, and both lookups
// below answer 0 for it.
enum { Mpeg25 = 0, Mpeg2 = 2, Mpeg1 = 3, Layer3 = 1 };

int layer3Bitrate(int version, int layer, int index)
{
    if (layer != Layer3 || index < 1 || index > 14)
        return 0;
    if (version == Mpeg1)
        return Mpeg1Layer3Rates[index - 1] * 1000;
    if (version == Mpeg2 || version == Mpeg25)
        return Mpeg2Layer3Rates[index - 1] * 1000;
    return 0;
}

int samplingRate(int version, int index)
{
    static constexpr int Mpeg1Rates[3] = { 44100, 48000, 32000 };
    if (index > 2)
        return 0;
    // The lower versions halve and quarter the MPEG-1 rates: index 0 gives 44100, 22050 or 11025.
    switch (version) {
    case Mpeg1: return Mpeg1Rates[index];
    case Mpeg2: return Mpeg1Rates[index] / 2;
    case Mpeg25: return Mpeg1Rates[index] / 4;
    default: return 0;
    }
}

} // namespace

QStringList ZvSoundFile::webAudioExtentions()
{
    return { QStringLiteral("mp3"), QStringLiteral("ogg"), QStringLiteral("ac3") };
}

QString ZvSoundFile::webAudioFilterExtentions()
{
    // The first pattern gets its prefix here, the others from the separator: "*.mp3 *.ogg *.ac3".
    return QStringLiteral("*.") + webAudioExtentions().join(QStringLiteral(" *."));
}

QString ZvSoundFile::webAudioFilter() { return tr("Sound Files (%1)").arg(webAudioFilterExtentions()); }

QString ZvSoundFile::webAudioFilterPlusAll() { return webAudioFilter() + QStringLiteral(";; All Files(*.*)"); }

void ZvSoundFile::readMp3File(QString path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        fileData.clear();
        return;
    }
    readMp3Data(file.readAll());
}

void ZvSoundFile::readMp3Data(QByteArray data)
{
    fileData = std::move(data);
    frameData.clear();
    frameData.reserve(fileData.size());
    position = 0;
    frameCount = 0;
    if (fileData.size() < 5)
        return;
    do {
        if (!findNextMp3Frame())
            return;
        // No length could be computed, so the four header bytes are stepped over; continue still
        // tests the loop condition.
        if (frameLength < 1) {
            position += 4;
            continue;
        }
        // A last frame that is cut off is not copied, yet it is counted below.
        if (qint64(position) + frameLength <= fileData.size())
            frameData.append(fileData.constData() + position, frameLength);
        position += frameLength;
        ++frameCount;
    } while (qint64(position) + 4 < fileData.size());
}

bool ZvSoundFile::findNextMp3Frame()
{
    const auto *bytes = reinterpret_cast<const uchar *>(fileData.constData());
    const int size = int(fileData.size());
    // Only the first byte of the sync word is looked for.
    while (position + 3 < size && bytes[position] != 0xFF)
        ++position;
    if (position < 0 || position + 3 >= size)
        return false;
    const int b1 = bytes[position + 1];
    const int b2 = bytes[position + 2];
    const int b3 = bytes[position + 3];
    version = (b1 >> 3) & 3;
    layer = (b1 >> 1) & 3;
    protectionBit = b1 & 1;
    const int bitrateIndex = b2 >> 4;
    const int rateIndex = (b2 >> 2) & 3;
    paddingBit = (b2 >> 1) & 1;
    privateBit = b2 & 1;
    channelMode = b3 >> 6;
    modeExtension = (b3 >> 4) & 3;
    copyFlags = (b3 >> 2) & 3;
    emphasis = b3 & 3;
    bitrate = layer3Bitrate(version, layer, bitrateIndex);
    sampleRate = samplingRate(version, rateIndex);
    // Both values are divided or multiplied below, so a zero marks the length as unknown. MPEG-1
    // at 128000 bit/s and 44100 Hz gives 144 * 128000 / 44100 = 417 bytes, or 418 with padding.
    // The result is still true: a header was found, and the caller tests frameLength.
    if (bitrate <= 0 || sampleRate <= 0)
        frameLength = -1;
    else
        frameLength = (version == Mpeg1 ? 144 : 72) * bitrate / sampleRate + paddingBit;
    return true;
}
