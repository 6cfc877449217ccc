/*
 * Reads the frame size of QuickTime-family videos from their track headers and builds the suffix
 * filters for file dialogs. readVideoSize() chooses by suffix alone and sends mov, mp4 and m4v to
 * getQuickTimeSize(); other suffixes have no size.
 */
#include "media/video/zvvideofile.h"

#include "media/quicktime/qtmovieatoms.h"
#include "media/quicktime/quicktimefile.h"
#include "media/zvmedialog.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>

ZvVideoFile::ZvVideoFile(QString path)
    : fileName(std::move(path))
{
}

QSize ZvVideoFile::readVideoSize()
{
    // Lower-cased so that "CLIP.MP4" is taken like "clip.mp4".
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("mov") || suffix == QLatin1String("mp4") || suffix == QLatin1String("m4v"))
        return getQuickTimeSize();
    return QSize(-1, -1);
}

QSize ZvVideoFile::getQuickTimeSize()
{
    // Only the movie atom is read, wherever it lies: recorders put it after the media.
    QuickTimeFile movie;
    if (movie.openMovieAtom(fileName, 5000000) != 0)
        return QSize(-1, -1);
    // The first track with a positive width decides; sound tracks have a width of zero and are
    // passed over.
    for (QTAtomTrackContainer *track : movie.tracks()) {
        QTTrackHeaderAtom *header = track->getTrackHeader();
        if (!header)
            continue;
        // The offsets count from the start of the atom, with its size and type fields: in a
        // version 0 header the matrix ends at 84, where width and height follow.
        const float width = header->readFixed(84);
        const float height = header->readFixed(88);
        qCDebug(zvMediaLog) << "Track header: " << header->readUInt32(20) << width << "," << height;
        if (width > 0)
            return QSize(int(width), int(height));
    }
    return QSize(-1, -1);
}

QSize ZvVideoFile::getMpeg4Size()
{
    QFile file(fileName);
    if (file.open(QIODevice::ReadOnly))
        file.read(16);
    return QSize(-1, -1);
}

QStringList ZvVideoFile::webVideoExtentions()
{
    return { QStringLiteral("m4v"), QStringLiteral("mp4"),  QStringLiteral("mov"), QStringLiteral("webm"),
             QStringLiteral("mpg"), QStringLiteral("mpeg"), QStringLiteral("avi") };
}

QString ZvVideoFile::webVideoFilterExtentions()
{
    // Gives "*.m4v *.mp4 *.mov" and so on, the form file dialogs expect.
    return QStringLiteral("*.") + webVideoExtentions().join(QStringLiteral(" *."));
}

QString ZvVideoFile::webVideoFilter() { return tr("Videos (%1)").arg(webVideoFilterExtentions()); }

QString ZvVideoFile::webVideoFilterPlusAll() { return webVideoFilter() + QStringLiteral(";; All Files(*.*)"); }
