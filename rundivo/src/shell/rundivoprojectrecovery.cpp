#include "shell/rundivoprojectrecovery.h"

#include "shell/rundivoshelllog.h"
#include "system/zvprocessrun.h"

#include "commonwidgets/zvmodalseam.h"
#include "controller/zvobjectprojectcontroller.h"
#include "mainwindow/dlgobjectmainwindow.h"
#include "project/file/zvobjectprojectreader.h"
#include "project/model/zvobjectproject.h"
#include "system/zvsystemtools.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QSettings>
#include <QUndoStack>

#include <algorithm>

#include <cerrno>
#include <signal.h>
#include <unistd.h>

namespace {

const QString root = QStringLiteral("project/recovery");

bool keepingOwn = false;

// The record of each window of this program; GUI thread only.
QHash<const QObject *, QString> &ownKeys()
{
    static QHash<const QObject *, QString> keys;
    return keys;
}

QString copyPathOf(const QString &key)
{
    return QDir(RundivoProjectRecovery::folder()).filePath(key.section(QLatin1Char('/'), -1) + QStringLiteral(".rdvx"));
}

// Where the record's copy may be, in the order it is tried: the recovery folder; where that
// cannot take it (a full or unwritable data folder), beside the project, where the copy's
// picture names still hold, then the home folder. The names say what the file is, and only
// these are ever read or deleted for the record.
QStringList placesOf(const QString &key, const QString &projectFile)
{
    const QString id = key.section(QLatin1Char('/'), -1);
    QStringList places{ copyPathOf(key) };
    if (!projectFile.isEmpty()) {
        const QFileInfo project(projectFile);
        places << project.absoluteDir().filePath(
            QStringLiteral("%1 (recovery copy %2).rdvx").arg(project.completeBaseName(), id));
    }
    places << QDir::home().filePath(QStringLiteral("Unsaved project (recovery copy %1).rdvx").arg(id));
    return places;
}

// The copy each record of this run has written; GUI thread only.
QHash<QString, QString> &ownCopies()
{
    static QHash<QString, QString> copies;
    return copies;
}

void forgetKey(const QString &key)
{
    QSettings settings;
    QStringList copies{ copyPathOf(key), ownCopies().take(key) };
    const QString recorded = settings.value(key + QStringLiteral("/copy")).toString();
    if (placesOf(key, settings.value(key + QStringLiteral("/file")).toString()).contains(recorded))
        copies << recorded;
    for (const QString &copy : std::as_const(copies)) {
        if (!copy.isEmpty())
            QFile::remove(copy);
    }
    settings.remove(key);
    settings.sync();
}

void forgetOwn()
{
    if (keepingOwn)
        return;
    QHash<const QObject *, QString> &keys = ownKeys();
    for (const QString &key : std::as_const(keys))
        forgetKey(key);
    keys.clear();
}

QString keyFor(DlgObjectMainWindow *window)
{
    QHash<const QObject *, QString> &keys = ownKeys();
    if (const auto found = keys.constFind(window); found != keys.constEnd())
        return *found;
    if (keys.isEmpty() && QCoreApplication::instance()) {
        static bool connected = false;
        // A normal end needs no recovery: the projects were saved or their changes dropped.
        if (!connected)
            QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] { forgetOwn(); });
        connected = true;
    }
    // A record a run of an earlier boot with the same process id left is not overwritten.
    QSettings settings;
    const QString prefix = root + QLatin1Char('/') + QString::number(QCoreApplication::applicationPid());
    QString key;
    for (int n = 1;; ++n) {
        key = prefix + QLatin1Char('-') + QString::number(n);
        if (!settings.contains(key + QStringLiteral("/copy")) && !QFileInfo::exists(copyPathOf(key)) &&
            std::find(keys.cbegin(), keys.cend(), key) == keys.cend())
            break;
    }
    keys.insert(window, key);
    // A window that goes was saved or its changes dropped; at a signal's end none goes.
    const QObject *gone = window;
    QObject::connect(window, &QObject::destroyed, [gone] {
        const QString own = ownKeys().take(gone);
        if (!own.isEmpty() && !keepingOwn)
            forgetKey(own);
    });
    // Saved (or undone back to the saved state): the copy is no longer needed. A stack emptied
    // (another project opened) leaves the record to the end of the run.
    const QPointer<DlgObjectMainWindow> guarded(window);
    if (window->controller()) {
        QUndoStack *stack = window->controller()->undoStack();
        QObject::connect(stack, &QUndoStack::cleanChanged, window, [guarded, stack](bool clean) {
            if (!clean || !guarded || stack->count() == 0)
                return;
            const QString own = ownKeys().take(guarded.data());
            if (!own.isEmpty())
                forgetKey(own);
        });
    }
    return key;
}

RundivoProjectRecovery::Record readRecord(QSettings &settings, const QString &key)
{
    RundivoProjectRecovery::Record record;
    record.key = key;
    record.projectFile = settings.value(key + QStringLiteral("/file")).toString();
    record.copy = settings.value(key + QStringLiteral("/copy")).toString();
    record.time = settings.value(key + QStringLiteral("/time")).toDateTime();
    return record;
}

} // namespace

QString RundivoProjectRecovery::folder()
{
    return getAppDataSubDirectory(QStringLiteral("ZevrinSoftware/Recovery")).absolutePath();
}

ZvResult<> RundivoProjectRecovery::keep(DlgObjectMainWindow *window)
{
    const ZvObjectProjectSPtr project = window ? window->objectProject() : ZvObjectProjectSPtr();
    const QSharedPointer<ZvObjectProjectController> controller = window ? window->controller() : nullptr;
    if (!project || !controller)
        return {};
    if (controller->isClean()) {
        const QString own = ownKeys().take(window);
        if (!own.isEmpty())
            forgetKey(own);
        return {};
    }
    const QString key = keyFor(window);
    const QString file =
        project->projectFilename().isEmpty() ? QString() : QFileInfo(project->projectFilename()).absoluteFilePath();
    // The hotspots and masks live as objects until a save writes them into the document.
    project->writeObjectElements();
    QString &own = ownCopies()[key];
    QString copy;
    QStringList failures;
    for (const QString &place : placesOf(key, file)) {
        const QFileInfo info(place);
        // Never over a file of the user's that happens to have the name.
        if (place != own && place != copyPathOf(key) && (info.exists() || info.isSymLink()))
            continue;
        if (!QDir().mkpath(info.absolutePath())) {
            failures << tr("Could not make the folder %1.").arg(QDir::toNativeSeparators(info.absolutePath()));
            continue;
        }
        if (const ZvResult<> written = project->saveConfigAs(place); !written) {
            failures << written.error();
            continue;
        }
        copy = place;
        break;
    }
    if (copy.isEmpty())
        return ZvError(failures.join(QLatin1Char(' ')));
    // An earlier copy of this run elsewhere is no longer the one on record.
    if (!own.isEmpty() && own != copy)
        QFile::remove(own);
    own = copy;
    if (copy != copyPathOf(key))
        qCWarning(zvShellLog).noquote() << "the recovery folder could not take the copy:" << failures.join(' ')
                                        << "- kept in" << copy;
    QSettings settings;
    settings.setValue(key + QStringLiteral("/file"), file);
    settings.setValue(key + QStringLiteral("/copy"), copy);
    settings.setValue(key + QStringLiteral("/time"), QDateTime::currentDateTime());
    ZvProcessRun::writeStamp(settings, key);
    settings.sync();
    // The copy stays: it is the work, and its name says what it is.
    if (settings.status() != QSettings::NoError)
        return ZvError(tr("Could not write the settings file %1; the changes are in %2, which the next start "
                          "will not offer.")
                           .arg(QDir::toNativeSeparators(settings.fileName()), QDir::toNativeSeparators(copy)));
    qCDebug(zvShellLog).noquote() << "project recovery copy" << copy;
    return {};
}

void RundivoProjectRecovery::keepOwnRecords() { keepingOwn = true; }

QList<RundivoProjectRecovery::Record> RundivoProjectRecovery::pending()
{
    QList<Record> records;
    QSettings settings;
    settings.beginGroup(root);
    const QStringList groups = settings.childGroups();
    settings.endGroup();
    for (const QString &group : groups) {
        const QString key = root + QLatin1Char('/') + group;
        if (ZvProcessRun::stampAlive(settings, key))
            continue;
        const Record record = readRecord(settings, key);
        // Only a copy at one of the record's own places is read, never a file a changed setting
        // points at.
        const QFileInfo copy(record.copy);
        if (copy.isSymLink() || !copy.isFile() ||
            !placesOf(key, record.projectFile).contains(copy.absoluteFilePath())) {
            forgetKey(key);
            continue;
        }
        records << record;
    }
    std::sort(records.begin(), records.end(), [](const Record &a, const Record &b) { return a.time < b.time; });
    return records;
}

QList<RundivoProjectRecovery::Record> RundivoProjectRecovery::pending(const QString &projectFile)
{
    const QString wanted = QFileInfo(projectFile).absoluteFilePath();
    QList<Record> records = pending();
    records.erase(
        std::remove_if(records.begin(), records.end(),
                       [&wanted](const Record &r) { return r.projectFile.isEmpty() || r.projectFile != wanted; }),
        records.end());
    return records;
}

void RundivoProjectRecovery::forget(const Record &record) { forgetKey(record.key); }

ZvResult<> RundivoProjectRecovery::restore(const Record &record, DlgObjectMainWindow *window)
{
    const ZvObjectProjectSPtr project = window ? window->objectProject() : ZvObjectProjectSPtr();
    const QSharedPointer<ZvObjectProjectController> controller = window ? window->controller() : nullptr;
    if (!project || !controller)
        return ZvError(QString());
    QFile file(record.copy);
    if (!file.open(QIODevice::ReadOnly))
        return ZvError(file.errorString());
    if (file.size() > ZvObjectProjectReader::maxFileSize)
        return ZvError(tr("The recovery copy is too large."));
    const QString text = QString::fromUtf8(file.readAll());
    // The name first: the copy's relative picture names are the project folder's.
    const QString before = project->projectFilename();
    project->setProjectFilename(record.projectFile);
    if (const ZvResult<> read = project->initFromConfigString(text); !read) {
        project->setProjectFilename(before);
        return read;
    }
    project->readObjectElements();
    emit project->objectProjectChanged();
    emit project->basePathChanged();
    // Not saved: closing asks, Save writes the project file.
    controller->clearUndoStack();
    controller->undoStack()->resetClean();
    project->loadThumbnails({});
    project->emitImagesUpdated();
    window->updateLabels();
    return {};
}

int RundivoProjectRecovery::offer(const QList<Record> &records, QWidget *parent, const Target &target)
{
    // A question's loop may run another offer (an open, the start): each record is asked once.
    static QSet<QString> asking;
    int restored = 0;
    for (const Record &record : records) {
        if (asking.contains(record.key) || !QSettings().contains(record.key + QStringLiteral("/copy")))
            continue;
        const QString name =
            record.projectFile.isEmpty() ? tr("an untitled project") : QDir::toNativeSeparators(record.projectFile);
        QMessageBox box(QMessageBox::Question, tr("Recover Project"),
                        tr("Rundivo ended before the changes to %1 were saved. A recovery "
                           "copy from %2 holds them.")
                            .arg(name, QLocale().toString(record.time, QLocale::ShortFormat)),
                        QMessageBox::NoButton, parent);
        QPushButton *restore = box.addButton(tr("Restore"), QMessageBox::AcceptRole);
        box.addButton(tr("Discard"), QMessageBox::RejectRole);
        box.setDefaultButton(restore);
        asking.insert(record.key);
        ZvModalSeam::exec(&box);
        asking.remove(record.key);
        // Unanswered (the run ended meanwhile): asked again next time.
        if (!box.clickedButton())
            continue;
        if (box.clickedButton() != restore) {
            forget(record);
            continue;
        }
        DlgObjectMainWindow *window = target(record);
        const ZvResult<> done = window ? RundivoProjectRecovery::restore(record, window) : ZvError(QString());
        if (done) {
            forget(record);
            ++restored;
            continue;
        }
        // Asked once; a copy that would not open stays on the disk for the user.
        QSettings().remove(record.key);
        QMessageBox failed(QMessageBox::Warning, tr("Error"),
                           tr("The recovery copy of %1 could not be opened: %2\nIt stays in %3.")
                               .arg(name, done.error(), QDir::toNativeSeparators(record.copy)),
                           QMessageBox::Ok, window ? static_cast<QWidget *>(window) : parent);
        ZvModalSeam::exec(&failed);
    }
    return restored;
}
