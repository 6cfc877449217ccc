#pragma once

#include "media/quicktime/qtatom.h"

#include <QSize>

class QIODevice;
class QTMediaDataAtom;

// A QuickTime movie held as a tree of atoms. Results: 0 success, -99 empty
// file name, -1 file not readable or not writable, -2 no movie atom.
// Reports through results and debug lines only.
class QuickTimeFile
{
public:
    QuickTimeFile();
    QuickTimeFile(const QuickTimeFile &) = delete;
    QuickTimeFile &operator=(const QuickTimeFile &) = delete;

    virtual ~QuickTimeFile();
    virtual void createEmptyMovie();
    // Reads at most maxBytes of the file (all of it when negative) into the tree.
    virtual int openFile(QString fileName, qint64 maxBytes);
    virtual int saveFile(QString fileName);
    // openFile's reading, for bytes already in memory.
    int openData(const QByteArray &bytes);

    // Walks the top-level atom headers, seeking over the atoms before the
    // first moov, and reads only that moov (when it holds at most
    // maxMovieBytes bytes), so a movie whose header follows its media is read
    // with bounded memory. Same results as openFile.
    int openMovieAtom(QString fileName, qint64 maxMovieBytes = 5000000);
    int openMovieAtom(QIODevice *device, qint64 maxMovieBytes = 5000000);

    QTAtomTrackContainer *findTrack(int id);
    QSize getWindowSize();
    static QByteArray loadImage(QString fileName);

    quint32 readUInt32(int offset) const;
    quint16 readUInt16(int offset) const;

    // Writing
    int addVideoTrack(quint32 duration, int width, int height, int format);
    static QTAtomContainer *createSampleTableAtom();
    int appendTrack(QTAtomTrackContainer *track);
    int replaceTrack(QTAtomTrackContainer *track);
    int getLastTrackId();
    void decodeMediaData();
    void populateMediaSampleData();
    void updateTracksWithMediaSampleData();
    void changeAllChunkOffsets(int delta);
    QByteArray getSampleDataFromFile(int trackId, int index);
    QByteArray getSampleDataFromMedia(int trackId, int index);
    void setUserdata(quint32 type, QString text);
    void setNotSaveFlag(quint32 flag);
    void setController(quint32 controllerType);

    int timeScale() const { return m_timeScale; }
    void setTimeScale(int scale) { m_timeScale = scale; }
    const QList<QTAtomTrackContainer *> &tracks() const { return m_tracks; }
    QTAtomContainer *root() const { return m_root; }
    QTMediaDataAtom *mediaData() const { return m_mediaData; }
    const QByteArray &fileBytes() const { return m_fileBytes; }

private:
    // Reads bytes (a whole file or one moov atom) into the tree and takes the track list.
    int readTree(const QByteArray &bytes);
    QTAtomContainer *movieAtom();
    QTAtomContainer *userDataContainer();

    int m_timeScale = 60;
    QList<QTAtomTrackContainer *> m_tracks;
    QTAtomContainer *m_root = nullptr;
    QTMediaDataAtom *m_mediaData = nullptr;
    QByteArray m_fileBytes;
    bool m_opened = false;     // the tree came from a file
    bool m_mediaTaken = false; // its samples are in the media data atom
};
