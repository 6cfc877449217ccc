/*
 * Writes dated copies of a skin in a background job, limits how many stay in the folder, and keeps
 * settings records from which a later run can offer recovery. start() clones the skin, makes room,
 * picks a free path and queues the save. handleFinished(), reached from the job's finish callback
 * or from wait(), takes the result, prunes again and updates the record. m_running guards this
 * cycle, so an object has one write under way at a time. pendingRecords() later reads the same
 * settings group and sorts out which records are still usable.
 */
#include "skineditor/window/skinautobackup.h"

#include "app/core/zvproject.h"
#include "core/zvrun.h"
#include "skin/skin.h"
#include "skineditor/controller/zvskineditorlog.h"
#include "system/zvprocessrun.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDirIterator>
#include <QRegularExpression>
#include <QSettings>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>

namespace {

// One clock serves all instances. While it is empty, now() falls back to the system time.
SkinAutoBackup::Clock &clockSlot()
{
    static SkinAutoBackup::Clock clock;
    return clock;
}

// Must stay in step with backupName(): a name that does not match here is invisible to backups(),
// so prune() would never delete it. Only the digit layout is checked, not whether the date exists.
const QRegularExpression &backupPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral("^skin-\\d{4}-\\d{2}-\\d{2}\\(\\d{2}-\\d{2}-\\d{2}\\)(_\\d+)?\\.zvsk$"));
    return pattern;
}

// What a write killed half-way leaves: the temporary file beside the backup it was to become
// (named only where the file system has no unnamed temporaries; older versions used six letters).
const QRegularExpression &partialPattern()
{
    // The part after ".zvsk." is required, so "skin-2024-05-01(10-20-30).zvsk.Ab12Cd" matches
    // while the finished "skin-2024-05-01(10-20-30).zvsk" does not, and removePartials() leaves
    // complete backups alone.
    static const QRegularExpression pattern(QStringLiteral(
        "^skin-\\d{4}-\\d{2}-\\d{2}\\(\\d{2}-\\d{2}-\\d{2}\\)(_\\d+)?\\.zvsk\\.([A-Za-z0-9]{6}|~\\d+-\\d+)$"));
    return pattern;
}

const QString recordGroup = QStringLiteral("skineditor/recovery");

// Tells apart the windows of one process: with process id 4711 their record keys are 4711-1,
// 4711-2 and so on.
int nextRecordSerial()
{
    static std::atomic<int> serial{ 0 };
    return ++serial;
}

bool insideFolder(const QString &path, const QString &folder)
{
    // Canonical paths resolve links and "..", and are empty for something that does not exist, so
    // a missing backup or folder gives false. The file must lie directly in the folder; one in a
    // subfolder is refused.
    const QString canonicalFile = QFileInfo(path).canonicalFilePath();
    const QString canonicalFolder = QDir(folder).canonicalPath();
    if (canonicalFile.isEmpty() || canonicalFolder.isEmpty())
        return false;
    return QFileInfo(canonicalFile).absolutePath() == canonicalFolder;
}

bool loadsAsSkin(const QString &path)
{
    QSharedPointer<Skin> skin(new Skin());
    skin->selfRef = skin;
    return bool(skin->load(path));
}

} // namespace

SkinAutoBackup::SkinAutoBackup(QObject *parent)
    : QObject(parent)
    , recordKey(QStringLiteral("%1-%2").arg(QCoreApplication::applicationPid()).arg(nextRecordSerial()))
{
}

// Runs while the members still exist, so a pending write is recorded and finished() is emitted
// before the object goes.
SkinAutoBackup::~SkinAutoBackup() { wait(); }

void SkinAutoBackup::setClock(Clock clock) { clockSlot() = std::move(clock); }

QDateTime SkinAutoBackup::now() { return clockSlot() ? clockSlot()() : QDateTime::currentDateTime(); }

QString SkinAutoBackup::backupName(const QDateTime &time, int n)
{
    // "skin" is kept out of the format string, where its s would be read as seconds.
    const QString stamp = time.toString(QStringLiteral("-yyyy-MM-dd(hh-mm-ss)"));
    return QStringLiteral("skin") + stamp + (n > 1 ? QStringLiteral("_%1").arg(n) : QString()) +
           QStringLiteral(".zvsk");
}

bool SkinAutoBackup::isBackupName(const QString &name) { return backupPattern().match(name).hasMatch(); }

QString SkinAutoBackup::freeBackupPath(const QDir &folder, const QDateTime &time)
{
    for (int n = 1;; ++n) {
        const QString path = folder.filePath(backupName(time, n));
        // exists() follows links and is false for one whose target is gone, so the link test is
        // needed to treat that name as taken.
        if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
            return path;
    }
}

QFileInfoList SkinAutoBackup::backups(const QDir &folder)
{
    QFileInfoList found;
    const QFileInfoList entries = folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &info : entries) {
        if (info.isSymLink() || !info.isFile() || !isBackupName(info.fileName()))
            continue;
        found.append(info);
    }
    // Names settle equal modification times. Since '_' sorts after '.', the "_2" file of a second
    // counts as newer than the unnumbered one.
    std::sort(found.begin(), found.end(), [](const QFileInfo &a, const QFileInfo &b) {
        const QDateTime ta = a.lastModified();
        const QDateTime tb = b.lastModified();
        if (ta != tb)
            return ta > tb;
        return a.fileName() > b.fileName();
    });
    return found;
}

int SkinAutoBackup::prune(const QDir &folder, int count, const QString &keep)
{
    count = std::max(count, 1);
    const QString kept = QFileInfo(keep).absoluteFilePath();
    QFileInfoList others;
    for (const QFileInfo &info : backups(folder)) {
        if (info.absoluteFilePath() != kept)
            others.append(info);
    }
    // The kept backup is one of count.
    int removed = 0;
    // The list is newest first, so takeLast() yields the oldest. With count 10 and twelve others,
    // three go and nine stay; the tenth place belongs to the kept backup or, when start() calls,
    // to the one about to be written.
    while (others.size() > count - 1) {
        const QFileInfo oldest = others.takeLast();
        // A file that cannot be removed has already left the list, so the loop still ends and the
        // file stays until a later prune.
        if (QFile::remove(oldest.absoluteFilePath()))
            ++removed;
        else
            qCWarning(zvSkinEditorLog).noquote() << "Auto-backup: cannot remove" << oldest.absoluteFilePath();
    }
    return removed;
}

int SkinAutoBackup::removePartials(const QDir &folder)
{
    int removed = 0;
    const QFileInfoList entries = folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &info : entries) {
        if (info.isSymLink() || !partialPattern().match(info.fileName()).hasMatch())
            continue;
        if (QFile::remove(info.absoluteFilePath()))
            ++removed;
    }
    return removed;
}

QString SkinAutoBackup::backupFolder()
{
    QSettings settings;
    const QString stored = settings.value(QStringLiteral("general/autobackupfolder")).toString();
    return stored.isEmpty() ? ZvProject::autoBackupDir().absolutePath() : stored;
}

int SkinAutoBackup::backupCount()
{
    QSettings settings;
    // A stored value that is no number converts to 0 and is raised to 1 as well.
    return std::max(1, settings.value(QStringLiteral("general/autobackupcount"), 10).toInt());
}

bool SkinAutoBackup::start(Skin *skin, const QString &fileName)
{
    // A null skin is refused too, before any state changes.
    if (m_running || !skin)
        return false;
    // The copy is taken here, on the GUI thread, so that no edit can change it while it is written.
    m_copy.reset(new Skin());
    m_copy->selfRef = m_copy;
    m_copy->clone(skin);
    m_fileName = fileName;
    const QDir folder(backupFolder());
    // Room is made first: a program killed between the write and its pruning still leaves at
    // most the count, and only the oldest ones go.
    prune(folder, backupCount(), QString());
    m_path = freeBackupPath(folder, now());
    m_result = -1;
    // The job gets its own reference and path by value, so the worker reads no member of this
    // object.
    const QSharedPointer<Skin> copy = m_copy;
    const QString path = m_path;
    m_running = true;
    // 0 stands for a completed save and 1 for a failed one; handleFinished() takes only 0 as
    // written.
    m_job = zvRun(ZvJobKind::Background, [copy, path] { return copy->save(path, false) ? 0 : 1; });
    // A write that wait() took already is not taken again when the next one runs.
    zvOnFinished(m_job, this, [this, serial = ++m_serial](int) {
        // Example: wait() handles write 1 and start() begins write 2. The late callback of write 1
        // carries serial 1 while m_serial is 2, so it does not block on the new job.
        if (serial == m_serial)
            handleFinished();
    });
    return true;
}

void SkinAutoBackup::wait()
{
    if (!m_running)
        return;
    // The blocking happens in m_job.result(). The callback that arrives afterwards finds m_running
    // false and does nothing.
    handleFinished();
}

void SkinAutoBackup::handleFinished()
{
    if (!m_running)
        return;
    // Still queued, the write runs here.
    m_result = m_job.result();
    zvTsanPooledFinished();
    // Cleared before the signal goes out, so a slot called directly by finished() can start the
    // next backup.
    m_running = false;
    m_job = QFuture<int>();
    m_copy.reset();
    const bool written = m_result == 0;
    if (written) {
        lastGood = m_path;
        // The folder comes from the written path, because the setting may have changed since
        // start().
        prune(QFileInfo(m_path).absoluteDir(), backupCount(), m_path);
        QSettings settings;
        const QString group = recordGroup + QLatin1Char('/') + recordKey + QLatin1Char('/');
        settings.setValue(group + QStringLiteral("file"), m_fileName);
        settings.setValue(group + QStringLiteral("backup"), m_path);
        settings.setValue(group + QStringLiteral("time"), now());
        ZvProcessRun::writeStamp(settings, recordGroup + QLatin1Char('/') + recordKey);
        // This entry lies outside the per-window records: each good backup of any window
        // overwrites it, and removeRecord() leaves it in place.
        settings.setValue(QStringLiteral("general/autobackupskin"), QStringList{ m_fileName, m_path });
    } else {
        qCWarning(zvSkinEditorLog).noquote() << "Auto-backup: cannot write" << m_path << "- result" << m_result;
    }
    emit finished(written, m_path);
}

// Takes the window out of what pendingRecords() can offer; the backup files stay. A later
// successful write stores the record again.
void SkinAutoBackup::removeRecord()
{
    QSettings settings;
    settings.remove(recordGroup + QLatin1Char('/') + recordKey);
}

QList<SkinRecoveryRecord> SkinRecovery::pendingRecords()
{
    const QString folder = SkinAutoBackup::backupFolder();
    SkinAutoBackup::removePartials(QDir(folder));
    QList<SkinRecoveryRecord> records;
    QSettings settings;
    settings.beginGroup(recordGroup);
    // The keys are copied before the loop, so forget() can delete groups while it runs. The group
    // is closed because the reads below use full paths.
    const QStringList keys = settings.childGroups();
    settings.endGroup();
    for (const QString &key : keys) {
        const QString group = recordGroup + QLatin1Char('/') + key + QLatin1Char('/');
        SkinRecoveryRecord record;
        record.key = key;
        record.fileName = settings.value(group + QStringLiteral("file")).toString();
        record.backup = settings.value(group + QStringLiteral("backup")).toString();
        record.time = settings.value(group + QStringLiteral("time")).toDateTime();
        record.pid = settings.value(group + QStringLiteral("pid")).toLongLong();
        // The boot and start time tell a dead run from a live one whose id came round again.
        if (ZvProcessRun::stampAlive(settings, recordGroup + QLatin1Char('/') + key))
            continue;
        // The folder test comes first, so a path outside the backup folder is never loaded. After
        // a change of the folder setting, records pointing to the old folder are therefore
        // forgotten, though their files remain.
        if (!insideFolder(record.backup, folder) || !loadsAsSkin(record.backup)) {
            forget(key);
            continue;
        }
        records.append(record);
    }
    return records;
}

void SkinRecovery::forget(const QString &key)
{
    QSettings settings;
    settings.remove(recordGroup + QLatin1Char('/') + key);
}
