#include "system/zvoutputfolders.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool within(const QString &path, const QString &root)
{
    return path == root || path.startsWith(root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/'));
}

// The canonical form of an existing entry, empty for a missing one or a dangling link.
QString resolved(const QString &path) { return QFileInfo(path).canonicalFilePath(); }

} // namespace

ZvOutputFolders::ZvOutputFolders(const QStringList &folders)
{
    for (const QString &folder : folders)
        add(folder);
}

void ZvOutputFolders::add(const QString &folder)
{
    if (folder.isEmpty())
        return;
    const QString clean = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    if (!m_folders.contains(clean))
        m_folders << clean;
}

bool ZvOutputFolders::prepare(const QString &path) const { return check(path, true); }

bool ZvOutputFolders::contains(const QString &path) const { return check(path, false); }

bool ZvOutputFolders::check(const QString &path, bool make) const
{
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    for (const QString &root : m_folders) {
        if (clean == root || !within(clean, root))
            continue;
        // The output folder itself is the user's choice, links and all.
        if (!QFileInfo::exists(root)) {
            if (!make)
                return true; // nothing below a missing folder can be a link
            if (!QDir().mkpath(root))
                return false;
        }
        const QString canonicalRoot = resolved(root);
        if (canonicalRoot.isEmpty())
            return false;
        // Each folder between the root and the file: an existing one (or a link) must
        // resolve inside the root; a missing one is made there.
        const QStringList parts = clean.mid(root.size() + 1).split(QLatin1Char('/'));
        QString current = root;
        for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
            current += QLatin1Char('/') + parts.at(i);
            const QFileInfo info(current);
            if (!info.exists() && !info.isSymLink()) {
                if (!make)
                    return true; // nothing below a missing folder can be a link
                // Another writer may make the same folder at the same time.
                QDir().mkdir(current);
            }
            const QString real = resolved(current);
            if (real.isEmpty() || !within(real, canonicalRoot) || !QFileInfo(real).isDir())
                return false;
        }
        // The file itself: writing through a link would write where it points.
        const QFileInfo file(clean);
        if (file.isSymLink() || file.exists()) {
            const QString real = resolved(clean);
            return !real.isEmpty() && within(real, canonicalRoot);
        }
        return true;
    }
    return false;
}
