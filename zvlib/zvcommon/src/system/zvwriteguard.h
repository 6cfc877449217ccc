#pragma once

#include <QString>

#include <memory>

// A file's identity on its file system: two names of one file (a link, a second spelling on a
// volume that folds case) have the same.
struct ZvFileIdentity
{
    quint64 device = 0;
    quint64 inode = 0;
    bool exists = false;

    // The file a name leads to, links followed; not existing when nothing is there.
    static ZvFileIdentity of(const QString &path);
    bool operator==(const ZvFileIdentity &other) const
    {
        return exists == other.exists && device == other.device && inode == other.inode;
    }
    bool operator!=(const ZvFileIdentity &other) const { return !(*this == other); }
};

size_t qHash(const ZvFileIdentity &identity, size_t seed = 0);

// What the writes of a job may not touch, asked by ZvCheckedFile before it puts any file in
// place. A guard covers the threads that hold a Scope of it: the job's own and the helpers it
// hands work to, not a save the user starts meanwhile.
class ZvWriteGuard
{
public:
    virtual ~ZvWriteGuard() = default;

    // Why target (absolute, links resolved) may not be written; empty when it may. existing: the
    // file now under that name, not existing for a file still to be made.
    virtual QString refusal(const QString &target, const ZvFileIdentity &existing) const = 0;
    // A file the job has just read from (a copy's source): from now on it is not written either.
    virtual void read(const QString &path) = 0;

    // The guard of this thread; null without one.
    static std::shared_ptr<ZvWriteGuard> current();

    // Puts guard over the writes of this thread until the scope ends (null: none); scopes nest.
    class Scope
    {
    public:
        explicit Scope(std::shared_ptr<ZvWriteGuard> guard);
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        std::shared_ptr<ZvWriteGuard> m_previous;
    };
};
