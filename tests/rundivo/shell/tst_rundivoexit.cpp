// The end of a run of the real program: with the preview server serving and the simulated
// cameras listed, a quit through the event loop ends both before the application object goes,
// and the process exits cleanly. Under LeakSanitizer neither is left behind.

#include "shelltesting.h"

#include "support/webtesthelpers.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

class TestRundivoExit : public QObject
{
    Q_OBJECT

private slots:
    void quitEndsServerAndCameras();

private:
    static quint16 freePort();
};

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

    QProcessEnvironment env = privateHomeEnvironment(home.path());
    env.insert("RUNDIVO_CAMERA_DEVICES", "");
    env.insert("RUNDIVO_CAMERA_DISCOVERY", "off");
    env.insert("RUNDIVO_SIMULATED_CAMERAS", "ptp,sdk,network");
    // A sanitizer build reports leaks on standard error; the window's own objects are never
    // deleted at the end of a run, so leaks alone must not change the status.
    const QString lsan = env.value("LSAN_OPTIONS");
    env.insert("LSAN_OPTIONS", (lsan.isEmpty() ? QString() : lsan + ':') + "exitcode=0");

    QProcess rundivo;
    rundivo.setProcessEnvironment(env);
    rundivo.setWorkingDirectory(home.filePath("run"));
    rundivo.start(QStringLiteral(RUNDIVO_EXE), { "--debug" });
    QVERIFY(rundivo.waitForStarted());
    const auto log = [&home] {
        QFile file(home.filePath("run/rundivo.log"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    QTRY_VERIFY_WITH_TIMEOUT(log().contains("open new main window"), 60000);

    // The server answers over loopback: the help redirect it carries.
    HttpReply reply;
    QTRY_COMPARE_WITH_TIMEOUT((reply = rawGet(port, "/doc_redir/skin/actions")).status, 307, 20000);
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

QTEST_GUILESS_MAIN(TestRundivoExit)
#include "tst_rundivoexit.moc"
