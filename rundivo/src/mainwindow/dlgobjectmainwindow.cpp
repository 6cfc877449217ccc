#include "mainwindow/dlgobjectmainwindow.h"

#include "app/gui/zvapplication.h"
#include "camera/zvcameracontrol.h"
#include "capture/zvcapturerecovery.h"
#include "capturedock/dockwidgetcameracontrol.h"
#include "capturedock/dockwidgetturntablecontrol.h"
#include "commonwidgets/zvmodalseam.h"
#include "commonwidgets/zvprogressdialog.h"
#include "commonwidgets/zvprogressstatusbar.h"
#include "commonwidgets/zvprogresswidget.h"
#include "controller/zvobjectprojectcontroller.h"
#include "core/zvimage.h"
#include "lighttable/imagesthumbnailview.h"
#include "mainwindow/dockwidgethistory.h"
#include "mainwindow/importimagesundocommand.h"
#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectcontrol.h"
#include "project/model/zvobjectimage.h"
#include "project/model/zvsequencepattern.h"
#include "project/undo/insertinputimageundocommand.h"
#include "project/undo/modifyobjectinputundocommand.h"
#include "project/undo/zvobjectinput.h"
#include "project/undo/zvviewingparameters.h"
#include "startup/rundivoversion.h"
#include "system/zvgeneralsettings.h"
#include "system/zvheldmodifiers.h"
#include "system/zvsystemtools.h"
#include "viewer/panel/zvobjectviewer.h"
#include "webserverwindow/zvwebserverdialog.h"
#include "widgets/zvfilepathtools.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QUndoStack>
#include <QUrl>
#include <QVBoxLayout>

#include <functional>
#include <limits>

namespace {

const QString builtInProject = QStringLiteral(":/resources/new_project.rdvx");

// A menu entry's text for a file name: "&" would otherwise mark a mnemonic.
QString menuText(QString text) { return text.replace(QLatin1Char('&'), QStringLiteral("&&")); }

QString dockAreaName(Qt::DockWidgetArea area)
{
    switch (area) {
    case Qt::LeftDockWidgetArea: return QStringLiteral("left");
    case Qt::RightDockWidgetArea: return QStringLiteral("right");
    case Qt::TopDockWidgetArea: return QStringLiteral("top");
    case Qt::BottomDockWidgetArea: return QStringLiteral("bottom");
    default: return {};
    }
}

// A sequence pattern is worked out while the project loads or its input changes, and those
// callers read the names on return; a nested loop (no user input) keeps the windows painting
// and the timers running meanwhile.
void waitPainting(const std::function<bool()> &done)
{
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    poll.start();
    if (!done())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

DlgObjectMainWindow::DlgObjectMainWindow(QWidget *parent)
    : QMainWindow(parent)
{
    setSequencePatternWaiter(waitPainting);
    setAttribute(Qt::WA_DeleteOnClose);
    setTabPosition(Qt::AllDockWidgetAreas, QTabWidget::South);
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks | QMainWindow::GroupedDragging);

    m_controller = QSharedPointer<ZvObjectProjectController>(new ZvObjectProjectController(this),
                                                             [](ZvObjectProjectController *c) { delete c; });
    const ZvObjectProjectSPtr project = m_controller->project();
    connect(m_controller.data(), &ZvObjectProjectController::signalOpenProperties, this,
            &DlgObjectMainWindow::openProperties);
    connect(m_controller.data(), &ZvObjectProjectController::signalRecentFilesChanged, this,
            &DlgObjectMainWindow::updateRecentFiles);
    connect(project.data(), &ZvObjectProject::objectProjectChanged, this, &DlgObjectMainWindow::projectChanged);
    connect(project.data(), &ZvObjectProject::dimensionsChanged, this, &DlgObjectMainWindow::dimensionsChanged);
    connect(project.data(), &ZvObjectProject::inputModified, this, &DlgObjectMainWindow::inputModified);
    // Shown once the edit or the open that evaluated the pattern has finished.
    connect(
        project.data(), &ZvObjectProject::sequencePatternFailed, this,
        [this](const QString &text) { showWarning(tr("Image Sequence"), text); }, Qt::QueuedConnection);

    createStatusBar();
    createActions();
    addActionsShortcuts();
    createMenus();
    createToolbar();
    updateTemplateFiles();
    m_panelsHidden = false;

    newFile();
    updateLabels();

    m_viewer = new ZvObjectViewer(project, this);
    connect(action(QStringLiteral("actionZoomIn")), &QAction::triggered, m_viewer.data(), &ZvObjectViewer::zoomIn);
    connect(action(QStringLiteral("actionZoomOut")), &QAction::triggered, m_viewer.data(), &ZvObjectViewer::zoomOut);
    connect(action(QStringLiteral("actionZoomFit")), &QAction::triggered, m_viewer.data(), &ZvObjectViewer::zoomFit);
    connect(action(QStringLiteral("actionZoom100")), &QAction::triggered, m_viewer.data(), &ZvObjectViewer::zoom100);
    connect(action(QStringLiteral("actionShowRuler")), &QAction::triggered, m_viewer.data(),
            &ZvObjectViewer::toggleRulers);
    m_viewer->progress = m_statusProgress;
    // What a click on the picture does stays in the status bar; it comes back after a menu's
    // status tip passed over it.
    connect(m_viewer.data(), &ZvObjectViewer::statusHintChanged, this, [this](const QString &hint) {
        if (hint.isEmpty())
            statusBar()->clearMessage();
        else
            statusBar()->showMessage(hint);
    });
    connect(statusBar(), &QStatusBar::messageChanged, this, [this](const QString &message) {
        if (message.isEmpty() && m_viewer && !m_viewer->statusHint().isEmpty())
            statusBar()->showMessage(m_viewer->statusHint());
    });

    ZvObjectProject *p = project.data();
    ZvObjectViewer *v = m_viewer.data();
    ZvObjectProjectController *c = m_controller.data();
    connect(p, &ZvObjectProject::objectProjectChanged, v, &ZvObjectViewer::projectChanged);
    connect(p, &ZvObjectProject::inputModified, v, &ZvObjectViewer::projectInputModified);
    connect(p, &ZvObjectProject::guidesChanged, v, &ZvObjectViewer::updateGuides);
    connect(p, &ZvObjectProject::masksChanged, v, &ZvObjectViewer::updateMaskPolys);
    connect(p, &ZvObjectProject::cropChanged, v, &ZvObjectViewer::updateCrop);
    connect(p, &ZvObjectProject::levelsChanged, p, &ZvObjectProject::updateThumbnails);
    connect(p, &ZvObjectProject::transformationsChanged, v, &ZvObjectViewer::updateTransformations);
    connect(p, &ZvObjectProject::updateImage, v, &ZvObjectViewer::updateViewer);
    connect(p, &ZvObjectProject::inputModified, v, &ZvObjectViewer::updateViewer);
    connect(p, &ZvObjectProject::activeObjectElementChanged, v, &ZvObjectViewer::activeObjectElementChanged);
    connect(p, &ZvObjectProject::currentViewChanged, v, &ZvObjectViewer::updateCurrentView);

    connect(v, &ZvObjectViewer::signalCreateObjectElement, c, &ZvObjectProjectController::slotCreateObjectElement);
    connect(v, &ZvObjectViewer::signalModifyObjectElement, c, &ZvObjectProjectController::slotModifyObjectElement);
    connect(v, &ZvObjectViewer::signalDeleteObjectElement, c, &ZvObjectProjectController::slotDeleteObjectElement);
    connect(v, &ZvObjectViewer::signalAddGuide, c, &ZvObjectProjectController::slotAddGuide);
    connect(v, &ZvObjectViewer::signalModifyGuide, c, &ZvObjectProjectController::slotModifyGuide);
    connect(v, &ZvObjectViewer::signalDeleteGuide, c, &ZvObjectProjectController::slotDeleteGuide);
    connect(v, &ZvObjectViewer::signalModifyGlobalGuides, c, &ZvObjectProjectController::slotModifyGlobalGuides);
    connect(v, &ZvObjectViewer::signalModifyLevels, c, &ZvObjectProjectController::slotModifyLevels);
    connect(v, &ZvObjectViewer::signalModifySharpen, c, &ZvObjectProjectController::slotModifySharpen);
    connect(v, &ZvObjectViewer::signalModifyMasks, c, &ZvObjectProjectController::slotModifyMasks);
    connect(v, &ZvObjectViewer::signalEnableTransformations, c, &ZvObjectProjectController::slotEnableTransformations);
    // The viewer names the row before the column; the controller the column before the row.
    connect(v, &ZvObjectViewer::signalModifyIndividualTransform, c,
            [c](QString text, int x, int y, int row, int column, int state, bool mergable) {
                c->slotModifyIndividualTransform(text, x, y, column, row, state, mergable);
            });
    connect(v, &ZvObjectViewer::signalModifyDewobbleTransform, c,
            &ZvObjectProjectController::slotModifyDewobbleTransform);
    connect(v, &ZvObjectViewer::signalBeginUndoMacro, c, &ZvObjectProjectController::slotBeginUndoMacro);
    connect(v, &ZvObjectViewer::signalEndUndoMacro, c, &ZvObjectProjectController::slotEndUndoMacro);
    connect(v, &ZvObjectViewer::signalModifyCrop, c, &ZvObjectProjectController::slotModifyCrop);
    connect(v, &ZvObjectViewer::signalModifyCropObject, c, &ZvObjectProjectController::slotModifyCropObject);
    connect(v, &ZvObjectViewer::addCaptureLogMsg, this, &DlgObjectMainWindow::addLogMsg);

    setCentralWidget(m_viewer);

    QSettings settings;
    const auto visible = [&settings](const char *name, bool fallback) {
        return settings.value(QStringLiteral("dockwidgets/%1/isvisible").arg(QLatin1String(name)), fallback).toBool();
    };
    const bool capture = visible("capture", true);
    const bool properties = visible("properties", true);
    const bool lightTable = visible("lighttable", true);
    const bool history = visible("history", false);
    const bool overview = visible("overview", true);
    const bool output = visible("output", true);
    const bool hotspotList = visible("hotspotlist", true);
    const bool viewerSettings = visible("viewersettings", true);
    if (capture)
        openCapture();
    if (properties)
        openProperties();
    if (lightTable)
        openLightTable();
    if (history)
        openHistory();
    if (overview)
        openOverview();
    if (output)
        openOutput();
    if (hotspotList)
        openHotspotList();
    m_viewerSettingsAction->setChecked(viewerSettings);
    m_viewer->toggleViewerSettings(viewerSettings);

    if (settings.value(QStringLiteral("webserver/startonload"), false).toBool() && zvApp)
        zvApp->openWebServer();

    // Below this width the tool bar's group captions would crowd out its buttons.
    const QMargins margins = m_toolBar->contentsMargins();
    m_minimumLabelWidth = margins.left() + margins.right() + 11 * m_toolBar->layout()->spacing() + 590;
    startTimer(50, Qt::CoarseTimer);

    if (!zvGeneralSetting(QStringLiteral("welcomescreen"), true).toBool() && zvApp)
        zvApp->automaticUpdateCheck();
}

DlgObjectMainWindow::~DlgObjectMainWindow()
{
    delete m_captureLogWindow;
    m_captureLogWindow = nullptr;
    m_statusProgress.reset();
    // The viewer holds the project, and the capture dock hands its last run back through it:
    // both go before the controller releases the project.
    delete m_viewer.data();
    delete m_captureDock.data();
    m_controller.reset();
}

ZvObjectProjectSPtr DlgObjectMainWindow::objectProject() const
{
    return m_controller ? m_controller->project() : ZvObjectProjectSPtr();
}

QAction *DlgObjectMainWindow::action(const QString &name) const
{
    return findChild<QAction *>(name, Qt::FindDirectChildrenOnly);
}

void DlgObjectMainWindow::createStatusBar()
{
    setStatusBar(new QStatusBar);
    m_statusProgress = QSharedPointer<ZvProgressStatusBar>::create();
    statusBar()->addPermanentWidget(m_statusProgress->bar);
    statusBar()->addPermanentWidget(m_statusProgress->labelWidget);
    m_statusProgress->labelWidget->setFixedWidth(250);
    m_statusProgress->stop();
}

void DlgObjectMainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    QSettings settings;
    const QVariant storedPos = settings.value(QStringLiteral("mainwindow/posv4"));
    QSize fallback(800, 600);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        fallback = screen->availableSize() - QSize(100, 100);
    const QSize size = settings.value(QStringLiteral("mainwindow/sizev4"), fallback).toSize();
    if (zvHeldModifiers() & Qt::ShiftModifier) {
        standardWindowState();
        return;
    }
    // The geometry as Qt stores it keeps the frame apart from the client area; a frame position
    // put back as a client position moved the window up by its title bar on every start. The
    // position and size keys are read only when no geometry was stored yet.
    if (!restoreGeometry(settings.value(QStringLiteral("mainwindow/geometry")).toByteArray())) {
        resize(size);
        // Without a stored position the window manager places the window: a position given
        // before the frame is known puts the client there, and the title bar above it.
        const QPoint pos = storedPos.toPoint();
        const QList<QScreen *> screens = storedPos.isValid() ? QGuiApplication::screens() : QList<QScreen *>();
        for (QScreen *screen : screens) {
            if (screen->availableGeometry().adjusted(-100, -100, 100, 100).contains(pos)) {
                move(pos);
                break;
            }
        }
    }
    if (!restoreState(settings.value(QStringLiteral("mainwindow/windowState")).toByteArray(), 0))
        standardWindowState();
    keepFrameOnScreen();
    // A window manager may add its frame only after the window is mapped (before, Qt takes the
    // position as the client's): check again once it has, and never after the user could drag.
    m_awaitingFrame = true;
    QTimer::singleShot(3000, this, [this] { m_awaitingFrame = false; });
}

void DlgObjectMainWindow::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    if (m_awaitingFrame && frameGeometry() != geometry()) {
        m_awaitingFrame = false;
        keepFrameOnScreen();
    }
}

void DlgObjectMainWindow::keepFrameOnScreen()
{
    if (isMaximized() || isFullScreen())
        return;
    const QRect frame = frameGeometry();
    QScreen *target = QGuiApplication::screenAt(frame.center());
    if (!target)
        target = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!target)
        return;
    const QRect area = target->availableGeometry();
    const QRect client = geometry();
    const QSize margins(frame.width() - client.width(), frame.height() - client.height());
    QRect fitted(frame.topLeft(), frame.size().boundedTo(area.size()));
    fitted.moveLeft(qBound(area.left(), fitted.left(), area.right() - fitted.width() + 1));
    fitted.moveTop(qBound(area.top(), fitted.top(), area.bottom() - fitted.height() + 1));
    if (fitted == frame)
        return;
    if (fitted.size() != frame.size())
        resize((fitted.size() - margins).expandedTo(minimumSizeHint()).boundedTo(maximumSize()));
    // For a window, move() places the frame.
    move(fitted.topLeft());
}

void DlgObjectMainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    if (!m_toolBar)
        return;
    const int w = width();
    const int side = w >= 1600 ? 50 : 40;
    m_toolBar->setIconSize(QSize(side, side));
    const QStringList captions = { tr("Input:"), tr("Edit:"), tr("View:"), tr("Tools:") };
    for (int i = 0; i < m_toolBarLabels.size(); ++i)
        m_toolBarLabels.at(i)->setText(w < m_minimumLabelWidth ? QString() : captions.value(i));
}

void DlgObjectMainWindow::timerEvent(QTimerEvent *)
{
    if (m_statusProgress)
        m_statusProgress->updateUI();
    if (const ZvObjectProjectSPtr project = objectProject())
        project->updateThumbnailsTimer();
}

void DlgObjectMainWindow::closeEvent(QCloseEvent *event)
{
    if (m_closing) {
        // Another close is being handled (its question is open): this one must not destroy
        // the window under that question.
        event->ignore();
        return;
    }
    m_closing = true;
    if (checkModifiedSave()) {
        // Only a confirmed close stops the running work; a cancelled one leaves it running.
        if (m_statusProgress)
            m_statusProgress->setCanceled(true);
        // A run must not go on against a window that is going away.
        if (m_captureDock)
            m_captureDock->shutDown();
        event->accept();
        writeSettings();
        return;
    }
    event->ignore();
    m_closing = false;
}

void DlgObjectMainWindow::projectChanged()
{
    if (m_controller)
        m_controller->clearUndoStack();
}

void DlgObjectMainWindow::dimensionsChanged()
{
    const ZvObjectProjectSPtr project = objectProject();
    if (!project)
        return;
    const bool rows = project->rows > 1;
    const bool states = project->states > 1;
    action(QStringLiteral("actionPrevRow"))->setEnabled(rows);
    action(QStringLiteral("actionNextRow"))->setEnabled(rows);
    action(QStringLiteral("actionPrevState"))->setEnabled(states);
    action(QStringLiteral("actionNextState"))->setEnabled(states);
}

void DlgObjectMainWindow::inputModified()
{
    const ZvObjectProjectSPtr project = objectProject();
    if (project && m_addImagesAction)
        m_addImagesAction->setEnabled(project->inputType() == InputTypeImages);
}

void DlgObjectMainWindow::changeView()
{
    if (!m_viewer)
        return;
    const QObject *from = sender();
    if (!from)
        return;
    const QString name = from->objectName();
    if (name == QLatin1String("actionPrevColumn"))
        m_viewer->changeColumn(-1);
    else if (name == QLatin1String("actionNextColumn"))
        m_viewer->changeColumn(1);
    else if (name == QLatin1String("actionPrevRow"))
        m_viewer->changeRow(-1);
    else if (name == QLatin1String("actionNextRow"))
        m_viewer->changeRow(1);
    else if (name == QLatin1String("actionPrevState"))
        m_viewer->changeState(-1);
    else if (name == QLatin1String("actionNextState"))
        m_viewer->changeState(1);
}

void DlgObjectMainWindow::updateLabels()
{
    const ZvObjectProjectSPtr project = objectProject();
    const QString fileName = project ? project->projectFilename() : QString();
    const QString shown = QFileInfo(fileName).fileName();
    if (!shown.isEmpty()) {
        setWindowFilePath(fileName);
        setWindowModified(m_controller && !m_controller->isClean());
        setWindowTitle(shown + QStringLiteral("[*] - ") + QStringLiteral("Rundivo"));
    } else {
        setWindowFilePath(QString());
        setWindowModified(false);
        setWindowTitle(getAppNameVersion() + QLatin1Char(' ') + tr("- 64bit"));
    }
}

void DlgObjectMainWindow::undoRedo()
{
    setWindowModified(m_controller && !m_controller->isClean());
    if (m_viewer)
        m_viewer->undoRedo();
}

void DlgObjectMainWindow::goToDefaultView()
{
    const ZvObjectProjectSPtr project = objectProject();
    if (!project || !project->config)
        return;
    const RdvConfigObjectControl *control = project->config->control;
    project->setCurrentView(control->startColumn(), control->startRow(), control->startState());
}

void DlgObjectMainWindow::setDefaultView()
{
    const ZvObjectProjectSPtr project = objectProject();
    if (!project || !project->config || !m_controller)
        return;
    auto *record = new ZvViewingParameters(project);
    record->startColumn = project->currentColumn;
    record->startRow = project->currentRow;
    record->startState = project->currentState;
    m_controller->slotModifyViewingParameters(record, ViewingParametersProperty(1), tr("Modify Default View"));
}

void DlgObjectMainWindow::toggleViewerSettings(bool checked)
{
    if (m_viewer)
        m_viewer->toggleViewerSettings(checked);
}

void DlgObjectMainWindow::closeWindow() { close(); }

void DlgObjectMainWindow::quitApplication()
{
    // Each window asks about its own unsaved changes; a Cancel keeps that window and the program.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows) {
        auto *window = qobject_cast<DlgObjectMainWindow *>(w);
        if (window && window->isVisible() && !window->close())
            return;
    }
    QCoreApplication::quit();
}

// ---- Log -----------------------------------------------------------------------------------

void DlgObjectMainWindow::addLogMsg(QString msg, bool error)
{
    m_captureLog.append(msg);
    if (m_captureLogView) {
        // One line more, not the whole log again: a long capture session stays cheap.
        m_captureLogView->appendPlainText(msg);
        m_captureLogView->verticalScrollBar()->setValue(m_captureLogView->verticalScrollBar()->maximum());
    }
    if (error)
        openCaptureLog();
}

void DlgObjectMainWindow::openCaptureLog()
{
    if (!m_captureLogWindow) {
        m_captureLogWindow = new QDialog(this, Qt::Dialog | Qt::WindowStaysOnTopHint);
        m_captureLogWindow->setWindowTitle(tr("Capture Log"));
        auto *layout = new QVBoxLayout(m_captureLogWindow);
        m_captureLogView = new QPlainTextEdit(m_captureLogWindow);
        m_captureLogView->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        m_captureLogView->setReadOnly(true);
        m_captureLogView->setLineWrapMode(QPlainTextEdit::NoWrap);
        m_captureLogView->setPlainText(m_captureLog.join(QLatin1Char('\n')));
        layout->addWidget(m_captureLogView);
    }
    m_captureLogWindow->show();
    m_captureLogWindow->raise();
    m_captureLogView->verticalScrollBar()->setValue(m_captureLogView->verticalScrollBar()->maximum());
}

// ---- Docks ---------------------------------------------------------------------------------

ZvDockWidget *DlgObjectMainWindow::dock(const QString &settingsName) const
{
    if (settingsName == QLatin1String("capture"))
        return m_captureDock;
    if (settingsName == QLatin1String("properties"))
        return m_propertiesDock;
    if (settingsName == QLatin1String("lighttable"))
        return m_lightTableDock;
    if (settingsName == QLatin1String("history"))
        return m_historyDock;
    if (settingsName == QLatin1String("overview"))
        return m_overviewDock;
    if (settingsName == QLatin1String("output"))
        return m_outputDock;
    if (settingsName == QLatin1String("hotspotlist"))
        return m_hotspotListDock;
    return nullptr;
}

void DlgObjectMainWindow::placeDock(ZvDockWidget *dock, const QString &settingsName, bool withGeometry)
{
    static const QMap<QString, QString> defaultArea = { { QStringLiteral("capture"), QStringLiteral("right") },
                                                        { QStringLiteral("properties"), QStringLiteral("left") },
                                                        { QStringLiteral("lighttable"), QStringLiteral("bottom") },
                                                        { QStringLiteral("history"), QStringLiteral("left") },
                                                        { QStringLiteral("overview"), QStringLiteral("left") },
                                                        { QStringLiteral("output"), QStringLiteral("right") },
                                                        { QStringLiteral("hotspotlist"), QStringLiteral("right") } };
    QSettings settings;
    const QString group = QStringLiteral("dockwidgets/%1/").arg(settingsName);
    const bool floating = settings.value(group + QStringLiteral("isfloating"), false).toBool();
    const QString area = settings.value(group + QStringLiteral("dockarea"), defaultArea.value(settingsName)).toString();
    const QByteArray geometry =
        withGeometry ? settings.value(group + QStringLiteral("geometry")).toByteArray() : QByteArray();
    // The dock's tick in the menu and the tool bar follows the dock, also when its own title
    // bar closes it.
    if (QAction *toggle = action(dockActionNames().key(settingsName)))
        connect(dock, &QDockWidget::visibilityChanged, toggle, &QAction::setChecked);
    if (area == QLatin1String("top"))
        addDockWidget(Qt::TopDockWidgetArea, dock);
    else if (area == QLatin1String("left"))
        addDockWidget(Qt::LeftDockWidgetArea, dock);
    else if (area == QLatin1String("right"))
        addDockWidget(Qt::RightDockWidgetArea, dock);
    else if (area == QLatin1String("bottom"))
        addDockWidget(Qt::BottomDockWidgetArea, dock);
    dock->setFloating(floating);
    if (floating && !geometry.isEmpty())
        dock->restoreGeometry(geometry);
    dock->show();
}

void DlgObjectMainWindow::openProperties()
{
    if (m_propertiesDock) {
        m_propertiesDock->show();
        m_propertiesDock->raise();
        m_propertiesDock->activateWindow();
        return;
    }
    auto *d = new DockWidgetProperties(m_controller, this);
    m_propertiesDock = d;
    const ZvObjectProjectSPtr project = objectProject();
    ZvObjectProject *p = project.data();
    connect(p, &ZvObjectProject::objectProjectChanged, d, &DockWidgetProperties::projectChanged);
    connect(p, &ZvObjectProject::activeObjectElementChanged, d, &DockWidgetProperties::activeObjectElementChanged);
    connect(p, &ZvObjectProject::activeObjectElementEdited, d, &DockWidgetProperties::updateValues);
    connect(p, &ZvObjectProject::activeOutputChanged, d, &DockWidgetProperties::activeOutputChanged);
    connect(p, &ZvObjectProject::captureActive, d, &DockWidgetProperties::captureActive);
    connect(p, &ZvObjectProject::basePathChanged, d, &DockWidgetProperties::basePathChanged);
    if (ZvObjectViewer *v = m_viewer.data()) {
        connect(v, &ZvObjectViewer::signalFocusDewobbleAnchorImage, d, &DockWidgetProperties::focusDewobbleAnchorImage);
        connect(v, &ZvObjectViewer::viewerToolChanged, d, &DockWidgetProperties::currentViewerToolChanged);
        connect(v, &ZvObjectViewer::signalColorSampled, d, &DockWidgetProperties::setSampledColor);
        connect(v, &ZvObjectViewer::signalTurnOffTransformModes, d, &DockWidgetProperties::turnOffTransformModes);
        connect(v, &ZvObjectViewer::objectClicked, d, &DockWidgetProperties::objectClicked);
        connect(d, &DockWidgetProperties::signalEyedropperMode, v, &ZvObjectViewer::setEyedropperMode);
        connect(d, &DockWidgetProperties::signalToggleIndividualTransformMode, v,
                &ZvObjectViewer::toggleIndividualTransformMode);
        connect(d, &DockWidgetProperties::signalToggleDewobbleMajorMode, v, &ZvObjectViewer::toggleDewobbleMajorMode);
        connect(d, &DockWidgetProperties::signalToggleDewobbleMinorMode, v, &ZvObjectViewer::toggleDewobbleMinorMode);
        connect(d, &DockWidgetProperties::signalToggleRowOffsetMode, v, &ZvObjectViewer::toggleRowOffsetMode);
    }
    connect(d, &QDockWidget::visibilityChanged, d, &DockWidgetProperties::slotVisibilityChanged);
    placeDock(d, QStringLiteral("properties"), true);
}

void DlgObjectMainWindow::openCapture()
{
    if (m_captureDock) {
        m_captureDock->show();
        m_captureDock->raise();
        m_captureDock->activateWindow();
        return;
    }
    auto *d = new DockWidgetCapture(m_controller, this);
    m_captureDock = d;
    d->viewer = m_viewer;
    const ZvObjectProjectSPtr project = objectProject();
    connect(project.data(), &ZvObjectProject::objectProjectChanged, d, &DockWidgetCapture::projectChanged);
    connect(d, &DockWidgetCapture::toggleCameraControlPanel, this, &DlgObjectMainWindow::toggleCameraControlPanel);
    connect(d, &DockWidgetCapture::removeCameraControlPanel, this, &DlgObjectMainWindow::removeCameraControlPanel);
    connect(d, &DockWidgetCapture::toggleTurntableControlPanel, this,
            &DlgObjectMainWindow::toggleTurntableControlPanel);
    connect(d, &DockWidgetCapture::removeTurntableControlPanel, this,
            &DlgObjectMainWindow::removeTurntableControlPanel);
    connect(d, &DockWidgetCapture::addLogMsg, this, &DlgObjectMainWindow::addLogMsg);
    placeDock(d, QStringLiteral("capture"), false);
}

void DlgObjectMainWindow::openLightTable()
{
    if (m_lightTableDock) {
        m_lightTableDock->show();
        m_lightTableDock->raise();
        m_lightTableDock->activateWindow();
        return;
    }
    auto *d = new DockWidgetLightTable(m_controller, this);
    m_lightTableDock = d;
    const ZvObjectProjectSPtr project = objectProject();
    connect(project.data(), &ZvObjectProject::objectProjectChanged, d, &DockWidgetLightTable::projectChanged);
    // Frequent during imports and thumbnail loads: the dock catches up once per event-loop turn.
    connect(project.data(), &ZvObjectProject::updateImage, d, &DockWidgetLightTable::updateLightTableLater);
    connect(project.data(), &ZvObjectProject::imagesUpdated, d, &DockWidgetLightTable::updateLightTableLater);
    connect(project.data(), &ZvObjectProject::inputModified, d, &DockWidgetLightTable::updateLightTableLater);
    connect(project.data(), &ZvObjectProject::currentViewChanged, d, &DockWidgetLightTable::updateLightTableLater);
    if (m_viewer)
        connect(d, &DockWidgetLightTable::signalSetCurrentView, m_viewer.data(), &ZvObjectViewer::setCurrentView);
    connect(d, &DockWidgetLightTable::signalImagesDropped, this, &DlgObjectMainWindow::loadDroppedImages);
    QAction *selectAll = action(QStringLiteral("actionSelectAll"));
    QAction *deselect = action(QStringLiteral("actionDeselect"));
    connect(selectAll, &QAction::triggered, d, &DockWidgetLightTable::slotSelectAll);
    connect(deselect, &QAction::triggered, d, &DockWidgetLightTable::slotDeselect);
    selectAll->setEnabled(true);
    deselect->setEnabled(true);
    connect(d, &QDockWidget::visibilityChanged, d, &DockWidgetLightTable::slotVisibilityChanged);
    placeDock(d, QStringLiteral("lighttable"), false);
}

void DlgObjectMainWindow::openHistory()
{
    if (m_historyDock) {
        m_historyDock->show();
        m_historyDock->raise();
        m_historyDock->activateWindow();
        return;
    }
    m_historyDock = new DockWidgetHistory(m_controller ? m_controller->undoStack() : nullptr, this);
    placeDock(m_historyDock, QStringLiteral("history"), true);
}

void DlgObjectMainWindow::openOverview()
{
    if (m_overviewDock) {
        m_overviewDock->show();
        m_overviewDock->raise();
        m_overviewDock->activateWindow();
        return;
    }
    auto *d = new DockWidgetOverview(m_controller, this);
    m_overviewDock = d;
    const ZvObjectProjectSPtr project = objectProject();
    connect(project.data(), &ZvObjectProject::objectProjectChanged, d, &DockWidgetOverview::updateValues);
    connect(project.data(), &ZvObjectProject::inputModified, d, &DockWidgetOverview::updateValues);
    connect(d, &QDockWidget::visibilityChanged, d, &DockWidgetOverview::slotVisibilityChanged);
    placeDock(d, QStringLiteral("overview"), true);
}

void DlgObjectMainWindow::openOutput()
{
    if (m_outputDock) {
        m_outputDock->show();
        m_outputDock->raise();
        m_outputDock->activateWindow();
        return;
    }
    auto *d = new DockWidgetOutput(m_controller, this, this);
    m_outputDock = d;
    const ZvObjectProjectSPtr project = objectProject();
    connect(project.data(), &ZvObjectProject::objectProjectChanged, d, &DockWidgetOutput::projectChanged);
    connect(project.data(), &ZvObjectProject::basePathChanged, d, &DockWidgetOutput::basePathChanged);
    connect(project.data(), &ZvObjectProject::outputModified, d, &DockWidgetOutput::undoRedo);
    connect(project.data(), &ZvObjectProject::zvloudIdChanged, d, &DockWidgetOutput::setZvloudOnlineStatus);
    placeDock(d, QStringLiteral("output"), true);
}

void DlgObjectMainWindow::openHotspotList()
{
    if (m_hotspotListDock) {
        m_hotspotListDock->show();
        m_hotspotListDock->raise();
        m_hotspotListDock->activateWindow();
        return;
    }
    auto *d = new DockWidgetHotspotList(m_controller, this);
    m_hotspotListDock = d;
    const ZvObjectProjectSPtr project = objectProject();
    ZvObjectProject *p = project.data();
    connect(p, &ZvObjectProject::objectProjectChanged, d, &DockWidgetHotspotList::updateHotspotsTable);
    connect(p, &ZvObjectProject::objectProjectChanged, d, &DockWidgetHotspotList::projectInputModified);
    connect(p, &ZvObjectProject::activeObjectElementChanged, d, &DockWidgetHotspotList::activeHotspotChanged);
    connect(p, &ZvObjectProject::activeObjectElementEdited, d, &DockWidgetHotspotList::updateHotspotsTable);
    connect(p, &ZvObjectProject::inputModified, d, &DockWidgetHotspotList::projectInputModified);
    connect(d, &QDockWidget::visibilityChanged, d, &DockWidgetHotspotList::slotVisibilityChanged);
    d->projectInputModified();
    placeDock(d, QStringLiteral("hotspotlist"), true);
}

QMap<QString, QVariant> DlgObjectMainWindow::getOpenDockWidgets() const
{
    QMap<QString, QVariant> open;
    for (const QString &name : { QStringLiteral("capture"), QStringLiteral("properties"), QStringLiteral("lighttable"),
                                 QStringLiteral("history"), QStringLiteral("overview"), QStringLiteral("output"),
                                 QStringLiteral("hotspotlist") })
        open.insert(name, dock(name) != nullptr);
    return open;
}

QByteArray DlgObjectMainWindow::getOpenDockWidgetGeometry(QString name) const
{
    const ZvDockWidget *d = dock(name);
    return d ? d->saveGeometry() : QByteArray();
}

void DlgObjectMainWindow::setOpenDockWidgetGeometry(QString name, QByteArray geometry)
{
    ZvDockWidget *d = dock(name);
    if (d && d->isFloating())
        d->restoreGeometry(geometry);
}

void DlgObjectMainWindow::openDock(const QString &settingsName)
{
    if (settingsName == QLatin1String("capture"))
        openCapture();
    else if (settingsName == QLatin1String("properties"))
        openProperties();
    else if (settingsName == QLatin1String("lighttable"))
        openLightTable();
    else if (settingsName == QLatin1String("history"))
        openHistory();
    else if (settingsName == QLatin1String("overview"))
        openOverview();
    else if (settingsName == QLatin1String("output"))
        openOutput();
    else if (settingsName == QLatin1String("hotspotlist"))
        openHotspotList();
}

ZvDockWidget *DlgObjectMainWindow::toggleControlPanel(ZvDockWidget *panel, const std::function<ZvDockWidget *()> &make)
{
    if (panel) {
        panel->setVisible(!panel->isVisible());
        if (panel->isVisible())
            panel->raise();
        return panel;
    }
    panel = make();
    addDockWidget(Qt::TopDockWidgetArea, panel);
    panel->setFloating(true);
    panel->show();
    return panel;
}

void DlgObjectMainWindow::removeControlPanel(ZvDockWidget *panel)
{
    if (!panel)
        return;
    removeDockWidget(panel);
    // The request may come from inside the panel's own signal.
    panel->deleteLater();
}

void DlgObjectMainWindow::toggleCameraControlPanel(ZvCameraControl *camera)
{
    m_cameraPanels.insert(camera, toggleControlPanel(m_cameraPanels.value(camera), [this, camera] {
                              return new DockWidgetCameraControl(m_controller, camera, this);
                          }));
}

void DlgObjectMainWindow::removeCameraControlPanel(ZvCameraControl *camera)
{
    removeControlPanel(m_cameraPanels.take(camera));
}

void DlgObjectMainWindow::toggleTurntableControlPanel(ZvTurntableControl *table)
{
    m_turntablePanels.insert(table, toggleControlPanel(m_turntablePanels.value(table), [this, table] {
                                 return new DockWidgetTurntableControl(m_controller, table, this);
                             }));
}

void DlgObjectMainWindow::removeTurntableControlPanel(ZvTurntableControl *table)
{
    removeControlPanel(m_turntablePanels.take(table));
}

void DlgObjectMainWindow::standardWindowState()
{
    if (m_captureDock)
        m_captureDock->hide();
    openProperties();
    addDockWidget(Qt::LeftDockWidgetArea, m_propertiesDock);
    m_propertiesDock->setFloating(false);
    openLightTable();
    addDockWidget(Qt::BottomDockWidgetArea, m_lightTableDock);
    m_lightTableDock->setFloating(false);
    if (m_historyDock)
        m_historyDock->hide();
    openOverview();
    addDockWidget(Qt::LeftDockWidgetArea, m_overviewDock);
    m_overviewDock->setFloating(false);
    openOutput();
    addDockWidget(Qt::RightDockWidgetArea, m_outputDock);
    m_outputDock->setFloating(false);
    openHotspotList();
    addDockWidget(Qt::RightDockWidgetArea, m_hotspotListDock);
    m_hotspotListDock->setFloating(false);
    tabifyDockWidget(m_propertiesDock, m_overviewDock);
    m_propertiesDock->raise();
    tabifyDockWidget(m_outputDock, m_hotspotListDock);
    if (m_captureDock)
        tabifyDockWidget(m_hotspotListDock, m_captureDock);
    m_outputDock->raise();
    // Wide enough for the dock's whole content: its buttons are not cut off at the right.
    if (m_outputDock->width() < m_outputDock->wholeWidth())
        resizeDocks({ m_outputDock }, { m_outputDock->wholeWidth() }, Qt::Horizontal);
    // The light table shows two rows of thumbnails at least: one row hides the grid's shape.
    const QWidget *title = m_lightTableDock->titleBarWidget();
    const int rows = 2 * m_lightTableDock->view()->pitch() + (title ? title->sizeHint().height() : 0) +
                     style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8;
    if (m_lightTableDock->height() < rows)
        resizeDocks({ m_lightTableDock }, { rows }, Qt::Vertical);
}

void DlgObjectMainWindow::writeSettings()
{
    QSettings settings;
    settings.setValue(QStringLiteral("mainwindow/posv4"), pos());
    settings.setValue(QStringLiteral("mainwindow/sizev4"), size());
    settings.setValue(QStringLiteral("mainwindow/geometry"), saveGeometry());
    settings.setValue(QStringLiteral("mainwindow/windowState"), saveState(0));
    for (const QString &name : { QStringLiteral("capture"), QStringLiteral("lighttable"), QStringLiteral("properties"),
                                 QStringLiteral("history"), QStringLiteral("overview"), QStringLiteral("output"),
                                 QStringLiteral("hotspotlist") })
        if (ZvDockWidget *d = dock(name))
            writeDockWidgetSettings(d, name);
    settings.setValue(QStringLiteral("dockwidgets/viewersettings/isvisible"), m_viewerSettingsAction->isChecked());
}

void DlgObjectMainWindow::writeDockWidgetSettings(ZvDockWidget *dock, QString name)
{
    QSettings settings;
    const QString group = QStringLiteral("dockwidgets/%1/").arg(name);
    settings.setValue(group + QStringLiteral("isvisible"), dock->isVisible());
    settings.setValue(group + QStringLiteral("isfloating"), dock->isFloating());
    settings.setValue(group + QStringLiteral("geometry"), dock->saveGeometry());
    const QString area = dockAreaName(dockWidgetArea(dock));
    if (!area.isEmpty())
        settings.setValue(group + QStringLiteral("dockarea"), area);
}

// ---- File operations -----------------------------------------------------------------------

void DlgObjectMainWindow::showWarning(const QString &title, const QString &text)
{
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, this);
    ZvModalSeam::exec(&box);
}

void DlgObjectMainWindow::loadFile(QString path, bool asTemplate)
{
    path = QDir::fromNativeSeparators(path);
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("rdvx") || suffix == QLatin1String("kxq"))
        openProjectFile(path, asTemplate);
    else if (suffix == QLatin1String("zvsk"))
        openSkinFile(path);
    else if (suffix == QLatin1String("zvpkg"))
        openPackageFile(path);
}

bool DlgObjectMainWindow::openProjectFile(QString path, bool asTemplate)
{
    const ZvObjectProjectSPtr project = objectProject();
    if (!project)
        return false;
    // A failed load leaves the project, its file name and its undo history as they were.
    const ZvResult<QStringList> loaded = project->load(path, {});
    if (!loaded) {
        updateLabels();
        showWarning(
            tr("Error"),
            tr("The project '%1' could not be opened.\n%2").arg(QDir::toNativeSeparators(path), loaded.error()));
        return false;
    }
    showLoadWarnings(*loaded);
    if (asTemplate)
        project->setProjectFilename(QString());
    if (!path.startsWith(QLatin1String(":/")) || asTemplate) {
        m_controller->addRecentFile(path);
        if (dlgWebserver)
            dlgWebserver->setBasePath(project->basePath(true));
    }
    // Thumbnails render on the pool and report themselves. The user-data texts stay as written
    // (variables, includes, Markdown): only the output expands them, so a save keeps them.
    project->loadThumbnails({});
    emit project->basePathChanged();
    updateLabels();
    if (!path.startsWith(QLatin1String(":/"))) {
        reportMissingImages();
        if (!asTemplate)
            offerCaptureRecovery();
    }
    return true;
}

int DlgObjectMainWindow::offerCaptureRecovery()
{
    const ZvObjectProjectSPtr project = objectProject();
    if (!project || !m_controller)
        return 0;
    int restored = 0;
    for (const ZvCaptureRecovery::Record &record : ZvCaptureRecovery::pending(*project, project->projectFilename())) {
        const QString when = QLocale().toString(record.time, QLocale::ShortFormat);
        const QString text =
            record.cells.size() == 1
                ? tr("A capture run of %1 on %2 ended before the project was saved. The picture it took is still "
                     "in the capture folder.")
                : tr("A capture run of %1 on %2 ended before the project was saved. The %3 pictures it took are "
                     "still in the capture folder.");
        const QString name =
            record.projectFile.isEmpty() ? tr("an untitled project") : QDir::toNativeSeparators(record.projectFile);
        QMessageBox box(QMessageBox::Question, tr("Recover Capture"), text.arg(name, when).arg(record.cells.size()),
                        QMessageBox::NoButton, this);
        QPushButton *restore = box.addButton(tr("Restore Pictures"), QMessageBox::AcceptRole);
        box.addButton(tr("Discard"), QMessageBox::RejectRole);
        box.setDefaultButton(restore);
        ZvModalSeam::exec(&box);
        // Asked once: the pictures stay on the disk either way.
        ZvCaptureRecovery::forget(record.key);
        if (box.clickedButton() == restore)
            restored += ZvCaptureRecovery::restore(record, *project, *m_controller);
    }
    if (restored > 0) {
        project->loadThumbnails({});
        project->emitImagesUpdated();
        updateLabels();
    }
    return restored;
}

void DlgObjectMainWindow::showLoadWarnings(const QStringList &warnings)
{
    for (const QString &warning : warnings)
        ZvObjectProjectController::showProjectFileWarning(warning);
}

void DlgObjectMainWindow::reportMissingImages()
{
    const ZvObjectProjectSPtr project = objectProject();
    if (!project || project->columns < 1 || project->rows < 1)
        return;
    // One notice for all of them; the light table marks their cells.
    QStringList lines;
    int missing = 0;
    const int perState = project->columns * project->rows;
    for (int i = 0; i < project->images.size(); ++i) {
        const ZvObjectImageSPtr &image = project->images.at(i);
        if (!image || image->isEmpty())
            continue;
        const QFileInfo file(image->expandFilename());
        if (file.isFile() && file.isReadable())
            continue;
        if (++missing <= 12) {
            lines << tr("%1 (column %2, row %3, state %4)")
                         .arg(QDir::toNativeSeparators(file.filePath()))
                         .arg(i % project->columns + 1)
                         .arg((i / project->columns) % project->rows + 1)
                         .arg((i / perState) % qMax(project->states, 1));
        }
    }
    if (missing == 0)
        return;
    if (missing > lines.size())
        lines << tr("... and %1 more.").arg(missing - lines.size());
    const QString head = missing == 1 ? tr("One image of this project cannot be found or read; its cell is crossed "
                                           "out in the light table:")
                                      : tr("%1 images of this project cannot be found or read; their cells are "
                                           "crossed out in the light table:")
                                            .arg(missing);
    showWarning(tr("Missing Images"), head + QLatin1Char('\n') + lines.join(QLatin1Char('\n')));
}

void DlgObjectMainWindow::openSkinFile(const QString &path)
{
    if (m_skinEditor) {
        if (!path.isEmpty() && m_skinEditor->checkModifiedSave())
            m_skinEditor->loadFile(path, QString(), false);
        m_skinEditor->activateWindow();
        m_skinEditor->raise();
        return;
    }
    m_skinEditor = new DialogSkin2(this, objectProject(), false, false);
    if (!path.isEmpty())
        m_skinEditor->loadFile(path, QString(), false);
    m_skinEditor->show();
}

void DlgObjectMainWindow::openPackageFile(const QString &path)
{
    openWebServer();
    ZvWebServerDialog *server = dlgWebserver;
    if (!server)
        return;
    const QString prefix = server->addPackage(QFileInfo(path).absoluteFilePath());
    if (prefix.isEmpty())
        return;
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    // The preview server listens on loopback; "localhost" may resolve to ::1 first.
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(server->port());
    url.setPath(QLatin1Char('/') + prefix + QLatin1Char('/'));
    QDesktopServices::openUrl(url);
}

void DlgObjectMainWindow::openWebServer()
{
    if (dlgWebserver) {
        dlgWebserver->show();
        dlgWebserver->activateWindow();
        dlgWebserver->raise();
        return;
    }
    ZvWebServerDialog *server = zvWebServerWindow();
    if (!server)
        return;
    if (const ZvObjectProjectSPtr project = objectProject())
        server->setBasePath(project->basePath(true));
    server->show();
}

void DlgObjectMainWindow::openSkinEditor() { openSkinFile(QString()); }

bool DlgObjectMainWindow::checkModifiedSave()
{
    if (!m_controller || m_controller->isClean())
        return true;
    // Several windows may ask at once (a quit): each question names its project.
    const ZvObjectProjectSPtr project = objectProject();
    const QString name = project ? QFileInfo(project->projectFilename()).fileName() : QString();
    const QString text =
        name.isEmpty() ? tr("Save changes to the untitled project?") : tr("Save changes to \"%1\"?").arg(name);
    QMessageBox box(QMessageBox::Question, tr("Unsaved changes"), text,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    box.setDefaultButton(QMessageBox::NoButton);
    const int answer = ZvModalSeam::exec(&box);
    if (answer == QMessageBox::Discard)
        return true;
    if (answer == QMessageBox::Save)
        return saveFile();
    return false;
}

void DlgObjectMainWindow::openFile()
{
    const ZvObjectProjectSPtr project = objectProject();
    QString start = project ? project->projectFilename() : QString();
    if (start.isEmpty())
        start = zvGeneralSetting(QStringLiteral("lastpath")).toString();
    if (start.isEmpty())
        start = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!checkModifiedSave())
        return;
    QFileDialog dialog(this, tr("Open File"), ZvFilePath::existingStart(start, false),
                       tr("%1 project file (*.rdvx)").arg(QStringLiteral("Rundivo")) + QStringLiteral(";;") +
                           tr("KalveroQT project file (*.kxq)"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (ZvModalSeam::exec(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // A successful load clears the undo history itself (objectProjectChanged); a failed one
    // keeps the project and its history.
    openProjectFile(dialog.selectedFiles().constFirst(), false);
}

QString DlgObjectMainWindow::defaultProjectFilename()
{
    return getAppDataSubDirectory(QStringLiteral("ZevrinSoftware"))
        .absoluteFilePath(QStringLiteral("new_object_project.rdvx"));
}

bool DlgObjectMainWindow::loadStartProject(const QString &path)
{
    const ZvObjectProjectSPtr project = objectProject();
    const ZvResult<QStringList> loaded = project->load(path, {});
    if (loaded) {
        showLoadWarnings(*loaded);
        return true;
    }
    showWarning(tr("Error"), tr("The project '%1' could not be loaded; the built-in project is used instead.\n%2")
                                 .arg(QDir::toNativeSeparators(path), loaded.error()));
    if (path == builtInProject)
        return false;
    const ZvResult<QStringList> builtIn = project->load(builtInProject, {});
    if (builtIn)
        showLoadWarnings(*builtIn);
    return builtIn.ok();
}

void DlgObjectMainWindow::newFile()
{
    if (!checkModifiedSave())
        return;
    const ZvObjectProjectSPtr project = objectProject();
    const QString defaultFile = defaultProjectFilename();
    loadStartProject(QFileInfo::exists(defaultFile) ? defaultFile : builtInProject);
    project->loadThumbnails({});
    project->setProjectFilename(QString());
    project->resetModified();
    updateLabels();
    m_controller->clearUndoStack();
}

void DlgObjectMainWindow::updateTemplateFiles()
{
    if (!m_templateMenu)
        return;
    m_templateMenu->clear();
    QAction *standard = m_templateMenu->addAction(tr("<default>"));
    standard->setData(QStringLiteral("#"));
    connect(standard, &QAction::triggered, this, &DlgObjectMainWindow::newFileFromTemplate);
    const QDir dir = ZvObjectProject::defaultTemplateDirectory();
    const QFileInfoList files = dir.entryInfoList({ QStringLiteral("*.rdvx") }, QDir::Files, QDir::Name);
    for (const QFileInfo &file : files) {
        QAction *entry = m_templateMenu->addAction(menuText(file.baseName()));
        entry->setData(file.absoluteFilePath());
        connect(entry, &QAction::triggered, this, &DlgObjectMainWindow::newFileFromTemplate);
    }
}

void DlgObjectMainWindow::saveAsTemplate()
{
    const QDir dir = ZvObjectProject::defaultTemplateDirectory();
    QString name;
    for (;;) {
        QInputDialog input(this);
        input.setWindowTitle(tr("Template Name"));
        input.setLabelText(tr("Template Name:"));
        input.setTextEchoMode(QLineEdit::Normal);
        input.setTextValue(name);
        if (ZvModalSeam::exec(&input) != QDialog::Accepted)
            return;
        name = input.textValue();
        // The name becomes a file in the template folder: it must stay a plain name there.
        const QString trimmed = name.trimmed();
        if (trimmed.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
            name.contains(QLatin1String("..")) || name.startsWith(QLatin1Char('.'))) {
            showWarning(tr("Template Name"),
                        tr("Please enter a name without \"/\", \"\\\" or \"..\" that does not begin with \".\"."));
            continue;
        }
        break;
    }
    const QString file = dir.absoluteFilePath(name + QStringLiteral(".rdvx"));
    if (QFileInfo::exists(file)) {
        QMessageBox box(QMessageBox::Question, tr("Template Name"),
                        tr("A template named '%1' already exists. Replace it?").arg(name),
                        QMessageBox::Yes | QMessageBox::No, this);
        if (ZvModalSeam::exec(&box) != QMessageBox::Yes)
            return;
    }
    if (const ZvResult<> saved = objectProject()->saveConfigAs(file); !saved)
        ZvObjectProjectController::showProjectFileWarning(saved.error());
    updateTemplateFiles();
}

void DlgObjectMainWindow::newFileFromTemplate()
{
    if (!checkModifiedSave())
        return;
    auto *source = qobject_cast<QAction *>(sender());
    if (!source)
        return;
    QString path = source->data().toString();
    QSettings settings;
    const int triggerMode = settings.value(QStringLiteral("capture/triggermode"), 0).toInt();
    const int folderMode = settings.value(QStringLiteral("capture/foldermode"), 0).toInt();
    const bool autoFolder = settings.value(QStringLiteral("capture/autofolder"), false).toBool();

    const ZvObjectProjectSPtr project = objectProject();
    QString start = project->basePath(true);
    if (start.startsWith(QLatin1Char('.')))
        start.clear();
    if (start.isEmpty())
        start = settings.value(QStringLiteral("capture/lastimagepath")).toString();
    if (start.isEmpty())
        start = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);

    if (path == QLatin1String("#"))
        path = QFileInfo::exists(defaultProjectFilename()) ? defaultProjectFilename() : builtInProject;
    if (!loadStartProject(path))
        return;
    // The template's pictures are named from its own folder: they keep pointing at the same
    // files once the new project has a folder of its own.
    QStringList notFound;
    for (const ZvObjectImageSPtr &image : std::as_const(project->images)) {
        if (!image || image->isEmpty() || image->fileName.contains(QLatin1String("$(")) ||
            !QDir::isRelativePath(image->fileName))
            continue;
        const QString absolute = image->expandFilename();
        if (QFileInfo(absolute).isFile())
            image->fileName = absolute;
        else
            notFound << QDir::toNativeSeparators(image->fileName);
    }
    project->setProjectFilename(QString());
    project->loadThumbnails({});

    if (triggerMode == 0 || (triggerMode == 1 && folderMode != 0)) {
        QString folder;
        if (autoFolder) {
            folder = nextNumberedFolder(start);
            QDir().mkpath(folder);
        } else {
            QFileDialog dialog(this, tr("Project Folder"), ZvFilePath::existingStart(start, false));
            dialog.setOption(QFileDialog::DontUseNativeDialog);
            dialog.setFileMode(QFileDialog::Directory);
            dialog.setOption(QFileDialog::ShowDirsOnly);
            if (ZvModalSeam::exec(&dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
                folder = dialog.selectedFiles().constFirst();
        }
        project->config->setBasePath(folder);
        emit project->basePathChanged();
    }
    // Inside the new project's folder the names become relative to it again.
    for (const ZvObjectImageSPtr &image : std::as_const(project->images))
        if (image && !image->isEmpty() && QDir::isAbsolutePath(image->fileName))
            image->fileName = project->getRelativeFilename(image->fileName);
    project->updateToConfig();
    updateLabels();
    if (!notFound.isEmpty()) {
        const int more = int(notFound.size()) - 12;
        if (more > 0) {
            notFound = notFound.mid(0, 12);
            notFound << tr("... and %1 more.").arg(more);
        }
        showWarning(
            tr("New Project From Template"),
            tr("These pictures of the template were not found next to it:\n%1").arg(notFound.join(QLatin1Char('\n'))));
    }
}

QString DlgObjectMainWindow::nextNumberedFolder(QString folder)
{
    if (folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    int digits = 0;
    while (digits < folder.size()) {
        const QChar c = folder.at(folder.size() - 1 - digits);
        if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')) && !(c.unicode() > 127 && c.isNumber()))
            break;
        ++digits;
    }
    if (digits == 0 || folder.isEmpty())
        return folder + QStringLiteral("_1");
    bool ok = false;
    int number = folder.right(digits).toInt(&ok, 10);
    if (!ok || number == std::numeric_limits<int>::max())
        number = 0;
    folder.chop(digits);
    return folder + QStringLiteral("%1").arg(number + 1, digits, 10, QLatin1Char('0'));
}

bool DlgObjectMainWindow::saveFile()
{
    const bool saved = m_controller && m_controller->saveFile();
    if (saved)
        updateLabels();
    return saved;
}

int DlgObjectMainWindow::saveAsFile()
{
    if (m_controller && m_controller->saveAsFile()) {
        updateLabels();
        return 0;
    }
    return 1;
}

void DlgObjectMainWindow::saveAsDefault()
{
    if (const ZvResult<> saved = objectProject()->saveConfigAs(defaultProjectFilename()); !saved)
        ZvObjectProjectController::showProjectFileWarning(saved.error());
}

void DlgObjectMainWindow::deleteDefault()
{
    QMessageBox box(QMessageBox::Question, tr("Reset Default Settings"),
                    tr("Do you really want to reset your default settings to the system default settings?"),
                    QMessageBox::Yes | QMessageBox::No, this);
    if (ZvModalSeam::exec(&box) == QMessageBox::Yes)
        QFile::remove(defaultProjectFilename());
}

void DlgObjectMainWindow::updateRecentFiles()
{
    if (!m_recentFilesMenu)
        return;
    const QStringList files = zvGeneralSetting(QStringLiteral("recentfiles")).toStringList();
    // The entries belong to the menu, which deletes them.
    m_recentFilesMenu->clear();
    if (files.isEmpty()) {
        m_recentFilesMenu->setEnabled(false);
        return;
    }
    for (const QString &file : files) {
        QAction *entry = m_recentFilesMenu->addAction(menuText(QDir::toNativeSeparators(QFileInfo(file).fileName())));
        entry->setMenuRole(QAction::NoRole);
        entry->setStatusTip(QDir::toNativeSeparators(file));
        entry->setData(file);
        connect(entry, &QAction::triggered, this, &DlgObjectMainWindow::openRecentFile);
    }
    m_recentFilesMenu->setEnabled(true);
    m_recentFilesMenu->addSeparator();
    QAction *clear = m_recentFilesMenu->addAction(tr("Clear Menu"));
    clear->setData(QStringLiteral("#"));
    clear->setMenuRole(QAction::NoRole);
    connect(clear, &QAction::triggered, this, &DlgObjectMainWindow::openRecentFile);
}

void DlgObjectMainWindow::openRecentFile()
{
    auto *source = qobject_cast<QAction *>(sender());
    if (!source)
        return;
    const QString path = source->data().toString();
    if (path == QLatin1String("#")) {
        zvSetGeneralSetting(QStringLiteral("recentfiles"), QStringList());
        m_recentFilesMenu->clear();
        return;
    }
    if (checkModifiedSave())
        openProjectFile(path, false);
}

// ---- Import --------------------------------------------------------------------------------

bool DlgObjectMainWindow::isImportableImage(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return false;
    static const QStringList suffixes = ZvImage::imageFileExtentions();
    return suffixes.contains(info.suffix().toLower());
}

void DlgObjectMainWindow::addImages()
{
    const ZvObjectProjectSPtr project = objectProject();
    QString start = project ? project->lastImageFolder : QString();
    if (start.isEmpty())
        start = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    QFileDialog dialog(this, tr("Add Images"), ZvFilePath::existingStart(start, false),
                       tr("Images (%1)").arg(ZvImage::imageFileFilterExtentions()));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    if (ZvModalSeam::exec(&dialog) != QDialog::Accepted)
        return;
    const QStringList files = dialog.selectedFiles();
    if (!files.isEmpty())
        loadDroppedImages(files, -1);
}

void DlgObjectMainWindow::loadDroppedImages(QList<QString> imageFiles, int dropIndex)
{
    const ZvObjectProjectSPtr project = objectProject();
    if (!project || !m_controller)
        return;
    // Folders are not expanded and files no reader takes are left out; they are named at the end.
    QStringList files;
    QStringList skipped;
    for (const QString &file : imageFiles) {
        if (isImportableImage(file))
            files << file;
        else
            skipped << QDir::toNativeSeparators(file);
    }

    if (!files.isEmpty()) {
        ZvProgressDialog progressDialog(this);
        QSharedPointer<ZvProgress> progress = progressDialog.getProgress();
        if (progress) {
            progress->start();
            progress->setMaximum(files.size());
            progress->setLabel(tr("Loading thumbnails"));
        }
        progressDialog.widget->currentLevel++;
        const QSharedPointer<ZvProgress> subProgress = progressDialog.getProgress();

        auto *import =
            new ImportImagesUndoCommand(files.size() < 2 ? tr("Insert Input Image") : tr("Insert Input Images"));
        openLightTable();

        int first = dropIndex < 0 ? 0 : dropIndex;
        if (project->isEmpty() && project->rows == 1 && project->states == 1) {
            first = 0;
            if (project->columns < files.size()) {
                auto *input = new ZvObjectInput(project);
                input->columns = files.size();
                auto *resize = new ModifyObjectInputUndoCommand(project, input, InputProperty(1), import);
                resize->setText(tr("Project columns resized"));
                resize->redo();
            }
        }

        const bool relative = !project->projectFilename().isEmpty();
        QElapsedTimer sinceEvents;
        sinceEvents.start();
        for (int i = 0; i < files.size(); ++i) {
            if (progress) {
                progress->step();
                if (sinceEvents.elapsed() >= 15) {
                    // The import is one synchronous step (its callers read the grid on return):
                    // this keeps the dialog painted and its Cancel reachable; the dialog is
                    // modal, so nothing else of the window reacts meanwhile.
                    QCoreApplication::processEvents();
                    sinceEvents.start();
                }
                if (progress->canceled())
                    break;
            }
            auto image = ZvObjectImageSPtr::create(project.data());
            image->fileName = relative ? project->getRelativeFilename(files.at(i)) : files.at(i);
            project->lastImageFolder = QFileInfo(files.at(i)).absolutePath();
            auto *insert = new InsertInputImageUndoCommand(project, image, first + i, true, import);
            insert->redo();
        }
        if (progress)
            progress->stop();
        if (import->childCount() > 0)
            m_controller->undoStack()->push(import);
        else
            delete import;
        project->updateThumbnails();
        if (m_viewer)
            m_viewer->updateViewer(true);
        progressDialog.close();
    }

    if (!skipped.isEmpty())
        showWarning(tr("Add Images"),
                    tr("These items are no image files and were not added:\n%1").arg(skipped.join(QLatin1Char('\n'))));
}
