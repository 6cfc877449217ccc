/*
 * Opens a QuickTime movie, either from its bytes or by picking out only the movie atom, and keeps
 * the atom tree and a list of its tracks. Both ways end in readTree, which replaces the earlier
 * tree; track lookup and window size then use the list it filled. The tracks belong to the tree
 * under m_root, so the list never deletes them. openMovieAtom leaves m_fileBytes empty, and the
 * integer readers return 0 after it.
 */
#include "media/quicktime/quicktimefile.h"

#include "media/quicktime/qtmediadataatom.h"
#include "media/quicktime/qtmovieatoms.h"
#include "media/zvmedialog.h"

#include <QDebug>
#include <QFile>
#include <QtEndian>

QuickTimeFile::QuickTimeFile() = default;

QuickTimeFile::~QuickTimeFile()
{
    delete m_root;
    m_tracks.clear();
}

int QuickTimeFile::readTree(const QByteArray &bytes)
{
    delete m_root;
    m_root = new QTAtomContainer;
    // These pointers led into the tree just deleted, so they must be cleared with it.
    m_tracks.clear();
    m_mediaData = nullptr;
    m_mediaTaken = false;
    m_opened = true;
    m_root->setData(bytes);
    // The root has no header in the bytes. Starting at -8 places one in front of them, so the
    // first atom is read at 0.
    m_root->readFromData(-8);
    QTAtomContainer *moov = movieAtom();
    // The tree that was read stays in place even when -2 reports that it has no movie atom.
    if (!moov)
        return -2;
    for (QTAtomData *child : moov->children()) {
        if (auto *track = dynamic_cast<QTAtomTrackContainer *>(child))
            m_tracks.append(track);
    }
    return 0;
}

QTAtomContainer *QuickTimeFile::movieAtom()
{
    if (!m_root)
        return nullptr;
    const quint32 moov = str2qType("moov");
    if (m_root->qtype() == moov)
        return m_root;
    for (QTAtomData *child : m_root->children()) {
        if (child->qtype() == moov)
            return dynamic_cast<QTAtomContainer *>(child);
    }
    return nullptr;
}

// Returns -99 for an empty name and -1 for a file that does not open. A negative maxBytes reads
// the whole file.
int QuickTimeFile::openFile(QString fileName, qint64 maxBytes)
{
    m_fileBytes.clear();
    if (fileName.isEmpty())
        return -99;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = maxBytes < 0 ? file.readAll() : file.read(maxBytes);
    file.close();
    return openData(bytes);
}

int QuickTimeFile::openData(const QByteArray &bytes)
{
    m_fileBytes = bytes;
    return readTree(m_fileBytes);
}

int QuickTimeFile::openMovieAtom(QString fileName, qint64 maxMovieBytes)
{
    m_fileBytes.clear();
    if (fileName.isEmpty())
        return -99;
    QFile file(fileName);
    // Unbuffered: each header read takes its 8 bytes, not a read-ahead block.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return -1;
    return openMovieAtom(&file, maxMovieBytes);
}

// Reads the headers of the top-level atoms and seeks past their bodies, so a large mdat ahead of
// the movie atom is never loaded. After a 32-byte atom and a 1000-byte one, the next header is
// read at 1032.
int QuickTimeFile::openMovieAtom(QIODevice *device, qint64 maxMovieBytes)
{
    m_fileBytes.clear();
    if (!device || !device->isOpen() || !device->isReadable())
        return -1;
    const qint64 length = device->size();
    qint64 pos = 0;
    while (length - pos > 8) {
        if (!device->seek(pos))
            return -2;
        QByteArray header = device->read(8);
        if (header.size() < 8)
            return -2;
        qint64 size = qFromBigEndian<quint32>(header.constData());
        const quint32 type = qFromBigEndian<quint32>(header.constData() + 4);
        // A size of 1 means that the real one follows the type as 64 bits. That header is 16 bytes
        // long, so no smaller size can be valid.
        if (size == 1) {
            const QByteArray wide = device->read(8);
            if (wide.size() < 8)
                return -2;
            header += wide;
            const quint64 size64 = qFromBigEndian<quint64>(wide.constData());
            if (size64 < 16 || size64 > quint64(std::numeric_limits<qint64>::max()))
                return -2;
            size = qint64(size64);
        } else if (size == 0) {
            // A size of 0 means that the atom runs to the end of the file.
            size = length - pos;
        }
        // A size below the header would keep the walk from moving past this atom.
        if (size < 8)
            return -2;
        if (type == str2qType("moov")) {
            // The limit is compared with the bytes that can really be read, so a cut-off movie is
            // judged by what is left of it.
            size = qMin(size, length - pos);
            if (maxMovieBytes >= 0 && size > maxMovieBytes) {
                qCWarning(zvMediaLog) << "Movie atom too large:" << size;
                return -2;
            }
            // The header read above stays in front; only the rest is read.
            QByteArray moov = header;
            if (size > header.size())
                moov += device->read(size - header.size());
            // The root holds the movie atom alone.
            return readTree(moov);
        }
        // An atom that runs past the end leaves no place for a movie atom behind it.
        if (size > length - pos)
            return -2;
        pos += size;
    }
    return -2;
}

QTAtomTrackContainer *QuickTimeFile::findTrack(int id)
{
    for (QTAtomTrackContainer *t : std::as_const(m_tracks)) {
        if (t->getTrackId() == id)
            return t;
    }
    return nullptr;
}

// Width and height are maximised separately over the enabled tracks: 320 by 240 and 160 by 480
// give 320 by 480. Track positions play no part.
QSize QuickTimeFile::getWindowSize()
{
    int w = 0;
    int h = 0;
    for (QTAtomTrackContainer *t : std::as_const(m_tracks)) {
        if (!t->enabled())
            continue;
        QTTrackHeaderAtom *tkhd = t->getTrackHeader();
        w = qMax(w, int(qMax(0.0f, tkhd->readFixed(84))));
        h = qMax(h, int(qMax(0.0f, tkhd->readFixed(88))));
    }
    return QSize(w, h);
}

// A file that cannot be opened and an empty file both give an empty array.
QByteArray QuickTimeFile::loadImage(QString fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

quint32 QuickTimeFile::readUInt32(int offset) const
{
    // The sum is made in 64 bits so that an offset near the int limit cannot wrap and pass the
    // check.
    if (offset < 0 || qint64(offset) + 4 > m_fileBytes.size())
        return 0;
    return qFromBigEndian<quint32>(m_fileBytes.constData() + offset);
}

quint16 QuickTimeFile::readUInt16(int offset) const
{
    if (offset < 0 || qint64(offset) + 2 > m_fileBytes.size())
        return 0;
    return qFromBigEndian<quint16>(m_fileBytes.constData() + offset);
}
