#pragma once

#include "docks/zvobjectdockwidget.h"

#include <QByteArray>
#include <QFutureWatcher>
#include <QList>
#include <QPointer>
#include <QSharedPointer>

#include <optional>

class FocusEventFilter;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTimer;
class ZvCameraControl;
class ZvImage;
class ZvObjectViewer;
class ZvTurnTableView2;
class ZvTurntableControl;
class ZvTurntableSequence;

// The window's Capture dock: connects the camera and the turntable script, builds every run's
// capture sequence from the capture settings and drives it, and routes the devices' log lines
// and pictures to the window.
class DockWidgetCapture : public ZvObjectDockWidget
{
    Q_OBJECT
public:
    DockWidgetCapture(QSharedPointer<ZvObjectProjectController> controller, QWidget *parent);
    ~DockWidgetCapture() override;

    // Ends a run, unloads the script and closes the camera sessions (the window is closing).
    void shutDown();

    QPointer<ZvObjectViewer> viewer;
    QList<QPointer<ZvCameraControl>> cameras;
    int currentCamera = 0;
    int cameraRows = 1;
    ZvTurntableControl *turntableControl = nullptr;

    ZvTurnTableView2 *turntableView() const { return m_view; }
    // Test seam: the clock of the camera-list refresh, in milliseconds; null restores the real one.
    static void setRefreshClock(std::function<qint64()> clock);
    // How often the camera list was refreshed by the capture docks of this process.
    static int refreshCount();

signals:
    void toggleCameraControlPanel(ZvCameraControl *camera);
    void removeCameraControlPanel(ZvCameraControl *camera);
    void toggleTurntableControlPanel(ZvTurntableControl *host);
    void removeTurntableControlPanel(ZvTurntableControl *host);
    void addLogMsg(QString text, bool error);

public slots:
    void updateCameraList();
    void projectChanged();
    void updateRowsColumns();
    void doLoadScript();
    void doUnloadScript();
    void connectCamera();
    void disconnectCamera(int index = -1);
    void emitToggleCameraControlPanel();
    void emitToggleTurntableControlPanel();
    void doSequence();
    void pauseSequence();
    void singleStepSequence();
    void doQuickShoot();
    void sequenceFinished();
    void sequenceAbort();
    void sequenceStateChanged();
    void currentImageChanged(int column, int row, int state);
    void updateButtons();
    void emitAddLogMsg(QString text);
    void emitAddDebugLogMsg(QString text);
    void emitAddErrorLogMsg(QString text);
    void timer();
    void slotFocusIn();
    void newImage(QByteArray data, QString fileName);
    void newLiveViewImageRaw(QByteArray data);
    void newLiveViewZvImage(QSharedPointer<ZvImage> image);

public:
    void createSequence();

private:
    struct Frame
    {
        QByteArray data;
        QSharedPointer<ZvImage> image;
        int quarterTurns = 0;
    };
    bool cameraNeeded() const;
    bool runActive() const;
    // Aborts a running capture before a device it uses goes away.
    void abortActiveRun();
    // Takes the project's sequence out and deletes it once control has left it.
    void dropSequence();
    // gone: the camera the row held when it was deleted meanwhile.
    void releaseCamera(int row, ZvCameraControl *gone = nullptr);
    void connectCameraSignals(ZvCameraControl *camera);
    int quarterTurns() const;
    void queueFrame(Frame frame);
    void startFrame(Frame frame);
    void frameDecoded();

    ZvTurnTableView2 *m_view = nullptr;
    QList<QComboBox *> m_cameraSelectors;
    QList<QPushButton *> m_connectButtons;
    QList<QPushButton *> m_cameraPanelButtons;
    QComboBox *m_scriptSelector = nullptr;
    QPushButton *m_connectTurntable = nullptr;
    QList<QPushButton *> m_turntablePanelButtons;
    QGroupBox *m_rowStateGroup = nullptr;
    QLabel *m_rowStateSpacer = nullptr;
    QSpinBox *m_row = nullptr;
    QSpinBox *m_state = nullptr;
    QLabel *m_status = nullptr;
    QPushButton *m_start = nullptr;
    QPushButton *m_quick = nullptr;
    QPushButton *m_pause = nullptr;
    QPushButton *m_singleStep = nullptr;
    QTimer *m_timer = nullptr;
    FocusEventFilter *m_focusFilter = nullptr;
    QFutureWatcher<QSharedPointer<ZvImage>> m_decoder;
    std::optional<Frame> m_nextFrame;
    bool m_decoding = false;
};
