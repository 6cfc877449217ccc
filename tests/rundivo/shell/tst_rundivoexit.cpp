// The end of a run of the real program: with the preview server serving and the simulated
// cameras listed, a quit through the event loop ends both before the application object goes,
// and the process exits cleanly. Under LeakSanitizer neither is left behind. A quit signal with
// unsaved work ends it at once, the work kept for the next start, also while a device script
// waits in its own loop and where the data folder cannot take the copy.

#include "shelltesting.h"

#include "support/childwait.h"
#include "support/webtesthelpers.h"

#include "capture/zvturntablecontrol.h"
#include "config/zvconfigmaps.h"
#include "core/zvimagethreadpool.h"
#include "export/gui/zvexportmessageboxes.h"
#include "mainwindow/dlgobjectmainwindow.h"
#include "outputdock/dockwidgetoutput.h"
#include "project/config/rdvobjectconfigmaps.h"
#include "shell/rundivoapplication.h"
#include "shell/rundivoprojectrecovery.h"
#include "shell/rundivoquitonsignal.h"

#include <QDeadlineTimer>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QImageReader>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <sys/resource.h>

class TestRundivoExit : public QObject
{
    Q_OBJECT

private slots:
    void quitEndsServerAndCameras();
    void signalKeepsUnsavedProject();
    void hangUp_data();
    void hangUp();
    void signalKeepsWorkWhereItCan_data();
    void signalKeepsWorkWhereItCan();
    void signalDuringExport_data();
    void signalDuringExport();

private:
    static quint16 freePort();
};

namespace {

// A private X server on a free display, its number read from what it writes once it listens.
// -displayfd takes the first number whose sockets are free, also where another root on the
// machine shares X's abstract sockets; -noreset keeps it up between its clients, since a server
// that resets when its last client leaves refuses the next one that comes during the reset.
QString startXvfb(QProcess &xvfb)
{
    xvfb.start(QStringLiteral("Xvfb"),
               { "-displayfd", "1", "-noreset", "-nolisten", "tcp", "-screen", "0", "1280x1024x24" });
    if (!xvfb.waitForStarted(10000))
        return QString();
    QByteArray out;
    const QDeadlineTimer deadline(30000);
    while (!out.contains('\n') && !deadline.hasExpired() && xvfb.state() == QProcess::Running) {
        xvfb.waitForReadyRead(200);
        out += xvfb.readAllStandardOutput();
    }
    return out.contains('\n') ? QLatin1Char(':') + QString::fromLatin1(out.trimmed()) : QString();
}

QString xdo(const QString &display, const QStringList &args)
{
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display);
    tool.setProcessEnvironment(env);
    tool.start(QStringLiteral("xdotool"), args);
    if (!tool.waitForFinished(20000))
        return QString();
    return QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed();
}

// The first visible window whose title matches name, or empty.
QString windowNamed(const QString &display, const QString &name)
{
    return xdo(display, { "search", "--onlyvisible", "--name", name }).section(QLatin1Char('\n'), 0, 0);
}

// A run's private home with no cameras looked for. A sanitizer build reports leaks on standard
// error; the window's own objects are never deleted at the end of a run, so leaks alone must not
// change the status.
QProcessEnvironment runEnvironment(const QString &home)
{
    QProcessEnvironment env = privateHomeEnvironment(home);
    env.insert("RUNDIVO_CAMERA_DEVICES", "");
    env.insert("RUNDIVO_CAMERA_DISCOVERY", "off");
    const QString lsan = env.value("LSAN_OPTIONS");
    env.insert("LSAN_OPTIONS", (lsan.isEmpty() ? QString() : lsan + ':') + "exitcode=0");
    return env;
}

// The recovery records in the program's settings file: key, project file, copy.
QList<QStringList> recoveryRecords(const QString &home)
{
    QSettings stored(QDir(home).filePath("config/ZevrinSoftware/Rundivo.conf"), QSettings::IniFormat);
    stored.beginGroup("project/recovery");
    QList<QStringList> records;
    for (const QString &key : stored.childGroups())
        records << QStringList{ key, stored.value(key + "/file").toString(), stored.value(key + "/copy").toString() };
    return records;
}

// The private runtime folder of a run's home.
bool makeRuntimeFolder(const QString &home)
{
    return QDir(home).mkpath("runtime") &&
           QFile::setPermissions(QDir(home).filePath("runtime"),
                                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

quint16 TestRundivoExit::freePort()
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

void TestRundivoExit::quitEndsServerAndCameras()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QVERIFY(QDir(home.path()).mkpath("run"));
    QVERIFY(QDir(home.path()).mkpath("runtime"));
    QFile::setPermissions(home.filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const quint16 port = freePort();
    QVERIFY(port > 0);
    {
        QSettings stored(home.filePath("config/ZevrinSoftware/Rundivo.conf"), QSettings::IniFormat);
        stored.setValue("general/welcomescreen", false);
        stored.setValue("webserver/startonload", true);
        stored.setValue("webserver/port", port);
    }

    QProcessEnvironment env = runEnvironment(home.path());
    env.insert("RUNDIVO_SIMULATED_CAMERAS", "ptp,sdk,network");

    QProcess rundivo;
    rundivo.setProcessEnvironment(env);
    rundivo.setWorkingDirectory(home.filePath("run"));
    rundivo.start(QStringLiteral(RUNDIVO_EXE), { "--debug" });
    QVERIFY(rundivo.waitForStarted());
    const auto log = [&home] {
        QFile file(home.filePath("run/rundivo.log"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    ZV_TRY_VERIFY_CHILD(rundivo, log().contains("open new main window"), 60000);

    // The server answers over loopback: the help redirect it carries.
    HttpReply reply;
    ZV_TRY_VERIFY_CHILD(rundivo, (reply = rawGet(port, "/doc_redir/skin/actions")).status == 307, 20000);
    // A client that sent half a request head is still being served at the end.
    QTcpSocket idle;
    idle.connectToHost(QHostAddress::LocalHost, port);
    QVERIFY(idle.waitForConnected(5000));
    idle.write("GET / HTTP/1.1\r\n");
    QVERIFY(idle.waitForBytesWritten(5000));

    // SIGTERM quits through the event loop, as closing the last window does.
    rundivo.terminate();
    QVERIFY(rundivo.waitForFinished(60000));
    const QString errors = QString::fromLocal8Bit(rundivo.readAllStandardError());
    QCOMPARE(rundivo.exitStatus(), QProcess::NormalExit);
    QVERIFY2(rundivo.exitCode() == 0, qPrintable(errors.right(4000)));
    const QString text = log();
    QVERIFY2(text.contains("Debug: shutdown: 3 cameras closed"), qPrintable(text.right(4000)));
    QVERIFY(text.contains("Debug: shutdown: web server stopped"));
    QVERIFY2(!text.contains("Critical:"), qPrintable(text.right(4000)));
    QVERIFY2(!errors.contains("QThread: Destroyed while thread"), qPrintable(errors.right(4000)));
    // A window with nothing unsaved closed as it does by hand: its place is stored.
    QVERIFY(QSettings(home.filePath("config/ZevrinSoftware/Rundivo.conf"), QSettings::IniFormat)
                .contains("mainwindow/geometry"));

    // Any leak report's allocation stacks must not name the server or the cameras.
    const QStringList leaks = errors.split(QRegularExpression("\n(?=(Direct|Indirect) leak of )"));
    static const QRegularExpression ours(
        "ZvWebServer|ZvHttpServer|ZvWebCientThread|ZvWebLoop|openWebServer|ZvPtpCameraControl|ZvSonyCameraControl|"
        "ZvCameraControlCanon|ZvCameraControl::ZvCameraControl");
    for (const QString &leak : leaks) {
        if (leak.contains(" leak of "))
            QVERIFY2(!leak.contains(ours), qPrintable(leak.left(3000)));
    }
}

// A project edited and not saved, then SIGTERM: the program ends within seconds, asking
// nothing, and leaves a recovery copy; the next start offers it, and Restore gives the edit
// back (its window unsaved again, so the next signal keeps it again). Run on a real X server, as
// the edit is made with keys.
void TestRundivoExit::signalKeepsUnsavedProject()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QVERIFY(QDir(home.path()).mkpath("run"));
    QVERIFY(QDir(home.path()).mkpath("runtime"));
    QFile::setPermissions(home.filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString project = home.filePath("work/p.rdvx");
    QVERIFY(!writeImageProject(project).isEmpty());
    const QByteArray saved = contents(project);
    {
        QSettings stored(home.filePath("config/ZevrinSoftware/Rundivo.conf"), QSettings::IniFormat);
        stored.setValue("general/welcomescreen", false);
    }
    QProcess xvfb;
    const QString display = startXvfb(xvfb);
    QVERIFY2(!display.isEmpty(), "Xvfb did not start");
    const auto stopXvfb = qScopeGuard([&xvfb] {
        xvfb.terminate();
        xvfb.waitForFinished(10000);
    });

    QProcessEnvironment env = privateHomeEnvironment(home.path());
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("DISPLAY", display);
    env.remove("WAYLAND_DISPLAY");
    env.insert("RUNDIVO_CAMERA_DEVICES", "");
    env.insert("RUNDIVO_CAMERA_DISCOVERY", "off");
    const QString lsan = env.value("LSAN_OPTIONS");
    env.insert("LSAN_OPTIONS", (lsan.isEmpty() ? QString() : lsan + ':') + "exitcode=0");

    // Ends the run with SIGTERM once its window is modified; how long the end took.
    const auto terminateModified = [&](QProcess &rundivo, const QString &window) -> qint64 {
        QString why;
        if (!waitWhileChildRuns(
                rundivo,
                [&] {
                    return xdo(display, { "getwindowname", window }).contains(QLatin1String("p.rdvx*"));
                },
                30000, &why)) {
            qWarning("the window was not modified: %s", qPrintable(why));
            return -1;
        }
        QElapsedTimer ended;
        ended.start();
        rundivo.terminate();
        if (!rundivo.waitForFinished(30000))
            return -1;
        return ended.elapsed();
    };

    QProcess first;
    first.setProcessEnvironment(env);
    first.setWorkingDirectory(home.filePath("run"));
    first.start(QStringLiteral(RUNDIVO_EXE), { project });
    QVERIFY(first.waitForStarted());
    QString window;
    ZV_TRY_VERIFY_CHILD(first, !(window = windowNamed(display, "p.rdvx")).isEmpty(), 60000);
    xdo(display, { "windowfocus", "--sync", window });
    xdo(display, { "key", "Right" });
    // The next column becomes the default view through the viewer's context menu (its last
    // entry): one unsaved edit. A slow menu gets another try.
    const QString size = xdo(display, { "getwindowgeometry", window }).section("Geometry: ", 1).trimmed();
    bool edited = false;
    for (int attempt = 1; attempt <= 4 && !edited && first.state() == QProcess::Running; ++attempt) {
        xdo(display, { "mousemove", "--window", window, QString::number(size.section('x', 0, 0).toInt() / 2),
                       QString::number(size.section('x', 1, 1).toInt() / 2), "click", "3" });
        QTest::qWait(300 * attempt);
        xdo(display, { "key", "Up" });
        xdo(display, { "key", "Return" });
        for (QDeadlineTimer deadline(3000); !edited && !deadline.hasExpired(); QTest::qWait(100))
            edited = xdo(display, { "getwindowname", window }).contains(QLatin1String("p.rdvx*"));
    }
    QVERIFY2(edited, qPrintable(childEnding(first)));
    const qint64 firstEnd = terminateModified(first, window);
    QVERIFY2(firstEnd >= 0, qPrintable(childEnding(first)));
    qInfo("ended %lld ms after SIGTERM", firstEnd);
    QVERIFY2(firstEnd < 10000, qPrintable(QString::number(firstEnd)));
    QCOMPARE(first.exitStatus(), QProcess::NormalExit);
    QCOMPARE(first.exitCode(), 0);
    QCOMPARE(contents(project), saved);
    const QList<QStringList> kept = recoveryRecords(home.path());
    QCOMPARE(kept.size(), 1);
    QCOMPARE(kept.first().at(1), QFileInfo(project).absoluteFilePath());
    QVERIFY(contents(kept.first().at(2)).contains("<startcolumn>1</startcolumn>"));
    QVERIFY(!saved.contains("<startcolumn>1</startcolumn>"));

    // A signal while the question waits ends the run as quickly and leaves the record unasked.
    QString question;
    {
        QProcess unanswered;
        unanswered.setProcessEnvironment(env);
        unanswered.setWorkingDirectory(home.filePath("run"));
        unanswered.start(QStringLiteral(RUNDIVO_EXE), { project });
        QVERIFY(unanswered.waitForStarted());
        ZV_TRY_VERIFY_CHILD(unanswered, !(question = windowNamed(display, "Recover Project")).isEmpty(), 60000);
        QElapsedTimer ended;
        ended.start();
        unanswered.terminate();
        QVERIFY(unanswered.waitForFinished(30000));
        QVERIFY2(ended.elapsed() < 10000, qPrintable(QString::number(ended.elapsed())));
        QCOMPARE(unanswered.exitCode(), 0);
        QCOMPARE(recoveryRecords(home.path()), kept);
    }

    QProcess second;
    second.setProcessEnvironment(env);
    second.setWorkingDirectory(home.filePath("run"));
    second.start(QStringLiteral(RUNDIVO_EXE), { project });
    QVERIFY(second.waitForStarted());
    ZV_TRY_VERIFY_CHILD(second, !(question = windowNamed(display, "Recover Project")).isEmpty(), 60000);
    xdo(display, { "windowfocus", "--sync", question });
    xdo(display, { "key", "Return" });
    ZV_TRY_VERIFY_CHILD(second, !(window = windowNamed(display, "p.rdvx")).isEmpty(), 30000);
    const qint64 secondEnd = terminateModified(second, window);
    QVERIFY2(secondEnd >= 0, qPrintable(childEnding(second)));
    QVERIFY2(secondEnd < 10000, qPrintable(QString::number(secondEnd)));
    QCOMPARE(second.exitCode(), 0);
    // Offered once: the old record and its copy are gone, the restored edit is kept anew.
    const QList<QStringList> again = recoveryRecords(home.path());
    QCOMPARE(again.size(), 1);
    if (again.first().at(0) != kept.first().at(0))
        QVERIFY(!QFileInfo::exists(kept.first().at(2)));
    QVERIFY(contents(again.first().at(2)).contains("<startcolumn>1</startcolumn>"));
    QCOMPARE(contents(project), saved);
}

// A hang-up ends the run as SIGTERM does, unless the program was started with it ignored
// (nohup): then it stays ignored.
void TestRundivoExit::hangUp_data()
{
    QTest::addColumn<bool>("ignored");
    QTest::newRow("hang-up") << false;
    QTest::newRow("started ignoring it") << true;
}

void TestRundivoExit::hangUp()
{
    QFETCH(bool, ignored);
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QVERIFY(QDir(home.path()).mkpath("run"));
    QVERIFY(QDir(home.path()).mkpath("runtime"));
    QFile::setPermissions(home.filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    {
        QSettings stored(home.filePath("config/ZevrinSoftware/Rundivo.conf"), QSettings::IniFormat);
        stored.setValue("general/welcomescreen", false);
    }
    QProcessEnvironment env = privateHomeEnvironment(home.path());
    env.insert("RUNDIVO_CAMERA_DEVICES", "");
    env.insert("RUNDIVO_CAMERA_DISCOVERY", "off");
    QProcess rundivo;
    rundivo.setProcessEnvironment(env);
    rundivo.setWorkingDirectory(home.filePath("run"));
    if (ignored)
        rundivo.setChildProcessModifier([] { ::signal(SIGHUP, SIG_IGN); });
    rundivo.start(QStringLiteral(RUNDIVO_EXE), { "--debug" });
    QVERIFY(rundivo.waitForStarted());
    const auto log = [&home] {
        QFile file(home.filePath("run/rundivo.log"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    ZV_TRY_VERIFY_CHILD(rundivo, log().contains("open new main window"), 60000);
    QVERIFY(::kill(pid_t(rundivo.processId()), SIGHUP) == 0);
    QCOMPARE(rundivo.waitForFinished(ignored ? 2000 : 30000), !ignored);
    if (ignored) {
        rundivo.terminate();
        QVERIFY(rundivo.waitForFinished(30000));
    }
    QCOMPARE(rundivo.exitStatus(), QProcess::NormalExit);
    QCOMPARE(rundivo.exitCode(), 0);
    QVERIFY(log().contains("quit on signal"));
}

// The run of a window as the program runs it, from this test's own program: the application
// object, the quit on a signal and a window of the project named (untitled for an empty name)
// with one unsaved edit (the next column becomes the default view). With a device script, loaded
// from the event loop, its connect waits in a loop on its events. "ready" on standard output once
// the loop runs ("script running" once the script waits). With "--export" the window generates
// its output from the loop, a template's alerts shown as boxes: "exporting" as it starts, "box
// open: <text>" as each box opens. With "--pending" it prints the copies of the records the next
// start would offer, one a line.
int runWindow(int argc, char **argv)
{
    const QString mode = QString::fromLocal8Bit(argv[1]);
    const QString project = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    const QString script = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    RundivoApplication application(argc, argv);
    app = &application;
    zvApp = &application;
    initConfigMaps();
    initObjectConfigMaps();
    QGuiApplication::setQuitOnLastWindowClosed(false);
    if (mode == QLatin1String("--pending")) {
        for (const RundivoProjectRecovery::Record &record : RundivoProjectRecovery::pending())
            std::printf("%s\n", qPrintable(record.copy));
        return 0;
    }
    const bool exporting = mode == QLatin1String("--export");
    if (exporting) {
        zvInstallExportMessageBoxes();
        // Two views at a time: a long export stays long on a machine of many cores.
        zvSetImageTaskCount(2);
    }
    RundivoQuitOnSignal quit;
    DlgObjectMainWindow *window = app->newObjectWindow(project);
    window->objectProject()->setCurrentView(1, 0, 0);
    window->setDefaultView();
    const auto say = [](const QString &line) {
        std::printf("%s\n", qPrintable(line));
        std::fflush(stdout);
    };
    ZvTurntableControl table;
    bool connecting = false;
    QTimer boxes;
    QStringList shown;
    QObject::connect(&boxes, &QTimer::timeout, &application, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (box && box->windowTitle() == QLatin1String("HTML") && !shown.contains(box->text())) {
            shown << box->text();
            say(QStringLiteral("box open: ") + box->text());
        }
    });
    QTimer::singleShot(0, &application, [&] {
        say("ready");
        if (exporting) {
            boxes.start(50);
            say("exporting");
            window->findChild<DockWidgetOutput *>()->generateCurrentOutput(QString(), false);
            return;
        }
        if (script.isEmpty())
            return;
        QTimer::singleShot(200, &application, [&] {
            if (connecting)
                say("script running");
        });
        // A loaded script is connected at once.
        connecting = true;
        table.loadScript(script);
        connecting = false;
    });
    const QPointer<DlgObjectMainWindow> kept = window;
    // Thumbnails keep loading through the export, as after a change of the processing settings, so
    // that some are loading at the quit.
    QTimer thumbnails;
    QObject::connect(&thumbnails, &QTimer::timeout, &application, [&] {
        if (kept && kept->objectProject()->threadPool->activeThreadCount() == 0)
            kept->objectProject()->loadThumbnails({});
    });
    if (exporting)
        thumbnails.start(20);
    const int status = QApplication::exec();
    // A job still running here runs on into the program's exit.
    if (exporting && kept)
        say(QStringLiteral("thumbnail jobs after the loop: %1")
                .arg(kept->objectProject()->threadPool->activeThreadCount()));
    return status;
}

// A quit signal with unsaved work keeps it where it can, within seconds whatever a device script
// does: in the recovery folder, or beside the project (an untitled one: in the home folder) where
// the data folder cannot take it (a file stands where the folder should be), and the next start
// offers it. Where no place takes it (a file-size limit stops every write, root's too) standard
// error says so and the status is 1.
void TestRundivoExit::signalKeepsWorkWhereItCan_data()
{
    QTest::addColumn<bool>("untitled");
    QTest::addColumn<bool>("dataFolderAFile");
    QTest::addColumn<qint64>("fileSizeLimit");
    QTest::addColumn<bool>("script");
    QTest::addColumn<QString>("keptIn");
    QTest::addColumn<int>("status");
    QTest::newRow("device script waits on its events") << false << false << qint64(0) << true << "recovery folder" << 0;
    QTest::newRow("data folder cannot be written") << false << true << qint64(0) << false << "beside the project" << 0;
    QTest::newRow("data folder cannot be written, script waits")
        << false << true << qint64(0) << true << "beside the project" << 0;
    QTest::newRow("untitled, data folder cannot be written")
        << true << true << qint64(0) << false << "home folder" << 0;
    QTest::newRow("no place takes the copy") << false << false << qint64(1024) << false << QString() << 1;
}

void TestRundivoExit::signalKeepsWorkWhereItCan()
{
    QFETCH(bool, untitled);
    QFETCH(bool, dataFolderAFile);
    QFETCH(qint64, fileSizeLimit);
    QFETCH(bool, script);
    QFETCH(QString, keptIn);
    QFETCH(int, status);
    QTemporaryDir home;
    QVERIFY(home.isValid() && makeRuntimeFolder(home.path()));
    const QString project = home.filePath("work/p.rdvx");
    QVERIFY(!writeImageProject(project).isEmpty());
    const QByteArray saved = contents(project);
    if (dataFolderAFile)
        QVERIFY(writeTestFile(home.filePath("data"), "not a folder"));
    const QString table = home.filePath("waits.qs");
    QVERIFY(writeTestFile(table, "function exConnect() { while (true) host.processEvents(); return true; }\n"));
    const QProcessEnvironment env = runEnvironment(home.path());
    QProcess run;
    run.setProcessEnvironment(env);
    run.setWorkingDirectory(home.path());
    if (fileSizeLimit > 0) {
        run.setChildProcessModifier([fileSizeLimit] {
            const rlimit limit{ rlim_t(fileSizeLimit), rlim_t(fileSizeLimit) };
            ::setrlimit(RLIMIT_FSIZE, &limit);
            ::signal(SIGXFSZ, SIG_IGN);
        });
    }
    QStringList arguments{ "--window", untitled ? QString() : project };
    if (script)
        arguments << table;
    run.start(QCoreApplication::applicationFilePath(), arguments);
    QVERIFY(run.waitForStarted());
    const QByteArray wanted = script ? "script running\n" : "ready\n";
    QByteArray out;
    ZV_TRY_VERIFY_CHILD(run, (out += run.readAllStandardOutput()).contains(wanted), 60000);
    QElapsedTimer ended;
    ended.start();
    run.terminate();
    const bool finished = run.waitForFinished(10000);
    const qint64 took = ended.elapsed();
    if (!finished) {
        run.kill();
        run.waitForFinished(10000);
    }
    const QString errors = QString::fromLocal8Bit(run.readAllStandardError());
    QVERIFY2(finished, qPrintable(errors.right(4000)));
    qInfo("ended %lld ms after SIGTERM", took);
    QCOMPARE(run.exitStatus(), QProcess::NormalExit);
    QVERIFY2(run.exitCode() == status, qPrintable(errors.right(4000)));
    QCOMPARE(contents(project), saved);
    const QList<QStringList> kept = recoveryRecords(home.path());
    if (keptIn.isEmpty()) {
        QVERIFY(kept.isEmpty());
        QVERIFY2(errors.contains(QStringLiteral("the unsaved changes to %1 could not be kept").arg(project)),
                 qPrintable(errors.right(4000)));
        QCOMPARE(QDir(home.filePath("work")).entryList({ "*.rdvx" }, QDir::Files), QStringList{ "p.rdvx" });
        return;
    }
    QCOMPARE(kept.size(), 1);
    const QString copy = kept.first().at(2);
    QCOMPARE(kept.first().at(1), untitled ? QString() : project);
    const QHash<QString, QString> folders{ { "recovery folder", home.filePath("data/ZevrinSoftware/Recovery") },
                                           { "beside the project", home.filePath("work") },
                                           { "home folder", home.path() } };
    QCOMPARE(QFileInfo(copy).absolutePath(), folders.value(keptIn));
    QVERIFY(contents(copy).contains("<startcolumn>1</startcolumn>"));
    QVERIFY(!saved.contains("<startcolumn>1</startcolumn>"));

    // The next start finds it.
    QProcess next;
    next.setProcessEnvironment(env);
    next.setWorkingDirectory(home.path());
    next.start(QCoreApplication::applicationFilePath(), { "--pending" });
    QVERIFY(next.waitForFinished(60000));
    QCOMPARE(QString::fromLocal8Bit(next.readAllStandardOutput()).trimmed(), copy);
}

// A quit signal during an export ends the program within seconds, the unsaved edit kept, whatever
// the export does: its page template's alert box open (the run waits for it, and would show the
// next), its template at work (its runner is ended) or its pictures being written (the export
// stops as at Cancel: the tiles it finished stay whole, no page).
void TestRundivoExit::signalDuringExport_data()
{
    QTest::addColumn<QByteArray>("pageTemplate");
    QTest::addColumn<int>("views");
    QTest::addColumn<int>("signal");
    QTest::addColumn<QByteArray>("signalAfter");
    QTest::newRow("alert box open, hang-up")
        << QByteArray("<?zvs document.alert('first'); document.alert('second'); ?>") << 2 << int(SIGHUP)
        << QByteArray("box open: first\n");
    QTest::newRow("template at work") << QByteArray(
                                             "<?zvs var end = Date.now() + 25000; while (Date.now() < end) {} ?>")
                                      << 2 << int(SIGTERM) << QByteArray("template at work");
    QTest::newRow("pictures being written")
        << QByteArray("<?zvs document.write('page'); ?>") << 30 << int(SIGTERM) << QByteArray("tiles written");
}

void TestRundivoExit::signalDuringExport()
{
    QFETCH(QByteArray, pageTemplate);
    QFETCH(int, views);
    QFETCH(int, signal);
    QFETCH(QByteArray, signalAfter);
    QTemporaryDir home;
    QVERIFY(home.isValid() && makeRuntimeFolder(home.path()));
    const QString project = home.filePath("work/p.rdvx");
    QVERIFY(!writeImageProject(project, views).isEmpty());
    const QDir work(home.filePath("work"));
    if (views > 2) {
        // Views of a real camera's size, one picture under each view's name.
        QProcess gen;
        gen.start(QStringLiteral(RUNDIVO_SAMPLEGEN),
                  { "--size", "7200x4800", "--columns", "1", "--rows", "1", home.filePath("large") });
        QVERIFY(gen.waitForFinished(60000) && gen.exitCode() == 0);
        for (int c = 0; c < views; ++c) {
            const QString view =
                work.filePath(QStringLiteral("images/sample_0_%1.jpg").arg(c, 2, 10, QLatin1Char('0')));
            QVERIFY(QFile::remove(view) && QFile::copy(home.filePath("large/sample_0_00.jpg"), view));
        }
    }
    QByteArray xml = contents(project);
    xml.replace("</object>", "<output><htmlcss><filename>out/object.xml</filename><html><filename>out/index.html"
                             "</filename><template>page.zvt</template></html></htmlcss></output></object>");
    QVERIFY(writeTestFile(project, xml));
    const QByteArray saved = contents(project);
    // The user's own templates folder: the template runs without a question.
    QVERIFY(writeTestFile(home.filePath("templates/html5/page.zvt"), pageTemplate));
    {
        QSettings stored(home.filePath("config/ZevrinSoftware/Rundivo.conf"), QSettings::IniFormat);
        stored.setValue("General/html/dir4", home.filePath("templates"));
    }

    QProcess run;
    run.setProcessEnvironment(runEnvironment(home.path()));
    run.setWorkingDirectory(home.path());
    run.start(QCoreApplication::applicationFilePath(), { "--export", project });
    QVERIFY(run.waitForStarted());
    QByteArray out;
    ZV_TRY_VERIFY_CHILD(run, (out += run.readAllStandardOutput()).contains("exporting\n"), 60000);
    const QDir output(work.filePath("out"));
    const auto pictures = [&output] {
        QStringList found;
        for (QDirIterator it(output.path(), { "*.jpg" }, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
            found << it.next();
        return found;
    };
    if (signalAfter == "template at work") {
        // Its pictures are written within moments; the template then works for many seconds.
        ZV_TRY_VERIFY_CHILD(run, output.exists("object.xml"), 30000);
        QTest::qWait(2000);
    } else if (signalAfter == "tiles written") {
        ZV_TRY_VERIFY_CHILD(run, !pictures().isEmpty(), 60000);
    } else {
        ZV_TRY_VERIFY_CHILD(run, (out += run.readAllStandardOutput()).contains(signalAfter), 30000);
    }
    QElapsedTimer ended;
    ended.start();
    QVERIFY(::kill(pid_t(run.processId()), signal) == 0);
    const bool finished = run.waitForFinished(10000);
    const qint64 took = ended.elapsed();
    if (!finished) {
        run.kill();
        run.waitForFinished(10000);
    }
    out += run.readAllStandardOutput();
    const QString errors = QString::fromLocal8Bit(run.readAllStandardError());
    QVERIFY2(finished, qPrintable(errors.right(4000)));
    qInfo("ended %lld ms after the signal", took);
    QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0,
             qPrintable(childEnding(run) + QStringLiteral("; its standard error ends:\n") + errors.right(4000)));
    QVERIFY2(!out.contains("box open: second"), out.constData());
    QVERIFY2(out.contains("thumbnail jobs after the loop: 0\n"), out.constData());
    // The edit is in the recovery copy, the project file as it was.
    QCOMPARE(contents(project), saved);
    const QList<QStringList> kept = recoveryRecords(home.path());
    QCOMPARE(kept.size(), 1);
    QVERIFY(contents(kept.first().at(2)).contains("<startcolumn>1</startcolumn>"));
    // The page that would pass the cut export off as done is not written; what was written is whole.
    QVERIFY(!output.exists("index.html"));
    const QStringList written = pictures();
    for (const QString &picture : written)
        QVERIFY2(!QImageReader(picture).read().isNull(), qPrintable(picture));
    if (signalAfter == "tiles written")
        QVERIFY(!written.isEmpty());
}

int main(int argc, char **argv)
{
    if (argc > 1 &&
        (qstrcmp(argv[1], "--window") == 0 || qstrcmp(argv[1], "--export") == 0 || qstrcmp(argv[1], "--pending") == 0))
        return runWindow(argc, argv);
    QCoreApplication application(argc, argv);
    TestRundivoExit test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_rundivoexit.moc"
