#include "capture/zvturntablesequence.h"

#include "capture/zvcapturerecovery.h"
#include "capture/zvturntablecontrol.h"
#include "core/zvrun.h"
#include "system/zvcheckedfile.h"
#include "system/zvsystemtools.h"

#include "core/zvimage.h"
#include "core/zvimagethreadpool.h"

#include "camera/zvcameracontrol.h"
#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectuserdata.h"
#include "project/model/zvobjectimage.h"
#include "project/model/zvobjectproject.h"
#include "project/model/zvsequencepattern.h"
#include "project/processing/zvobjectprocessing.h"
#include "project/undo/zvobjectprojectediting.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSet>
#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
// After jpeglib.h, which it needs.
#include <jerror.h>

#ifdef Q_OS_LINUX
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

Q_LOGGING_CATEGORY(zvCaptureLog, "rundivo.capture.sequence")

namespace {

std::function<void(const QString &)> &storedHook()
{
    static std::function<void(const QString &)> hook;
    return hook;
}

// A camera's name for a file is a peer's text: only its last path component may name a file in
// the capture folder, and not even that when it is empty, a dot name or holds control characters.
QString cameraLeafName(const QString &name)
{
    const int cut = qMax(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    const QString leaf = name.mid(cut + 1);
    if (leaf.isEmpty() || leaf == QLatin1String(".") || leaf == QLatin1String(".."))
        return {};
    for (const QChar c : leaf) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c.category() == QChar::Other_Control)
            return {};
    }
    return leaf;
}

// The project's pool asks for a low priority, which Linux ignores under the normal policy: its
// threads decoded each shot at the GUI thread's level and, on two cores, kept the window waiting
// for a processor. A thread can only lower its own, for good: the pool is for background work.
void lowerThreadPriority()
{
#ifdef Q_OS_LINUX
    thread_local bool lowered = false;
    if (lowered)
        return;
    lowered = true;
    setpriority(PRIO_PROCESS, id_t(syscall(SYS_gettid)), 10);
#endif
}

// Walks a JPEG's markers from its start to its end marker. A file cut anywhere before it is
// incomplete, also one cut after the end marker of a preview that its header carries.
bool jpegReachesEnd(const uchar *data, qint64 size)
{
    if (size < 4 || data[0] != 0xFF || data[1] != 0xD8)
        return false;
    qint64 at = 2;
    for (;;) {
        if (at >= size || data[at] != 0xFF)
            return false;
        while (at < size && data[at] == 0xFF)
            ++at;
        if (at >= size)
            return false;
        const uchar marker = data[at++];
        if (marker == 0xD9)
            return true;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue;
        if (at + 2 > size)
            return false;
        const int length = (data[at] << 8) | data[at + 1];
        if (length < 2 || at + length > size)
            return false;
        at += length;
        if (marker != 0xDA)
            continue;
        // The scan's coded bytes run to the next marker that is neither a stuffed zero nor a restart.
        for (;;) {
            const void *next = at < size ? std::memchr(data + at, 0xFF, size_t(size - at)) : nullptr;
            if (!next)
                return false;
            at = static_cast<const uchar *>(next) - data;
            if (at + 1 >= size)
                return false;
            const uchar after = data[at + 1];
            if (after == 0x00 || (after >= 0xD0 && after <= 0xD7))
                at += 2;
            else if (after == 0xFF)
                ++at;
            else
                break;
        }
    }
}

// The decoder goes on past damaged data with a warning: a file filled out of order, its zeros
// taken for coded data, still reaches its end marker.
struct JpegCheck
{
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

[[noreturn]] void jpegCheckFails(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegCheck *>(info->err)->jump, 1); }

void jpegCheckWarns(j_common_ptr info, int level)
{
    if (level != -1)
        return; // traces
    switch (info->err->msg_code) {
    case JWRN_ARITH_BAD_CODE:
    case JWRN_BOGUS_PROGRESSION:
    case JWRN_EXTRANEOUS_DATA:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_JPEG_EOF:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL:
    case JWRN_TOO_MUCH_DATA: jpegCheckFails(info);
    default: break; // header remarks
    }
}

// Decodes every coded block to the end marker, at an eighth of the size: the entropy decoding,
// where damage shows, runs whole all the same.
bool jpegDecodesWhole(const uchar *data, qint64 size)
{
    jpeg_decompress_struct info;
    JpegCheck check;
    info.err = jpeg_std_error(&check.pub);
    check.pub.error_exit = jpegCheckFails;
    check.pub.emit_message = jpegCheckWarns;
    jpeg_create_decompress(&info);
    volatile bool whole = false;
    if (setjmp(check.jump) == 0) {
        jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
        jpeg_read_header(&info, TRUE);
        info.scale_num = 1;
        info.scale_denom = 8;
        info.dct_method = JDCT_IFAST;
        info.do_fancy_upsampling = FALSE;
        jpeg_start_decompress(&info);
        // From the decoder's own pool, which a jump out of it frees as well.
        JSAMPARRAY rows = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                                    info.output_width * JDIMENSION(info.output_components), 1);
        while (info.output_scanline < info.output_height)
            jpeg_read_scanlines(&info, rows, 1);
        jpeg_finish_decompress(&info);
        whole = true;
    }
    jpeg_destroy_decompress(&info);
    return whole;
}

bool jpegReadsWhole(const uchar *data, qint64 size)
{
    return jpegReachesEnd(data, size) && jpegDecodesWhole(data, size);
}

// The name a file held open has now: its writer may rename it before its store runs.
QString heldFileName(const std::shared_ptr<QFile> &held, const QString &path)
{
    if (!held || !held->isOpen())
        return path;
    const QString now = QFileInfo(QStringLiteral("/proc/self/fd/%1").arg(held->handle())).symLinkTarget();
    return !now.isEmpty() && QFileInfo::exists(now) ? now : path;
}

// A digest of a file's first and last bytes up to size. A file that only grew since keeps it;
// another picture written under the same name does not. Two small reads, however big the file.
QByteArray endsDigest(const QString &path, qint64 size)
{
    constexpr qint64 window = 64 * 1024;
    QFile file(path);
    if (size < 0 || !file.open(QIODevice::ReadOnly) || file.size() < size)
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(file.read(qMin(size, window)));
    if (size > window) {
        const qint64 from = qMax(window, size - window);
        if (!file.seek(from))
            return {};
        hash.addData(file.read(size - from));
    }
    return hash.result();
}

} // namespace

bool ZvTurntableSequence::readsWhole(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.peek(2);
    if (head == QByteArray("\xFF\xD8", 2)) {
        const qint64 size = file.size();
        if (const uchar *mapped = size > 0 ? file.map(0, size) : nullptr)
            return jpegReadsWhole(mapped, size);
        const QByteArray bytes = file.readAll();
        return jpegReadsWhole(reinterpret_cast<const uchar *>(bytes.constData()), bytes.size());
    }
    file.close();
    // Other kinds go through the reader the project uses, to their last pixel.
    const ZvImageInlineTasks inlineTasks;
    ZvImage image;
    return image.load(path, {}) && image.width() > 0 && image.height() > 0;
}

ZvTurntableSequence::ZvTurntableSequence(QSharedPointer<ZvObjectProjectEditing> controller,
                                         const QList<ZvCameraControl *> &cameras, ZvTurntableControl *host,
                                         QObject *parent)
    : QObject(parent)
    , m_controller(controller)
    , m_host(host)
{
    if (const ZvObjectProjectSPtr p = project()) {
        if (m_host)
            m_host->tablePosition.setRange(*p);
        imagePosition.setRange(*p);
        offsetPosition.setRange(*p);
    }
    for (ZvCameraControl *camera : cameras) {
        m_cameras.append(camera);
        if (!camera)
            continue;
        connect(camera, &ZvCameraControl::newImage, this, &ZvTurntableSequence::newImage);
        connect(camera, &ZvCameraControl::newImageNotify, this, &ZvTurntableSequence::newImageNotify);
        // A camera that goes while the run needs it would leave the run waiting for good.
        connect(camera, &QObject::destroyed, this, [this] {
            const bool active = m_state != Unknown && m_state != Finished && m_state != Aborted;
            if (active && (triggerMode == 0 || downloadMode == 0) && !abortRequested)
                failRun(QStringLiteral("No camera"));
        });
    }
    connect(&fileWatcher, &QFileSystemWatcher::directoryChanged, this, &ZvTurntableSequence::directoryChanged);
    m_clock.start();
    fileTimer.setSingleShot(true);
    fileTimer.setInterval(1000);
    connect(&fileTimer, &QTimer::timeout, this, &ZvTurntableSequence::slotFileTimer);
    m_lastPictures.setSingleShot(true);
    connect(&m_lastPictures, &QTimer::timeout, this, [this] {
        if (!abortRequested && allPicturesArrived())
            stateChange(Finished);
    });
    m_pictureWait.setSingleShot(true);
    connect(&m_pictureWait, &QTimer::timeout, this, &ZvTurntableSequence::pictureOverdue);
}

// One picture taken in: how its file is made durable on the worker and what the grid learns of
// it afterwards.
struct ZvTurntableSequence::PendingStore
{
    // Runs on the worker: the failure in the user's words, empty once the file is durable.
    std::function<QString()> job;
    ZvObjectImageSPtr image;
    QString file;
    // A moved watched file: where it was, and the cell it went to.
    QString watched;
    QString cell;
    // Written on the worker once the file is durable.
    ZvCaptureRecovery::Entry record;
    bool nameInGrid = true; // an image sequence's cell names its file already
    bool advances = true;   // a reshoot's picture stays at its cell
    bool retake = false;    // a watched file again, changed since it went to its cell
    // A watched file, held open from the moment it was taken so that a rename cannot lose it.
    std::shared_ptr<QFile> source;
    // A camera download, repeated to signalNewImage once stored.
    bool download = false;
    QByteArray data;
    QString name;
    int column = -1;
    int row = -1;
    int state = -1;
};

// Pictures taken in are never dropped: the ones still to store are stored here and recorded for
// the next open, since the grid will not hear of them.
ZvTurntableSequence::~ZvTurntableSequence()
{
#ifdef Q_OS_LINUX
    delete m_closeNotifier;
    if (m_inotify >= 0)
        ::close(m_inotify);
#endif
    if (m_stores.isEmpty())
        return;
    m_storeJob.waitForFinished();
    zvTsanPooledFinished();
    for (int i = 0; i < m_stores.size(); ++i) {
        const PendingStore &store = *m_stores.at(i);
        // The front one ran on the worker unless its pool dropped it.
        const bool ran = i == 0 && m_storeJob.resultCount() > 0;
        const QString failure = ran ? m_storeJob.result() : store.job();
        if (!failure.isEmpty())
            qCWarning(zvCaptureLog, "%s", qPrintable(failure));
        else if (!ran && !store.record.key.isEmpty())
            ZvCaptureRecovery::write(store.record);
    }
}

void ZvTurntableSequence::setStoredHookForTesting(std::function<void(const QString &)> hook)
{
    storedHook() = std::move(hook);
}

QList<ZvCameraControl *> ZvTurntableSequence::cameraList() const
{
    QList<ZvCameraControl *> list;
    for (const QPointer<ZvCameraControl> &camera : m_cameras)
        list.append(camera.data());
    return list;
}

ZvCameraControl *ZvTurntableSequence::firstCamera() const
{
    return m_cameras.isEmpty() ? nullptr : m_cameras.first().data();
}

ZvTurntableControl *ZvTurntableSequence::scriptHost() const { return m_host.data(); }

ZvObjectProjectSPtr ZvTurntableSequence::project() const
{
    const QSharedPointer<ZvObjectProjectEditing> controller = m_controller.toStrongRef();
    return controller ? controller->project() : ZvObjectProjectSPtr();
}

void ZvTurntableSequence::setRange(int columns, int rows, int states)
{
    if (m_host)
        m_host->tablePosition.setRange(columns, rows, states);
    imagePosition.setRange(columns, rows, states);
}

void ZvTurntableSequence::setOffset(int column, int row, int state) { offsetPosition.setPos(column, row, state); }

// ---- states

QString ZvTurntableSequence::stateAsString(int state) const
{
    if (state == 0)
        state = m_state;
    const int tableColumn = m_host ? m_host->tablePosition.column() + 1 : 0;
    const int tableRow = m_host ? m_host->tablePosition.row() + 1 : 0;
    switch (state) {
    case Unknown: return tr("Unknown");
    case Paused: return tr("Paused");
    case Start: return tr("Start");
    case QuickShoot: return tr("Quick Shoot");
    case CapturingImage: return tr("Capturing Image (%1/%2)").arg(tableColumn).arg(tableRow);
    case DownloadImage:
        return tr("Download Image (%1/%2)").arg(imagePosition.column() + 1).arg(imagePosition.row() + 1);
    case CapturePause: return tr("Capture Pause");
    case Moving: return tr("Moving (%1/%2)").arg(tableColumn).arg(tableRow);
    case MovePause: return tr("Move Pause");
    case Finished: return tr("Finished");
    case Aborted: return tr("Aborted");
    default: return {};
    }
}

void ZvTurntableSequence::stateChange(States state)
{
    const States effective = abortRequested ? Aborted : state;
    if (effective == m_state)
        return;
    // The run ends once every picture it took in is stored.
    if ((effective == Finished || effective == Aborted) && !m_stores.isEmpty()) {
        m_heldEnd = effective;
        return;
    }
    qCDebug(zvCaptureLog).noquote() << "Set State: " + stateAsString(effective);
    emit messageLog(QStringLiteral("State: ") + stateAsString(effective));
    m_pictureWait.stop();
    if (pauseRequested) {
        if (m_state == Paused)
            return;
        nextState = effective;
        m_state = Paused;
        emit stateChanged(Paused);
        return;
    }
    m_state = effective;
    nextState = Unknown;
    // A shot the run or its table fired waits for its picture only so long; one the user fires
    // may come whenever the user is ready.
    if (effective == DownloadImage && pictureTimeout > 0 && !quickShootMode && triggerMode != 2 && downloadMode != 2 &&
        !(downloadMode == 1 && interleaved))
        m_pictureWait.start(pictureTimeout);
    emit stateChanged(effective);
    executeState(effective);
}

void ZvTurntableSequence::executeState(States state)
{
    if (abortRequested)
        state = Aborted;
    switch (state) {
    case Start: QTimer::singleShot(0, this, &ZvTurntableSequence::startTable); break;
    case CapturingImage: QTimer::singleShot(0, this, &ZvTurntableSequence::triggerCamera); break;
    case DownloadImage:
        if (quickShootMode || !(downloadMode == 2 || (downloadMode == 1 && interleaved)))
            break;
        QTimer::singleShot(0, this, [this] { runAction(DownloadImage); });
        break;
    case CapturePause: QTimer::singleShot(postTriggerDelay, this, &ZvTurntableSequence::postTriggerPauseEnded); break;
    case Moving: QTimer::singleShot(0, this, &ZvTurntableSequence::moveTable); break;
    case MovePause: QTimer::singleShot(preTriggerDelay, this, &ZvTurntableSequence::preTriggerPauseEnded); break;
    case Finished: QTimer::singleShot(0, this, &ZvTurntableSequence::finish); break;
    default: break;
    }
}

// Download Image without an image to wait for: manual mode counts the image as taken.
void ZvTurntableSequence::runAction(States state)
{
    if (abortRequested || m_state != state || quickShootMode)
        return;
    if (downloadMode == 2)
        advanceImagePosition();
    stateChange(CapturePause);
}

void ZvTurntableSequence::failRun(const QString &message)
{
    emit errorLog(message);
    abort();
}

QString ZvTurntableSequence::cellName(const ZvTurntablePosition &at) const
{
    return QStringLiteral("%1/%2")
        .arg(offsetPosition.column() + at.column() + 1)
        .arg(offsetPosition.row() + at.row() + 1);
}

QString ZvTurntableSequence::missingPictures() const
{
    const auto cell = [this](const ZvTurntablePosition &at) { return cellName(at); };
    if (reshootMode)
        return QStringLiteral("0 of 1 pictures arrived; missing: cell %1").arg(cell(imagePosition));
    const int total = imagePosition.columns() * imagePosition.rows() * imagePosition.states();
    const int arrived = qMax(0, imagePosition.asIndex());
    // Pictures fill the cells in order, so the missing ones are the cells from the next on.
    ZvTurntablePosition last(imagePosition.columns(), imagePosition.rows(), imagePosition.states());
    last.setPos(imagePosition.columns() - 1, imagePosition.rows() - 1, imagePosition.states() - 1);
    const QString missing = total - arrived == 1
                                ? QStringLiteral("cell %1").arg(cell(imagePosition))
                                : QStringLiteral("cells %1 to %2").arg(cell(imagePosition), cell(last));
    return QStringLiteral("%1 of %2 pictures arrived; missing: %3").arg(arrived).arg(total).arg(missing);
}

bool ZvTurntableSequence::allPicturesArrived()
{
    if (downloadMode == 2 || reshootMode || imagePosition.done())
        return true;
    failRun(missingPictures());
    return false;
}

void ZvTurntableSequence::pictureOverdue()
{
    if (abortRequested || m_state != DownloadImage || imagePosition.done())
        return;
    // The shot's picture already came and is on its way to the disk: its store moves the run on.
    if (!interleaved && !m_stores.isEmpty())
        return;
    // A file still arriving in the watched folder gets its time: a stalled one is reported once
    // its give-up time is over, and the bound runs again.
    if (downloadMode == 1 && !pendingFiles.isEmpty()) {
        m_pictureWait.start();
        return;
    }
    failRun(missingPictures());
}

void ZvTurntableSequence::awaitLastPictures()
{
    if (!interleaved || downloadMode == 2 || reshootMode || imagePosition.done()) {
        stateChange(Finished);
        return;
    }
    // As long as a quick shoot waits for its next picture.
    m_lastPictures.start(quickShootWaitPasses * 10);
}

void ZvTurntableSequence::emitCurrentImageChanged()
{
    emit currentImageChanged(offsetPosition.column() + imagePosition.column(),
                             offsetPosition.row() + imagePosition.row(),
                             offsetPosition.state() + imagePosition.state());
}

void ZvTurntableSequence::advanceImagePosition()
{
    imagePosition.step();
    emitCurrentImageChanged();
}

// ---- commands

void ZvTurntableSequence::start()
{
    if (!project())
        return;
    abortRequested = false;
    quickShootMode = false;
    reshootMode = false;
    singleStepRequested = false;
    imagePosition.setPos(0, 0, 0);
    m_taken.clear(); // the files of an earlier run keep the cells they took
    m_overtaken.clear();
    if (m_host) {
        m_host->tablePosition.setPos(0, 0, 0);
        m_host->startSequence(m_host->tablePosition.columns(), m_host->tablePosition.rows());
    }
    stateChange(Start);
}

void ZvTurntableSequence::quickShoot()
{
    if (!project())
        return;
    quickShootMode = true;
    reshootMode = false;
    singleStepRequested = false;
    if (!m_host) {
        failRun(QStringLiteral("No turn table"));
        return;
    }
    m_host->tablePosition.setPos(0, 0, 0);
    imagePosition.setPos(0, 0, 0);
    if (downloadMode == 0) {
        for (const QPointer<ZvCameraControl> &camera : m_cameras) {
            if (camera)
                camera->clearQueue();
        }
    }
    stateChange(DownloadImage);
    abortRequested = false;
    const int columns = m_host->tablePosition.columns();
    const int rows = m_host->tablePosition.rows();
    QPointer<ZvTurntableSequence> self(this);
    const bool ok = m_host->quickShoot(columns, rows);
    if (!self)
        return;
    if (!ok) {
        emit errorLog(QStringLiteral("Unable to activate quick shoot."));
    } else if (!m_host) {
        failRun(QStringLiteral("No turn table"));
        return;
    } else {
        m_host->updateTablePosition(columns, rows - 1, 0);
        if (downloadMode == 2) {
            imagePosition.setPos(columns, rows - 1, 0);
            emitCurrentImageChanged();
        } else {
            // The script has returned; images may still be on their way. Give up after a long
            // quiet spell, counted in passes, not in time, so a busy machine waits as long.
            int lastColumn = -1;
            int lastRow = -1;
            int countdown = quickShootWaitPasses;
            for (;;) {
                bool end = false;
                if (imagePosition.column() != lastColumn || imagePosition.row() != lastRow) {
                    lastColumn = imagePosition.column();
                    lastRow = imagePosition.row();
                    countdown = quickShootWaitPasses;
                    // zv-wait: The sequence runs on the GUI thread and its pictures arrive as events; the
                    // self check below guards a close meanwhile.
                    QCoreApplication::processEvents();
                } else {
                    zvSleep(10);
                    // zv-wait: The same wait, after a quiet pass.
                    QCoreApplication::processEvents();
                    end = countdown < 2;
                }
                if (!self)
                    return;
                --countdown;
                if (end || imagePosition.done() || abortRequested)
                    break;
            }
            // The dock gives its buttons back when this returns: the pictures still on their way to
            // the disk are stored first.
            while (!m_stores.isEmpty()) {
                zvSleep(10);
                // zv-wait: Stores finish through queued events on this thread; the self check guards a close
                // meanwhile.
                QCoreApplication::processEvents();
                if (!self)
                    return;
            }
            if (!abortRequested && !allPicturesArrived())
                return;
        }
    }
    stateChange(Finished);
}

void ZvTurntableSequence::pause()
{
    if (pauseRequested)
        return;
    pauseRequested = true;
    singleStepRequested = false;
}

void ZvTurntableSequence::resume()
{
    if (abortRequested || !pauseRequested)
        return;
    pauseRequested = false;
    if (nextState == Unknown)
        return;
    const States parked = nextState;
    qCDebug(zvCaptureLog).noquote() << "Next State: " + stateAsString(parked);
    stateChange(parked);
}

void ZvTurntableSequence::singleStep()
{
    if (abortRequested)
        return;
    quickShootMode = false;
    reshootMode = false;
    singleStepRequested = true;
    if (pauseRequested) {
        resume();
        return;
    }
    interleaved = false;
    stateChange(MovePause);
}

void ZvTurntableSequence::abort()
{
    pauseRequested = false;
    abortRequested = true;
    stateChange(Aborted);
    if (m_stores.isEmpty())
        emit aborted();
    else
        m_abortedHeld = true;
}

void ZvTurntableSequence::reset()
{
    abortRequested = false;
    quickShootMode = false;
    reshootMode = false;
    singleStepRequested = false;
    if (m_host)
        m_host->tablePosition.setPos(0, 0, 0);
    imagePosition.setPos(0, 0, 0);
}

void ZvTurntableSequence::finish() { emit finished(); }

void ZvTurntableSequence::reshoot(int column, int row, int state)
{
    quickShootMode = false;
    singleStepRequested = false;
    pauseRequested = false;
    abortRequested = false;
    interleaved = false;
    reshootMode = true;
    if (!m_host) {
        emit errorLog(QStringLiteral("No turn table"));
        return;
    }
    QPointer<ZvTurntableSequence> self(this);
    const bool ok = m_host->moveTo(column, row);
    if (!self || abortRequested)
        return;
    if (!m_host) {
        failRun(QStringLiteral("No turn table"));
        return;
    }
    if (!ok) {
        failRun(QStringLiteral("Could not move table"));
        return;
    }
    m_host->tablePosition.setPos(column, row, state);
    imagePosition.setPos(column, row, state);
    emit currentTableChanged(column, row, state);
    emitCurrentImageChanged();
    stateChange(MovePause);
}

// ---- state actions

void ZvTurntableSequence::startTable()
{
    if (abortRequested)
        return;
    if (!m_host) {
        failRun(QStringLiteral("No turn table"));
        return;
    }
    if (!m_host->hasStep() && m_host->hasMoveTo()) {
        QPointer<ZvTurntableSequence> self(this);
        const bool ok = m_host->moveTo(m_host->tablePosition.column(), m_host->tablePosition.row());
        if (!self || abortRequested)
            return;
        if (!m_host) {
            failRun(QStringLiteral("No turn table"));
            return;
        }
        if (!ok) {
            failRun(QStringLiteral("Could not move table"));
            return;
        }
    }
    stateChange(CapturingImage);
}

void ZvTurntableSequence::triggerCamera()
{
    if (abortRequested)
        return;
    QPointer<ZvTurntableSequence> self(this);
    switch (triggerMode) {
    case 2:
        emit messageLog(QStringLiteral("Please trigger the camera."));
        stateChange(DownloadImage);
        break;
    case 1:
        if (!m_host || !m_host->hasTriggerCamera()) {
            failRun(QStringLiteral("Unable to trigger the camera from the turntable"));
            break;
        }
        // Entered first: an image delivered while the script runs finds the run waiting for it.
        stateChange(DownloadImage);
        {
            const bool ok = m_host->triggerCamera();
            if (!self || abortRequested)
                break;
            if (!m_host)
                failRun(QStringLiteral("Unable to trigger the camera from the turntable"));
            else if (!ok)
                failRun(QStringLiteral("Error while triggering camera from the turntable"));
        }
        break;
    case 0:
        for (int i = 0; i < m_cameras.size(); ++i) {
            QPointer<ZvCameraControl> camera = m_cameras.at(i);
            if (!camera) {
                failRun(QStringLiteral("No camera"));
                return;
            }
            stateChange(DownloadImage);
            const int result = camera->takeImage();
            if (!self || abortRequested)
                return;
            if (result != 0) {
                failRun(QStringLiteral("Error triggering camera"));
                return;
            }
        }
        break;
    default: break;
    }
}

void ZvTurntableSequence::moveTable()
{
    if (abortRequested)
        return;
    if (!m_host) {
        failRun(QStringLiteral("No turn table"));
        return;
    }
    QPointer<ZvTurntableSequence> self(this);
    bool ok = false;
    if (m_host->hasStep()) {
        ok = m_host->step();
    } else if (m_host->hasMoveTo()) {
        m_host->tablePosition.step();
        ok = m_host->moveTo(m_host->tablePosition.column(), m_host->tablePosition.row());
    }
    // An abort clicked while the script moved the table ends the run here, after that move.
    if (!self || abortRequested)
        return;
    if (!m_host) {
        failRun(QStringLiteral("No turn table"));
        return;
    }
    if (!ok) {
        failRun(QStringLiteral("Could not move table"));
        return;
    }
    const ZvTurntablePosition &table = m_host->tablePosition;
    emit currentTableChanged(table.column(), table.row(), table.state());
    if (!self || !m_host)
        return;
    if (m_host->tablePosition.done()) {
        awaitLastPictures();
        return;
    }
    if (singleStepRequested && !pauseRequested) {
        pauseRequested = true;
        singleStepRequested = false;
    }
    stateChange(MovePause);
}

void ZvTurntableSequence::preTriggerPauseEnded() { stateChange(CapturingImage); }

void ZvTurntableSequence::postTriggerPauseEnded()
{
    if (!reshootMode) {
        stateChange(Moving);
        return;
    }
    // A reshoot takes one image and waits, paused, with the end of the run parked.
    pauseRequested = true;
    stateChange(Finished);
    imagePosition.setPos(imagePosition.columns(), imagePosition.rows() - 1, 0);
    emitCurrentImageChanged();
}

// ---- image intake

ZvObjectImageSPtr ZvTurntableSequence::currentGridImage(const ZvObjectProjectSPtr &project) const
{
    if (!project)
        return {};
    const int index = imagePosition.asIndex();
    const int offset = offsetPosition.asIndex();
    if (index < 0 || offset < 0)
        return {};
    return project->image(index + offset);
}

QString ZvTurntableSequence::patternFileName(const ZvObjectProjectSPtr &project, const ZvObjectImageSPtr &image)
{
    // A fresh engine per image would cost the GUI thread more than the write; the evaluator keeps
    // no state from one image to the next.
    const RdvConfigObject *config = project->config.get();
    QStringList key = { renamePattern, QString::number(project->columns), QString::number(project->rows),
                        QString::number(project->states), QString::number(project->animations) };
    if (config) {
        const RdvConfigObjectUserdata *userdata = config->userdata;
        key << userdata->title() << userdata->description() << userdata->author() << userdata->dateTime()
            << userdata->copyright() << userdata->source() << userdata->comment() << userdata->information();
    }
    if (!m_pattern || key != m_patternKey) {
        m_pattern = std::make_unique<ZvSequencePatternEvaluator>(renamePattern, project->columns, project->rows,
                                                                 project->states, project->animations, config);
        m_patternKey = key;
    }
    bool ok = false;
    const QString name = m_pattern->evaluate(image->getColumn(), image->getRow(), image->getState(), 0, &ok);
    if (!ok || name.isEmpty()) {
        failRun(QStringLiteral("Error in the file name pattern '%1': %2").arg(renamePattern, name));
        return {};
    }
    return name;
}

QString ZvTurntableSequence::captureTarget(const QString &name)
{
    const QString folder = QDir::cleanPath(QDir::fromNativeSeparators(captureFolder));
    if (captureFolder.isEmpty()) {
        failRun(QStringLiteral("No capture folder"));
        return {};
    }
    const QString target = QDir::cleanPath(folder + QLatin1Char('/') + name);
    const QString inside = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    if (QDir::isAbsolutePath(name) || !target.startsWith(inside)) {
        failRun(QStringLiteral("The file name '%1' leaves the capture folder").arg(name));
        return {};
    }
    return target;
}

// Decoding a shot takes long: the thumbnail is rendered on the project's pool, on one thread below
// the GUI thread's priority, so that a capture leaves the window a processor.
void ZvTurntableSequence::loadThumbnailLater(const ZvObjectProjectSPtr &project, const ZvObjectImageSPtr &image)
{
    const auto settings = QSharedPointer<const ZvObjectProcessing>::create(*project);
    const QString file = image->expandFilename();
    const int column = image->getColumn();
    const int row = image->getRow();
    const int state = image->getState();
    // The project waits for its pool before it goes, so the job may use it.
    ZvObjectProject *owner = project.data();
    image->thumbnailTime = ZvObjectProject::stamp();
    (void)zvRun(project->threadPool, [image, settings, file, column, row, state, owner] {
        lowerThreadPriority();
        const ZvImageInlineTasks inlineTasks;
        image->renderThumbnail(*settings, file, column, row, state, owner);
    });
}

void ZvTurntableSequence::checkLastPictures()
{
    if (!m_lastPictures.isActive())
        return;
    if (imagePosition.done()) {
        m_lastPictures.stop();
        stateChange(Finished);
    } else {
        m_lastPictures.start();
    }
}

void ZvTurntableSequence::afterImageStored()
{
    if (quickShootMode)
        emit stateChanged(m_state);
    else if (!interleaved)
        stateChange(CapturePause);
}

// A picture of an earlier run (or of another program) that the grid does not name keeps its
// file: a free name beside it ("DSC_0001_2.JPG") is taken instead. Cameras count their names
// anew when they are switched on, so the next run would otherwise replace a run's pictures. A
// name a picture still being stored will take counts as taken.
QString ZvTurntableSequence::unusedTarget(const QString &target, const ZvObjectImageSPtr &image) const
{
    const auto taken = [this](const QString &path) {
        if (QFileInfo::exists(path))
            return true;
        for (const std::shared_ptr<PendingStore> &store : m_stores) {
            if (store->file == path)
                return true;
        }
        return false;
    };
    if (!taken(target))
        return target;
    const QString named = image && !image->fileName.isEmpty() ? image->expandFilename() : QString();
    if (!named.isEmpty() && QFileInfo(named).absoluteFilePath() == QFileInfo(target).absoluteFilePath())
        return target;
    const QFileInfo info(target);
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    const QString stem = info.absolutePath() + QLatin1Char('/') + info.completeBaseName();
    for (int n = 2;; ++n) {
        const QString candidate = stem + QLatin1Char('_') + QString::number(n) + suffix;
        if (!taken(candidate))
            return candidate;
    }
}

void ZvTurntableSequence::queueStore(const std::shared_ptr<PendingStore> &store)
{
    if (const ZvObjectProjectSPtr p = project())
        store->record = ZvCaptureRecovery::entry(*p, store->image, store->file);
    m_stores.append(store);
    if (m_stores.size() == 1)
        startNextStore();
    // The next picture goes to the next cell while this one is still on its way to the disk.
    if (store->advances)
        advanceImagePosition();
    checkLastPictures();
}

// One store at a time, so the grid learns of the pictures in the order they came.
void ZvTurntableSequence::startNextStore()
{
    if (m_stores.isEmpty())
        return;
    const PendingStore &store = *m_stores.first();
    const std::function<QString()> job = store.job;
    const QString file = store.file;
    const ZvCaptureRecovery::Entry record = store.record;
    const std::function<void(const QString &)> hook = storedHook();
    // The record's sync too is off the GUI thread: on a busy disk each one held it for up to 100 ms.
    m_storeJob = zvRun(ZvJobKind::Long, [job, file, record, hook] {
        const QString failure = job();
        if (!failure.isEmpty())
            return failure;
        if (!record.key.isEmpty())
            ZvCaptureRecovery::write(record);
        if (hook)
            hook(file);
        return QString();
    });
    zvOnFinished(m_storeJob, this, [this](const QString &failure) { storeDone(failure); });
}

void ZvTurntableSequence::storeDone(const QString &failure)
{
    if (m_stores.isEmpty())
        return;
    QPointer<ZvTurntableSequence> self(this);
    const std::shared_ptr<PendingStore> store = m_stores.takeFirst();
    startNextStore();
    if (!failure.isEmpty()) {
        // The first failure ends the run; every one names its file.
        if (abortRequested)
            emit errorLog(failure);
        else
            failRun(failure);
    } else if (const ZvObjectProjectSPtr p = project()) {
        // A linked file renamed on its way: the cell names it as it is called now.
        if (folderMode == 0 && store->source)
            store->file = heldFileName(store->source, store->file);
        if (store->nameInGrid) {
            if (const QSharedPointer<ZvObjectProjectEditing> controller = m_controller.toStrongRef())
                controller->slotReplaceInputImage(store->image, store->file);
        }
        if (!self)
            return;
        loadThumbnailLater(p, store->image);
        p->emitImagesUpdated();
        if (self && !abortRequested && !store->retake)
            afterImageStored();
        // Moved away: a file of its name that comes later is another picture.
        if (self && !store->watched.isEmpty()) {
            knownFiles.removeAll(QFileInfo(store->watched).fileName());
            m_overtaken.insert(store->watched, store->cell);
            if (QFileInfo::exists(store->watched))
                directoryChanged(watchedFolder);
        }
    }
    if (self && store->download) {
        const bool stored = failure.isEmpty();
        emit signalNewImage(store->data, store->name, stored ? store->column : -1, stored ? store->row : -1,
                            stored ? store->state : -1);
    }
    if (!self || !m_stores.isEmpty())
        return;
    if (m_heldEnd != Unknown) {
        const States end = m_heldEnd;
        m_heldEnd = Unknown;
        stateChange(end);
    }
    if (self && m_abortedHeld) {
        m_abortedHeld = false;
        emit aborted();
    }
}

void ZvTurntableSequence::newImage(const QByteArray &data, const QString &fileName)
{
    QPointer<ZvTurntableSequence> self(this);
    QString name = fileName;
    int cameraIndex = -1;
    for (int i = 0; i < m_cameras.size(); ++i) {
        if (m_cameras.at(i) && m_cameras.at(i) == sender())
            cameraIndex = i;
    }
    qCDebug(zvCaptureLog) << "Camera Index: " << cameraIndex;

    // Without interleave a shot has one picture, and the run waits in Download Image for its store.
    const bool oneAtATime = !interleaved && !quickShootMode;
    const bool take = !abortRequested && !data.isEmpty() && downloadMode == 0 &&
                      (!imagePosition.done() || !interleaved) && (m_state == DownloadImage || interleaved) &&
                      !(oneAtATime && !m_stores.isEmpty());
    const ZvObjectProjectSPtr p = take ? project() : ZvObjectProjectSPtr();
    const ZvObjectImageSPtr image = currentGridImage(p);
    if (take && !image)
        emit errorLog(QStringLiteral("No current image!"));
    const bool sequenceInput = image && p->inputType() == InputTypeSequence;
    QString target;
    if (image && sequenceInput) {
        // An image sequence's grid image names its own file, which the shot replaces.
        target = image->fileName.isEmpty() ? QString() : image->expandFilename();
    } else if (image) {
        QString leaf = cameraLeafName(fileName);
        if (leaf.isEmpty() || renameFiles)
            leaf = patternFileName(p, image);
        if (!leaf.isEmpty()) {
            name = leaf;
            target = captureTarget(leaf);
        }
        // Pattern names replace what they name: the run asked before it started.
        if (!target.isEmpty() && !renameFiles) {
            target = unusedTarget(target, image);
            name = QFileInfo(target).fileName();
        }
    }
    if (!self)
        return;
    if (target.isEmpty()) {
        emit signalNewImage(data, name, -1, -1, -1);
        return;
    }
    emit messageLog(QStringLiteral("Writing (%2/%3) file '%1'")
                        .arg(target, QString::number(imagePosition.column()), QString::number(imagePosition.row())));
    if (!self)
        return;
    auto store = std::make_shared<PendingStore>();
    // Complete and synced before the grid names it.
    store->job = [target, data] {
        if (!QDir().mkpath(QFileInfo(target).absolutePath()))
            return ZvCheckedFile::describe(ENOTDIR, target);
        const ZvResult<> written = ZvCheckedFile::writeFile(target, data);
        return written ? QString() : written.error();
    };
    store->image = image;
    store->file = target;
    store->nameInGrid = !sequenceInput;
    store->download = true;
    store->data = data;
    store->name = name;
    store->column = offsetPosition.column() + imagePosition.column();
    store->row = offsetPosition.row() + imagePosition.row();
    store->state = offsetPosition.state() + imagePosition.state();
    queueStore(store);
}

void ZvTurntableSequence::newImageNotify()
{
    // An announced picture is on its way: its download gets the whole bound.
    if (m_pictureWait.isActive())
        m_pictureWait.start();
    if (!interleaved || quickShootMode || m_state != DownloadImage)
        return;
    emit debugLog(QStringLiteral("Interleaved download (%1/%2)").arg(imagePosition.column()).arg(imagePosition.row()));
    stateChange(CapturePause);
    // zv-wait: Another image, an abort or a timer is handled before this slot returns.
    QCoreApplication::processEvents();
}

void ZvTurntableSequence::setWatchedFolder(const QString &folder)
{
    if (!watchedFolder.isEmpty())
        fileWatcher.removePath(watchedFolder);
    watchedFolder = folder;
    fileWatcher.addPath(folder);
    knownFiles = readWatchedFileList();
    watchClosedFiles();
}

QStringList ZvTurntableSequence::readWatchedFileList() const
{
    if (watchedFolder.isEmpty())
        return {};
    return QDir(watchedFolder).entryList(QDir::Files | QDir::Readable, QDir::Name);
}

void ZvTurntableSequence::directoryChanged(const QString &)
{
    const QDir folder(watchedFolder);
    for (const QString &name : readWatchedFileList()) {
        if (abortRequested)
            break;
        const QString path = folder.filePath(name);
        // A file reported incomplete is looked at again once its writer went on.
        if (const auto rejected = m_rejected.constFind(path); rejected != m_rejected.constEnd()) {
            const QFileInfo info(path);
            if (!(*rejected == FileStamp{ info.size(), info.lastModified() }))
                queueWatchedFile(path, false);
            continue;
        }
        if (m_taken.contains(path)) {
            retakeIfChanged(path);
            continue;
        }
        if (knownFiles.contains(name) || pendingFiles.contains(path))
            continue;
        // A taken file under a new name (its move's halves not told, or told apart) is the
        // same picture.
        if (!m_taken.isEmpty()) {
            const FileIdentity identity = identityOf(path);
            const auto same = std::find_if(m_taken.cbegin(), m_taken.cend(),
                                           [&identity](const TakenFile &taken) { return taken.identity == identity; });
            if (identity.size >= 0 && same != m_taken.cend()) {
                const FileIdentity first = identityOf(same.key());
                if (first.device == identity.device && first.inode == identity.inode) {
                    // A second name (a hard link) of a file that keeps its first: no rename.
                    emit debugLog(
                        QStringLiteral("Another name of '%1', which takes no cell: '%2'").arg(same.key(), path));
                    knownFiles.append(name);
                    continue;
                }
                const QString from = same.key(); // the entry moves to the new name
                fileRenamed(from, path);
                continue;
            }
        }
        // Sidecars, the raw half of a raw and JPEG pair and other files stay where they are
        // and take no cell.
        if (!isPictureFile(path, QString())) {
            emit debugLog(QStringLiteral("Not a picture, left in the watched folder: '%1'").arg(path));
            knownFiles.append(name);
            continue;
        }
        qCDebug(zvCaptureLog).noquote() << "New File " + path;
        queueWatchedFile(path, false);
    }
}

void ZvTurntableSequence::queueWatchedFile(const QString &path, bool closed)
{
    if (m_rejected.remove(path))
        knownFiles.removeAll(QFileInfo(path).fileName());
    if (!pendingFiles.contains(path)) {
        pendingFiles.append(path);
        WatchedFile file;
        file.changed = m_clock.elapsed();
        m_watched.insert(path, file);
    }
    if (closed)
        m_watched[path].closed = true;
    if (!fileTimer.isActive())
        fileTimer.start();
}

// Linux has no locks that tell a file still being written, and a transfer may pause for
// seconds mid-file: a file is looked at once its writer closed it or its size and time held
// still over the quiet time, and taken only once it reads whole, on a worker.
void ZvTurntableSequence::slotFileTimer()
{
    if (m_checkingFiles)
        return; // the check's end runs the next pass
    const qint64 now = m_clock.elapsed();
    QStringList due;
    const QStringList queued = pendingFiles;
    for (const QString &path : queued) {
        const QFileInfo info(path);
        if (!info.exists()) {
            // Gone before it was taken (renamed by its writer): a new name shows up as a new file.
            pendingFiles.removeAll(path);
            m_watched.remove(path);
            continue;
        }
        WatchedFile &file = m_watched[path];
        const FileStamp stamp{ info.size(), info.lastModified() };
        if (!(stamp == file.stamp)) {
            file.stamp = stamp;
            file.changed = now;
            file.checked = false;
            file.whole = false;
        }
        if (!file.whole && !file.checked && (file.closed || now - file.changed >= fileQuietTime))
            due << path;
    }
    if (due.isEmpty()) {
        fileCheckDone({}, {});
        return;
    }
    m_checkingFiles = true;
    const QFuture<QList<bool>> check = zvRun(ZvJobKind::Background, [due] {
        QList<bool> whole;
        for (const QString &path : due)
            whole << readsWhole(path);
        return whole;
    });
    zvOnFinished(check, this, [this, due](const QList<bool> &whole) {
        m_checkingFiles = false;
        fileCheckDone(due, whole);
    });
}

void ZvTurntableSequence::fileCheckDone(const QStringList &checked, const QList<bool> &whole)
{
    QPointer<ZvTurntableSequence> self(this);
    const qint64 now = m_clock.elapsed();
    for (int i = 0; i < checked.size() && i < whole.size(); ++i) {
        const auto found = m_watched.find(checked.at(i));
        if (found == m_watched.end())
            continue;
        const QFileInfo info(checked.at(i));
        // Written to while it was read: looked at again once it holds still.
        if (!(found->stamp == FileStamp{ info.size(), info.lastModified() }))
            continue;
        found->whole = whole.at(i);
        found->checked = !whole.at(i);
        found->closed = false;
    }
    const QStringList queued = pendingFiles;
    for (const QString &path : queued) {
        const WatchedFile file = m_watched.value(path);
        const QFileInfo info(path);
        const bool still = file.stamp == FileStamp{ info.size(), info.lastModified() };
        if (file.whole && still) {
            pendingFiles.removeAll(path);
            m_watched.remove(path);
            takeWatchedFile(path, file.retake);
            if (!self)
                return;
            knownFiles.append(info.fileName());
            continue;
        }
        if (!file.checked || !still || now - file.changed < fileGiveUpTime) {
            if (file.retake)
                continue; // its cell is chosen: the new pictures do not wait for it
            break;        // the pictures take their cells in the order they came
        }
        pendingFiles.removeAll(path);
        m_watched.remove(path);
        knownFiles.append(info.fileName());
        if (file.retake) {
            // Its cell keeps the picture it took; what the file became is named.
            if (TakenFile *taken = m_taken.contains(path) ? &m_taken[path] : nullptr)
                taken->stamp = file.stamp;
        } else {
            m_rejected.insert(path, file.stamp);
        }
        if (abortRequested)
            continue;
        emit errorLog(QStringLiteral("%1 is incomplete or not a picture").arg(info.fileName()));
        if (!self)
            return;
    }
    if (!pendingFiles.isEmpty() && !fileTimer.isActive())
        fileTimer.start();
}

void ZvTurntableSequence::watchClosedFiles()
{
#ifdef Q_OS_LINUX
    if (m_inotify < 0) {
        m_inotify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_inotify < 0)
            return;
        m_closeNotifier = new QSocketNotifier(m_inotify, QSocketNotifier::Read, this);
        connect(m_closeNotifier, &QSocketNotifier::activated, this, &ZvTurntableSequence::readClosedFiles);
    }
    if (m_closeWatch >= 0)
        inotify_rm_watch(m_inotify, m_closeWatch);
    m_closeWatch = inotify_add_watch(m_inotify, QFile::encodeName(watchedFolder).constData(),
                                     IN_CLOSE_WRITE | IN_MODIFY | IN_MOVED_FROM | IN_MOVED_TO);
#endif
}

void ZvTurntableSequence::readClosedFiles()
{
#ifdef Q_OS_LINUX
    QPointer<ZvTurntableSequence> self(this);
    // A rename within the folder comes as two halves with one cookie.
    QList<std::pair<QString, QString>> events; // from and to; an empty from: closed or moved in
    QHash<quint32, QString> movedFrom;
    QSet<QString> modified;
    alignas(struct inotify_event) char buffer[8192];
    for (;;) {
        const ssize_t got = ::read(m_inotify, buffer, sizeof buffer);
        if (got <= 0)
            break;
        for (ssize_t at = 0; at + ssize_t(sizeof(inotify_event)) <= got;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
            at += ssize_t(sizeof(inotify_event)) + ssize_t(event->len);
            if (event->wd != m_closeWatch || event->len == 0 || (event->mask & IN_ISDIR))
                continue;
            const QString name = QFile::decodeName(event->name);
            if (event->mask & IN_MODIFY)
                modified.insert(name); // only a taken file's writes matter here
            else if (event->mask & IN_MOVED_FROM)
                movedFrom.insert(event->cookie, name);
            else if ((event->mask & IN_MOVED_TO) && movedFrom.contains(event->cookie))
                events.append({ movedFrom.take(event->cookie), name });
            else
                events.append({ QString(), name });
        }
    }
    const QDir folder(watchedFolder);
    // A writer that holds a taken file open and writes on: looked at again once it holds still.
    for (const QString &name : std::as_const(modified)) {
        const QString path = folder.filePath(name);
        if (m_taken.contains(path))
            retakeIfChanged(path);
    }
    for (const auto &[from, to] : std::as_const(events)) {
        if (from.isEmpty())
            fileClosed(to);
        else
            fileRenamed(folder.filePath(from), folder.filePath(to));
        if (!self)
            return;
    }
#endif
}

void ZvTurntableSequence::fileClosed(const QString &name)
{
    if (abortRequested || watchedFolder.isEmpty())
        return;
    const QString path = QDir(watchedFolder).filePath(name);
    // The close may come before the folder watcher's news of the file.
    if (!pendingFiles.contains(path) && !knownFiles.contains(name))
        directoryChanged(watchedFolder);
    if (pendingFiles.contains(path) || m_rejected.contains(path)) {
        queueWatchedFile(path, true);
        QTimer::singleShot(0, this, &ZvTurntableSequence::slotFileTimer);
    } else if (m_taken.contains(path)) {
        // Taken while its writer held it open, or written to again since.
        retakeIfChanged(path);
        if (pendingFiles.contains(path)) {
            m_watched[path].closed = true;
            QTimer::singleShot(0, this, &ZvTurntableSequence::slotFileTimer);
        }
    }
}

ZvTurntableSequence::FileIdentity ZvTurntableSequence::identityOf(const QString &path)
{
    FileIdentity identity;
#ifdef Q_OS_LINUX
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return identity;
    identity.device = quint64(info.st_dev);
    identity.inode = quint64(info.st_ino);
    identity.size = qint64(info.st_size);
    identity.modifiedNs = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
#else
    Q_UNUSED(path);
#endif
    return identity;
}

void ZvTurntableSequence::fileRenamed(const QString &from, const QString &to)
{
    if (abortRequested || from == to)
        return;
    const QString toName = QFileInfo(to).fileName();
    // On its way still: the new name keeps its place in the order.
    if (const qsizetype at = pendingFiles.indexOf(from); at >= 0) {
        if (pendingFiles.contains(to)) {
            pendingFiles.removeAt(at);
            m_watched.remove(from);
        } else {
            pendingFiles[at] = to;
            m_watched.insert(to, m_watched.take(from));
        }
        knownFiles.removeAll(toName);
        return;
    }
    if (!m_taken.contains(from)) {
        directoryChanged(watchedFolder);
        return;
    }
    // Taken already: the same picture, which takes no second cell.
    TakenFile taken = m_taken.take(from);
    knownFiles.removeAll(QFileInfo(from).fileName());
    if (!knownFiles.contains(toName))
        knownFiles.append(toName);
    m_rejected.remove(to);
    qCDebug(zvCaptureLog).noquote() << "Renamed after it was taken:" << from << "to" << to;
    // A linked cell follows the file; a copy or a move keeps what it took.
    if (folderMode == 0 && taken.image && taken.stored == from) {
        taken.stored = to;
        if (taken.image->fileName == from) {
            if (const QSharedPointer<ZvObjectProjectEditing> controller = m_controller.toStrongRef())
                controller->slotReplaceInputImage(taken.image, to);
        }
    }
    m_taken.insert(to, taken);
    retakeIfChanged(to);
}

void ZvTurntableSequence::retakeIfChanged(const QString &path)
{
    const auto taken = m_taken.constFind(path);
    if (taken == m_taken.constEnd() || pendingFiles.contains(path) || abortRequested)
        return;
    const QFileInfo info(path);
    if (!info.exists() || taken->stamp == FileStamp{ info.size(), info.lastModified() })
        return;
    knownFiles.removeAll(info.fileName());
    if (rewrittenSince(path, *taken)) {
        // Another picture under a taken name: the earlier cell keeps what it took.
        qCDebug(zvCaptureLog).noquote() << "Written anew after it was taken:" << path;
        m_overtaken.insert(path, taken->cell);
        m_taken.remove(path);
        queueWatchedFile(path, false);
        return;
    }
    qCDebug(zvCaptureLog).noquote() << "Grew after it was taken:" << path;
    queueWatchedFile(path, false);
    m_watched[path].retake = true;
}

bool ZvTurntableSequence::rewrittenSince(const QString &path, const TakenFile &taken)
{
    const FileIdentity now = identityOf(path);
    if (now.size < 0)
        return false;
    if (now.device != taken.identity.device || now.inode != taken.identity.inode || now.size < taken.identity.size)
        return true;
    return endsDigest(path, taken.identity.size) != taken.ends;
}

bool ZvTurntableSequence::isPictureFile(const QString &path, const QString &storedName) const
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (!ZvImage::imageFileExtentions().contains(suffix))
        return false;
    if (storedName.isEmpty())
        return true;
    // One format under two suffixes (jpg and jpeg) is one kind.
    return ZvImage::imageFileFormatName(QFileInfo(storedName).suffix().toLower()) ==
           ZvImage::imageFileFormatName(suffix);
}

void ZvTurntableSequence::newImageFile(const QString &path) { takeWatchedFile(path, false); }

void ZvTurntableSequence::takeWatchedFile(const QString &path, bool retake)
{
    if (abortRequested || downloadMode != 1)
        return;
    const TakenFile before = m_taken.value(path);
    if (retake && (!before.image || folderMode == 2))
        return;
    // Written anew while it waited to go to its cell again.
    if (retake && rewrittenSince(path, before)) {
        m_overtaken.insert(path, before.cell);
        m_taken.remove(path);
        retake = false;
    }
    if (!retake && imagePosition.asIndex() < 0)
        return;
    const ZvObjectProjectSPtr p = project();
    const ZvObjectImageSPtr image = retake ? before.image : currentGridImage(p);
    if (!image) {
        emit errorLog(QStringLiteral("No current image!"));
        return;
    }
    auto store = std::make_shared<PendingStore>();
    store->image = image;
    store->advances = !reshootMode && !retake;
    store->retake = retake;
    store->source = std::make_shared<QFile>(path);
    if (!store->source->open(QIODevice::ReadOnly))
        store->source.reset();
    const std::shared_ptr<QFile> source = store->source;
    TakenFile taken;
    taken.identity = identityOf(path);
    const QFileInfo info(path);
    taken.stamp = FileStamp{ info.size(), info.lastModified() };
    taken.ends = endsDigest(path, taken.identity.size);
    taken.image = image;
    taken.cell = retake ? before.cell : cellName(imagePosition);
    if (retake && folderMode == 1) {
        // Copied again over what its cell took before.
        const QString target = before.stored;
        store->job = [path, source, target]() -> QString {
            const QString from = heldFileName(source, path);
            const ZvResult<> copied = ZvCheckedFile::copyFile(from, target);
            return copied ? QString()
                          : QStringLiteral("Error copying file '%1' to '%2'").arg(from, target) + QStringLiteral(": ") +
                                copied.error();
        };
        store->file = target;
    } else if (folderMode == 1 || folderMode == 2) {
        const QString name = renameFiles ? patternFileName(p, image) : QFileInfo(path).fileName();
        if (name.isEmpty())
            return;
        if (!isPictureFile(path, name)) {
            emit debugLog(QStringLiteral("Not a picture of the kind '%2' names, left in the watched folder: '%1'")
                              .arg(path, name));
            return;
        }
        QString target = captureTarget(name);
        if (target.isEmpty())
            return;
        if (!renameFiles)
            target = unusedTarget(target, image);
        if (folderMode == 2) {
            store->job = [source, original = path, target]() -> QString {
                const QString path = heldFileName(source, original);
                const QString failed = QStringLiteral("Error moving file '%1' to '%2'").arg(path, target);
                if (!QDir().mkpath(QFileInfo(target).absolutePath()))
                    return failed;
                // A rename replaces the target in one step; across file systems the file is copied.
                if (std::rename(QFile::encodeName(path).constData(), QFile::encodeName(target).constData()) == 0) {
                    const ZvResult<> synced = ZvCheckedFile::syncFile(target);
                    return synced ? QString() : failed + QStringLiteral(": ") + synced.error();
                }
                if (errno != EXDEV)
                    return failed;
                const ZvResult<> copied = ZvCheckedFile::copyFile(path, target);
                if (!copied)
                    return failed + QStringLiteral(": ") + copied.error();
                return QFile::remove(path) ? QString() : failed;
            };
        } else {
            store->job = [source, original = path, target]() -> QString {
                const QString path = heldFileName(source, original);
                const QString failed = QStringLiteral("Error copying file '%1' to '%2'").arg(path, target);
                if (!QDir().mkpath(QFileInfo(target).absolutePath()))
                    return failed;
                const ZvResult<> copied = ZvCheckedFile::copyFile(path, target);
                return copied ? QString() : failed + QStringLiteral(": ") + copied.error();
            };
        }
        store->file = target;
    } else {
        store->job = [source, path]() -> QString {
            const ZvResult<> synced = ZvCheckedFile::syncFile(heldFileName(source, path));
            return synced ? QString() : synced.error();
        };
        store->file = path;
    }
    // Its cell names the file already: naming it again would be a second undo step.
    if (retake)
        store->nameInGrid = false;
    if (folderMode == 2) {
        store->watched = path;
        store->cell = taken.cell;
    }
    if (const auto earlier = m_overtaken.constFind(path); !retake && earlier != m_overtaken.constEnd()) {
        const QString name = QFileInfo(path).fileName();
        if (folderMode == 0)
            emit messageLog(
                QStringLiteral("'%1' holds another picture than the one taken into cell %2: it goes to cell "
                               "%3; both cells name the file, which holds the new picture")
                    .arg(name, earlier.value(), taken.cell));
        else
            emit messageLog(QStringLiteral("'%1' holds another picture than the one taken into cell %2, which keeps "
                                           "its picture: it goes to cell %3 as '%4'")
                                .arg(name, earlier.value(), taken.cell, store->file));
        m_overtaken.remove(path);
    }
    taken.stored = store->file;
    if (folderMode != 2)
        m_taken.insert(path, taken);
    queueStore(store);
}
