// A camera that fails in a whole capture through the Capture dock: a refused trigger, a shot
// never delivered (the run ends after the picture timeout), and the camera unplugged mid-run.
#include "capturerun.h"

class TestCaptureFailures : public CaptureRunFixture
{
    Q_OBJECT
private slots:
    void initTestCase() { prepare(); }
    void init() { setUp(); }
    void cleanup() { tearDown(); }
    void failingCamera_data();
    void failingCamera();
    // Last: the unplugged camera is gone for good.
    void cameraUnplugged();
};

void TestCaptureFailures::failingCamera_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<int>("kept");
    QTest::newRow("refuses trigger 50") << "refuse" << 49;
    QTest::newRow("never delivers shot 70") << "never" << 69;
}

void TestCaptureFailures::failingCamera()
{
    QFETCH(QString, failure);
    QFETCH(int, kept);
    TmclSimulator table;
    openTopShowRun(table);
    if (QTest::currentTestFailed())
        return;
    ZvPtpVirtualCamera *device = m_camera->virtualCamera().get();
    const int triggers = device->triggerCount();
    QUndoStack *undo = m_window->controller()->undoStack();
    if (failure == QLatin1String("refuse")) {
        device->refuseTrigger(triggers + 50, 0x2019);
        startAndWait(40000);
        QCOMPARE(m_window->objectProject()->captureSequence->seqState(), ZvTurntableSequence::Aborted);
        QVERIFY(m_window->captureLog().contains(QStringLiteral("Error triggering camera")));
        QDialog *log = m_window->captureLogWindow();
        QVERIFY(log && log->isVisible());
    } else {
        // Made after what the watcher reads, so it goes first.
        QObject watch;
        connect(undo, &QUndoStack::indexChanged, &watch, [&] {
            if (stored() == 69)
                device->setNeverDeliver(true);
        });
        // The shot waits for its picture as long as the setting says, then the run ends.
        QSettings().setValue(QStringLiteral("capture/picturetimeout"), 3);
        const int lines = m_window->captureLog().size();
        QTest::mouseClick(button(QStringLiteral("Start Capture")), Qt::LeftButton);
        QTRY_VERIFY2_WITH_TIMEOUT(status() == QStringLiteral("Download Image (34/2)"), qPrintable(logText()), 40000);
        QTest::qWait(1000);
        QCOMPARE(status(), QStringLiteral("Download Image (34/2)"));
        QCOMPARE(device->triggerCount() - triggers, 70);
        QPointer<ZvTurntableSequence> sequence = m_window->objectProject()->captureSequence;
        QTRY_VERIFY2_WITH_TIMEOUT(runEnded(sequence), qPrintable(logText()), 10000);
        QCOMPARE(sequence->seqState(), ZvTurntableSequence::Aborted);
        const QStringList log = m_window->captureLog().mid(lines);
        QVERIFY2(log.contains(QStringLiteral("69 of 108 pictures arrived; missing: cells 34/2 to 36/3")),
                 qPrintable(log.join('\n')));
        QDialog *window = m_window->captureLogWindow();
        QVERIFY(window && window->isVisible());
        QTRY_VERIFY(button(QStringLiteral("Start Capture"))->isEnabled());
    }
    QCOMPARE(stored(), kept);
    const QStringList grid = gridFiles();
    QCOMPARE(grid.at(kept - 1), cellName((kept - 1) % 36, (kept - 1) / 36));
    QVERIFY(grid.at(kept) != cellName(kept % 36, kept / 36));
}

// Unplugged at shot 60: the row and its panel go, and the run ends with a line naming the camera.
void TestCaptureFailures::cameraUnplugged()
{
    TmclSimulator table;
    openTopShowRun(table);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(m_window->cameraControlPanel(m_camera));
    const QString model = m_camera->getModel();
    std::shared_ptr<ZvPtpVirtualCamera> device = m_camera->virtualCamera();
    QUndoStack *undo = m_window->controller()->undoStack();
    // Made after what the watcher reads, so it goes first.
    QObject watch;
    connect(undo, &QUndoStack::indexChanged, &watch, [&] {
        if (stored() == 59)
            device->unplug();
    });
    QPointer<ZvPtpCameraControlUsb> camera = m_camera;
    const int lines = m_window->captureLog().size();
    QTest::mouseClick(button(QStringLiteral("Start Capture")), Qt::LeftButton);
    QPointer<ZvTurntableSequence> sequence = m_window->objectProject()->captureSequence;
    QVERIFY2(QTest::qWaitFor([&] { return runEnded(sequence) && !m_dock->cameras.value(0); }, 40000),
             qPrintable(logText()));
    QCOMPARE(sequence->seqState(), ZvTurntableSequence::Aborted);
    QVERIFY(!m_dock->cameras.value(0));
    QVERIFY(!button(QStringLiteral("Toggle Camera Controls Panel"))->isEnabled());
    QCOMPARE(button(QStringLiteral("Connect Camera"))->toolTip(), QStringLiteral("Connect Camera"));
    if (camera)
        QVERIFY(!m_window->cameraControlPanel(camera));
    const QStringList log = m_window->captureLog().mid(lines);
    QVERIFY2(log.contains(QStringLiteral("Camera %1 was disconnected").arg(model)), qPrintable(log.join('\n')));
    QCOMPARE(stored(), 59);
    m_camera = nullptr;
}

int main(int argc, char **argv) { return runCaptureTests<TestCaptureFailures>(argc, argv); }

#include "tst_capturefailures.moc"
