/*
 * Connects cameras and a turntable script, starts and steers capture runs, and decodes the
 * pictures that come in for the viewer. Button clicks, device signals and a 50 ms timer lead into
 * the dock's slots; the run itself is a ZvTurntableSequence held in the project's captureSequence,
 * built from QSettings by createSequence and taken away by dropSequence. A run still active is
 * aborted before a camera row is released or the turntable host deleted, because it works with
 * both. Pictures take a separate path, from queueFrame through a worker job to frameDecoded, one
 * at a time. The start buttons, icons and selectors are derived from the connections in
 * updateButtons, which has to be called after these change.
 */
#include "capturedock/dockwidgetcapture.h"

#include "app/gui/zvmessagebox.h"
#include "camera/zvcameracontrol.h"
#include "camera/zvcameralist.h"
#include "capture/widgets/zvturntableview2.h"
#include "capture/zvturntablecontrol.h"
#include "capture/zvturntablesequence.h"
#include "commonwidgets/zvmodalseam.h"
#include "controller/zvobjectprojectcontroller.h"
#include "core/zvimage.h"
#include "core/zvimagethreadpool.h"
#include "core/zvrun.h"
#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectcrop.h"
#include "project/config/rdvconfigobjectimageprocessing.h"
#include "project/model/zvobjectimage.h"
#include "project/model/zvobjectproject.h"
#include "viewer/panel/zvobjectviewer.h"
#include "widgets/focuseventfilter.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <functional>

Q_LOGGING_CATEGORY(zvCaptureDockLog, "rundivo.capture.dock")

namespace {

// One refresh clock for the docks of every window.
std::function<qint64()> &refreshClock()
{
    // Created on first use, so it does not depend on the order in which static objects are set up.
    // An empty function means that the real clock is used.
    static std::function<qint64()> clock;
    return clock;
}

// Milliseconds from a clock set through setRefreshClock or, without one, from a timer that starts
// at its first reading. The start point is arbitrary, so only differences between two readings
// mean anything.
qint64 refreshNow()
{
    static QElapsedTimer elapsed;
    if (refreshClock())
        return refreshClock()();
    if (!elapsed.isValid())
        elapsed.start();
    return elapsed.elapsed();
}

// started tells "no tick yet" from a genuine reading of 0, since holds the reading at the last
// refresh in milliseconds, and count is the number of refreshes made by the timer.
struct RefreshState
{
    bool started = false;
    qint64 since = 0;
    int count = 0;
};

// Shared by all docks: the one whose tick first passes the interval refreshes and moves since on,
// and the others then find nothing due. There is no lock, so it must stay on the GUI thread.
RefreshState &refreshState()
{
    static RefreshState state;
    return state;
}

QPushButton *iconButton(const QString &icon, int size, const QString &tip, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setIcon(QIcon(icon));
    button->setIconSize(QSize(size, size));
    button->setToolTip(tip);
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

// Rounds to the nearest millisecond instead of cutting off: 1.2346 s gives 1234.6, plus 0.5 is
// 1235.1, and the result is 1235.
int delayMs(double seconds) { return int(std::floor(seconds * 1000 + 0.5)); }

} // namespace

// The order matters: the per-row lists are filled before updateCameraList and updateButtons index
// into them, and the view and both spin boxes exist before updateRowsColumns sets them.
DockWidgetCapture::DockWidgetCapture(QSharedPointer<ZvObjectProjectController> controller, QWidget *parent)
    : ZvObjectDockWidget(controller, tr("Capture"), QStringLiteral(":/images/Toolbar_Capture.png"), parent)
{
    setObjectName(QStringLiteral("dockWidgetCapture"));
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    auto *content = new QWidget(this);
    auto *mainLayout = new QVBoxLayout(content);
    QScrollArea *scroll = setScrolledContent(content);

    // One null entry per row from the start, so cameras.at(row) is valid for every row. The same
    // index ties together a row's camera, selector, connect button and panel button.
    for (int row = 0; row < cameraRows; ++row)
        cameras << QPointer<ZvCameraControl>();

    auto *devices = new QGroupBox(tr("Devices"), content);
    devices->setObjectName(QStringLiteral("devices"));
    auto *grid = new QGridLayout(devices);
    for (int row = 0; row < cameraRows; ++row) {
        auto *selector = new QComboBox(devices);
        selector->setObjectName(QStringLiteral("cameras"));
        selector->setMinimumWidth(120);
        auto *connectButton =
            iconButton(QStringLiteral("://images/connect_off.png"), 26, tr("Connect Camera"), devices);
        selector->setFixedHeight(connectButton->sizeHint().height());
        auto *panelButton =
            iconButton(QStringLiteral("://images/Toolbar_Camera.png"), 26, tr("Toggle Camera Controls Panel"), devices);
        // The enabled state is more than looks: it marks a row as connected, and the handler for a
        // destroyed camera relies on it.
        panelButton->setEnabled(false);
        grid->addWidget(new QLabel(tr("Camera:"), devices), row, 0);
        grid->addWidget(selector, row, 1);
        grid->addWidget(connectButton, row, 2);
        grid->addWidget(panelButton, row, 3);
        m_cameraSelectors << selector;
        m_connectButtons << connectButton;
        m_cameraPanelButtons << panelButton;
        connect(connectButton, &QPushButton::clicked, this, &DockWidgetCapture::connectCamera);
        connect(panelButton, &QPushButton::clicked, this, &DockWidgetCapture::emitToggleCameraControlPanel);
    }
    m_scriptSelector = new QComboBox(devices);
    m_scriptSelector->setObjectName(QStringLiteral("scripts"));
    m_scriptSelector->setMinimumWidth(120);
    m_connectTurntable = iconButton(QStringLiteral("://images/connect_off.png"), 26, tr("Connect Turntable"), devices);
    m_connectTurntable->setObjectName(QStringLiteral("connectTurntable"));
    m_connectTurntable->setContentsMargins(0, 0, 0, 0);
    m_scriptSelector->setFixedHeight(m_connectTurntable->sizeHint().height());
    auto *tablePanel = iconButton(QStringLiteral("://images/Toolbar_Turntable.png"), 26,
                                  tr("Toggle Turntable Controls Panel"), devices);
    tablePanel->setEnabled(false);
    m_turntablePanelButtons << tablePanel;
    grid->addWidget(new QLabel(tr("Turntable:"), devices), cameraRows, 0);
    grid->addWidget(m_scriptSelector, cameraRows, 1);
    grid->addWidget(m_connectTurntable, cameraRows, 2);
    grid->addWidget(tablePanel, cameraRows, 3);
    grid->setColumnStretch(4, 10);
    devices->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    connect(m_connectTurntable, &QPushButton::clicked, this, &DockWidgetCapture::doLoadScript);
    connect(tablePanel, &QPushButton::clicked, this, &DockWidgetCapture::emitToggleTurntableControlPanel);

    const QDir scripts = ZvTurntableControl::defaultScriptDirectory();
    const QString current = QSettings().value(QStringLiteral("turntable/currentscript")).toString();
    // The item data carries the absolute path that doLoadScript loads and saves. If no file
    // matches the saved path, the combo box stays on its first entry; with no scripts at all its
    // index is -1.
    for (const QFileInfo &file : scripts.entryInfoList({ QStringLiteral("*.qs") }, QDir::Files, QDir::Name)) {
        m_scriptSelector->addItem(file.completeBaseName(), file.absoluteFilePath());
        if (file.absoluteFilePath() == current)
            m_scriptSelector->setCurrentIndex(m_scriptSelector->count() - 1);
    }
    mainLayout->addWidget(devices);
    mainLayout->addSpacing(10);

    auto *tableGroup = new QGroupBox(tr("Turntable"), content);
    tableGroup->setObjectName(QStringLiteral("turntable"));
    auto *tableLayout = new QHBoxLayout(tableGroup);
    m_view = new ZvTurnTableView2(project(), tableGroup);
    tableLayout->addWidget(m_view);
    mainLayout->addWidget(tableGroup);

    m_rowStateSpacer = new QLabel(content);
    m_rowStateSpacer->setFixedHeight(10);
    mainLayout->addWidget(m_rowStateSpacer);
    m_rowStateGroup = new QGroupBox(tr("Capture Row/State"), content);
    m_rowStateGroup->setObjectName(QStringLiteral("rowState"));
    auto *rowLayout = new QHBoxLayout(m_rowStateGroup);
    m_row = new QSpinBox(m_rowStateGroup);
    m_row->setObjectName(QStringLiteral("row"));
    m_state = new QSpinBox(m_rowStateGroup);
    m_state->setObjectName(QStringLiteral("state"));
    rowLayout->addWidget(new QLabel(tr("Row:"), m_rowStateGroup));
    rowLayout->addWidget(m_row);
    rowLayout->addSpacing(10);
    rowLayout->addWidget(new QLabel(tr("State:"), m_rowStateGroup));
    rowLayout->addWidget(m_state);
    rowLayout->addStretch();
    mainLayout->addWidget(m_rowStateGroup);
    mainLayout->addSpacing(10);

    auto *control = new QGroupBox(tr("Capture Control"), content);
    control->setObjectName(QStringLiteral("captureControl"));
    auto *controlLayout = new QVBoxLayout(control);
    m_status = new QLabel(control);
    m_status->setObjectName(QStringLiteral("status"));
    controlLayout->addWidget(m_status, 1, Qt::AlignCenter);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(0);
    buttons->addStretch();
    // Captures by reference, which is sound only because it is called inside this constructor and
    // never stored.
    const auto runButton = [&](const QString &icon, const QString &tip) {
        auto *button = iconButton(icon, 34, tip, control);
        button->setFlat(true);
        buttons->addWidget(button);
        return button;
    };
    m_start = runButton(QStringLiteral("://images/capture_start.png"), tr("Start Capture"));
    m_quick = runButton(QStringLiteral("://images/capture_quick.png"), tr("Start Quick Shoot"));
    m_pause = runButton(QStringLiteral("://images/capture_pause.png"), tr("Pause"));
    m_singleStep = runButton(QStringLiteral("://images/capture_singlestep.png"), tr("Single Step"));
    // Kept as a local because no other method changes it: the button stays enabled whatever the
    // run is doing.
    QPushButton *abortButton = runButton(QStringLiteral("://images/capture_abort.png"), tr("Abort Capture"));
    m_pause->setEnabled(false);
    m_singleStep->setEnabled(false);
    buttons->addStretch();
    controlLayout->addLayout(buttons);
    mainLayout->addWidget(control);
    mainLayout->addStretch(10);
    connect(m_start, &QPushButton::clicked, this, &DockWidgetCapture::doSequence);
    connect(m_quick, &QPushButton::clicked, this, &DockWidgetCapture::doQuickShoot);
    connect(m_pause, &QPushButton::clicked, this, &DockWidgetCapture::pauseSequence);
    connect(m_singleStep, &QPushButton::clicked, this, &DockWidgetCapture::singleStepSequence);
    connect(abortButton, &QPushButton::clicked, this, &DockWidgetCapture::sequenceAbort);

    if (const ZvObjectProjectSPtr p = project()) {
        connect(p.data(), &ZvObjectProject::dimensionsChanged, m_view, &ZvTurnTableView2::updateRowsColumns);
        connect(p.data(), &ZvObjectProject::dimensionsChanged, this, &DockWidgetCapture::updateRowsColumns);
    }
    connect(&cameraList, &ZvCameraList::listUpdated, this, &DockWidgetCapture::updateCameraList);
    cameraList.refresh();
    // Called directly as well, so the selectors are filled whether or not refresh emits
    // listUpdated.
    updateCameraList();

    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &DockWidgetCapture::timer);
    // One timer serves two ends: a live view picture is requested up to 20 times a second, and the
    // same tick checks whether the camera list is due.
    m_timer->start(50);

    connect(&m_decoder, &QFutureWatcher<QSharedPointer<ZvImage>>::finished, this, &DockWidgetCapture::frameDecoded);

    updateButtons();
    updateRowsColumns();

    setFocusPolicy(Qt::StrongFocus);
    m_focusFilter = new FocusEventFilter(this);
    installEventFilter(m_focusFilter);
    // A Qt event filter sees only the events of the objects it is installed on, so the dock, the
    // scroll area, its viewport and the content each need it.
    scroll->installEventFilter(m_focusFilter);
    scroll->viewport()->installEventFilter(m_focusFilter);
    content->installEventFilter(m_focusFilter);
    connect(m_focusFilter, &FocusEventFilter::signalFocusIn, this, &DockWidgetCapture::slotFocusIn);
}

DockWidgetCapture::~DockWidgetCapture()
{
    // The window is being taken apart around the dock: it hears nothing more from it.
    disconnect(this, nullptr, nullptr, nullptr);
    // Only the dock's outgoing signals were cut above. Cameras and host can still call its slots
    // until they are released here, while all members are alive.
    shutDown();
    // The project does not own the runs the dock made; the last one goes with the dock.
    dropSequence();
    // Blocks until a decode under way has ended, so that no job of this dock outlives it. A frame
    // still waiting in m_nextFrame is dropped without being decoded.
    m_decoder.waitForFinished();
    zvTsanPooledFinished();
}

// The run goes first, then the turntable host, then the cameras it was using. Calling it again
// does no harm: the second pass finds no host and no occupied row.
void DockWidgetCapture::shutDown()
{
    abortActiveRun();
    if (turntableControl)
        doUnloadScript();
    for (int row = 0; row < cameras.size(); ++row) {
        if (cameras.at(row))
            disconnectCamera(row);
    }
}

// The state is reset with the clock because readings of two clocks cannot be compared: the next
// tick starts a new interval, and the count begins again at 0. An empty function brings back the
// real clock.
void DockWidgetCapture::setRefreshClock(std::function<qint64()> clock)
{
    refreshClock() = std::move(clock);
    refreshState() = RefreshState();
}

int DockWidgetCapture::refreshCount() { return refreshState().count; }

// False only when neither setting is 0: trigger 2 with download 1 needs no camera, trigger 2 with
// download 0 does. Missing settings read as 0 and so ask for a camera. createSequence makes the
// same test, and the two must agree or Start would be enabled for a run that is then refused.
bool DockWidgetCapture::cameraNeeded() const
{
    QSettings settings;
    return settings.value(QStringLiteral("capture/triggermode"), 0).toInt() == 0 ||
           settings.value(QStringLiteral("capture/downloadmode"), 0).toInt() == 0;
}

// A sequence in the project does not mean that a run is under way, as connectCamera puts one there
// without starting it. Every state other than the three named counts as active, Paused included,
// so a paused run is aborted too when its devices go.
bool DockWidgetCapture::runActive() const
{
    const ZvObjectProjectSPtr p = project();
    if (!p || !p->captureSequence)
        return false;
    const ZvTurntableSequence::States state = p->captureSequence->seqState();
    return state != ZvTurntableSequence::Unknown && state != ZvTurntableSequence::Finished &&
           state != ZvTurntableSequence::Aborted;
}

void DockWidgetCapture::abortActiveRun()
{
    if (runActive())
        sequenceAbort();
}

void DockWidgetCapture::dropSequence()
{
    const ZvObjectProjectSPtr p = project();
    if (!p || !p->captureSequence)
        return;
    ZvTurntableSequence *old = p->captureSequence;
    // Cleared before the old sequence is given up, so code that looks it up through the project no
    // longer finds an object waiting for deletion.
    p->captureSequence = nullptr;
    // A button of the dock may run inside one of the sequence's own waits.
    old->disconnect(this);
    old->deleteLater();
}

void DockWidgetCapture::timer()
{
    RefreshState &state = refreshState();
    const qint64 now = refreshNow();
    // The first tick only notes the time, since the constructor has just refreshed the list.
    if (!state.started) {
        state.started = true;
        state.since = now;
    }
    // Strictly more than 5000 ms: with since at 1000, a tick at 6000 does nothing and one at 6050
    // refreshes. since is set to now, not moved on by 5000, so a long stall is followed by one
    // refresh and not by a burst.
    if (now - state.since > 5000) {
        state.since = now;
        ++state.count;
        cameraList.refresh();
    }
    // value() gives a null pointer for an index outside the list, where at() would assert.
    ZvCameraControl *camera = cameras.value(currentCamera);
    if (camera && camera->inLiveView())
        camera->requestLiveViewImage();
}

// Rebuilds every selector from the current list and releases the rows whose camera has left it. It
// runs after each listUpdated, so it must cope with nothing having changed.
void DockWidgetCapture::updateCameraList()
{
    const QList<ZvCameraControl *> list = cameraList.cameras();
    for (int row = 0; row < cameraRows; ++row) {
        QComboBox *selector = m_cameraSelectors.at(row);
        // Clearing and refilling moves the current index several times; blocked, none of these
        // steps is signalled as a choice.
        const QSignalBlocker blocker(selector);
        selector->clear();
        // Keep the entries in list order: connectCamera uses the selector's index directly as an
        // index into cameraList.cameras().
        for (ZvCameraControl *camera : list) {
            selector->addItem(QStringLiteral("%1 (%2)").arg(camera->getModel(), camera->getProtocol()));
            if (camera == cameras.at(row).data())
                selector->setCurrentIndex(selector->count() - 1);
        }
        // A guarded pointer that went null: the camera was deleted with its unplugging.
        const bool gone = cameras.at(row).isNull() ? false : !list.contains(cameras.at(row).data());
        if (gone) {
            // The camera has left the list but still exists, so it can be asked for its model. The
            // run is ended before the row is emptied.
            emitAddErrorLogMsg(tr("Camera %1 was disconnected").arg(cameras.at(row)->getModel()));
            abortActiveRun();
            releaseCamera(row);
        }
    }
}

// Made anew for each connection and cut as a whole in releaseCamera, the lambda below included,
// since it has the dock as its context. Without that cut, a camera connected a second time would
// deliver each picture and message twice.
void DockWidgetCapture::connectCameraSignals(ZvCameraControl *camera)
{
    connect(camera, &ZvCameraControl::debugLog, this, &DockWidgetCapture::emitAddDebugLogMsg);
    connect(camera, &ZvCameraControl::messageLog, this, &DockWidgetCapture::emitAddLogMsg);
    connect(camera, &ZvCameraControl::errorLog, this, &DockWidgetCapture::emitAddErrorLogMsg);
    connect(camera, &ZvCameraControl::newLiveViewImageRaw, this, &DockWidgetCapture::newLiveViewImageRaw);
    connect(camera, &ZvCameraControl::newLiveViewZvImage, this, &DockWidgetCapture::newLiveViewZvImage);
    connect(camera, &ZvCameraControl::newImage, this, &DockWidgetCapture::newImage);
    // Deleted by its back-end when unplugged: the row is released at once, its panel found by
    // the pointer it was made for. The name is taken now, while the camera can still give it.
    const QString model = camera->getModel();
    connect(camera, &QObject::destroyed, this, [this, camera, model] {
        for (int row = 0; row < cameras.size(); ++row) {
            // The guarded pointer is already null when destroyed is emitted, so the row cannot be
            // found by comparing pointers. What gives it away is an empty entry whose panel button
            // is still enabled. releaseCamera disables that button, so the row is not handled
            // twice.
            if (cameras.at(row).isNull() && m_cameraPanelButtons.at(row)->isEnabled()) {
                emitAddErrorLogMsg(tr("Camera %1 was disconnected").arg(model));
                abortActiveRun();
                releaseCamera(row, camera);
            }
        }
    });
}

// Serves two cases. With a live camera in the row, its session is closed and its signals are cut.
// If the camera is already destroyed, the row is null and gone holds its former address, good for
// finding the panel but never to be dereferenced.
void DockWidgetCapture::releaseCamera(int row, ZvCameraControl *gone)
{
    ZvCameraControl *camera = cameras.at(row).data();
    if (camera) {
        camera->closeSession();
        disconnect(camera, nullptr, this, nullptr);
    }
    emit removeCameraControlPanel(camera ? camera : gone);
    cameras[row] = nullptr;
    // Comes after the row is cleared, as it reads cameras to choose icons and to unlock the
    // selector.
    updateButtons();
    m_cameraPanelButtons.at(row)->setEnabled(false);
}

// The same button connects and disconnects: a click on an occupied row releases it and goes no
// further.
void DockWidgetCapture::connectCamera()
{
    // The row is found from the button that sent the signal. Called directly there is no sender,
    // the index is -1 and nothing happens.
    const int row = m_connectButtons.indexOf(qobject_cast<QPushButton *>(sender()));
    if (row < 0)
        return;
    if (cameras.at(row)) {
        disconnectCamera(row);
        return;
    }
    const int index = m_cameraSelectors.at(row)->currentIndex();
    ZvCameraControl *camera = cameraList.cameras().value(index);
    // The list may be empty or shorter than when the selector was filled; value() then gives null.
    if (index < 0 || !camera) {
        updateButtons();
        return;
    }
    // A sequence gets its cameras when it is built, so a new camera means a new sequence, and the
    // old run has to end first.
    abortActiveRun();
    cameras[row] = camera;
    connectCameraSignals(camera);
    camera->openSession();
    camera->getDeviceInfo();
    camera->getDeviceProperties();
    emit toggleCameraControlPanel(camera);

    const ZvObjectProjectSPtr p = project();
    if (p) {
        dropSequence();
        QSettings settings;
        QList<ZvCameraControl *> list;
        // Empty rows go in as null pointers, so a position in this list equals the row number.
        for (const QPointer<ZvCameraControl> &c : cameras)
            list << c.data();
        // Built without a turntable and without range or offset. Starting a capture replaces it
        // through createSequence, which sets all of these.
        auto *sequence = new ZvTurntableSequence(controller(), list, nullptr);
        sequence->renamePattern =
            settings.value(QStringLiteral("capture/renamepattern"), p->buildCapturePattern()).toString();
        sequence->renameFiles = settings.value(QStringLiteral("capture/renamefiles"), false).toBool();
        p->setCaptureSequence(sequence);
    }
    // Also arms the destroyed handler for this row.
    m_cameraPanelButtons.at(row)->setEnabled(true);
    updateButtons();
}

// A negative index stands for the current camera, and one past the last row is ignored. An empty
// row causes no abort but still passes through releaseCamera, which brings the buttons up to date.
void DockWidgetCapture::disconnectCamera(int index)
{
    const int row = index < 0 ? currentCamera : index;
    if (row >= cameras.size())
        return;
    if (cameras.at(row))
        abortActiveRun();
    releaseCamera(row);
}

void DockWidgetCapture::emitToggleCameraControlPanel()
{
    const int row = m_cameraPanelButtons.indexOf(qobject_cast<QPushButton *>(sender()));
    if (row >= 0 && cameras.at(row))
        emit toggleCameraControlPanel(cameras.at(row).data());
}

void DockWidgetCapture::emitToggleTurntableControlPanel() { emit toggleTurntableControlPanel(turntableControl); }

void DockWidgetCapture::doLoadScript()
{
    if (turntableControl) {
        doUnloadScript();
        return;
    }
    // Has no parent, so the dock owns it; doUnloadScript is where it is deleted.
    turntableControl = new ZvTurntableControl;
    connect(turntableControl, &ZvTurntableControl::debugLog, this, &DockWidgetCapture::emitAddDebugLogMsg);
    connect(turntableControl, &ZvTurntableControl::messageLog, this, &DockWidgetCapture::emitAddLogMsg);
    connect(turntableControl, &ZvTurntableControl::errorLog, this, &DockWidgetCapture::emitAddErrorLogMsg);
    connect(turntableControl, &ZvTurntableControl::connected, this, &DockWidgetCapture::updateButtons);
    connect(turntableControl, &ZvTurntableControl::updateConnected, this, &DockWidgetCapture::updateButtons);
    connect(turntableControl, &ZvTurntableControl::currentTableChanged, m_view, &ZvTurnTableView2::currentTableChanged);
    // Sent before loadScript, so a directly connected receiver has the host in time to listen to
    // what loading reports.
    emit toggleTurntableControlPanel(turntableControl);
    if (m_scriptSelector->currentIndex() < 0)
        return;
    const QString path = m_scriptSelector->currentData().toString();
    // Must be the same absolute path that the constructor compares with when it restores the
    // choice.
    QSettings().setValue(QStringLiteral("turntable/currentscript"), path);
    turntableControl->loadScript(path);
    updateButtons();
    m_turntablePanelButtons.at(0)->setEnabled(true);
}

void DockWidgetCapture::doUnloadScript()
{
    if (!turntableControl)
        return;
    // The run holds the host by a plain pointer: it ends before the host goes.
    abortActiveRun();
    ZvTurntableControl *host = turntableControl;
    if (host->isConnected())
        host->disconnectPort();
    host->unloadScript();
    // Announced while the host still exists, so receivers can let go of a valid object.
    emit removeTurntableControlPanel(host);
    // Set to null before the delete: the host's signals lead to updateButtons, which reads this
    // pointer and must not find a half-destroyed host.
    turntableControl = nullptr;
    delete host;
    updateButtons();
    m_turntablePanelButtons.at(0)->setEnabled(false);
}

// Works everything out from the current connections and remembers nothing, so it may be called at
// any time. The turntable has three looks: no host is off, a host without a connection is pending,
// and a connected one is on.
void DockWidgetCapture::updateButtons()
{
    const bool hasCamera = !cameraNeeded() || cameras.value(currentCamera);
    const bool connected = turntableControl && turntableControl->isConnected();
    m_quick->setVisible(turntableControl && turntableControl->hasQuickShoot());
    m_start->setEnabled(connected && hasCamera);
    m_quick->setEnabled(connected && hasCamera);
    for (int row = 0; row < cameraRows; ++row) {
        const bool on = cameras.at(row);
        m_connectButtons.at(row)->setIcon(
            QIcon(on ? QStringLiteral("://images/connect_on.png") : QStringLiteral("://images/connect_off.png")));
        m_connectButtons.at(row)->setToolTip(on ? tr("Disconnect Camera") : tr("Connect Camera"));
        // Locked while connected, so the entry shown remains the camera in use.
        m_cameraSelectors.at(row)->setEnabled(!on);
    }
    QString icon = QStringLiteral("://images/connect_off.png");
    QString tip = tr("Connect Turntable");
    if (connected) {
        icon = QStringLiteral("://images/connect_on.png");
        tip = tr("Disconnect Turntable");
    } else if (turntableControl) {
        icon = QStringLiteral("://images/connect_pending.png");
        tip = tr("Unload Turntable");
    }
    m_connectTurntable->setIcon(QIcon(icon));
    m_connectTurntable->setToolTip(tip);
    // A QIcon does not give back the path it was made from; the property keeps it readable on the
    // button.
    m_connectTurntable->setProperty("zvIcon", icon);
    m_scriptSelector->setEnabled(!turntableControl);
}

// Leaves the project with either a fully configured new sequence or none at all, because the old
// one is dropped before the checks that may refuse. Callers learn the outcome by testing
// captureSequence. The finished and aborted signals are not connected here; doSequence does that
// itself.
void DockWidgetCapture::createSequence()
{
    const ZvObjectProjectSPtr p = project();
    if (!p)
        return;
    dropSequence();
    QSettings settings;
    const int triggerMode = settings.value(QStringLiteral("capture/triggermode"), 0).toInt();
    const int downloadMode = settings.value(QStringLiteral("capture/downloadmode"), 0).toInt();
    const double preDelay = settings.value(QStringLiteral("capture/pretriggerdelay"), 1).toDouble();
    const double postDelay = settings.value(QStringLiteral("capture/posttriggerdelay"), 0).toDouble();
    const double pictureTimeout = settings.value(QStringLiteral("capture/picturetimeout"), 60).toDouble();
    const QString pattern =
        settings.value(QStringLiteral("capture/renamepattern"), p->buildCapturePattern()).toString();
    const bool rename = settings.value(QStringLiteral("capture/renamefiles"), false).toBool();
    const int folderMode = settings.value(QStringLiteral("capture/foldermode"), 0).toInt();
    const QString watched = settings.value(QStringLiteral("capture/watchedfolder")).toString();

    QString folder = p->basePath(true);
    // A base path beginning with a dot, such as "./shots", is treated as no path. The search then
    // goes on to the last image path in the settings and finally to the user's pictures folder.
    if (folder.startsWith(QLatin1Char('.')))
        folder.clear();
    if (folder.isEmpty())
        folder = settings.value(QStringLiteral("capture/lastimagepath")).toString();
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);

    if ((triggerMode == 0 || downloadMode == 0) && !cameras.value(currentCamera)) {
        QMessageBox box(QMessageBox::Critical, QString(), tr("No camera connected!"), QMessageBox::Ok, this);
        ZvModalSeam::exec(&box);
        return;
    }
    if (!turntableControl) {
        QMessageBox box(QMessageBox::Critical, tr("Warning"), tr("No turntable connected!"), QMessageBox::Ok, this);
        ZvModalSeam::exec(&box);
        return;
    }
    // As written, a folder that could not be made went unnoticed and every image then failed.
    if (!QDir().mkpath(folder)) {
        QMessageBox box(QMessageBox::Critical, tr("Warning"),
                        tr("The capture folder \"%1\" could not be created.").arg(QDir::toNativeSeparators(folder)),
                        QMessageBox::Ok, this);
        ZvModalSeam::exec(&box);
        return;
    }
    m_view->update();
    // Has to run before the spin boxes are read below: setting the range pulls their values into
    // the project's present size. With State at 3 and a project of one state, the value becomes 1
    // and the offset 0.
    updateRowsColumns();

    QList<ZvCameraControl *> list;
    for (const QPointer<ZvCameraControl> &c : cameras)
        list << c.data();
    auto *sequence = new ZvTurntableSequence(controller(), list, turntableControl);
    sequence->renamePattern = pattern;
    sequence->renameFiles = rename;
    // A multirow table covers all rows in one run, so its row offset is 0. Otherwise the run takes
    // the single row chosen in the dock. The spin boxes count from 1 and the offsets from 0: with
    // 36 columns, Row 3 and State 2 give range (36, 1, 1) and offset (0, 2, 1).
    if (turntableControl->isMultirow()) {
        sequence->setRange(p->columns, p->rows, 1);
        sequence->setOffset(0, 0, m_state->value() - 1);
    } else {
        sequence->setRange(p->columns, 1, 1);
        sequence->setOffset(0, m_row->value() - 1, m_state->value() - 1);
    }
    sequence->captureFolder = folder;
    sequence->triggerMode = triggerMode;
    sequence->downloadMode = downloadMode;
    if (downloadMode == 1) {
        sequence->folderMode = folderMode;
        sequence->setWatchedFolder(watched);
    }
    // The settings hold seconds and the sequence takes milliseconds: the default delay of 1
    // becomes 1000. A picture timeout of 0 is first raised to 1 s and also becomes 1000.
    sequence->preTriggerDelay = delayMs(preDelay);
    sequence->postTriggerDelay = delayMs(postDelay);
    // As the settings page bounds it: never unbounded, whatever the settings file says.
    sequence->pictureTimeout = delayMs(qBound(1.0, pictureTimeout, 3600.0));

    connect(sequence, &ZvTurntableSequence::debugLog, this, &DockWidgetCapture::emitAddDebugLogMsg);
    connect(sequence, &ZvTurntableSequence::messageLog, this, &DockWidgetCapture::emitAddLogMsg);
    connect(sequence, &ZvTurntableSequence::errorLog, this, &DockWidgetCapture::emitAddErrorLogMsg);
    // Connected before the view: Qt calls slots in the order of connection, so the image is
    // already marked as selected when the view hears of the change.
    connect(sequence, &ZvTurntableSequence::currentImageChanged, this, &DockWidgetCapture::currentImageChanged);
    connect(sequence, &ZvTurntableSequence::currentImageChanged, m_view, &ZvTurnTableView2::currentImageChanged);
    connect(sequence, &ZvTurntableSequence::stateChanged, this, &DockWidgetCapture::sequenceStateChanged);
    connect(sequence, &ZvTurntableSequence::currentTableChanged, m_view, &ZvTurnTableView2::currentTableChanged);
    p->setCaptureSequence(sequence);
}

void DockWidgetCapture::doSequence()
{
    const ZvObjectProjectSPtr p = project();
    if (!p)
        return;
    QSettings settings;
    const bool rename = settings.value(QStringLiteral("capture/renamefiles"), false).toBool();
    const QString pattern =
        settings.value(QStringLiteral("capture/renamepattern"), p->buildCapturePattern()).toString();
    // Asked before createSequence, so that answering No leaves the present sequence untouched.
    // Without renaming, the pattern plays no part and the question is skipped.
    if (rename && p->sequencePatternImagesExist(pattern)) {
        QMessageBox box(QMessageBox::Question, tr("Warning"),
                        tr("There are images in the project directory matching the capture pattern, that will get "
                           "overwritten.\nDo you want to continue?"),
                        QMessageBox::Yes | QMessageBox::No, this);
        if (ZvModalSeam::exec(&box) != QMessageBox::Yes)
            return;
    }
    createSequence();
    // Null here means that createSequence refused and has already told the user why.
    ZvTurntableSequence *sequence = p->captureSequence;
    if (!sequence)
        return;
    const int triggerMode = settings.value(QStringLiteral("capture/triggermode"), 0).toInt();
    const bool toRam = settings.value(QStringLiteral("capture/shoottoram"), false).toBool();
    const bool interleaved = settings.value(QStringLiteral("capture/interleavedownload"), false).toBool();
    if (ZvCameraControl *camera = cameras.value(currentCamera)) {
        // Live view is stopped before the run starts, or the timer would go on requesting pictures
        // during it. The RAM setting is written in either case, so a value from an earlier run
        // does not linger.
        if (camera->inLiveView())
            camera->stopLiveView();
        camera->setSaveToRam(triggerMode == 0 && toRam);
    }
    // Trigger mode 2 rules out interleaving, whatever the setting says.
    sequence->interleaved = triggerMode == 2 ? false : interleaved;
    m_start->setEnabled(false);
    m_quick->setEnabled(false);
    m_pause->setEnabled(true);
    m_singleStep->setEnabled(false);
    // Connected, and the buttons set, before start(): a run that ends while start() is still
    // executing then leaves the buttons as sequenceFinished sets them.
    connect(sequence, &ZvTurntableSequence::finished, this, &DockWidgetCapture::sequenceFinished);
    connect(sequence, &ZvTurntableSequence::aborted, this, &DockWidgetCapture::sequenceFinished);
    sequence->start();
}

// Shares createSequence with the normal run but does not connect finished or aborted; the two
// start buttons are given back when quickShoot returns or when no sequence could be made.
void DockWidgetCapture::doQuickShoot()
{
    m_start->setEnabled(false);
    m_quick->setEnabled(false);
    if (QSettings().value(QStringLiteral("capture/downloadmode"), 0).toInt() != 1)
        ZvMessageBox::showMessage(tr("In Quickshoot mode the camera is triggered from your turntable.\nPlease make "
                                     "sure, that you have a trigger connection from your table to the camera!"),
                                  QStringLiteral("quickshoottrigger"), QString());
    createSequence();
    const ZvObjectProjectSPtr p = project();
    if (p && p->captureSequence) {
        if (ZvCameraControl *camera = cameras.value(currentCamera)) {
            if (camera->inLiveView())
                camera->stopLiveView();
            // Clears what an earlier doSequence may have set on the camera.
            camera->setSaveToRam(false);
        }
        p->captureSequence->quickShoot();
    }
    m_start->setEnabled(true);
    m_quick->setEnabled(true);
}

void DockWidgetCapture::pauseSequence()
{
    const ZvObjectProjectSPtr p = project();
    if (!p || !p->captureSequence)
        return;
    // The sequence's own state decides between pause and resume, not the button's text. Single
    // Step is available only while paused.
    if (p->captureSequence->seqState() == ZvTurntableSequence::Paused) {
        p->captureSequence->resume();
        m_pause->setToolTip(tr("Pause"));
        m_singleStep->setEnabled(false);
    } else {
        p->captureSequence->pause();
        m_pause->setToolTip(tr("Resume"));
        m_singleStep->setEnabled(true);
    }
}

void DockWidgetCapture::singleStepSequence()
{
    const ZvObjectProjectSPtr p = project();
    if (p && p->captureSequence)
        p->captureSequence->singleStep();
}

// Stops the table before the sequence. The sequence is looked up after the table's abort has
// returned, so one dropped in the meantime is not touched. Either of them may be absent.
void DockWidgetCapture::sequenceAbort()
{
    if (turntableControl)
        turntableControl->abort();
    const ZvObjectProjectSPtr p = project();
    if (p && p->captureSequence)
        p->captureSequence->abort();
}

void DockWidgetCapture::sequenceFinished()
{
    m_pause->setEnabled(false);
    m_pause->setToolTip(tr("Pause"));
    m_start->setEnabled(true);
    m_quick->setEnabled(true);
    m_singleStep->setEnabled(false);
    // Has the last word on the two start buttons: if the turntable was lost during the run, they
    // end up disabled although they were enabled just above.
    updateButtons();
}

void DockWidgetCapture::sequenceStateChanged()
{
    const ZvObjectProjectSPtr p = project();
    if (p && p->captureSequence)
        m_status->setText(p->captureSequence->stateAsString(0));
}

void DockWidgetCapture::currentImageChanged(int column, int row, int state)
{
    const ZvObjectProjectSPtr p = project();
    if (!p)
        return;
    // Everything is deselected first, so at most the current image stays selected. If there is no
    // image at this position, none is.
    p->setImagesSelected(false);
    if (const QSharedPointer<ZvObjectImage> image = p->image(column, row, state, 0))
        image->selected = true;
}

void DockWidgetCapture::projectChanged()
{
    const ZvObjectProjectSPtr p = project();
    if (p && p->captureSequence)
        p->captureSequence->reset();
    m_view->update();
    updateRowsColumns();
}

// Narrowing a range also moves a value that lies outside it, so both boxes stay within the
// project. The group and its spacer disappear together when there is nothing to choose: 1 row and
// 1 state hides them, 1 row and 2 states shows them.
void DockWidgetCapture::updateRowsColumns()
{
    const ZvObjectProjectSPtr p = project();
    if (!p)
        return;
    m_row->setRange(1, p->rows);
    m_state->setRange(1, p->states);
    const bool shown = p->rows > 1 || p->states > 1;
    m_rowStateGroup->setVisible(shown);
    m_rowStateSpacer->setVisible(shown);
}

void DockWidgetCapture::slotFocusIn()
{
    if (const ZvObjectProjectSPtr p = project())
        emit p->captureActive(true);
}

void DockWidgetCapture::emitAddLogMsg(QString text)
{
    qCDebug(zvCaptureDockLog).noquote() << text;
    emit addLogMsg(text, false);
}

void DockWidgetCapture::emitAddErrorLogMsg(QString text)
{
    qCDebug(zvCaptureDockLog).noquote() << text;
    emit addLogMsg(text, true);
}

void DockWidgetCapture::emitAddDebugLogMsg(QString text)
{
    qCDebug(zvCaptureDockLog).noquote() << text;
    // Read for every message, so switching the setting takes effect at once. The logging category
    // gets the text in any case.
    if (QSettings().value(QStringLiteral("capture/showdebuglog"), false).toBool())
        emit addLogMsg(text, false);
}

// Called when a frame is queued, on the GUI thread, so the worker never touches the project.
// Whole-number division turns degrees into quarter turns: 270 gives 3, and 45 gives 0. A missing
// link in the configuration means no rotation.
int DockWidgetCapture::quarterTurns() const
{
    const ZvObjectProjectSPtr p = project();
    if (!p || !p->config || !p->config->imageProcessing || !p->config->imageProcessing->crop)
        return 0;
    return p->config->imageProcessing->crop->orientation() / 90;
}

void DockWidgetCapture::newImage(QByteArray data, QString fileName)
{
    if (data.isEmpty())
        return;
    // The name serves for this log line only; the decoder is given just the bytes.
    qCDebug(zvCaptureDockLog).noquote() << QFileInfo(fileName).suffix().toLower();
    queueFrame({ data, {}, quarterTurns() });
}

void DockWidgetCapture::newLiveViewImageRaw(QByteArray data)
{
    if (data.isEmpty())
        return;
    queueFrame({ data, {}, quarterTurns() });
}

void DockWidgetCapture::newLiveViewZvImage(QSharedPointer<ZvImage> image)
{
    // Already decoded, so the worker has at most the rotation left to do.
    if (image)
        queueFrame({ {}, image, quarterTurns() });
}

void DockWidgetCapture::queueFrame(Frame frame)
{
    // Decoding a full-size shot takes long: one frame on the worker, and of those waiting the newest.
    // The worker counts as busy until its picture is shown: a frame started while the finished
    // one waits to be shown would be followed by an older waiting frame.
    if (m_decoding) {
        // Overwrites a frame that is already waiting. If B and C arrive while A is being decoded,
        // B is replaced by C and never shown; C starts after A. Frames therefore cannot pile up,
        // however fast the camera sends.
        m_nextFrame = std::move(frame);
        return;
    }
    startFrame(std::move(frame));
}

void DockWidgetCapture::startFrame(Frame frame)
{
    // Taken here because inside the job the current thread is the worker. The lambda copies this
    // pointer and the frame and does not touch the dock.
    QThread *gui = thread();
    m_decoding = true;
    // On the job pool, on one thread: on Qt's global pool a shot's decode held the threads that the
    // window's own painting borrows and waits for, and froze it for as long.
    m_decoder.setFuture(zvRun(ZvJobKind::Long, [frame, gui]() -> QSharedPointer<ZvImage> {
        const ZvImageInlineTasks inlineTasks;
        QSharedPointer<ZvImage> image = frame.image;
        if (!image) {
            image = QSharedPointer<ZvImage>::create();
            // The captured frame is const inside the lambda and fromData wants a pointer it may
            // write through. The copy is cheap, as QByteArray shares its data until one side
            // changes it.
            QByteArray bytes = frame.data;
            image->fromData(&bytes, {});
        }
        if (frame.quarterTurns != 0)
            image = image->rotate(frame.quarterTurns, {});
        // A QObject can be moved only from the thread it lives in. An image made on this worker is
        // handed to the GUI thread; one that already lives elsewhere, such as a live view picture
        // needing no rotation, is left where it is.
        if (image && image->thread() == QThread::currentThread())
            image->moveToThread(gui);
        return image;
    }));
}

void DockWidgetCapture::frameDecoded()
{
    zvTsanPooledFinished();
    m_decoding = false;
    const QSharedPointer<ZvImage> image = m_decoder.result();
    // Without a viewer the picture is dropped, but the queue still has to move on below.
    if (ZvObjectViewer *v = viewer.data())
        v->setImage(image);
    if (m_nextFrame) {
        Frame next = std::move(*m_nextFrame);
        // Moving out of an optional leaves it engaged, so it needs the explicit reset: otherwise
        // the same slot would be started again after the next decode.
        m_nextFrame.reset();
        startFrame(std::move(next));
    }
}
