/*
 * Writes a file under cover and puts it in place of the target in one step. Opening follows a link
 * to the real target, checks that it may be written and creates a temporary in the same folder,
 * unnamed where possible and otherwise under a unique name. Committing flushes the data, then
 * gives the temporary the target's name by a rename or a hard link. Any other end, including
 * destruction, goes through discard(), which closes the file and removes a named temporary.
 * Syncing to the disk is a separate step over many paths.
 */
#include "formats/zvreplacefile.h"

#include "core/zvimagethreadpool.h"
#include "system/zvtsan.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSet>
#include <QtConcurrent/QtConcurrentMap>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString errnoText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// A name beside the target no other writer of this process picks.
QByteArray uniqueName(const QByteArray &target)
{
    // The process id separates processes and the atomic counter separates threads: process 4321
    // writing a.jpg may get a.jpg.~4321-1, then a.jpg.~4321-2.
    static std::atomic<quint64> counter{ 0 };
    return target + ".~" + QByteArray::number(qint64(::getpid())) + '-' + QByteArray::number(++counter);
}

} // namespace

ZvReplaceFile::ZvReplaceFile(const QString &path)
    : m_target(QFileInfo(path).absoluteFilePath())
{
}

ZvReplaceFile::~ZvReplaceFile() { discard(); }

bool ZvReplaceFile::open(OpenMode mode)
{
    if (isOpen() || !(mode & WriteOnly) || (mode & (ReadOnly | Append))) {
        setErrorString(QCoreApplication::translate("ZvReplaceFile", "Unsupported open mode"));
        return false;
    }
    m_canceled = false;
    QByteArray target = QFile::encodeName(m_target);
    struct stat existing
    {};
    bool exists = ::lstat(target.constData(), &existing) == 0;
    if (exists && S_ISLNK(existing.st_mode)) {
        // A link keeps linking: the file it leads to is replaced.
        if (char *resolved = ::realpath(target.constData(), nullptr)) {
            target = resolved;
            std::free(resolved);
            m_target = QFile::decodeName(target);
        }
        exists = ::stat(target.constData(), &existing) == 0;
    }
    // A rename needs write permission only on the folder, so without this test a read-only file
    // would be replaced.
    if (exists && (S_ISDIR(existing.st_mode) || ::access(target.constData(), W_OK) != 0)) {
        setErrorString(QCoreApplication::translate("ZvReplaceFile", "Existing file %1 is not writable").arg(m_target));
        return false;
    }
    // Until it takes the old file's permissions, nobody else may read a replacement.
    const mode_t permissions = exists ? 0600 : 0666;
    int fd = -1;
#ifdef O_TMPFILE
    // Fails on file systems that have no unnamed files; fd then stays negative and the named way
    // below is taken.
    fd = ::open(QFile::encodeName(QFileInfo(m_target).absolutePath()).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC,
                permissions);
#endif
    if (fd < 0) {
        for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
            m_named = uniqueName(target);
            // O_EXCL refuses a name that exists, so no other file is overwritten. Only that
            // refusal leads to another try with a new name; any other error ends the loop.
            fd = ::open(m_named.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, permissions);
            if (fd < 0 && errno != EEXIST)
                break;
        }
        if (fd < 0) {
            setErrorString(errnoText(errno));
            m_named.clear();
            return false;
        }
    }
    // Set on the descriptor because the mode given to open() is cut by the umask, while this one
    // is taken as it is.
    if (exists)
        ::fchmod(fd, existing.st_mode & 07777);
    if (!QFile::open(fd, WriteOnly, AutoCloseHandle)) {
        ::close(fd);
        discard();
        return false;
    }
    return true;
}

void ZvReplaceFile::cancelWriting()
{
    if (isOpen())
        m_canceled = true;
}

bool ZvReplaceFile::commit()
{
    if (!isOpen())
        return false;
    // Qt's own buffer has to reach the file before the file takes the target's name, or a
    // shortened file could replace a good one.
    if (m_canceled || !flush() || error() != NoError) {
        discard();
        return false;
    }
    const QByteArray target = QFile::encodeName(m_target);
    bool placed = false;
    int failure = 0;
    if (!m_named.isEmpty()) {
        placed = ::rename(m_named.constData(), target.constData()) == 0;
        failure = errno;
        // The temporary's name no longer exists after the rename, so discard() must not try to
        // remove it.
        if (placed)
            m_named.clear();
    } else {
        // The unnamed file gets the target's name, or a name beside it that then replaces
        // the target in one step.
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(handle());
        // Follows the /proc link to the open file, which needs the handle still open. A link never
        // replaces an existing name: it succeeds for a new target, while an existing one gives
        // EEXIST and leads to the loop.
        placed = ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, target.constData(), AT_SYMLINK_FOLLOW) == 0;
        failure = errno;
        for (int attempt = 0; !placed && failure == EEXIST && attempt < 100; ++attempt) {
            const QByteArray named = uniqueName(target);
            if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, named.constData(), AT_SYMLINK_FOLLOW) != 0) {
                failure = errno;
                // Goes round again only if the chosen name was taken; the loop condition stops on
                // any other error.
                continue;
            }
            placed = ::rename(named.constData(), target.constData()) == 0;
            failure = errno;
            if (!placed)
                ::unlink(named.constData());
            break;
        }
    }
    // Closing resets the device's error string, so the failure text is set afterwards.
    discard();
    if (!placed)
        setErrorString(errnoText(failure));
    return placed;
}

void ZvReplaceFile::discard()
{
    // Both halves test their state first, so a second call, such as the destructor's after a
    // commit, does nothing.
    if (isOpen())
        QFile::close();
    if (!m_named.isEmpty()) {
        ::unlink(m_named.constData());
        m_named.clear();
    }
}

bool ZvReplaceFile::syncFiles(const QStringList &paths)
{
    QStringList all = paths;
    // Syncing a file does not make its folder entry durable, so the folders are synced too, each
    // once however many files it holds.
    QSet<QString> folders;
    for (const QString &path : paths)
        folders.insert(QFileInfo(path).absolutePath());
    all += QStringList(folders.cbegin(), folders.cend());
    std::atomic<bool> synced{ true };
    QtConcurrent::blockingMap(zvJobThreadPool, all, zvTsanPooled([&synced](const QString &path) {
                                  // Read-only access is enough for fsync and is the mode in which
                                  // a folder can be opened as well.
                                  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
                                  if (fd < 0 || ::fsync(fd) != 0)
                                      synced = false;
                                  if (fd >= 0)
                                      ::close(fd);
                              }));
    zvTsanPooledFinished();
    return synced;
}
