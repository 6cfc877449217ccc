#include "shell/rundivoapplication.h"

#include "shell/dialogobjectwelcome.h"
#include "shell/rundivodefaultmenu.h"
#include "shell/rundivogettingstarted.h"
#include "shell/rundivoshelllog.h"
#include "shell/rundivostartup.h"

#include "startup/dialogs/dialogobjectsettings.h"
#include "startup/objectshortcuts.h"
#include "startup/rundivoversion.h"

#include "app/core/zvbuildinfo.h"
#include "app/core/zvcopydirectory.h"
#include "app/gui/zvdisablewheeloncontrols.h"
#include "camera/zvcameralist.h"
#include "capture/zvturntablecontrol.h"
#include "capture/zvturntablescripts.h"
#include "core/zvrun.h"
#include "export/templates/htmltemplate.h"
#include "skin/skin.h"
#include "tiled/zvtiledimage.h"
#include "tiled/zvtiledimagemanager.h"
#include "toolbox/builtin/zvbuiltincomponents.h"

#include "commonwidgets/zvmodalseam.h"
#include "controller/zvobjectprojectcontroller.h"
#include "mainwindow/dlgobjectmainwindow.h"
#include "outputdock/outputcloudpublish.h"
#include "project/model/zvobjectproject.h"
#include "system/zvcheckedfile.h"
#include "system/zvgeneralsettings.h"
#include "webserverwindow/zvwebserverdialog.h"
#include "widgets/zvfilepathtools.h"

#include <QDebug>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileOpenEvent>
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>

#include <cstdio>

RundivoApplication *app = nullptr;

RundivoApplication::RundivoApplication(int &argc, char **argv, bool batch)
    : ZvApplication(argc, argv)
    , m_batch(batch)
{
    setOrganizationName(QStringLiteral("ZevrinSoftware"));
    setOrganizationDomain(QStringLiteral(ZV_ORGANIZATION_DOMAIN));
    setApplicationName(rundivoProductName());
    setApplicationVersion(rundivoProductVersion());

    setupTheme();
    setupLanguage();
    installEventFilter(new ZvDisableWheelOnControls(this));
    setupShortcuts();

    testImageCache();
    installSkinsTemplates();
    // The Output dock publishes through the cloud client, made when first used.
    OutputCloudPublish::install();
}

RundivoApplication::~RundivoApplication()
{
    RundivoApplication::shutdown();
    delete m_defaultMenu;
    if (app == this)
        app = nullptr;
}

void RundivoApplication::shutdown()
{
    if (isShutDown())
        return;
    const qsizetype cameras = cameraList.allCameras().size();
    cameraList.closeAll();
    qCDebug(zvShellLog) << "shutdown:" << cameras << "cameras closed";
    delete dlgWebserver.data();
    const bool serving = webServer() != nullptr;
    ZvApplication::shutdown();
    if (serving)
        qCDebug(zvShellLog) << "shutdown: web server stopped";
}

void RundivoApplication::testImageCache()
{
    ZvTiledImage::cleanTempFiles();
    if (tiledImageManager && tiledImageManager->testTempFile())
        return;
    const QString name = tiledImageManager ? tiledImageManager->swapFileName() : QString();
    const QString text = tr("The image cache file '%1' cannot be created!\nPlease select a different directory for "
                            "the image cache in the settings!")
                             .arg(name);
    if (m_batch) {
        std::fprintf(stderr, "%s\n", qPrintable(text));
        qCCritical(zvShellLog).noquote() << text;
        return;
    }
    QMessageBox box(QMessageBox::Critical, tr("Image Cache"), text, QMessageBox::Ok);
    ZvModalSeam::exec(&box);
}

QWidget *RundivoApplication::mainAppWindow() { return mainWindow.data(); }

void RundivoApplication::createDefaultMenu()
{
    if (m_defaultMenu)
        return;
    m_defaultMenu = new RundivoDefaultMenu(this);
    m_defaultMenu->setNoWindowOpen(windowList.isEmpty());
}

bool RundivoApplication::event(QEvent *event)
{
    if (event->type() != QEvent::FileOpen)
        return ZvApplication::event(event);
    try {
        return handleFileOpen(static_cast<QFileOpenEvent *>(event)->file());
    } catch (...) {
        qCWarning(zvShellLog) << "CException";
        return false;
    }
}

bool RundivoApplication::handleFileOpen(const QString &path)
{
    qCDebug(zvShellLog).noquote() << "file open" << path;
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("mov") && QSettings().value(QStringLiteral("dragdrop/qtvr2swf"), false).toBool())
        return true;
    if (mainWindow && mainWindow->controller() && mainWindow->controller()->isNew())
        mainWindow->loadFile(path, false);
    else
        newObjectWindow(path, true, false);
    return true;
}

DlgObjectMainWindow *RundivoApplication::newObjectWindow(const QString &filename, bool show, bool asTemplate)
{
    DlgObjectMainWindow *window = nullptr;
    if (!filename.isEmpty()) {
        for (QObject *entry : qAsConst(windowList)) {
            auto *candidate = qobject_cast<DlgObjectMainWindow *>(entry);
            const ZvObjectProjectSPtr project = candidate ? candidate->objectProject() : ZvObjectProjectSPtr();
            if (project && project->projectFilename() == filename)
                window = candidate;
        }
        if (window)
            window->activateWindow();
    }
    if (!window) {
        window = new DlgObjectMainWindow;
        QPoint placement;
        bool placed = false;
        if (!windowList.isEmpty()) {
            if (auto *last = qobject_cast<DlgObjectMainWindow *>(windowList.last())) {
                placement = last->pos() + QPoint(30, 30);
                placed = true;
                window->move(placement);
            }
        }
        windowList.append(window);
        connect(window, &QObject::destroyed, this, &RundivoApplication::removeWindow);
        // Opening a project offers what a run that ended without saving it kept, once it shows.
        const QPointer<DlgObjectMainWindow> opened(window);
        connect(window->objectProject().data(), &ZvObjectProject::objectProjectChanged, window, [opened] {
            const QString file = opened ? opened->objectProject()->projectFilename() : QString();
            if (file.isEmpty() || file.startsWith(QLatin1String(":/")))
                return;
            QTimer::singleShot(0, opened, [opened, file] {
                if (opened && opened->objectProject()->projectFilename() == file)
                    RundivoStartup::offerProjectRecovery(opened);
            });
        });
        if (!mainWindow) {
            mainWindow = window;
            connect(window, &QObject::destroyed, this, &RundivoApplication::clearMainWindow);
        }
        if (m_defaultMenu)
            m_defaultMenu->setNoWindowOpen(false);
        if (show) {
            window->show();
            // The window's first show takes up the stored position; the cascade wins over it.
            if (placed && window->pos() != placement)
                window->move(placement);
        }
        if (!filename.isEmpty())
            window->loadFile(filename, asTemplate);
    }
    if (zvGeneralSetting(QStringLiteral("welcomescreen"), true).toBool() && !m_welcomeShown)
        QTimer::singleShot(500, this, &RundivoApplication::openWelcomeDialog);
    return window;
}

void RundivoApplication::openHandedOver(const QStringList &paths)
{
    qCDebug(zvShellLog).noquote() << "launch handed over" << paths.size() << "files";
    for (const QString &path : paths)
        postEvent(this, new QFileOpenEvent(path));
    if (!paths.isEmpty())
        return;
    QWidget *window = mainWindow.data();
    if (!window && !windowList.isEmpty())
        window = qobject_cast<QWidget *>(windowList.last());
    if (!window) {
        newObjectWindow();
        return;
    }
    if (window->isMinimized())
        window->showNormal();
    window->show();
    window->raise();
    window->activateWindow();
}

void RundivoApplication::openWelcomeDialog()
{
    if (m_welcomeShown)
        return;
    // A project named on the command line or opened by the desktop is what the user came for:
    // no welcome over it. A later empty window may still show it.
    if (mainWindow && mainWindow->controller() &&
        (!mainWindow->objectProject()->projectFilename().isEmpty() || !mainWindow->controller()->isNew()))
        return;
    // So is a skin open in its editor.
    if (mainWindow && RundivoStartup::frontWindow(mainWindow) != mainWindow)
        return;
    m_welcomeShown = true;
    qCDebug(zvShellLog) << "welcome dialog";
    QPointer<DialogObjectWelcome> dialog = new DialogObjectWelcome(mainWindow.data());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowMaker([this] { return newObjectWindow(); });
    ZvModalSeam::exec(dialog);
    // Answered without being run (tests), the dialog never closed itself.
    if (dialog && !dialog->isVisible())
        dialog->deleteLater();
}

void RundivoApplication::openSettings()
{
    auto *dialog = new DialogObjectSettings(nullptr);
    ZvModalSeam::exec(dialog);
    delete dialog;
}

void RundivoApplication::openFile()
{
    QString start = zvGeneralSetting(QStringLiteral("lastpath")).toString();
    if (start.isEmpty())
        start = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QFileDialog chooser(nullptr, tr("Open File"), ZvFilePath::existingStart(start, false),
                        tr("%1 project file (*.rdvx)").arg(rundivoProductName()));
    chooser.setAcceptMode(QFileDialog::AcceptOpen);
    chooser.setFileMode(QFileDialog::ExistingFile);
    chooser.setOptions(getFileDlgOptions());
    if (ZvModalSeam::exec(&chooser) != QDialog::Accepted)
        return;
    const QStringList files = chooser.selectedFiles();
    if (!files.isEmpty() && !files.first().isEmpty())
        newObjectWindow(files.first(), true, false);
}

QString RundivoApplication::getAppcastUrl()
{
    QString url = QStringLiteral("/appcast/rundivo/%1/stable").arg(4);
    if (checkForBetaVersions())
        url = QStringLiteral("/appcast/rundivo/%1/beta").arg(4);
    // The pre-release feed needs its access token, a build setting that is empty by default.
    const QString token = QStringLiteral(ZV_PRERELEASE_FEED_TOKEN);
    if (checkForAlphaVersions() && !token.isEmpty())
        url = QStringLiteral("/appcast/rundivo/alpha_") + token;
    return url;
}

QString RundivoApplication::zvCommitString() { return zvBuildCommitId(); }

QString RundivoApplication::zvBuildRevision() { return zvBuildRevisionNumber(); }

void RundivoApplication::removeWindow(QObject *window)
{
    const bool found = windowList.removeOne(window);
    if (found)
        qCDebug(zvShellLog) << "window removed";
    if (!windowList.isEmpty())
        return;
    if (dlgWebserver)
        dlgWebserver->close();
    if (m_defaultMenu)
        m_defaultMenu->setNoWindowOpen(true);
}

void RundivoApplication::clearMainWindow()
{
    mainWindow = nullptr;
    qCDebug(zvShellLog) << "mainWindow cleared";
}

void RundivoApplication::setupShortcuts()
{
    if (!shortcuts.shortcutList.isEmpty()) {
        shortcuts.updateShortcutsFromRegistry();
        return;
    }
    // Read before registering: registration looks every id up in the stored keys.
    shortcuts.readShortcutsFromRegistry();
    registerShortcuts(&shortcuts);
}

void RundivoApplication::installSkinsTemplates()
{
    QSettings settings;
    const QString build = zvBuildRevision();
    const bool forced = settings.value(QStringLiteral("install/version"), QString()).toString() != build;
    QStringList written;

    probeCopyDirectory(QDir(QStringLiteral(":/resources/skins")), Skin::defaultSkinDirectory(false), forced, &written);

    QDir components = Skin::defaultSkinComponentsDirectory();
    const QString builtIn = QStringLiteral("Built-in_%1").arg(QStringLiteral("Rundivo4"));
    components.mkpath(builtIn);
    if (components.cd(builtIn)) {
        const bool holdsFolders = !components.entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty();
        if (forced || !holdsFolders) {
            zvBuiltInComponentsInitResources();
            copyDirectory(QDir(QStringLiteral(":/resources/skincomponents")), components, &written);
        }
    }

    probeCopyDirectory(QDir(QStringLiteral(":/resources/Rundivo/HtmlTemplates")),
                       HtmlTemplate::defaultDirectory(QString()), forced, &written);
    zvTurntableScriptsInitResources();
    probeCopyDirectory(QDir(QStringLiteral(":/resources/turntables")), ZvTurntableControl::defaultScriptDirectory(),
                       forced, &written);
    probeCopyDirectory(QDir(QStringLiteral(":/resources/3rdparty")),
                       HtmlTemplate::defaultDirectory(QStringLiteral("3rdparty")), forced, &written);

    if (written.isEmpty() && !forced)
        return;
    // The copies are in the page cache, so the window can use them at once. Making them durable
    // syncs their file system, which waits for every other program's writes too: on a busy disk
    // that takes many seconds, so it runs off the window's thread. The build is recorded only
    // after that: a start that ended before copies again.
    (void)zvRun(ZvJobKind::Background, [written, forced, build] {
        if (!written.isEmpty()) {
            if (const ZvResult<> synced = ZvCheckedFile::syncFolders(written); !synced)
                qCDebug(zvShellLog) << "Sync failed:" << synced.error();
        }
        if (forced) {
            QSettings recorded;
            recorded.setValue(QStringLiteral("install/version"), build);
        }
    });
}

void RundivoApplication::openGettingStarted()
{
    if (!m_gettingStarted) {
        // Over a modal dialog (the welcome screen) only its own child can be used.
        QWidget *parent = activeModalWidget();
        if (!parent)
            parent = mainWindow ? static_cast<QWidget *>(mainWindow.data()) : activeWindow();
        auto *page = new RundivoGettingStarted(parent);
        page->setAttribute(Qt::WA_DeleteOnClose);
        m_gettingStarted = page;
    }
    m_gettingStarted->show();
    m_gettingStarted->raise();
    m_gettingStarted->activateWindow();
}
