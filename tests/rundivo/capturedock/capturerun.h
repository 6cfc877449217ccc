#pragma once

// What the whole-capture tests share: a project window with its Capture dock, the virtual PTP
// camera of the camera list, built-in table scripts copied into a script folder of the test and
// reaching their simulators through the extra serial ports, and the checks on the grid.
#include "capturedock/dockwidgetcapture.h"
#include "support/projecttesting.h"
#include "support/windowtesting.h"

#include "tmclsimulator.h"

#include "camera/ptp/zvptpcameracontrolusb.h"
#include "camera/simulators/zvptpvirtualcamera.h"
#include "camera/zvcameralist.h"
#include "capture/widgets/zvscriptui.h"
#include "capture/widgets/zvturntableview2.h"
#include "capture/zvscriptwatchdog.h"
#include "capture/zvserialscriptport.h"
#include "capture/zvturntablecontrol.h"
#include "capture/zvturntablescripts.h"
#include "capture/zvturntablesequence.h"
#include "controller/zvobjectprojectcontroller.h"
#include "mainwindow/dlgobjectmainwindow.h"
#include "project/config/rdvobjectconfigmaps.h"
#include "project/model/zvobjectimage.h"
#include "project/model/zvobjectproject.h"
#include "system/zvgeneralsettings.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLoggingCategory>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUndoStack>

#include <memory>

struct WindowDeleter
{
    void operator()(DlgObjectMainWindow *w) const { delete w; }
};
using WindowPtr = std::unique_ptr<DlgObjectMainWindow, WindowDeleter>;

inline bool runEnded(ZvTurntableSequence *sequence)
{
    return sequence && (sequence->seqState() == ZvTurntableSequence::Finished ||
                        sequence->seqState() == ZvTurntableSequence::Aborted);
}

inline QString cellName(int column, int row)
{
    return QStringLiteral("image_%1_%2.jpg").arg(column, 3, 10, QLatin1Char('0')).arg(row, 3, 10, QLatin1Char('0'));
}

class CaptureRunFixture : public QObject
{
protected:
    // Called from initTestCase, init and cleanup.
    void prepare()
    {
        initObjectConfigMaps();
        zvTurntableScriptsInitResources();
        ZvSerialScriptPort::setSystemPortNamesFunction([] { return QStringList(); });
        ZvScriptWatchdog::instance()->setLimit(30000);
        QVERIFY2(PtyPeer().isValid(), "this system gives no pseudo-terminal");
        cameraList.refresh();
    }

    void setUp()
    {
        m_scope = std::make_unique<ProjectTestScope>();
        m_scripts = std::make_unique<QTemporaryDir>();
        m_folder = std::make_unique<QTemporaryDir>();
        zvSetGeneralSetting(QStringLiteral("turntable/dir"), m_scripts->path());
        QSettings settings;
        settings.setValue(QStringLiteral("capture/triggermode"), 0);
        settings.setValue(QStringLiteral("capture/downloadmode"), 0);
        settings.setValue(QStringLiteral("capture/pretriggerdelay"), 0.0);
        settings.setValue(QStringLiteral("capture/posttriggerdelay"), 0.0);
        settings.setValue(QStringLiteral("capture/renamefiles"), true);
        // The script reads its settings as JSON texts.
        settings.setValue(QStringLiteral("turntable/settings/arcrange"), QStringLiteral("0.05"));
        m_camera = qobject_cast<ZvPtpCameraControlUsb *>(cameraList.cameras().value(0));
        QVERIFY(m_camera);
        m_camera->virtualCamera()->refuseTrigger(0, 0);
        m_camera->virtualCamera()->setNeverDeliver(false);
    }

    void tearDown()
    {
        m_window.reset();
        m_dock = nullptr;
        qputenv("RUNDIVO_EXTRA_SERIAL_PORTS", "");
        m_folder.reset();
        m_scripts.reset();
        m_scope.reset();
    }

    // A project of this grid saved in its own folder, opened in a new window with the dock.
    void openProject(int columns, int rows)
    {
        const QString path = m_folder->filePath(QStringLiteral("p.rdvx"));
        QVERIFY(writeGridProject(path, columns, rows, 1));
        m_window.reset(new DlgObjectMainWindow);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        QVERIFY(m_window->openProjectFile(path, false));
        m_window->openCapture();
        m_dock = qobject_cast<DockWidgetCapture *>(m_window->dock(QStringLiteral("capture")));
        QVERIFY(m_dock);
    }

    // Copies the built-in script into the script folder, picks it and presses Connect Turntable.
    void connectTable(const QString &script)
    {
        QFile source(QStringLiteral(":/resources/turntables/") + script);
        QVERIFY(source.open(QIODevice::ReadOnly));
        const QString path = QDir(m_scripts->path()).filePath(script);
        QVERIFY(writeTestFile(path, source.readAll()));
        auto *selector = m_dock->findChild<QComboBox *>(QStringLiteral("scripts"));
        // The selector was filled when the dock was made: it learns of the new file as the user's
        // next dock would.
        selector->addItem(QFileInfo(path).completeBaseName(), path);
        selector->setCurrentIndex(selector->count() - 1);
        QTest::mouseClick(m_dock->findChild<QPushButton *>(QStringLiteral("connectTurntable")), Qt::LeftButton);
        QVERIFY(m_dock->turntableControl);
        QTRY_VERIFY(m_dock->turntableControl->isConnected());
    }

    void connectCamera()
    {
        auto *selector = m_dock->findChild<QComboBox *>(QStringLiteral("cameras"));
        QCOMPARE(selector->currentText(), QStringLiteral("%1 (%2)").arg(m_camera->getModel(), m_camera->getProtocol()));
        QTest::mouseClick(button(QStringLiteral("Connect Camera")), Qt::LeftButton);
        QCOMPARE(m_dock->cameras.value(0).data(), m_camera);
        QTRY_VERIFY(m_camera->sessionReady());
        m_shotsBefore = m_camera->virtualCamera()->shotCount();
    }

    QPushButton *button(const QString &toolTip) const
    {
        for (QPushButton *b : m_dock->findChildren<QPushButton *>()) {
            if (b->toolTip() == toolTip)
                return b;
        }
        return nullptr;
    }

    void startAndWait(int timeoutMs)
    {
        QPushButton *start = button(QStringLiteral("Start Capture"));
        QVERIFY(start && start->isEnabled());
        QTest::mouseClick(start, Qt::LeftButton);
        QPointer<ZvTurntableSequence> sequence = m_window->objectProject()->captureSequence;
        QVERIFY(sequence);
        QVERIFY2(QTest::qWaitFor([&] { return runEnded(sequence); }, timeoutMs), qPrintable(logText()));
    }

    // The grid's file names, relative to the project folder where they lie there.
    QStringList gridFiles() const
    {
        const QDir folder(m_folder->path());
        QStringList names;
        for (const QSharedPointer<ZvObjectImage> &image : m_window->objectProject()->images)
            names << (image->isEmpty() ? QString() : folder.relativeFilePath(image->fileName));
        return names;
    }

    // The capture log, for a failure's message.
    QString logText() const { return m_window->captureLog().join(QLatin1Char('\n')); }

    QString status() const { return m_dock->findChild<QLabel *>(QStringLiteral("status"))->text(); }

    // TopShow3D on its simulator and the camera, connected through the dock, on a 36 x 3 project.
    void openTopShowRun(const TmclSimulator &table)
    {
        qputenv("RUNDIVO_EXTRA_SERIAL_PORTS", table.path().toLocal8Bit());
        QSettings().setValue(QStringLiteral("turntable/settings/topshow3d/port"),
                             QStringLiteral("\"%1\"").arg(table.path()));
        openProject(36, 3);
        if (!QTest::currentTestFailed())
            connectTable(QStringLiteral("TopShow3D.qs"));
        if (!QTest::currentTestFailed())
            connectCamera();
        m_stepsBefore = m_window->controller()->undoStack()->count();
    }

    // The images the run stored: one undo step each since the devices were connected.
    int stored() const { return m_window->controller()->undoStack()->count() - m_stepsBefore; }

    std::unique_ptr<ProjectTestScope> m_scope;
    std::unique_ptr<QTemporaryDir> m_scripts;
    std::unique_ptr<QTemporaryDir> m_folder;
    WindowPtr m_window;
    DockWidgetCapture *m_dock = nullptr;
    ZvPtpCameraControlUsb *m_camera = nullptr;
    int m_shotsBefore = 0;
    int m_stepsBefore = 0;
};

// The test program's main: the virtual PTP camera is the only camera the list finds.
template <typename Test> int runCaptureTests(int argc, char **argv)
{
    // The virtual PTP camera is the only camera the list finds.
    qputenv("RUNDIVO_SIMULATED_CAMERAS", "ptp");
    // Hundreds of shots: the devices' debug lines would bury the test's own output.
    QLoggingCategory::setFilterRules(QStringLiteral("rundivo.*.debug=false"));
    TestApplication app(argc, argv);
    zvApp = &app;
    Test test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
