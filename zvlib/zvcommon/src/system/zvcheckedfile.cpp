/*
 * Writes a file by filling a temporary in the target's folder and giving it the target's name at
 * the end. open() resolves links, asks the write guard and creates the temporary; writeData()
 * hands bytes to the descriptor and tracks the highest offset; commit() checks the size and syncs
 * before the name changes hands. The first failure stays in m_failure: from then on writes are
 * refused and commit() reports it. The static helpers build on these steps or sync files already
 * written, and process-wide hooks let tests inject write and sync errors.
 */
#include "system/zvcheckedfile.h"
#include "system/zvsystemtesting.h"
#include "system/zvwriteguard.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The class is a QFile: its own tr would translate under the context "QObject".
QString text(const char *source) { return QCoreApplication::translate("ZvCheckedFile", source); }

// A name beside the target no other writer of this process picks.
QByteArray uniqueName(const QByteArray &target)
{
    static std::atomic<quint64> counter{ 0 };
    // For /a/b.js in process 4711 the first name is /a/b.js.~4711-1. A leftover from an earlier
    // process with the same pid can still collide, so callers retry on EEXIST.
    return target + ".~" + QByteArray::number(qint64(::getpid())) + '-' + QByteArray::number(++counter);
}

struct InjectedFailure
{
    // Guards the three fields below, which a test may change while another thread writes.
    QMutex mutex;
    int error = 0;
    QString suffix;
    // Bytes from the start of the file that still go through before the error.
    qint64 after = 0;
};

InjectedFailure &injected()
{
    static InjectedFailure failure;
    return failure;
}

// Lets writes skip the mutex while no failure is set.
std::atomic<bool> injecting{ false };
std::atomic<int> injectedSyncError{ 0 };

// Guards syncHold, which syncFolders() copies before calling it.
QMutex syncHoldMutex;
std::function<void()> syncHold;

// The error the test hook has for this file once it reaches end, or 0.
int injectedError(const QString &target, qint64 end, qint64 *allowed)
{
    if (!injecting.load())
        return 0;
    InjectedFailure &failure = injected();
    QMutexLocker lock(&failure.mutex);
    // A write that ends exactly at the limit still passes: with after = 4, an end of 4 succeeds
    // and an end of 5 fails.
    if (failure.error == 0 || !target.endsWith(failure.suffix) || end <= failure.after)
        return 0;
    *allowed = failure.after;
    return failure.error;
}

// Answers 0 or an errno value. The fsync result is taken before close(), which could overwrite
// errno.
int syncPath(const QByteArray &path, int flags)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | flags);
    if (fd < 0)
        return errno;
    const int result = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return result;
}

} // namespace

QString ZvCheckedFile::describe(int error, const QString &path)
{
    const QString name = QDir::toNativeSeparators(path);
    switch (error) {
    case ENOSPC: return text("The disk is full: could not write %1").arg(name);
#ifdef EDQUOT
    case EDQUOT: return text("The disk quota is used up: could not write %1").arg(name);
#endif
    case EFBIG: return text("The file is larger than the system allows: could not write %1").arg(name);
    case EIO: return text("The disk reported an error: could not write %1").arg(name);
    case EROFS: return text("The disk is read-only: could not write %1").arg(name);
    case EACCES:
    case EPERM: return text("Permission denied: could not write %1").arg(name);
    case ENOENT: return text("The folder does not exist: could not write %1").arg(name);
    case ENOTDIR: return text("A file is in the way of its folder: could not write %1").arg(name);
    case EISDIR: return text("A folder has that name: could not write %1").arg(name);
    // Both arguments go in with one call, so a percent sign in the system's text is not taken for
    // a place marker.
    default: return text("%1: could not write %2").arg(QString::fromLocal8Bit(std::strerror(error)), name);
    }
}

void ZvCheckedFile::failWritesForTesting(int error, const QString &suffix, qint64 after)
{
    InjectedFailure &failure = injected();
    QMutexLocker lock(&failure.mutex);
    failure.error = error;
    failure.suffix = suffix;
    failure.after = after;
    // Set while the lock is held, so the flag and the fields change together for anyone who takes
    // the mutex.
    injecting.store(error != 0);
}

void ZvSystemTesting::failFolderSyncs(int error) { injectedSyncError.store(error); }

void ZvSystemTesting::holdFolderSyncs(std::function<void()> hold)
{
    QMutexLocker lock(&syncHoldMutex);
    syncHold = std::move(hold);
}

// The path is made absolute here, so a later change of working directory does not move the target.
// The QFile base gets no name, since open() gives it a descriptor.
ZvCheckedFile::ZvCheckedFile(const QString &path, Durability durability)
    : m_target(QFileInfo(path).absoluteFilePath())
    , m_durability(durability)
{
}

ZvCheckedFile::~ZvCheckedFile() { discard(); }

void ZvCheckedFile::fail(int error)
{
    // Later errors are often consequences of the first, so the first one is kept.
    if (!m_failure.isEmpty())
        return;
    m_failure = describe(error, m_target);
    setErrorString(m_failure);
}

bool ZvCheckedFile::open(OpenMode mode)
{
    // ReadWrite contains ReadOnly and is refused too. Opening twice also records a failure, so the
    // commit() of the file already open then fails.
    if (isOpen() || !(mode & WriteOnly) || (mode & (ReadOnly | Append))) {
        m_failure = text("Unsupported open mode: could not write %1").arg(QDir::toNativeSeparators(m_target));
        setErrorString(m_failure);
        return false;
    }
    // State from an earlier attempt goes, so the same object can be opened again after a failure
    // or a cancel.
    m_canceled = false;
    m_failure.clear();
    m_end = 0;
    QByteArray target = QFile::encodeName(m_target);
    struct stat existing
    {};
    // lstat looks at the link itself, where stat would already have followed it.
    bool exists = ::lstat(target.constData(), &existing) == 0;
    if (exists && S_ISLNK(existing.st_mode)) {
        // A link keeps linking: the file it leads to is replaced.
        if (char *resolved = ::realpath(target.constData(), nullptr)) {
            // m_target follows as well: the guard, the temporary's folder, the messages and
            // commit() must all mean the file behind the link.
            target = resolved;
            std::free(resolved);
            m_target = QFile::decodeName(target);
        }
        exists = ::stat(target.constData(), &existing) == 0;
    }
    if (exists && S_ISDIR(existing.st_mode)) {
        fail(EISDIR);
        return false;
    }
    // Asked after links are resolved and before anything is created, so the guard judges the real
    // file and a refusal leaves nothing to clean up.
    if (const std::shared_ptr<ZvWriteGuard> guard = ZvWriteGuard::current()) {
        const ZvFileIdentity identity =
            exists ? ZvFileIdentity{ quint64(existing.st_dev), quint64(existing.st_ino), true } : ZvFileIdentity{};
        if (const QString refused = guard->refusal(m_target, identity); !refused.isEmpty()) {
            m_failure = refused;
            setErrorString(m_failure);
            return false;
        }
    }
    // Replacing a name needs write permission on the folder, not on the file. Without this check a
    // read-only file would be replaced all the same.
    if (exists && ::access(target.constData(), W_OK) != 0) {
        fail(errno);
        return false;
    }
    // Until it takes the old file's permissions, nobody else may read a replacement.
    const mode_t permissions = exists ? 0600 : 0666;
    // Stays -1 where O_TMPFILE is not defined, which leads straight to the named temporary.
    int fd = -1;
#ifdef O_TMPFILE
    fd = ::open(QFile::encodeName(QFileInfo(m_target).absolutePath()).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC,
                permissions);
#endif
    // The folder's file system may not support unnamed files. O_EXCL makes sure that a named one
    // is newly created; only a name already taken is worth another try.
    if (fd < 0) {
        for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
            m_named = uniqueName(target);
            fd = ::open(m_named.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, permissions);
            if (fd < 0 && errno != EEXIST)
                break;
        }
        if (fd < 0) {
            fail(errno);
            // The name was never created by this object, so discard() must not unlink it.
            m_named.clear();
            return false;
        }
    }
    // fchmod ignores the umask, so the old permissions arrive exactly; the mask drops the file
    // type bits. A new file keeps 0666 less the umask.
    if (exists)
        ::fchmod(fd, existing.st_mode & 07777);
    // Unbuffered: every write reaches writeData, which checks it.
    if (!QFile::open(fd, WriteOnly | Unbuffered, AutoCloseHandle)) {
        ::close(fd);
        fail(EBADF);
        discard();
        return false;
    }
    return true;
}

qint64 ZvCheckedFile::writeData(const char *data, qint64 length)
{
    // Once a write has failed the content has a gap, so nothing more is accepted.
    if (!m_failure.isEmpty())
        return -1;
    const qint64 at = pos();
    qint64 allowed = at + length;
    const int injectedFailure = injectedError(m_target, at + length, &allowed);
    // With an injected limit of 4, a write of 10 bytes at 0 gets allowed = 4 and writes 4 before
    // failing. A position already past the limit gives a negative rest, which becomes 0.
    const qint64 wanted = qBound<qint64>(0, allowed - at, length);
    qint64 done = 0;
    while (done < wanted) {
        // write() may take fewer bytes than asked, so the loop goes on from done; one call asks
        // for at most 1 GiB.
        const ssize_t n = ::write(handle(), data + done, size_t(qMin<qint64>(wanted - done, qint64(1) << 30)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // Nothing taken and no reason given: the disk has no room left.
            fail(n < 0 ? errno : ENOSPC);
            break;
        }
        done += n;
    }
    // The maximum, because a write after seeking back must not lower the expected file size.
    m_end = qMax(m_end, at + done);
    if (injectedFailure != 0)
        fail(injectedFailure);
    // A partial write also answers -1; callers never see a short count.
    return m_failure.isEmpty() ? done : -1;
}

void ZvCheckedFile::cancelWriting()
{
    // Has no effect before open(), which resets the flag.
    if (isOpen())
        m_canceled = true;
}

// Checks first, then placing, then the folder sync. The file is closed on each path that had it
// open, so a second commit() finds it closed and returns an error.
ZvResult<> ZvCheckedFile::commit()
{
    const QString name = QDir::toNativeSeparators(m_target);
    if (!isOpen()) {
        // A failed open() leaves its reason here, so callers may go straight to commit() to get
        // it.
        const QString failure = m_failure;
        return ZvError(failure.isEmpty() ? text("The file was not opened: could not write %1").arg(name) : failure);
    }
    if (m_canceled) {
        discard();
        return ZvError(text("Writing %1 was cancelled").arg(name));
    }
    struct stat written
    {};
    if (m_failure.isEmpty() && ::fstat(handle(), &written) != 0)
        fail(errno);
    // Compares what the file system holds with the highest offset written, which catches bytes
    // lost without an error from write().
    if (m_failure.isEmpty() && written.st_size != m_end) {
        m_failure = text("Only %1 of %2 bytes reached the disk: could not write %3")
                        .arg(qint64(written.st_size))
                        .arg(m_end)
                        .arg(name);
    }
    // The data must be on the disk before the name points to it; otherwise a crash could leave the
    // target's name on an incomplete file.
    if (m_failure.isEmpty() && m_durability == Synced && ::fdatasync(handle()) != 0)
        fail(errno);
    if (!m_failure.isEmpty()) {
        const QString failure = m_failure;
        discard();
        return ZvError(failure);
    }

    const QByteArray target = QFile::encodeName(m_target);
    bool placed = false;
    int failure = 0;
    if (!m_named.isEmpty()) {
        placed = ::rename(m_named.constData(), target.constData()) == 0;
        // errno is saved at once, since the calls that follow may change it.
        failure = errno;
        if (placed)
            m_named.clear();
    } else {
        // The unnamed file gets the target's name, or a name beside it that then replaces
        // the target in one step.
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(handle());
        // Linking works directly only when the target does not exist. The descriptor must still be
        // open, because an unnamed file vanishes with its last close.
        placed = ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, target.constData(), AT_SYMLINK_FOLLOW) == 0;
        failure = errno;
        // link cannot replace an existing name, so the file gets a name beside the target and is
        // renamed over it. Another EEXIST means that name was taken and the next is tried; a
        // different error ends the loop.
        for (int attempt = 0; !placed && failure == EEXIST && attempt < 100; ++attempt) {
            const QByteArray named = uniqueName(target);
            if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, named.constData(), AT_SYMLINK_FOLLOW) != 0) {
                failure = errno;
                continue;
            }
            placed = ::rename(named.constData(), target.constData()) == 0;
            failure = errno;
            if (!placed)
                ::unlink(named.constData());
            break;
        }
    }
    // After a successful rename m_named is empty, so this only closes the file. After a failed one
    // it also removes the temporary.
    discard();
    if (!placed) {
        m_failure = describe(failure, m_target);
        return ZvError(m_failure);
    }
    // The new name is durable once its folder is.
    if (m_durability == Synced) {
        if (const int error = syncPath(QFile::encodeName(QFileInfo(m_target).absolutePath()), O_DIRECTORY)) {
            m_failure = describe(error, m_target);
            return ZvError(m_failure);
        }
    }
    return {};
}

// Does nothing when no file is open and no name is kept, so the destructor may call it after
// commit(). Closing is enough to drop an unnamed temporary.
void ZvCheckedFile::discard()
{
    if (isOpen())
        QFile::close();
    if (!m_named.isEmpty()) {
        ::unlink(m_named.constData());
        m_named.clear();
    }
}

ZvResult<> ZvCheckedFile::mayWrite(const QString &path)
{
    const std::shared_ptr<ZvWriteGuard> guard = ZvWriteGuard::current();
    if (!guard)
        return {};
    const QFileInfo info(path);
    // Empty for a path that does not exist yet; the absolute path then stands in for it.
    const QString canonical = info.canonicalFilePath();
    const QString target = canonical.isEmpty() ? info.absoluteFilePath() : canonical;
    if (const QString refused = guard->refusal(target, ZvFileIdentity::of(target)); !refused.isEmpty())
        return ZvError(refused);
    return {};
}

ZvResult<> ZvCheckedFile::writeFile(const QString &path, const QByteArray &bytes, Durability durability)
{
    ZvCheckedFile file(path, durability);
    // The result of write() can be ignored: a failure is kept in the object and commit() returns
    // it.
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return file.commit();
}

ZvResult<> ZvCheckedFile::copyFile(const QString &source, const QString &target, Durability durability)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        return ZvError(text("Could not read %1: %2").arg(QDir::toNativeSeparators(source), in.errorString()));
    }
    if (const std::shared_ptr<ZvWriteGuard> guard = ZvWriteGuard::current())
        guard->read(source);
    ZvCheckedFile out(target, durability);
    if (!out.open(QIODevice::WriteOnly))
        return out.commit();
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        // An empty chunk alone is not an error. With a read error the copy is cancelled, so that a
        // truncated file never replaces the target, and the read error is reported instead of the
        // cancel.
        if (chunk.isEmpty() && in.error() != QFile::NoError) {
            out.cancelWriting();
            (void)out.commit();
            return ZvError(text("Could not read %1: %2").arg(QDir::toNativeSeparators(source), in.errorString()));
        }
        // The failure is already recorded, and commit() below turns it into the result.
        if (out.write(chunk) != chunk.size())
            break;
    }
    return out.commit();
}

ZvResult<> ZvCheckedFile::syncFolders(const QStringList &paths)
{
    std::function<void()> hold;
    {
        QMutexLocker lock(&syncHoldMutex);
        // Copied under the lock and called outside it, so a hook that blocks does not stop another
        // thread from changing the hook.
        hold = syncHold;
    }
    if (hold)
        hold();
    QSet<QString> folders;
    for (const QString &path : paths)
        folders.insert(QFileInfo(path).absolutePath());
    // 500 files in three folders of one file system mean three folders opened but a single syncfs.
    // A device enters the set only after its sync succeeded.
    QSet<dev_t> synced;
    for (const QString &folder : std::as_const(folders)) {
        const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        struct stat info
        {};
        int error = fd < 0 ? errno : 0;
        if (!error && ::fstat(fd, &info) != 0)
            error = errno;
        // One sync of the file system writes back every file and name on it.
        if (!error && !synced.contains(info.st_dev)) {
            if (const int injected = injectedSyncError.load())
                error = injected;
            else if (::syncfs(fd) != 0)
                error = errno;
            else
                synced.insert(info.st_dev);
        }
        if (fd >= 0)
            ::close(fd);
        if (error)
            return ZvError(describe(error, folder));
    }
    return {};
}

// Syncs the content first and the folder that holds the name second.
ZvResult<> ZvCheckedFile::syncFile(const QString &path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    int error = syncPath(QFile::encodeName(absolute), 0);
    if (!error)
        error = syncPath(QFile::encodeName(QFileInfo(absolute).absolutePath()), O_DIRECTORY);
    if (error)
        return ZvError(describe(error, absolute));
    return {};
}
