// What every built-in device script shares: loading, connecting and auto detection, German texts,
// the manual table, and captures driven through a script: a table that fails its move aborts the
// run, and a device's camera output makes a camera take the shot.
#include "devicescripttesting.h"
#include "kaidansimulator.h"
#include "mechaserialsimulator.h"
#include "mewtocolsimulator.h"
#include "panotablesimulator.h"
#include "rodeonsimulator.h"
#include "stageonairsimulator.h"
#include "tmclsimulator.h"

#include "app/core/zvlanguage.h"
#include "capture/zvturntablesequence.h"
#include "controller/zvobjectprojectcontroller.h"
#include "project/config/rdvobjectconfigmaps.h"
#include "project/model/zvobjectimage.h"
#include "project/model/zvobjectproject.h"
#include "rundivo/camera/ptp/ptprig.h"
#include "support/projecttesting.h"

namespace {

std::unique_ptr<DeviceSimulator> makeSimulator(const QString &script)
{
    if (script == QLatin1String("kaidan.qs"))
        return std::make_unique<KaidanSimulator>();
    if (script == QLatin1String("panotable.qs"))
        return std::make_unique<PanotableSimulator>();
    if (script == QLatin1String("stageonair.qs"))
        return std::make_unique<StageOnAirSimulator>();
    if (script == QLatin1String("rodeon_direct.qs"))
        return std::make_unique<RodeonSimulator>();
    if (script == QLatin1String("TopShow3D.qs"))
        return std::make_unique<TmclSimulator>();
    if (script == QLatin1String("xyimager.qs"))
        return std::make_unique<MewtocolSimulator>();
    return std::make_unique<MechaSerialSimulator>();
}

// A capture run of a script's table into a project of its own.
struct Capture
{
    Capture(ZvTurntableControl *host, int columns, const QList<ZvCameraControl *> &cameras)
        : controller(new ZvObjectProjectController)
    {
        ZvObjectProjectSPtr project = controller->project();
        (void)project->load(QStringLiteral(":/resources/new_project.rdvx"), {});
        project->init(columns, 1, 1, 1);
        (void)project->save(dir.filePath(QStringLiteral("p.rdvx")), {});
        QDir().mkpath(dir.filePath(QStringLiteral("capture")));
        sequence.reset(new ZvTurntableSequence(controller, cameras, host));
        sequence->setRange(columns, 1, 1);
        sequence->setOffset(0, 0, 0);
        sequence->preTriggerDelay = 0;
        sequence->postTriggerDelay = 0;
        sequence->captureFolder = dir.filePath(QStringLiteral("capture"));
        sequence->renamePattern = project->buildCapturePattern();
        QObject::connect(sequence.get(), &ZvTurntableSequence::errorLog, sequence.get(),
                         [this](const QString &line) { errors << line; });
    }
    bool run()
    {
        sequence->start();
        return QTest::qWaitFor(
            [this] {
                return sequence->seqState() == ZvTurntableSequence::Finished ||
                       sequence->seqState() == ZvTurntableSequence::Aborted;
            },
            30000);
    }

    QTemporaryDir dir;
    QSharedPointer<ZvObjectProjectController> controller;
    std::unique_ptr<ZvTurntableSequence> sequence;
    QStringList errors;
};

} // namespace

class TestDeviceScripts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { resetDeviceScriptSettings(); }
    void loadDisabled_data();
    void loadDisabled();
    void germanTexts_data();
    void germanTexts();
    void autoDetect_data();
    void autoDetect();
    void noPortOpenedOnLoad_data();
    void noPortOpenedOnLoad();
    void portPerDevice();
    void manual();
    void failedMoveAbortsCapture_data();
    void failedMoveAbortsCapture();
    void cameraOutputs_data();
    void cameraOutputs();
    void tableTriggersCapture();

private:
    std::unique_ptr<ProjectTestScope> m_scope;
};

void TestDeviceScripts::initTestCase()
{
    QVERIFY2(prepareDeviceScriptTests(), "this system gives no pseudo-terminal");
    m_scope.reset(new ProjectTestScope);
    initObjectConfigMaps();
}

void TestDeviceScripts::loadDisabled_data()
{
    QTest::addColumn<QString>("script");
    for (const char *name : { "kaidan.qs", "panotable.qs", "stageonair.qs", "rodeon_direct.qs", "TopShow3D.qs",
                              "xyimager.qs", "mecha.qs" })
        QTest::newRow(name) << QString::fromLatin1(name);
}

// Without a port the load's connection attempt fails quietly and the control panel stays off.
void TestDeviceScripts::loadDisabled()
{
    QFETCH(QString, script);
    Table table;
    QVERIFY(table.load(script));
    QVERIFY2(table.errors.isEmpty(), qPrintable(Table::lines(table.errors).join('\n')));
    QVERIFY(!table.controlEnabled());
    QVERIFY(!lastConnected(table.connections));
    QVERIFY(!table.host.connectPort());
}

void TestDeviceScripts::germanTexts_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("buttons");
    QTest::newRow("kaidan") << "kaidan.qs" << QStringList{ "connect", "automatisch verbinden" };
    QTest::newRow("panotable") << "panotable.qs" << QStringList{ "verbinden", "automatisch verbinden" };
    QTest::newRow("stageonair") << "stageonair.qs" << QStringList{ "verbinden", "automatisch verbinden" };
    QTest::newRow("rodeon") << "rodeon_direct.qs" << QStringList{ "verbinden", "automatisch verbinden" };
    QTest::newRow("TopShow3D") << "TopShow3D.qs" << QStringList{ "connect", "automatisch verbinden" };
    QTest::newRow("xyimager") << "xyimager.qs" << QStringList{ "verbinden", "automatisch verbinden" };
}

void TestDeviceScripts::germanTexts()
{
    QFETCH(QString, script);
    QFETCH(QStringList, buttons);
    const QString saved = currentLanguage;
    currentLanguage = QStringLiteral("de");
    Table table;
    const bool loaded = table.load(script);
    const QString language = table.host.language();
    currentLanguage = saved;
    QVERIFY(loaded);
    QCOMPARE(language, QStringLiteral("de"));
    QStringList found;
    for (QPushButton *button : table.setupBox->findChildren<QPushButton *>())
        found << button->text();
    QCOMPARE(found.mid(0, 2), buttons);
}

// Two ports, the first silent: "Auto Detect" connects on the second and stores it; "Connect"
// then works again, since an attempt closes the script's earlier port first (a second open of one
// device in one process fails). Kaidan, as written, takes any port that opens.
void TestDeviceScripts::autoDetect_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("connectText");
    QTest::addColumn<QString>("detectText");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("found");
    QTest::newRow("kaidan") << "kaidan.qs"
                            << "connect"
                            << "Auto Detect"
                            << "port_obji" << 0;
    QTest::newRow("panotable") << "panotable.qs"
                               << "Connect"
                               << "Auto Detect"
                               << "panotable/port" << 1;
    QTest::newRow("stageonair") << "stageonair.qs"
                                << "Connect"
                                << "Auto Detect"
                                << "stageonair/port" << 1;
    QTest::newRow("rodeon") << "rodeon_direct.qs"
                            << "Connect"
                            << "Auto Detect"
                            << "rodeon/port" << 1;
    QTest::newRow("TopShow3D") << "TopShow3D.qs"
                               << "connect"
                               << "auto detect"
                               << "topshow3d/port" << 1;
    QTest::newRow("xyimager") << "xyimager.qs"
                              << "Connect"
                              << "Auto Detect"
                              << "xyimager/port" << 1;
}

void TestDeviceScripts::autoDetect()
{
    QFETCH(QString, script);
    QFETCH(QString, connectText);
    QFETCH(QString, detectText);
    QFETCH(QString, key);
    QFETCH(int, found);
    std::unique_ptr<DeviceSimulator> devices[] = { makeSimulator(script), makeSimulator(script) };
    devices[0]->silent = true;
    useSerialPorts({ devices[0]->path(), devices[1]->path() });
    auto table = std::make_unique<Table>();
    QVERIFY(table->load(script));
    QCOMPARE(lastConnected(table->connections), found == 0);
    QVERIFY(table->click(table->setupBox, detectText));
    QVERIFY(lastConnected(table->connections));
    QVERIFY(table->host.isConnected());
    QVERIFY(table->controlEnabled());
    const QString stored = QStringLiteral("\"%1\"").arg(devices[found]->path());
    QCOMPARE(QSettings().value(QStringLiteral("turntable/settings/") + key).toString(), stored);
    const int before = int(devices[found]->received().size());
    table->connections.clear();
    QVERIFY(table->click(table->setupBox, connectText));
    QVERIFY(lastConnected(table->connections));
    QVERIFY(devices[found]->received().size() > before);
    // Once the script is unloaded, the next load preselects the stored port.
    table.reset();
    Table again;
    QVERIFY(again.load(script));
    QVERIFY(lastConnected(again.connections));
}

void TestDeviceScripts::noPortOpenedOnLoad_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("connectText");
    QTest::addColumn<QString>("key");
    QTest::newRow("kaidan") << "kaidan.qs"
                            << "connect"
                            << "port_obji";
    QTest::newRow("panotable") << "panotable.qs"
                               << "Connect"
                               << "panotable/port";
    QTest::newRow("stageonair") << "stageonair.qs"
                                << "Connect"
                                << "stageonair/port";
    QTest::newRow("rodeon") << "rodeon_direct.qs"
                            << "Connect"
                            << "rodeon/port";
    QTest::newRow("TopShow3D") << "TopShow3D.qs"
                               << "connect"
                               << "topshow3d/port";
    QTest::newRow("xyimager") << "xyimager.qs"
                              << "Connect"
                              << "xyimager/port";
}

// Ports listed but none chosen for the device, or only the one an older version kept for every
// device: the load opens nothing; Connect opens the port shown and keeps it for this device.
void TestDeviceScripts::noPortOpenedOnLoad()
{
    QFETCH(QString, script);
    QFETCH(QString, connectText);
    QFETCH(QString, key);
    std::unique_ptr<DeviceSimulator> devices[] = { makeSimulator(script), makeSimulator(script) };
    listSerialPorts({ devices[0]->path(), devices[1]->path() });
    {
        Table table;
        QVERIFY(table.load(script));
        QVERIFY(!lastConnected(table.connections));
        QVERIFY(table.eval("portBox.currentValue").isUndefined());
    }
    QSettings().setValue(QStringLiteral("turntable/settings/port"), QStringLiteral("\"%1\"").arg(devices[1]->path()));
    Table table;
    QVERIFY(table.load(script));
    QVERIFY(!lastConnected(table.connections));
    QTest::qWait(200);
    QVERIFY(devices[0]->received().isEmpty());
    QVERIFY(devices[1]->received().isEmpty());
    if (key == QLatin1String("port_obji"))
        return; // its key was its own already
    QCOMPARE(table.eval("portBox.currentValue").toString(), devices[1]->path());
    QVERIFY(table.click(table.setupBox, connectText));
    QVERIFY(lastConnected(table.connections));
    QVERIFY(devices[0]->received().isEmpty());
    QCOMPARE(QSettings().value(QStringLiteral("turntable/settings/") + key).toString(),
             QStringLiteral("\"%1\"").arg(devices[1]->path()));
}

// Each device opens its own port, whatever another device stored.
void TestDeviceScripts::portPerDevice()
{
    std::unique_ptr<DeviceSimulator> panotable = makeSimulator(QStringLiteral("panotable.qs"));
    std::unique_ptr<DeviceSimulator> stageOnAir = makeSimulator(QStringLiteral("stageonair.qs"));
    listSerialPorts({ panotable->path(), stageOnAir->path() });
    QSettings().setValue(QStringLiteral("turntable/settings/panotable/port"),
                         QStringLiteral("\"%1\"").arg(panotable->path()));
    QSettings().setValue(QStringLiteral("turntable/settings/stageonair/port"),
                         QStringLiteral("\"%1\"").arg(stageOnAir->path()));
    {
        Table table;
        QVERIFY(table.load(QStringLiteral("stageonair.qs")));
        QVERIFY(lastConnected(table.connections));
    }
    const int before = int(panotable->received().size());
    QVERIFY(stageOnAir->received().size() > 0);
    QCOMPARE(before, 0);
    Table table;
    QVERIFY(table.load(QStringLiteral("panotable.qs")));
    QVERIFY(lastConnected(table.connections));
    QVERIFY(panotable->received().size() > 0);
}

void TestDeviceScripts::manual()
{
    Table table;
    QVERIFY(table.load(QStringLiteral("manual.qs")));
    QCOMPARE(Table::lines(table.messages), QStringList{ "ready!" });
    QVERIFY(lastConnected(table.connections));
    QVERIFY(table.controlEnabled());
    QCOMPARE(table.labels(), QStringList{ "Manual table" });
    QVERIFY(table.host.startSequence(24, 1));
    QVERIFY(table.host.step());
    QVERIFY(table.host.moveTo(5, 0));
    QVERIFY(!table.host.isMultirow());
    QVERIFY(!table.host.hasQuickShoot());
    QVERIFY(!table.host.hasTriggerCamera());
    QVERIFY(table.errors.isEmpty());
}

// A table that stops short fails its step, and a quick-shoot table has no step at all: either
// way the capture aborts with "Could not move table" instead of going on at a wrong angle.
void TestDeviceScripts::failedMoveAbortsCapture_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("movedAt"); // the sequence's state when the move failed
    QTest::newRow("kaidan stops short") << "kaidan.qs" << int(ZvTurntableSequence::Moving);
    QTest::newRow("stageonair has no step") << "stageonair.qs" << int(ZvTurntableSequence::Start);
}

void TestDeviceScripts::failedMoveAbortsCapture()
{
    QFETCH(QString, script);
    QFETCH(int, movedAt);
    std::unique_ptr<DeviceSimulator> device = makeSimulator(script);
    device->stopsShort = true;
    useSerialPorts({ device->path() });
    Table table;
    QVERIFY(table.load(script));
    QVERIFY(lastConnected(table.connections));
    Capture capture(&table.host, 3, {});
    capture.sequence->triggerMode = 2;
    capture.sequence->downloadMode = 2;
    QList<int> states;
    connect(capture.sequence.get(), &ZvTurntableSequence::stateChanged, this,
            [&states](ZvTurntableSequence::States state) { states << int(state); });
    QVERIFY(capture.run());
    QCOMPARE(capture.sequence->seqState(), ZvTurntableSequence::Aborted);
    QCOMPARE(capture.errors, QStringList{ "Could not move table" });
    QCOMPARE(states.value(states.size() - 2), movedAt);
}

// Each device's camera output, linked to a camera, makes it take a shot from outside.
void TestDeviceScripts::cameraOutputs_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("shots");
    QTest::newRow("panotable Knips") << "panotable.qs" << 1;
    QTest::newRow("stageonair shots") << "stageonair.qs" << 3;
    QTest::newRow("rodeon L11") << "rodeon_direct.qs" << 1;
    QTest::newRow("TopShow3D output 1") << "TopShow3D.qs" << 1;
    QTest::newRow("xyimager R128") << "xyimager.qs" << 1;
    QTest::newRow("mecha shutter") << "mecha.qs" << 1;
}

void TestDeviceScripts::cameraOutputs()
{
    QFETCH(QString, script);
    QFETCH(int, shots);
    PtpRig rig;
    QVERIFY(rig.open());
    QSignalSpy images(rig.camera.data(), &ZvCameraControl::newImage);
    std::unique_ptr<DeviceSimulator> device = makeSimulator(script);
    std::shared_ptr<ZvPtpVirtualCamera> camera = rig.device;
    device->linkCamera([camera] { camera->externalShot(); });
    useSerialPorts({ device->path() });
    Table table;
    QVERIFY(table.load(script));
    // The Mecha controller is connected with its serial button.
    if (script == QLatin1String("mecha.qs"))
        QTest::mouseClick(table.setupBox->findChildren<QPushButton *>().value(1), Qt::LeftButton);
    if (table.host.hasTriggerCamera() && script != QLatin1String("stageonair.qs"))
        QVERIFY(table.host.triggerCamera());
    else
        QVERIFY(table.host.quickShoot(shots, 1));
    QTRY_COMPARE(images.size(), shots);
    QCOMPARE(device->shots(), shots);
    QVERIFY(images.last().at(0).toByteArray() == rig.device->imageBytes(shots));
}

// A whole capture on a table that triggers the camera: every column's picture reaches the grid.
void TestDeviceScripts::tableTriggersCapture()
{
    PtpRig rig;
    QVERIFY(rig.open());
    PanotableSimulator pano;
    std::shared_ptr<ZvPtpVirtualCamera> camera = rig.device;
    pano.linkCamera([camera] { camera->externalShot(); });
    useSerialPorts({ pano.path() });
    Table table;
    QVERIFY(table.load(QStringLiteral("panotable.qs")));
    Capture capture(&table.host, 3, { rig.camera.data() });
    capture.sequence->triggerMode = 1;
    capture.sequence->downloadMode = 0;
    QVERIFY(capture.run());
    QVERIFY2(capture.errors.isEmpty(), qPrintable(capture.errors.join('\n')));
    QCOMPARE(capture.sequence->seqState(), ZvTurntableSequence::Finished);
    QCOMPARE(pano.shots(), 3);
    QCOMPARE(pano.position(), 19200);
    for (int index = 0; index < 3; ++index) {
        QFile stored(capture.controller->project()->image(index)->fileName);
        QVERIFY(stored.open(QIODevice::ReadOnly));
        QVERIFY(stored.readAll() == rig.device->imageBytes(index + 1));
    }
}

QTEST_MAIN(TestDeviceScripts)
#include "tst_devicescripts.moc"
