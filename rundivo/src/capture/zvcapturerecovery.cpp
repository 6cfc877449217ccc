#include "capture/zvcapturerecovery.h"

#include "project/model/zvobjectimage.h"
#include "project/model/zvobjectproject.h"
#include "project/undo/zvobjectprojectediting.h"

#include "system/zvcheckedfile.h"
#include "system/zvprocessrun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>
#include <QSettings>

#include <algorithm>

#include <cerrno>

#include <signal.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(zvCaptureRecoveryLog, "rundivo.capture.recovery")

namespace ZvCaptureRecovery {

namespace {

const QString root = QStringLiteral("capture/recovery");

// On the disk at once, and under its name: the point is to outlive a crash or a power cut, and
// the file is replaced through a rename that only a sync of its folder keeps.
bool syncStore(QSettings &store)
{
    store.sync();
    const ZvResult<> synced = store.status() == QSettings::NoError
                                  ? ZvCheckedFile::syncFile(store.fileName())
                                  : ZvResult<>(ZvError(QStringLiteral("Could not write %1").arg(store.fileName())));
    if (!synced)
        qCWarning(zvCaptureRecoveryLog, "%s", qPrintable(synced.error()));
    return bool(synced);
}

// The records in the store, from where older versions kept them: the application's settings.
void moveEarlierRecords(QSettings &store)
{
    QSettings settings;
    settings.beginGroup(root);
    const QStringList keys = settings.allKeys();
    settings.endGroup();
    if (keys.isEmpty())
        return;
    for (const QString &key : keys)
        store.setValue(root + QLatin1Char('/') + key, settings.value(root + QLatin1Char('/') + key));
    // Durable where they go before they leave where they were.
    if (syncStore(store))
        settings.remove(root);
}

QString cellText(const Cell &cell)
{
    return QStringLiteral("%1,%2,%3\t%4").arg(cell.column).arg(cell.row).arg(cell.state).arg(cell.file);
}

bool parseCell(const QString &text, Cell *cell)
{
    const int tab = text.indexOf(QLatin1Char('\t'));
    const QStringList place = text.left(tab).split(QLatin1Char(','));
    if (tab < 0 || place.size() != 3)
        return false;
    bool ok[3] = {};
    cell->column = place.at(0).toInt(&ok[0]);
    cell->row = place.at(1).toInt(&ok[1]);
    cell->state = place.at(2).toInt(&ok[2]);
    cell->file = text.mid(tab + 1);
    return ok[0] && ok[1] && ok[2] && !cell->file.isEmpty();
}

// The record of each project of this program, by the project it keeps; GUI thread only.
QHash<const ZvObjectProject *, QString> &ownKeys()
{
    static QHash<const ZvObjectProject *, QString> keys;
    return keys;
}

QString keyFor(const ZvObjectProject &project)
{
    QHash<const ZvObjectProject *, QString> &keys = ownKeys();
    if (const auto found = keys.constFind(&project); found != keys.constEnd())
        return *found;
    if (keys.isEmpty() && QCoreApplication::instance()) {
        // A normal end needs no recovery: the project was saved or its changes dropped.
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] { forgetOwn(); });
    }
    static int counter = 0;
    const QString key =
        root + QLatin1Char('/') + QString::number(qint64(::getpid())) + QLatin1Char('-') + QString::number(++counter);
    keys.insert(&project, key);
    // Another project made later at the same address has a record of its own.
    const ZvObjectProject *gone = &project;
    QObject::connect(&project, &QObject::destroyed, [gone] { ownKeys().remove(gone); });
    return key;
}

} // namespace

QString storeFile()
{
    const QFileInfo settings(QSettings().fileName());
    return settings.dir().filePath(settings.completeBaseName() + QStringLiteral("-capture-recovery.ini"));
}

Entry entry(const ZvObjectProject &project, const QSharedPointer<ZvObjectImage> &image, const QString &file)
{
    const QString projectFile = project.projectFilename();
    return { keyFor(project),
             projectFile.isEmpty() ? QString() : QFileInfo(projectFile).absoluteFilePath(),
             { image->getColumn(), image->getRow(), image->getState(), QFileInfo(file).absoluteFilePath() },
             storeFile() };
}

void write(const Entry &entry)
{
    QSettings settings(entry.store, QSettings::IniFormat);
    QStringList cells = settings.value(entry.key + QStringLiteral("/cells")).toStringList();
    const QString place = cellText(entry.cell).section(QLatin1Char('\t'), 0, 0) + QLatin1Char('\t');
    // A shot taken again replaces the cell's earlier picture.
    cells.erase(std::remove_if(cells.begin(), cells.end(), [&place](const QString &c) { return c.startsWith(place); }),
                cells.end());
    cells << cellText(entry.cell);
    settings.setValue(entry.key + QStringLiteral("/project"), entry.projectFile);
    ZvProcessRun::writeStamp(settings, entry.key);
    settings.setValue(entry.key + QStringLiteral("/time"), QDateTime::currentDateTime());
    settings.setValue(entry.key + QStringLiteral("/cells"), cells);
    syncStore(settings);
}

QList<Record> pending(const ZvObjectProject &project, const QString &projectFile)
{
    QList<Record> records;
    const QString wanted = projectFile.isEmpty() ? QString() : QFileInfo(projectFile).absoluteFilePath();
    QSettings settings(storeFile(), QSettings::IniFormat);
    moveEarlierRecords(settings);
    settings.beginGroup(root);
    const QStringList groups = settings.childGroups();
    settings.endGroup();
    for (const QString &group : groups) {
        const QString key = root + QLatin1Char('/') + group;
        // A process id alone names whatever runs under it now: the stamp tells.
        if (ZvProcessRun::stampAlive(settings, key))
            continue;
        if (settings.value(key + QStringLiteral("/project")).toString() != wanted)
            continue;
        Record record;
        record.key = key;
        record.projectFile = wanted;
        record.time = settings.value(key + QStringLiteral("/time")).toDateTime();
        for (const QString &text : settings.value(key + QStringLiteral("/cells")).toStringList()) {
            Cell cell;
            if (!parseCell(text, &cell) || !QFileInfo(cell.file).isFile())
                continue;
            const QSharedPointer<ZvObjectImage> image = project.image(cell.column, cell.row, cell.state, 0);
            // A project saved after the shot already names it.
            if (image && !image->fileName.isEmpty() &&
                QFileInfo(image->expandFilename()).absoluteFilePath() == cell.file)
                continue;
            record.cells << cell;
        }
        if (record.cells.isEmpty())
            forget(key);
        else
            records << record;
    }
    return records;
}

int restore(const Record &record, ZvObjectProject &project, ZvObjectProjectEditing &editing)
{
    int restored = 0;
    for (const Cell &cell : record.cells) {
        const QSharedPointer<ZvObjectImage> image = project.image(cell.column, cell.row, cell.state, 0);
        if (!image || !QFileInfo(cell.file).isFile())
            continue;
        editing.slotReplaceInputImage(image, cell.file);
        ++restored;
    }
    return restored;
}

void forget(const QString &key)
{
    QSettings settings(storeFile(), QSettings::IniFormat);
    settings.remove(key);
    settings.sync();
}

void forgetOwn()
{
    QHash<const ZvObjectProject *, QString> &keys = ownKeys();
    for (const QString &key : std::as_const(keys))
        forget(key);
    keys.clear();
}

} // namespace ZvCaptureRecovery
