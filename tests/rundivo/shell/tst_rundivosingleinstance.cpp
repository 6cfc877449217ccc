// One program per user: the socket in the private runtime folder, its bounds and its owner,
// a socket left by a killed instance, and two real processes handing over files.

#include "shelltesting.h"

#include "support/childwait.h"

#include "shell/rundivosingleinstance.h"

#include <QElapsedTimer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtConcurrent>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// Drives the single-instance socket from both ends: a listener in the test's own thread, and
// clients that write from the same thread, from a pool thread or from a second process. The first
// step points the runtime folder into a temporary home, and the socket path of the later tests
// follows from it. Listeners are local to their test function, so none is carried into the next
// test. The last test starts the real program twice over and judges it by exit codes, its log and
// the settings it leaves.
class TestRundivoSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void handOver();
    void socketIsTheUsers();
    void secondListenerStandsAside();
    void staleSocketIsTakenOver();
    void badClientsAreDropped_data();
    void badClientsAreDropped();
    void twoProcesses();

private:
    QProcessEnvironment environment() const;
    QString readLog() const;

    QTemporaryDir m_home;
};

void TestRundivoSingleInstance::initTestCase()
{
    QVERIFY(m_home.isValid());
    QDir(m_home.path()).mkpath("runtime");
    // mkpath leaves the rights to the umask, so they are narrowed to 0700, which is what a runtime
    // folder has to have.
    QFile::setPermissions(m_home.filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Has to be set before the first listener; for user id 1000 the path checked below ends in
    // runtime/rundivo-1000.
    qputenv("XDG_RUNTIME_DIR", m_home.filePath("runtime").toLocal8Bit());
    QCOMPARE(RundivoSingleInstance::socketPath(),
             m_home.filePath("runtime") + QStringLiteral("/rundivo-%1").arg(::getuid()));
}

void TestRundivoSingleInstance::handOver()
{
    RundivoSingleInstance instance;
    QVERIFY(instance.listen());
    QSignalSpy spy(&instance, &RundivoSingleInstance::handedOver);
    const QString relative = QStringLiteral("some project.rdvx");
    // The sender waits for its answer while the listener works in this thread's event loop, so the
    // sender runs on a pool thread and the QTRY macros keep the loop turning.
    QFuture<bool> sent = QtConcurrent::run([relative] {
        return RundivoSingleInstance::handOver({ relative, QStringLiteral("/a/ü.rdvx") });
    });
    QTRY_COMPARE(spy.size(), 1);
    // Waited for before result(), which would block this thread without handling events.
    QTRY_VERIFY(sent.isFinished());
    QVERIFY(sent.result());
    // The relative name arrives resolved against the sender's folder: sent from /w it is "/w/some
    // project.rdvx". The blank and the ü show that names are neither split nor garbled.
    QCOMPARE(spy.first().first().toStringList(),
             QStringList({ QDir::current().absoluteFilePath(relative), "/a/ü.rdvx" }));

    // No files: a request for a window.
    sent = QtConcurrent::run([] { return RundivoSingleInstance::handOver({}); });
    QTRY_COMPARE(spy.size(), 2);
    QTRY_VERIFY(sent.isFinished());
    QVERIFY(sent.result());
    QCOMPARE(spy.last().first().toStringList(), QStringList());
}

void TestRundivoSingleInstance::socketIsTheUsers()
{
    RundivoSingleInstance instance;
    QVERIFY(instance.listen());
    struct stat info = {};
    QCOMPARE(::stat(QFile::encodeName(RundivoSingleInstance::socketPath()).constData(), &info), 0);
    QVERIFY(S_ISSOCK(info.st_mode));
    // The mask keeps the group and other bits: mode 0600 gives 0, while 0660 would give 060 and
    // fail.
    QCOMPARE(info.st_mode & 077, 0u);
    QCOMPARE(info.st_uid, ::getuid());
}

void TestRundivoSingleInstance::secondListenerStandsAside()
{
    RundivoSingleInstance first, second;
    QVERIFY(first.listen());
    // A connection completes without the first one's event loop: the socket answers.
    QVERIFY(!second.listen());
    // The refused attempt may not end the listener that was there first.
    QVERIFY(first.isListening());
}

void TestRundivoSingleInstance::staleSocketIsTakenOver()
{
    // What a killed instance leaves: a bound socket file nobody listens on.
    const QByteArray path = QFile::encodeName(RundivoSingleInstance::socketPath());
    // bind fails on a path that exists, so whatever an earlier test left goes first.
    QFile::remove(RundivoSingleInstance::socketPath());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    // Cuts a path that is too long for sun_path; the socket would then sit elsewhere and the
    // exists check below fails.
    qstrncpy(address.sun_path, path.constData(), sizeof(address.sun_path));
    // bind creates the file, listen is never called and close leaves the file behind, so a
    // connection to it is refused.
    QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
    ::close(fd);
    QVERIFY(QFileInfo::exists(RundivoSingleInstance::socketPath()));
    // The file alone must not pass for a running instance, or the files would count as delivered
    // to nobody.
    QVERIFY(!RundivoSingleInstance::handOver({ QStringLiteral("/x.rdvx") }, 500));

    RundivoSingleInstance instance;
    QVERIFY(instance.listen());
    QSignalSpy spy(&instance, &RundivoSingleInstance::handedOver);
    QFuture<bool> sent =
        QtConcurrent::run([] { return RundivoSingleInstance::handOver({ QStringLiteral("/x.rdvx") }); });
    QTRY_COMPARE(spy.size(), 1);
    QTRY_VERIFY(sent.isFinished() && sent.result());
}

void TestRundivoSingleInstance::badClientsAreDropped_data()
{
    QTest::addColumn<QByteArray>("data");
    // Holds no line end, so the request never completes and only the size bound can end it.
    QTest::newRow("more than the bound") << QByteArray(RundivoSingleInstance::maxBytes + 10, 'a');
    // One path per line, then an empty line to end the request: the form is right here, and only
    // the missing leading slash is wrong.
    QTest::newRow("relative path") << QByteArray("project.rdvx\n\n");
    QTest::newRow("not UTF-8") << QByteArray("/a\xff\xfe.rdvx\n\n");
    QTest::newRow("empty line inside") << QByteArray("/a.rdvx\n\n/b.rdvx\n\n");
    QByteArray many;
    // The <= gives one path more than the bound: with a bound of 3 it would be /p0 to /p3.
    for (int i = 0; i <= RundivoSingleInstance::maxPaths; ++i)
        many += "/p" + QByteArray::number(i) + '\n';
    QTest::newRow("too many paths") << many + '\n';
}

void TestRundivoSingleInstance::badClientsAreDropped()
{
    QFETCH(QByteArray, data);
    RundivoSingleInstance instance;
    QVERIFY(instance.listen());
    QSignalSpy spy(&instance, &RundivoSingleInstance::handedOver);
    QLocalSocket client;
    client.connectToServer(RundivoSingleInstance::socketPath());
    QVERIFY(client.waitForConnected(2000));
    client.write(data);
    // Client and listener share this thread, so the wait serves the events of both.
    QTRY_COMPARE_WITH_TIMEOUT(client.state(), QLocalSocket::UnconnectedState, 5000);
    QVERIFY(!client.readAll().startsWith("ok"));
    QCOMPARE(spy.size(), 0);

    // The instance still takes a proper hand-over.
    QFuture<bool> sent =
        QtConcurrent::run([] { return RundivoSingleInstance::handOver({ QStringLiteral("/ok.rdvx") }); });
    // Exactly one signal also shows that the refused request did not come through late.
    QTRY_COMPARE(spy.size(), 1);
    QTRY_VERIFY(sent.isFinished() && sent.result());
}

QProcessEnvironment TestRundivoSingleInstance::environment() const { return privateHomeEnvironment(m_home.path()); }

QString TestRundivoSingleInstance::readLog() const
{
    QFile log(m_home.filePath("first/rundivo.log"));
    // A log that does not exist yet reads as empty, so polling can start before the first process
    // has written it.
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

void TestRundivoSingleInstance::twoProcesses()
{
    QDir(m_home.path()).mkpath("first");
    QDir(m_home.path()).mkpath("second");
    const QString project = writeImageProject(m_home.filePath("second/p.rdvx"));
    QVERIFY(!project.isEmpty());
    {
        // The scope ends before the first process starts, since the destructor writes the file
        // out.
        QSettings stored(m_home.filePath("config/ZevrinSoftware/Rundivo.conf"), QSettings::IniFormat);
        stored.setValue("general/welcomescreen", false);
        QVariantMap keys;
        keys.insert("Main_ZoomIn", QStringLiteral("Ctrl+Shift+Z"));
        // Junk has to be gone from the map after the run, while Main_ZoomIn stays.
        keys.insert("Junk", QByteArray("\x01\x02"));
        stored.setValue("general/shortcuts", keys);
    }

    QProcess first;
    first.setProcessEnvironment(environment());
    first.setWorkingDirectory(m_home.filePath("first"));
    first.start(QStringLiteral(RUNDIVO_EXE), { "--debug" });
    QVERIFY(first.waitForStarted());
    ZV_TRY_VERIFY_CHILD(first, readLog().contains("open new main window"), 60000);
    ZV_TRY_VERIFY_CHILD(first, QFileInfo::exists(m_home.filePath("runtime/rundivo-") + QString::number(::getuid())),
                        20000);

    // Gives -1 for a timeout or a crash, so neither can pass for an expected exit code.
    auto launch = [this](const QStringList &args, qint64 *ms = nullptr) {
        QProcess second;
        second.setProcessEnvironment(environment());
        second.setWorkingDirectory(m_home.filePath("second"));
        QElapsedTimer clock;
        clock.start();
        second.start(QStringLiteral(RUNDIVO_EXE), args);
        if (!second.waitForFinished(60000))
            return -1;
        if (ms)
            *ms = clock.elapsed();
        return second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -1;
    };

    // A file: handed over, opened by the first instance as a desktop file-open would be.
    qint64 ms = 0;
    // The name is relative to the second folder while the first process runs in its own, so the
    // absolute path in the log proves that the sender resolved it.
    QCOMPARE(launch({ "p.rdvx" }, &ms), 0);
    ZV_TRY_VERIFY_CHILD(first, readLog().contains("Debug: file open " + project), 20000);
    qInfo("forwarded launch: %lld ms to its exit (loaded machine)", ms);

    // No file: a window is asked for.
    QCOMPARE(launch({}), 0);
    ZV_TRY_VERIFY_CHILD(first, readLog().contains("Debug: launch handed over 0 files"), 20000);

    // -x runs stay their own processes: this one fails by itself (2: nothing to generate).
    QCOMPARE(launch({ "-x", "a.jpg" }), 2);
    QVERIFY(!readLog().contains("a.jpg"));

    // SIGTERM ends the run through the event loop: status 0, the registry wrote its keys.
    first.terminate();
    QVERIFY(first.waitForFinished(30000));
    QCOMPARE(first.exitStatus(), QProcess::NormalExit);
    QCOMPARE(first.exitCode(), 0);
    QVERIFY(readLog().contains("quit on signal"));
    QVERIFY2(!readLog().contains("Critical:"), qPrintable(readLog()));
    // Read only after the process has ended, when its last write is done.
    const QSettings stored(m_home.filePath("config/ZevrinSoftware/Rundivo.conf"), QSettings::IniFormat);
    const QVariantMap keys = stored.value("General/shortcuts").toMap();
    QCOMPARE(keys.keys(), QStringList{ "Main_ZoomIn" });
}

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    TestRundivoSingleInstance test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_rundivosingleinstance.moc"
