// A capture run in a program of its own, for the crash test: the virtual PTP camera shoots one
// picture per column of the project into the capture folder, and the program prints
// "stored <path> <size>" once the grid names each picture, "finished" at the end.
//
//     zvcapturecrash <settings folder> <project file> <capture folder> <table script>
#include "camera/ptp/zvptpcameracontrolusb.h"
#include "camera/simulators/zvptpvirtualcamera.h"
#include "camera/zvcameralist.h"
#include "capture/zvturntablecontrol.h"
#include "capture/zvturntablesequence.h"
#include "commonwidgets/zvmodalseam.h"
#include "controller/zvobjectprojectcontroller.h"
#include "project/config/rdvobjectconfigmaps.h"
#include "project/model/zvobjectproject.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>

#include <cstdio>

// Sets up the environment, camera and project in turn, then leaves the capture to the event loop.
// Each failed step has its own exit code: 2 for the arguments, 3 for no camera or session, 4 for a
// session not ready in time, 5 for the project.
int main(int argc, char **argv)
{
    // Qt picks its platform plugin while the application object is built, so this must come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("RUNDIVO_SIMULATED_CAMERAS", "ptp");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The program's own name counts as the first of the five.
    if (args.size() != 5) {
        std::fprintf(stderr, "usage: zvcapturecrash <settings> <project> <capture folder> <table script>\n");
        return 2;
    }
    // The test's settings: the recovery records are read there.
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("ZevrinSoftware"));
    QCoreApplication::setApplicationName(QStringLiteral("Rundivo"));
    // Both formats are redirected, so user settings go to the given folder whichever one a
    // QSettings object uses.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, args.at(1));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, args.at(1));
    // Nobody can click in an offscreen run, so the handler answers Ok in place of a user.
    ZvModalSeam::setHandler([](QDialog *) { return int(QMessageBox::Ok); });
    initObjectConfigMaps();

    cameraList.refresh();
    ZvPtpCameraControlUsb *camera = nullptr;
    // The loop does not stop at a match, so the last PTP camera in the list is used.
    for (ZvCameraControl *c : cameraList.allCameras())
        if (auto *ptp = qobject_cast<ZvPtpCameraControlUsb *>(c))
            camera = ptp;
    if (!camera || !camera->openSession())
        return 3;
    camera->setTimeouts(2000, 500);
    QElapsedTimer waiting;
    waiting.start();
    // Events are handled while waiting, in passes of at most 20 ms, and the wait gives up after
    // ten seconds.
    while (!camera->sessionReady() && waiting.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (!camera->sessionReady())
        return 4;
    camera->virtualCamera()->setFilename(QStringLiteral("DSC_%1.JPG"));

    QSharedPointer<ZvObjectProjectController> controller(new ZvObjectProjectController);
    const ZvObjectProjectSPtr project = controller->project();
    if (!project->load(args.at(2), {}))
        return 5;
    ZvTurntableControl host;
    host.loadScript(args.at(4));
    ZvTurntableSequence sequence(controller, { camera }, &host);
    // The column count comes from the loaded project, so loading has to precede this.
    sequence.setRange(project->columns, 1, 1);
    sequence.setOffset(0, 0, 0);
    sequence.preTriggerDelay = 0;
    sequence.postTriggerDelay = 0;
    sequence.captureFolder = args.at(3);
    sequence.renamePattern = project->buildCapturePattern();
    sequence.triggerMode = 0;
    sequence.downloadMode = 0;
    QObject::connect(&sequence, &ZvTurntableSequence::signalNewImage, &app,
                     [](const QByteArray &data, const QString &name, int column) {
                         // Images reported with a negative column print nothing.
                         if (column < 0)
                             return;
                         std::printf("stored %s %lld\n", qPrintable(name), static_cast<long long>(data.size()));
                         // Output to a pipe is buffered in blocks; without the flush, a line could
                         // be lost if the process is killed after storing the picture.
                         std::fflush(stdout);
                     });
    // Both endings leave the event loop with exit code 0, so only the printed word tells a
    // finished run from an aborted one.
    const auto end = [&app](const char *how) {
        std::printf("%s\n", how);
        std::fflush(stdout);
        app.quit();
    };
    QObject::connect(&sequence, &ZvTurntableSequence::finished, &app, [end] { end("finished"); });
    QObject::connect(&sequence, &ZvTurntableSequence::aborted, &app, [end] { end("aborted"); });
    // Started after all connections are made, so no signal sent during the start is missed.
    sequence.start();
    return app.exec();
}
