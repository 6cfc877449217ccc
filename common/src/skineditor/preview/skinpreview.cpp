/*
 * Shows the edited skin in a web view and keeps it up to date through a polling timer. Edits set
 * filesDirty; a tick clones the model and queues the clone to the worker thread, which is given
 * the temporary folder to write to. The worker's answer arrives in filesUpdated, which frees the
 * worker for the next request and, when files were written, calls reloadPage to write a new
 * index.html and load it under a new generation's address. Progress and Cancel pass between the
 * two threads through two progress objects that the timer synchronises. The destructor ends the
 * thread before the folder is removed.
 */
#include "skineditor/preview/skinpreview.h"

#include "app/core/zvproject.h"
#include "commonwidgets/zvprogresswidget.h"
#include "progress/zvlockedprogress.h"
#include "progress/zvprogress.h"
#include "skin/model/skinmodel2.h"
#include "skineditor/preview/skinpreviewscheme.h"
#include "skineditor/preview/updatepreviewworker.h"
#include "skineditor/preview/zvwebpage.h"

#include "skineditor/preview/zvpreviewlog.h"
#include "system/zvtsan.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QSettings>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

SkinPreview::SkinPreview(QString titleName, QSharedPointer<SkinModel2> model, bool isMobile,
                         QSharedPointer<ZvProject> project, QWidget *parent)
    : ZvDialog(parent)
    , isMobile(isMobile)
    , project(project)
    , titleName(std::move(titleName))
    , document(model)
{
    qRegisterMetaType<QSharedPointer<SkinModel2>>();
    QSettings settings;
    // Without a saved geometry the array is empty and the call changes nothing.
    restoreGeometry(settings.value(QStringLiteral("skineditor/livepreview")).toByteArray());

    // The worker reports to it while this thread shows and cancels it.
    workerProgress = QSharedPointer<ZvProgress>(new ZvLockedProgress());
    // Closing the window destroys this object, and the destructor then saves the geometry and
    // stops the worker.
    setAttribute(Qt::WA_DeleteOnClose);

    setContentsMargins(0, 0, 0, 0);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    // A private, off-the-record profile: the page reaches the preview folder through our scheme
    // and nothing else of the disk.
    profile = new QWebEngineProfile(this);
    // Every file is read anew when its page asks for it.
    profile->setHttpCacheType(QWebEngineProfile::NoCache);
    scheme = new SkinPreviewScheme(folder.path(), this);
    profile->installUrlSchemeHandler(SkinPreviewScheme::schemeName, scheme);
    webView = new QWebEngineView(this);
    webPage = new ZvWebPage(profile);
    webPage->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    webPage->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    // Each regeneration is a navigation; with this on, it would pull the keyboard focus out of the
    // editor while the user types.
    webPage->settings()->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, false);
    webView->setPage(webPage);
    if (model)
        webView->resize(model->windowWidth(), model->windowHeight());
    layout->addWidget(webView);

    // Outside the layout, so that showing it leaves the page's size alone; never a focus target.
    progressPanel = new ZvProgressWidget(this, true);
    // The panel lies over the page, which would show through without a background of its own.
    progressPanel->setAutoFillBackground(true);
    for (QWidget *part : progressPanel->findChildren<QWidget *>())
        part->setFocusPolicy(Qt::NoFocus);
    progressPanel->setFocusPolicy(Qt::NoFocus);
    // This is the panel's own progress object, separate from workerProgress; slotTimer carries the
    // status one way and Cancel the other.
    dialogProgress = progressPanel->getProgress();

    qCDebug(zvSkinPreviewLog).noquote() << QStringLiteral("Preview path: ") + folder.path();
    // zv-thread: The worker takes the editor's updates as queued signals: it needs an event loop of its own.
    workerThread = new QThread();
    // Created without a parent, because an object with a parent cannot be moved to another thread.
    worker = new UpdatePreviewWorker(folder.path(), project, workerProgress);
    // The worker lives in the other thread, so what it emits there is queued and filesUpdated runs
    // in this object's thread. The busy flags therefore need no lock.
    connect(worker, &UpdatePreviewWorker::signalFilesUpdated, this, &SkinPreview::filesUpdated);
    worker->moveToThread(workerThread);
    workerThread->start(QThread::InheritPriority);

    // Comes after restoreGeometry, so the model's size replaces the saved one while the saved
    // position stays.
    if (model)
        resize(model->windowWidth(), model->windowHeight());
    timer = new QTimer(this);
    // filesDirty starts as true, so the first tick already requests the first page.
    timer->setInterval(200);
    connect(timer, &QTimer::timeout, this, &SkinPreview::slotTimer);
    timer->start();
    // Changing the flags of a window hides it, so this belongs before the dialog is shown.
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
}

SkinPreview::~SkinPreview()
{
    // Asks a running generation to stop early; otherwise the wait below could last as long as the
    // whole run. No tick can reset the flag while this thread is in the destructor.
    workerProgress->setCanceled(true);
    QSettings settings;
    settings.setValue(QStringLiteral("skineditor/livepreview"), saveGeometry());
    // The folder goes with this object: the worker must have ended before.
    workerThread->quit();
    // quit ends the event loop only after the current call returns, so this blocks until the
    // worker has let go of the folder.
    workerThread->wait();
    // Deleting the worker from this thread is allowed because its own thread has finished.
    delete worker;
    delete workerThread;
    // The page before its profile.
    delete webView;
    webView = nullptr;
    delete webPage;
    webPage = nullptr;
}

// Sets a flag and nothing more, so ten edits between two ticks cost one regeneration.
void SkinPreview::updatePreviewFiles() { filesDirty = true; }

void SkinPreview::setIsMobile(bool mobile)
{
    isMobile = mobile;
    reloadPage();
}

void SkinPreview::setWindowSize(int width, int height) { resize(width, height); }

void SkinPreview::setTitle(QString name, QString sizeText)
{
    // The editor opened another skin (or a new one): shown also where updates wait for a save.
    if (name != titleName) {
        titleName = name;
        filesDirty = true;
    }
    // With the name "a" and the size text "(800x600 - Desktop)" the title becomes "(800x600 -
    // Desktop) Live Preview - a".
    QString title = tr("Live Preview");
    if (!name.isEmpty())
        title += QStringLiteral(" - ") + name;
    if (!sizeText.isEmpty())
        title = sizeText + QLatin1Char(' ') + title;
    setWindowTitle(title);
}

void SkinPreview::updateTitle()
{
    const QString sizeText = QStringLiteral("(%1x%2 - %3)")
                                 .arg(webView->width())
                                 .arg(webView->height())
                                 .arg(isMobile ? QStringLiteral("Mobile") : QStringLiteral("Desktop"));
    // Passing the stored name back means setTitle sees no change, so resizing the window does not
    // trigger a regeneration.
    setTitle(titleName, sizeText);
}

void SkinPreview::resizeEvent(QResizeEvent *event)
{
    ZvDialog::resizeEvent(event);
    placeProgressPanel();
    updateTitle();
}

void SkinPreview::placeProgressPanel()
{
    // A panel wanting 60 pixels in a dialog 600 high is placed at 540; in a dialog 40 high it is
    // cut to 40 and starts at 0, never above the top edge.
    const int height = qMin(progressPanel->sizeHint().height(), this->height());
    progressPanel->setGeometry(0, this->height() - height, width(), height);
    progressPanel->raise();
}

void SkinPreview::slotTimer()
{
    // If something inside a tick runs an event loop, the timer can fire again; that inner tick is
    // dropped.
    if (timerBusy)
        return;
    timerBusy = true;
    // One request at a time: changes made while the worker runs wait for the next tick after it.
    if (filesDirty && !workerBusy) {
        // When the editor's model is gone, filesDirty stays set and nothing is sent to the worker.
        const QSharedPointer<SkinModel2> original = document.toStrongRef();
        if (original) {
            // The worker gets a copy, so the user can go on editing the original while the files
            // are generated.
            auto copy = QSharedPointer<SkinModel2>(new SkinModel2(project.toStrongRef()));
            copy->setSkinWPtr(copy);
            copy->clone(original.data());
            copy->fileName = original->fileName;
            // An object can be moved only from the thread it belongs to, so this happens here,
            // after the last change to the copy. From now on the copy belongs to the worker's
            // thread.
            copy->moveToThread(workerThread);
            // Cleared when the request is made, not when it is answered: an edit during the run
            // sets it again and gets a run of its own.
            filesDirty = false;
            workerBusy = true;
            ++generationsRequested;
            // Queued through a call that marks the hand-over, so the thread checker sees the
            // copy's writes here ordered before the worker's reads.
            zvTsanQueuedCall(worker, [target = worker, copy] { target->generatePreviewFiles(copy); });
        }
    }
    if (progressPanel->isVisible() != workerProgress->isVisible()) {
        // Placed before it appears, since its size hint may have changed since the last resize.
        placeProgressPanel();
        progressPanel->setVisible(workerProgress->isVisible());
    }
    if (workerProgress->isVisible())
        dialogProgress->copyStatus(workerProgress);
    // A press on Cancel reaches the worker with the next tick. The panel's state is copied in both
    // directions, so false also overwrites what workerProgress held.
    workerProgress->setCanceled(dialogProgress->canceled());
    timerBusy = false;
}

void SkinPreview::filesUpdated(bool written, bool lottie)
{
    // Reset whatever the outcome; if it stayed set after a cancelled run, no further request would
    // be sent.
    workerBusy = false;
    if (progressPanel->isVisible())
        progressPanel->hide();
    if (dialogProgress->canceled()) {
        // Cancel ends this run only; the next change starts anew.
        dialogProgress->setCanceled(false);
        workerProgress->setCanceled(false);
    }
    // Without new files the current page and its Lottie setting stay as they are.
    if (!written)
        return;
    // Must be set before reloadPage, because pageText decides by it whether to include the
    // library.
    hasLottie = lottie;
    reloadPage();
}

QString SkinPreview::pageText() const
{
    // Without a trailing slash, as the page's addresses below add it.
    const QString base = SkinPreviewScheme::generationUrl(m_generation).chopped(1);
    QString page;
    page += QStringLiteral("<html><head><title>Preview</title>\n");
    page += QStringLiteral("<style>body {font-family: Arial, Helvetica, sans-serif; margin: 0; border: 0; "
                           "overflow:hidden;}</style>\n");
    page += QStringLiteral("</head>\n");
    page += QStringLiteral("<body>\n");
    // Plain script tags run in document order, so the player is loaded before the skin script and
    // both before the inline script at the end.
    page += QStringLiteral("<script type=\"text/javascript\" src='%1/rundivo_player.js'>\n").arg(base);
    page += QStringLiteral("</script>\n");
    // The skin's Lottie elements need the library before the skin script runs.
    if (hasLottie)
        page +=
            QStringLiteral("<script type=\"text/javascript\" src=\"%1/3rdparty/lottie/lottie.min.js\">\n</script>\n")
                .arg(base);
    page += QStringLiteral("<script type=\"text/javascript\" src=\"") + base + QStringLiteral("/skin.js\">\n");
    page += QStringLiteral("</script>\n");
    // The inline script below looks the container up by its id, so the element has to come before
    // it in the page.
    page += QStringLiteral("<div id=\"container\" style=\"width:100%; height:100%;\">\n");
    page += QStringLiteral("container element");
    page += QStringLiteral("</div>\n");
    page += QStringLiteral("<script type=\"text/javascript\">\n");
    page += QStringLiteral("object=new rundivoPlayer(\"container\");");
    page += QStringLiteral("skin=new rundivoSkin(object, \"") + base + QStringLiteral("/\");");
    page += QStringLiteral("object.readConfigString(\"<vrobject></vrobject>\");");
    page += QStringLiteral("</script>\n");
    page += QStringLiteral("</body></html>\n");
    return page;
}

void SkinPreview::reloadPage()
{
    qCDebug(zvSkinPreviewLog).noquote() << QStringLiteral("Preview path: ") + folder.path();
    // Raised before the text is built, so the addresses inside the page and the address loaded
    // below agree: after generation 4 both use 5.
    ++m_generation;
    QFile file(folder.filePath(QStringLiteral("index.html")));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(pageText().toLatin1());
    // Closing flushes the text to disk before the view asks for the file.
    file.close();
    const QUrl url(SkinPreviewScheme::generationUrl(m_generation) + QStringLiteral("index.html"));
    ++pageLoads;
    if (pageLoader)
        pageLoader(url);
    else
        webView->load(url);
    emit pageReloaded();
}

QString SkinPreview::engineStartProblem(bool root, bool sandboxOff, bool helperFound)
{
    // Tested first: without the helper neither another user nor the sandbox setting would help, so
    // a root user gets this message too.
    if (!helperFound) {
        return tr("Live Preview cannot start: the web engine's helper program (QtWebEngineProcess) is missing.\n\n"
                  "Reinstall the application or the Qt WebEngine package. Your skin is not affected.");
    }
    // Root alone is no obstacle: with the sandbox off and the helper found, the result is empty.
    if (root && !sandboxOff) {
        return tr("Live Preview cannot start: the web engine does not run as the administrator (root) with its "
                  "sandbox on.\n\nStart the application as a normal user. Where running web content without the "
                  "sandbox is acceptable, start it with the environment variable QTWEBENGINE_DISABLE_SANDBOX=1 "
                  "instead. Your skin is not affected.");
    }
    return QString();
}

QString SkinPreview::engineStartProblem()
{
    if (engineStartCheck)
        return engineStartCheck();
    // Stays false outside Unix, so the message about the administrator cannot appear there.
    bool root = false;
#ifdef Q_OS_UNIX
    // The effective user counts, so a program started through sudo is recognised as root.
    root = ::geteuid() == 0;
#endif
    const QByteArray disabled = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
    // An empty variable or "0" leaves the sandbox on; any other value counts as off. The switch is
    // also accepted among the Chromium flags or the program's own arguments.
    const bool sandboxOff = (!disabled.isEmpty() && disabled != "0") ||
                            qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").contains("--no-sandbox") ||
                            QCoreApplication::arguments().contains(QStringLiteral("--no-sandbox"));
    // Where the engine looks for its helper: the variable, beside the program, Qt's folder.
    const QString helper = QStringLiteral("QtWebEngineProcess");
    const QStringList places{ QString::fromLocal8Bit(qgetenv("QTWEBENGINEPROCESS_PATH")),
                              QDir(QCoreApplication::applicationDirPath()).filePath(helper),
                              QDir(QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath)).filePath(helper) };
    bool found = false;
    // An unset variable gives an empty path, which is skipped. One executable match in any of the
    // places is enough.
    for (const QString &place : places)
        found = found || (!place.isEmpty() && QFileInfo(place).isExecutable());
    return engineStartProblem(root, sandboxOff, found);
}
