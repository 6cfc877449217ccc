#include "shell/rundivoruntimefolder.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A directory of this user, not a link, and owner-only once this returns true.
bool takeAsOwn(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info = {};
    bool own = ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid();
    if (own && (info.st_mode & 07777) != 0700)
        own = ::fchmod(fd, 0700) == 0;
    ::close(fd);
    return own;
}

} // namespace

QString RundivoRuntimeFolder::ensure(const QString &base)
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString folder = base.isEmpty() ? QDir::tempPath() : base;
    QByteArray path = QFile::encodeName(folder + QStringLiteral("/rundivo-runtime-") + QString::number(::geteuid()));
    const bool made = ::mkdir(path.constData(), 0700) == 0 || errno == EEXIST;
    if (!made || !takeAsOwn(path)) {
        // Another user's folder, a link or a file holds the name: one of a name nobody knows.
        QByteArray unique = QFile::encodeName(folder + QStringLiteral("/rundivo-runtime-XXXXXX"));
        if (!::mkdtemp(unique.data()))
            return QString();
        path = unique;
    }
    qputenv("XDG_RUNTIME_DIR", path);
    return QFile::decodeName(path);
}
