/*
 * Reads a file's identity from stat() and keeps each thread's guard in a thread-local pointer that
 * Scope swaps and restores, so scopes must end in reverse order on the thread that made them.
 */
#include "system/zvwriteguard.h"

#include <QFile>
#include <QHashFunctions>

#include <utility>

#include <sys/stat.h>

namespace {

thread_local std::shared_ptr<ZvWriteGuard> threadGuard;

} // namespace

ZvFileIdentity ZvFileIdentity::of(const QString &path)
{
    struct stat info
    {};
    // Any failure of stat(), not just a missing file, gives the not-existing identity.
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return { quint64(info.st_dev), quint64(info.st_ino), true };
}

size_t qHash(const ZvFileIdentity &identity, size_t seed)
{
    return qHashMulti(seed, identity.device, identity.inode, identity.exists);
}

std::shared_ptr<ZvWriteGuard> ZvWriteGuard::current() { return threadGuard; }

ZvWriteGuard::Scope::Scope(std::shared_ptr<ZvWriteGuard> guard)
    : m_previous(std::exchange(threadGuard, std::move(guard)))
{
}

ZvWriteGuard::Scope::~Scope() { threadGuard = std::move(m_previous); }
