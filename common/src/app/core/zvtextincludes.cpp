/*
 * Replaces include markers in a text by the content of the files they name, working recursively
 * through the included texts. resolve() fixes the permitted folders and a fresh budget once per
 * call, and resolveText() then copies the text between markers and asks readInclude() for each
 * file. The budget is shared by reference across the whole recursion, so the limits hold for one
 * call in total, not per file.
 */
#include "app/core/zvtextincludes.h"

#include "app/core/zvappcorelog.h"
#include "app/core/zvproject.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

struct Budget
{
    // Successful reads only; a refused or missing file uses up nothing.
    int includes = 0;
    qint64 bytes = 0;
};

// Both sides must be canonical already, since this is a plain text comparison. The folders must
// not be empty strings: one would turn into the prefix "/".
bool isInside(const QString &canonicalFile, const QStringList &folders)
{
    for (const QString &folder : folders) {
        // The closing "/" keeps "/p/doc" from matching "/p/docs/a.md".
        const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
        if (canonicalFile.startsWith(prefix))
            return true;
    }
    return false;
}

// The included file's text, or a null string when the include is refused or unreadable.
QString readInclude(const QString &rawName, const ZvProject *project, const QStringList &folders, Budget &budget)
{
    const QString name = rawName.trimmed();
    if (!project || folders.isEmpty()) {
        qCWarning(zvAppCoreLog) << "Include refused without a project:" << name;
        return QString();
    }
    if (name.isEmpty() || QDir::isAbsolutePath(name) || name.startsWith(QLatin1Char(':'))) {
        qCWarning(zvAppCoreLog) << "Include refused, absolute name:" << name;
        return QString();
    }
    const QString path = project->expandFilename(name, true);
    const QFileInfo info(path);
    // Resolves ".." and symbolic links, so the folder check sees the real location; empty when the
    // file does not exist.
    const QString canonical = info.canonicalFilePath();
    if (canonical.isEmpty() || !QFileInfo(canonical).isFile()) {
        qCWarning(zvAppCoreLog) << "Include not found:" << name;
        return QString();
    }
    if (!isInside(canonical, folders)) {
        qCWarning(zvAppCoreLog) << "Include refused, outside the project folders:" << name;
        return QString();
    }
    if (budget.includes >= ZvTextIncludes::maxIncludes) {
        qCWarning(zvAppCoreLog) << "Include refused, too many includes:" << name;
        return QString();
    }
    // Opens the canonical path that was checked, not the name as written.
    QFile file(canonical);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // A file is taken whole or not at all: after 10 MiB, 6 MiB are left and a 7 MiB file is
    // refused.
    const qint64 left = ZvTextIncludes::maxTotalBytes - budget.bytes;
    if (file.size() > left) {
        qCWarning(zvAppCoreLog) << "Include refused, included text too large:" << name;
        return QString();
    }
    // The limit is repeated here because the file may have grown since its size was read.
    const QByteArray data = file.read(left);
    ++budget.includes;
    budget.bytes += data.size();
    return QString::fromUtf8(data);
}

QString resolveText(const QString &text, const ZvProject *project, const QStringList &folders, int depth,
                    Budget &budget)
{
    // The match is lazy, so two markers on one line stay separate, and "." stops at a line break,
    // so a marker has to fit on one line.
    static const QRegularExpression marker(QStringLiteral("<!-- @(.*?) -->"));
    QString result;
    qsizetype last = 0;
    auto it = marker.globalMatch(text);
    if (!it.hasNext())
        return text;
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        result += QStringView(text).mid(last, match.capturedStart() - last);
        last = match.capturedEnd();
        // The outer text has depth 0, so files nest up to eight levels; markers in the eighth are
        // dropped.
        if (depth >= ZvTextIncludes::maxDepth) {
            qCWarning(zvAppCoreLog) << "Include refused, nested too deep:" << match.captured(1).trimmed();
            continue;
        }
        const QString content = readInclude(match.captured(1), project, folders, budget);
        // Markers inside an included file are resolved too, against the same project.
        if (!content.isEmpty())
            result += resolveText(content, project, folders, depth + 1, budget);
    }
    result += QStringView(text).mid(last);
    return result;
}

} // namespace

QStringList ZvTextIncludes::allowedFolders(const ZvProject *project)
{
    QStringList folders;
    if (!project)
        return folders;
    QString projectFolder;
    const QString projectFile = project->projectFilename();
    // Only the folder has to exist, not the project file itself.
    if (!projectFile.isEmpty() && !projectFile.startsWith(QLatin1Char(':')))
        projectFolder = QFileInfo(QFileInfo(projectFile).absolutePath()).canonicalFilePath();
    const QString base = project->basePath(true);
    if (!base.isEmpty() && QDir::isAbsolutePath(base) && !base.startsWith(QLatin1Char(':'))) {
        // With the project in "/w/p", the base "/w/p/out" is kept and "/w" is dropped.
        const QString canonical = QFileInfo(base).canonicalFilePath();
        // A base path stored in a shared project file cannot widen the project beyond its
        // own folder; an unsaved project has only its base.
        const bool below = projectFile.isEmpty() ||
                           (!projectFolder.isEmpty() &&
                            (canonical == projectFolder || canonical.startsWith(projectFolder + QLatin1Char('/'))));
        if (!canonical.isEmpty() && below)
            folders << canonical;
    }
    if (!projectFolder.isEmpty() && !folders.contains(projectFolder))
        folders << projectFolder;
    return folders;
}

QString ZvTextIncludes::resolve(const QString &text, const ZvProject *project)
{
    if (!text.contains(QLatin1String("<!-- @")))
        return text;
    Budget budget;
    return resolveText(text, project, allowedFolders(project), 0, budget);
}
