#pragma once

#include "capture/zvturntableposition.h"
#include "project/model/zvundoproperties.h"

#include <QByteArray>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <QFuture>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QStringList>
#include <QTimer>
#include <QWeakPointer>

#include <functional>
#include <memory>

class QSocketNotifier;
class ZvCameraControl;
class ZvObjectProjectEditing;
class ZvSequencePatternEvaluator;
class ZvTurntableControl;

// One capture run: moves the turntable through its script host, fires the cameras, takes each new
// image in (a camera download or a file in a watched folder), stores it into the project grid as
// one undo step and waits the two delays. Every state action runs from a timer, so whoever
// listens to stateChanged sees a state before its action runs. Any failure aborts the run with
// one error line. A picture is written and synced on a worker, in the order the pictures came;
// the grid names it only once it is durable, and the run ends (finished or aborted) only once
// every picture it took in is stored.
class ZvTurntableSequence : public QObject
{
    Q_OBJECT
public:
    enum States {
        Unknown = 0,
        Paused = 1,
        Start = 2,
        QuickShoot = 3,
        CapturingImage = 4,
        DownloadImage = 5,
        CapturePause = 6,
        Moving = 7,
        MovePause = 8,
        Finished = 4096,
        Aborted = 8192
    };
    Q_ENUM(States)

    // The host and the cameras are not owned; either may go away during a run, which then ends
    // at its next use of them. The controller gives the project at every use.
    ZvTurntableSequence(QSharedPointer<ZvObjectProjectEditing> controller, const QList<ZvCameraControl *> &cameras,
                        ZvTurntableControl *host, QObject *parent = nullptr);
    ~ZvTurntableSequence() override;

    QList<ZvCameraControl *> cameraList() const;
    // The first camera, or null.
    ZvCameraControl *firstCamera() const;
    ZvTurntableControl *scriptHost() const;

    void setRange(int columns, int rows, int states);
    void setOffset(int column, int row, int state);
    void setWatchedFolder(const QString &folder);
    QStringList readWatchedFileList() const;

    void stateChange(States state);
    void executeState(States state);
    QString stateAsString(int state = 0) const;
    States seqState() const { return m_state; }
    States nextSeqState() const { return nextState; }
    void emitCurrentImageChanged();
    // Pictures taken in whose file is still being written or synced.
    int pendingStores() const { return int(m_stores.size()); }
    // Tests: called on the worker once a stored picture's file is durable, before the grid is
    // told; a hook that blocks holds that store and the ones after it. Process-wide; an empty
    // function ends it.
    static void setStoredHookForTesting(std::function<void(const QString &file)> hook);

    // 0: the sequence triggers the cameras, 1: the table's script does, 2: the user does.
    int triggerMode = 0;
    // 0: camera downloads, 1: files in the watched folder, 2: no image is taken in.
    int downloadMode = 0;
    // Watched-folder files: 0 link, 1 copy, 2 move.
    int folderMode = 0;
    bool interleaved = false;
    int preTriggerDelay = 3000;
    int postTriggerDelay = 5000;
    bool pauseRequested = false;
    bool abortRequested = false;
    bool quickShootMode = false;
    bool reshootMode = false;
    bool singleStepRequested = false;
    States nextState = Unknown;
    ZvTurntablePosition imagePosition;
    ZvTurntablePosition offsetPosition;

    QString renamePattern;
    bool renameFiles = false;
    QString captureFolder;
    QString watchedFolder;
    QStringList knownFiles;
    QStringList pendingFiles;
    QTimer fileTimer;
    QFileSystemWatcher fileWatcher;
    // A watched-folder file is looked at once it held still this long (ms) or its writer closed
    // it, and taken once it reads whole; one that still does not after the give-up time since its
    // last change is reported and takes no cell, until it changes again.
    int fileQuietTime = 3000;
    int fileGiveUpTime = 30000;
    // Milliseconds a shot's picture may take to arrive before the run ends naming the missing
    // cells; 0: no bound.
    int pictureTimeout = 60000;
    // Passes of 10 ms the quick shoot waits for a next image before it gives up.
    int quickShootWaitPasses = 3000;

    // Whether a picture file is complete: a JPEG up to its end marker, other kinds decoded
    // whole by their reader. Slow for big files: for a worker.
    static bool readsWhole(const QString &path);

signals:
    void debugLog(const QString &str);
    void errorLog(const QString &str);
    void messageLog(const QString &str);
    void stateChanged(ZvTurntableSequence::States s);
    void finished();
    void paused();
    void aborted();
    void currentImageChanged(int column, int row, int state);
    void currentTableChanged(int column, int row, int state);
    void signalNewImage(const QByteArray &data, const QString &fileName, int column, int row, int state);

public slots:
    void start();
    void quickShoot();
    void pause();
    void resume();
    void singleStep();
    void abort();
    void reset();
    void finish();
    void reshoot(int column, int row, int state);

    void startTable();
    void triggerCamera();
    void moveTable();
    void preTriggerPauseEnded();
    void postTriggerPauseEnded();

    void newImage(const QByteArray &data, const QString &fileName);
    void newImageNotify();
    void newImageFile(const QString &path);
    void directoryChanged(const QString &path);
    void slotFileTimer();

private:
    struct FileStamp
    {
        qint64 size = -1;
        QDateTime modified;
        bool operator==(const FileStamp &other) const { return size == other.size && modified == other.modified; }
    };

    struct PendingStore;

    // A new watched-folder file on its way to being taken.
    struct WatchedFile
    {
        FileStamp stamp;
        qint64 changed = 0;   // on m_clock, when the stamp last changed
        bool closed = false;  // its writer closed it since it was last found incomplete
        bool checked = false; // found incomplete at this stamp
        bool whole = false;   // found complete at this stamp
        bool retake = false;  // taken already and changed since: it goes to its cell again
    };

    // The file itself, whatever its name: a rename keeps all of it, a second name (a hard link) too.
    struct FileIdentity
    {
        quint64 device = 0;
        quint64 inode = 0;
        qint64 size = -1;
        qint64 modifiedNs = 0;
        bool operator==(const FileIdentity &other) const
        {
            return device == other.device && inode == other.inode && size == other.size &&
                   modifiedNs == other.modifiedNs;
        }
    };
    static FileIdentity identityOf(const QString &path);

    // A watched-folder file taken into a cell, watched on for renames and later writes.
    struct TakenFile
    {
        FileIdentity identity;
        FileStamp stamp;
        QByteArray ends; // digest of its first and last bytes when taken
        ZvObjectImageSPtr image;
        QString stored; // the file its cell names
        QString cell;   // as the log names it
    };
    // Whether a taken file was written anew since (truncated, replaced, rewritten from its start)
    // rather than only grown: then it is another picture.
    static bool rewrittenSince(const QString &path, const TakenFile &taken);

    ZvObjectProjectSPtr project() const;
    void failRun(const QString &message);
    // Fails the run when pictures are missing at its end; true when every shot's picture came.
    bool allPicturesArrived();
    // Whether a watched-folder file can be taken as a picture: one the image readers read, of
    // the kind the rename pattern names when files are renamed.
    bool isPictureFile(const QString &path, const QString &storedName) const;
    void runAction(States state);
    // The grid image the next capture goes to, or null outside the run's range.
    ZvObjectImageSPtr currentGridImage(const ZvObjectProjectSPtr &project) const;
    // The pattern's name for the image, checked to stay inside the capture folder; empty after a
    // failure, which has aborted the run.
    QString patternFileName(const ZvObjectProjectSPtr &project, const ZvObjectImageSPtr &image);
    // The capture folder's path for a name, refused (empty, the run aborted) when the name is
    // absolute or leads out of the folder.
    QString captureTarget(const QString &name);
    void loadThumbnailLater(const ZvObjectProjectSPtr &project, const ZvObjectImageSPtr &image);
    void advanceImagePosition();
    void afterImageStored();
    // Queues the store of a picture taken in; the cell has been chosen and the run moved past it.
    void queueStore(const std::shared_ptr<PendingStore> &store);
    void startNextStore();
    void storeDone(const QString &failure);
    // A free name for a camera's picture, also among those still being stored.
    QString unusedTarget(const QString &target, const ZvObjectImageSPtr &image) const;
    // At the end of an interleaved run the last pictures may still be on their way.
    void awaitLastPictures();
    void checkLastPictures();
    QTimer m_lastPictures;
    // The shot's picture has not come within pictureTimeout.
    void pictureOverdue();
    QString missingPictures() const;
    // A cell of the grid as the log names it, counted from 1.
    QString cellName(const ZvTurntablePosition &at) const;
    QTimer m_pictureWait;

    // Takes the checked files in the order they came, an earlier one still on its way holding
    // the later ones; reports the ones past the give-up time.
    void fileCheckDone(const QStringList &checked, const QList<bool> &whole);
    void queueWatchedFile(const QString &path, bool closed);
    // Close-after-write events of the watched folder, where the system tells them.
    void watchClosedFiles();
    void readClosedFiles();
    void fileClosed(const QString &name);
    // A file of the watched folder got another name: the picture it is keeps its place or cell.
    void fileRenamed(const QString &from, const QString &to);
    // A taken file written to again: looked at again, to go to its cell once whole.
    void retakeIfChanged(const QString &path);
    // Takes a watched file into a cell: a new one, or with retake the cell it went to before.
    void takeWatchedFile(const QString &path, bool retake);

    QWeakPointer<ZvObjectProjectEditing> m_controller;
    QList<QPointer<ZvCameraControl>> m_cameras;
    QPointer<ZvTurntableControl> m_host;
    States m_state = Unknown;
    QElapsedTimer m_clock;
    QHash<QString, WatchedFile> m_watched;
    // Files reported incomplete, by path, with the stamp they had then.
    QHash<QString, FileStamp> m_rejected;
    // Files taken, by their path in the watched folder.
    QHash<QString, TakenFile> m_taken;
    // Paths of taken pictures that a new picture took over (written anew, or a moved picture's
    // name written again), with the cell the earlier one went to.
    QHash<QString, QString> m_overtaken;
    bool m_checkingFiles = false;
    int m_inotify = -1;
    int m_closeWatch = -1;
    QSocketNotifier *m_closeNotifier = nullptr;
    // One engine names every image of a run; made again when the pattern or what it reads changes.
    std::unique_ptr<ZvSequencePatternEvaluator> m_pattern;
    QStringList m_patternKey;
    // The front one is on the worker.
    QList<std::shared_ptr<PendingStore>> m_stores;
    QFuture<QString> m_storeJob;
    // The end the run reached while pictures were still being stored.
    States m_heldEnd = Unknown;
    bool m_abortedHeld = false;
};
