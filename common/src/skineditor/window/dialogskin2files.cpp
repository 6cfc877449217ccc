#include "app/gui/zvapplication.h"
#include "commonwidgets/zvmodalseam.h"
#include "core/zvrun.h"
#include "skin/model/skinmodel2.h"
#include "skin/skinfileprogress.h"
#include "skineditor/canvas/skineditor2.h"
#include "skineditor/properties/skinproperties.h"
#include "skineditor/window/dialogskin2.h"
#include "skineditor/window/floatingdialog.h"
#include "skineditor/window/skinautobackup.h"
#include "widgets/zvfilepathtools.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QMetaMethod>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QSplitter>
#include <QStandardPaths>
#include <QTimer>
#include <QUndoStack>

#include <memory>
#include <optional>

namespace {

const QString skinFilter() { return DialogSkin2::tr("Zevrin Skin (*.zvsk)"); }

int askBox(QMessageBox::Icon icon, const QString &title, const QString &text, QMessageBox::StandardButtons buttons,
           QMessageBox::StandardButton defaultButton = QMessageBox::NoButton)
{
    QMessageBox box(icon, title, text, buttons);
    box.setDefaultButton(defaultButton);
    return ZvModalSeam::exec(&box);
}

// A copy the program installed of one of its own skins. It stays as shipped, so that every
// output made with it looks the same; edits go to a copy under another name.
bool isBuiltInSkin(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    const QString folder = Skin::defaultSkinDirectory(false).canonicalPath();
    return QFile::exists(QStringLiteral(":/resources/skins/") + info.fileName()) && !folder.isEmpty() &&
           QFileInfo(info.absolutePath()).canonicalFilePath() == folder;
}

// "Name 2.zvsk", "Name 3.zvsk", ...: the first that no file has in the same folder.
QString freeSkinName(const QString &path)
{
    const QFileInfo info(path);
    for (int n = 2;; ++n) {
        const QString name = info.absoluteDir().filePath(
            QStringLiteral("%1 %2.%3").arg(info.completeBaseName()).arg(n).arg(QStringLiteral("zvsk")));
        if (!QFileInfo::exists(name))
            return name;
    }
}

void tellBuiltIn(const QString &path)
{
    askBox(QMessageBox::Information, DialogSkin2::tr("Save Skin"),
           DialogSkin2::tr("%1 is a built-in skin: save a copy under another name")
               .arg(QFileInfo(path).completeBaseName()),
           QMessageBox::Ok);
}

// Files and skins from which on an open or a save may take longer than 100 ms on a slow machine.
constexpr qint64 largeFileBytes = 64 * 1024;
constexpr int largeSkinElements = 500;

// Runs work as a Background job. A large job shows a window-modal progress dialog (through the
// modal seam) whose Cancel sets progress->cancelled; a small one is waited for (a job still
// queued then runs on this thread). Chosen by size, not by the clock, so that the same file
// always behaves the same. Returns when the job has ended, or with keepGoing at once on Cancel
// (the job then ends on its own and drops what it made). True unless cancelled.
bool runFileJob(QWidget *parent, const QString &label, const std::shared_ptr<SkinFileProgress> &progress,
                std::function<void()> work, bool keepGoing, bool large)
{
    QFuture<void> job = zvRun(ZvJobKind::Background, std::move(work));
    if (large) {
        QProgressDialog dialog(label, DialogSkin2::tr("Cancel"), 0, 100, parent);
        dialog.setWindowModality(Qt::WindowModal);
        dialog.setAutoClose(false);
        dialog.setAutoReset(false);
        dialog.setMinimumDuration(0);
        dialog.setValue(progress->percent.load());
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, &dialog,
                         [&dialog, progress] { dialog.setValue(qBound(0, progress->percent.load(), 99)); });
        zvOnFinished(job, &dialog, [&dialog] { dialog.done(QDialog::Accepted); });
        QObject::connect(&dialog, &QProgressDialog::canceled, &dialog, [progress] { progress->cancelled.store(true); });
        tick.start(50);
        if (!job.isFinished())
            ZvModalSeam::exec(&dialog);
        tick.stop();
    }
    if (progress->cancelled.load() && keepGoing && !job.isFinished())
        return false;
    job.waitForFinished();
    zvTsanPooledFinished();
    return !progress->cancelled.load();
}

} // namespace

// New, open, load

void DialogSkin2::newFile()
{
    if (!checkModifiedSave())
        return;
    fileName.clear();
    model->fileName.clear();
    model->deselect();
    model->clear();
    if (vrMode)
        model->setWindowSize(800, 600);
    model->elementsDropped = false;
    undoStack->clear();
    properties->slotSkinChanged();
    model->update();
    setSkinEditorTitle();
    notifySkinChanged(false);
}

void DialogSkin2::openFile()
{
    const QString start = Skin::defaultSkinDirectory(vrMode).absolutePath();
    if (!checkModifiedSave())
        return;
    const QString path = ZvFilePath::chooseFile(nullptr, tr("Open Skin"), start, skinFilter(), true);
    raise();
    if (path.isEmpty())
        return;
    model->deselect();
    if (!loadFile(path, QString(), false))
        return;
    addRecentFile(path);
    notifySkinChanged(false);
}

bool DialogSkin2::readSkin(const QString &path)
{
    // The file is read into a skin of its own, so that Cancel or a failure leaves the open skin
    // as it was; the elements are no QObjects, so the GUI thread takes them over as they are.
    struct Job
    {
        QSharedPointer<Skin> skin;
        std::optional<ZvResult<SkinOpened>> result;
    };
    auto job = std::make_shared<Job>();
    job->skin.reset(new Skin(model->project.toStrongRef()));
    job->skin->selfRef = job->skin;
    auto progress = std::make_shared<SkinFileProgress>();
    const bool done = runFileJob(
        this, tr("Opening %1...").arg(QFileInfo(path).fileName()), progress,
        [job, path, progress] { job->result = job->skin->load(path, progress.get()); }, true,
        QFileInfo(path).size() >= largeFileBytes);
    if (!done)
        return false;
    const ZvResult<SkinOpened> &result = *job->result;
    if (!result) {
        askBox(QMessageBox::Critical, tr("Loading Skin"), result.error(), QMessageBox::Ok);
        return false;
    }
    model->adoptLoaded(*job->skin);
    QStringList warnings = result->warnings;
    warnings.removeDuplicates();
    if (!warnings.isEmpty())
        askBox(QMessageBox::Warning, tr("Loading Skin"), warnings.join(QStringLiteral("\n\n")), QMessageBox::Ok);
    return true;
}

bool DialogSkin2::loadFile(QString path, QString name, bool useName)
{
    // A failed load changes nothing, so that a later Save never writes this skin under the
    // failed file's name.
    if (!readSkin(path)) {
        model->update();
        return false;
    }
    properties->slotSkinChanged();
    if (model->version > 5) {
        askBox(QMessageBox::Warning, tr("Warning"),
               tr("This skin file was created with a newer version of Kalvero.\nSome features may not work."),
               QMessageBox::Ok);
    }
    fileName = useName ? name : path;
    model->fileName = fileName;
    currentSkinFile = fileName;
    setWindowFilePath(fileName);
    // The stack is emptied first: the title's modified mark is taken from it.
    undoStack->clear();
    setSkinEditorTitle();
    model->update();
    return true;
}

bool DialogSkin2::openRecoveredBackup(const QString &backupPath, const QString &originalFile)
{
    if (!readSkin(backupPath))
        return false;
    fileName = originalFile;
    model->fileName = originalFile;
    currentSkinFile = originalFile;
    setWindowFilePath(originalFile);
    undoStack->clear();
    // Modified, so that closing asks and Save writes the original file.
    undoStack->resetClean();
    model->update();
    setSkinEditorTitle();
    return true;
}

QList<DialogSkin2 *> DialogSkin2::offerRecovery(QSharedPointer<ZvProject> project, QWidget *parent)
{
    static bool offered = false;
    QList<DialogSkin2 *> opened;
    if (offered)
        return opened;
    offered = true;
    for (const SkinRecoveryRecord &record : SkinRecovery::pendingRecords()) {
        const QString name =
            record.fileName.isEmpty() ? tr("an untitled skin") : QDir::toNativeSeparators(record.fileName);
        QMessageBox box(QMessageBox::Question, tr("Recover Skin"),
                        tr("The skin editor did not close normally. A backup of %1 from %2 is available.")
                            .arg(name, QLocale().toString(record.time, QLocale::ShortFormat)),
                        QMessageBox::NoButton, parent);
        QPushButton *open = box.addButton(tr("Open Backup"), QMessageBox::AcceptRole);
        box.addButton(tr("Discard"), QMessageBox::RejectRole);
        box.setDefaultButton(open);
        ZvModalSeam::exec(&box);
        SkinRecovery::forget(record.key);
        if (box.clickedButton() != open)
            continue;
        auto *window = new DialogSkin2(nullptr, project, false, false);
        if (!window->openRecoveredBackup(record.backup, record.fileName)) {
            delete window;
            continue;
        }
        window->show();
        opened.append(window);
    }
    return opened;
}

// Save

ZvResult<> DialogSkin2::writeSkin(const QString &name)
{
    // A copy is written, as the backups are: the document may be painted and read meanwhile.
    QSharedPointer<Skin> copy(new Skin(model->project.toStrongRef()));
    copy->selfRef = copy;
    copy->clone(model.data());
    model->assignUid();
    auto progress = std::make_shared<SkinFileProgress>();
    auto result = std::make_shared<std::optional<ZvResult<>>>();
    runFileJob(
        this, tr("Saving %1...").arg(QFileInfo(name).fileName()), progress,
        [copy, name, progress, result] { *result = copy->save(name, false, progress.get()); }, false,
        // The file it replaces tells of the media too.
        copy->count() >= largeSkinElements || QFileInfo(name).size() >= largeFileBytes);
    // A cancel that came while the archive was already being written finds the file saved.
    if (!**result)
        return ZvError(progress->cancelled.load() ? QString() : (*result)->error());
    model->fileName = name;
    return {};
}

bool DialogSkin2::saveFile()
{
    if (fileName.isEmpty() || model->elementsDropped)
        return saveAsFile() == 0;
    if (isBuiltInSkin(fileName)) {
        tellBuiltIn(fileName);
        const int result = saveAsFile();
        setSkinEditorTitle();
        return result == 0;
    }
    const ZvResult<> written = writeSkin(fileName);
    if (!written) {
        if (written.error().isEmpty())
            return false;
        askBox(QMessageBox::Critical, tr("Error"), written.error(), QMessageBox::Ok);
        const int result = saveAsFile();
        setSkinEditorTitle();
        return result == 0;
    }
    undoStack->setClean();
    forgetOlderBackup();
    notifySkinChanged(true);
    setSkinEditorTitle();
    return true;
}

int DialogSkin2::saveAsFile()
{
    model->elementsDropped = false;
    QString start = fileName.isEmpty() ? Skin::defaultSkinDirectory(vrMode).absolutePath() : fileName;
    if (isBuiltInSkin(start))
        start = freeSkinName(start);
    QString name;
    for (;;) {
        name = ZvFilePath::chooseFile(nullptr, tr("Save Skin"), start, skinFilter(), false);
        raise();
        if (name.isEmpty())
            return 1;
        if (QFileInfo(name).suffix().isEmpty())
            name += QStringLiteral(".zvsk");
        if (!isBuiltInSkin(name))
            break;
        // Chosen again: said again, and a free name offered once more.
        tellBuiltIn(name);
        start = freeSkinName(name);
    }
    // The document keeps the name of the file it really came from unless this one is written.
    const ZvResult<> written = writeSkin(name);
    if (!written) {
        if (!written.error().isEmpty())
            askBox(QMessageBox::Critical, tr("Error"), written.error(), QMessageBox::Ok);
        setSkinEditorTitle();
        return 1;
    }
    undoStack->setClean();
    fileName = name;
    forgetOlderBackup();
    notifySkinChanged(true);
    addRecentFile(name);
    currentSkinFile = name;
    setWindowFilePath(name);
    setSkinEditorTitle();
    return 0;
}

void DialogSkin2::forgetOlderBackup()
{
    // The saved file is the newest state now: a backup taken before it (perhaps while the skin
    // had no name yet) is never offered in its place. The next backup records the file's name.
    if (!backup)
        return;
    backup->wait();
    backup->removeRecord();
}

bool DialogSkin2::hasUnsavedWork() const
{
    return !undoStack->isClean() || fileName != model->fileName || model->elementsDropped;
}

bool DialogSkin2::keepUnsavedWork()
{
    const bool unsaved = hasUnsavedWork();
    if (!backup) {
        if (!unsaved)
            return true;
        // Backups switched off: this one is still better than losing the edits.
        backup = new SkinAutoBackup(this);
    }
    backup->wait();
    if (!unsaved) {
        backup->removeRecord();
        return true;
    }
    bool written = false;
    const QMetaObject::Connection heard =
        connect(backup, &SkinAutoBackup::finished, this, [&written](bool ok) { written = ok; });
    if (backup->start(model.data(), fileName))
        backup->wait();
    disconnect(heard);
    return written;
}

bool DialogSkin2::checkModifiedSave()
{
    if (!hasUnsavedWork())
        return true;
    if (!model->elementWarnings.isEmpty() || !model->variableWarnings.isEmpty()) {
        const int answer = askBox(QMessageBox::Question, tr("Skin Warnings"),
                                  tr("The current skin contains warnings.\nDo you want to review them now?"),
                                  QMessageBox::Yes | QMessageBox::No);
        if (answer == QMessageBox::Yes) {
            findWarnings();
            return false;
        }
    }
    const int answer =
        askBox(QMessageBox::Question, tr("Skin Editor: Unsaved changes"), tr("Save changes in the skin?"),
               QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    if (answer == QMessageBox::Discard)
        return true;
    if (answer == QMessageBox::Save)
        return saveFile();
    return false;
}

void DialogSkin2::setSkinEditorTitle()
{
    setWindowModified(!undoStack->isClean());
    setWindowFilePath(fileName);
    if (fileName.isEmpty())
        setWindowTitle(tr("Skin Editor"));
    else
        setWindowTitle(tr("%1[*] - %2").arg(QFileInfo(fileName).fileName(), tr("Skin Editor")));
    updateLivePreviewTitle();
}

void DialogSkin2::slotUndoRedo() { model->update(); }

void DialogSkin2::slotUndoStackChanged() { notifySkinChanged(false); }

void DialogSkin2::skinChanged() { notifySkinChanged(false); }

// onSave: the notification after a save; otherwise after any other change. The opener hears
// of saves only with "Live Update On Save Only" on, and of the other changes only with it off.
void DialogSkin2::notifySkinChanged(bool onSave)
{
    if (liveUpdateOnSaveAction->isChecked() == onSave) {
        updateLivePreview();
        emit signalSkinChanged();
    }
}

// Recent files

void DialogSkin2::addRecentFile(const QString &path)
{
    if (path.startsWith(QLatin1String(":/")))
        return;
    const int at = int(recentFiles.indexOf(path));
    if (at >= 0)
        recentFiles.move(at, 0);
    else if (!path.isEmpty())
        recentFiles.prepend(path);
    while (recentFiles.size() > 10)
        recentFiles.removeLast();
    QSettings settings;
    settings.setValue(QStringLiteral("skineditor/recentfiles"), recentFiles);
    updateRecentFiles();
}

void DialogSkin2::updateRecentFiles()
{
    recentFilesMenu->clear();
    for (const QString &path : qAsConst(recentFiles)) {
        // A name with "&" shows it, not a mnemonic.
        QString text = QDir::toNativeSeparators(QFileInfo(path).fileName());
        text.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction *action = recentFilesMenu->addAction(text);
        action->setMenuRole(QAction::NoRole);
        action->setStatusTip(QDir::toNativeSeparators(path));
        action->setData(path);
        connect(action, &QAction::triggered, this, &DialogSkin2::slotOpenRecentFile);
    }
    recentFilesMenu->setEnabled(!recentFiles.isEmpty());
    if (!recentFiles.isEmpty()) {
        recentFilesMenu->addSeparator();
        QAction *clear = recentFilesMenu->addAction(tr("Clear Menu"));
        clear->setMenuRole(QAction::NoRole);
        clear->setData(QStringLiteral("#"));
        connect(clear, &QAction::triggered, this, &DialogSkin2::slotOpenRecentFile);
    }
}

void DialogSkin2::slotOpenRecentFile()
{
    auto *action = qobject_cast<QAction *>(sender());
    if (!action)
        return;
    const QString path = action->data().toString();
    if (path == QLatin1String("#")) {
        recentFiles.clear();
        addRecentFile(QString());
        return;
    }
    if (!checkModifiedSave())
        return;
    if (!loadFile(path, QString(), false))
        return;
    setSkinEditorTitle();
    notifySkinChanged(false);
}

void DialogSkin2::slotEmitNewWindow() { emit signalNewWindow(true); }

// Closing

void DialogSkin2::accept()
{
    // Settings, the backup timer and the recovery record change only when the close goes ahead.
    if (!checkModifiedSave())
        return;
    writeSettings();
    if (backup) {
        backup->wait();
        backup->removeRecord();
    }
    ZvSkinEditorWindowBase::accept();
}

void DialogSkin2::reject() { accept(); }

// Settings

void DialogSkin2::readSettings()
{
    QSettings settings;
    // The dialog base restores a stored geometry at the first show.
    loadSettings(QStringLiteral("skineditor"));
    if (!settings.contains(QStringLiteral("skineditor/geometry")))
        resize(1200, 800);
    recentFiles = settings.value(QStringLiteral("skineditor/recentfiles")).toStringList();
    for (int i = int(recentFiles.size()) - 1; i >= 0; --i) {
        if (!QFileInfo::exists(recentFiles.at(i)))
            recentFiles.removeAt(i);
    }
    updateRecentFiles();
    m_lastPath = settings.value(QStringLiteral("general/lastpath")).toString();
    if (m_lastPath.isEmpty())
        m_lastPath = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const int interval = settings.value(QStringLiteral("general/autobackupinterval"), 5).toInt();
    if (interval > 0) {
        backup = new SkinAutoBackup(this);
        autoBackupTimer = new QTimer(this);
        connect(autoBackupTimer, &QTimer::timeout, this, &DialogSkin2::autobackup);
        autoBackupTimer->start(interval * 60000);
    }
    compactTreeAction->setChecked(settings.value(QStringLiteral("skineditor/treecompactview"), false).toBool());
    propertiesSoloAction->setChecked(settings.value(QStringLiteral("skineditor/propertiessolomode"), false).toBool());
    snapGridAction->setChecked(settings.value(QStringLiteral("skineditor/snaptogrid"), false).toBool());
    snapGuidesAction->setChecked(settings.value(QStringLiteral("skineditor/snaptoguides"), false).toBool());
    offCanvasAction->setChecked(settings.value(QStringLiteral("skineditor/showoffcanvas"), false).toBool());
    canvas->snapToGrid = snapGridAction->isChecked();
    canvas->snapToGuides = snapGuidesAction->isChecked();
    canvas->setShowOffCanvasElements(offCanvasAction->isChecked());
    previewMobileAction->setChecked(settings.value(QStringLiteral("skineditor/previewismobile"), false).toBool());
    liveUpdateOnSaveAction->setChecked(settings.value(QStringLiteral("skineditor/liveupdateonsave"), true).toBool());
}

void DialogSkin2::writeSettings()
{
    QSettings settings;
    settings.remove(QStringLiteral("general/autobackupskin"));
    if (autoBackupTimer)
        autoBackupTimer->stop();
    settings.setValue(QStringLiteral("general/lastpath"), m_lastPath);
    settings.setValue(QStringLiteral("skineditor/splittervalue"), splitter->saveState());
    settings.setValue(QStringLiteral("skineditor/treecompactview"), compactTreeAction->isChecked());
    settings.setValue(QStringLiteral("skineditor/propertiessolomode"), propertiesSoloAction->isChecked());
    settings.setValue(QStringLiteral("skineditor/snaptogrid"), snapGridAction->isChecked());
    settings.setValue(QStringLiteral("skineditor/snaptoguides"), snapGuidesAction->isChecked());
    settings.setValue(QStringLiteral("skineditor/showoffcanvas"), offCanvasAction->isChecked());
    if (treeFloating && treeWindow)
        settings.setValue(QStringLiteral("skineditor/treewindow"), treeWindow->saveGeometry());
    if (propertiesFloating && propertiesWindow)
        settings.setValue(QStringLiteral("skineditor/propertieswindow"), propertiesWindow->saveGeometry());
    settings.setValue(QStringLiteral("skineditor/previewismobile"), previewMobileAction->isChecked());
    settings.setValue(QStringLiteral("skineditor/liveupdateonsave"), liveUpdateOnSaveAction->isChecked());
}

// A tick while the last backup is still being written is skipped.
void DialogSkin2::autobackup()
{
    if (backup)
        backup->start(model.data(), fileName);
}

// "New Window" works only where an opener listens.
void DialogSkin2::connectNotify(const QMetaMethod &signal)
{
    ZvSkinEditorWindowBase::connectNotify(signal);
    if (signal == QMetaMethod::fromSignal(&ZvSkinEditorWindowBase::signalNewWindow) && newWindowAction)
        newWindowAction->setEnabled(true);
}

void DialogSkin2::disconnectNotify(const QMetaMethod &signal)
{
    ZvSkinEditorWindowBase::disconnectNotify(signal);
    // Asked later: the connection lock is still held here.
    QTimer::singleShot(0, this, [this] {
        if (newWindowAction)
            newWindowAction->setEnabled(
                isSignalConnected(QMetaMethod::fromSignal(&ZvSkinEditorWindowBase::signalNewWindow)));
    });
}
