// Runs the program as a user would, in a temporary working folder with private data and
// configuration folders, and checks what it says, leaves behind and exits with.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

// Every check starts the real executable through run() and then looks at its exit code, its output
// and the files under m_home. Within one test the runs share that home, which is how
// installsBuiltInResources sees what a later start does with an earlier one's files.
class TestRundivoStartup : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void logFile();
    void batchExitStatus_data();
    void batchExitStatus();
    void windowStartIsRefused();
    void installsBuiltInResources();

private:
    struct Run
    {
        // Stays -1 if the program did not start or did not finish in time; a crash gives -2.
        // Neither can be mistaken for the 1 or 2 that the tests expect.
        int exitCode = -1;
        QString out, err;
    };
    Run run(const QStringList &args, bool offscreen = false);
    QString dataFile(const QString &tail) const;

    QScopedPointer<QTemporaryDir> m_home;
};

void TestRundivoStartup::init()
{
    // init runs before each test and each data row. Replacing the pointer deletes the previous
    // home, so no log, settings or installed files carry over.
    m_home.reset(new QTemporaryDir);
    QVERIFY(m_home->isValid());
    QDir(m_home->path()).mkpath("work");
}

TestRundivoStartup::Run TestRundivoStartup::run(const QStringList &args, bool offscreen)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", m_home->path());
    env.insert("XDG_DATA_HOME", m_home->filePath("data"));
    env.insert("XDG_CONFIG_HOME", m_home->filePath("config"));
    env.insert("XDG_CACHE_HOME", m_home->filePath("cache"));
    // Without these two the program cannot reach the desktop of whoever runs the tests.
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    // A batch run must find the offscreen platform by itself.
    if (offscreen)
        env.insert("QT_QPA_PLATFORM", "offscreen");
    else
        env.remove("QT_QPA_PLATFORM");
    p.setProcessEnvironment(env);
    // Relative file names resolve here, and logFile looks for the log here.
    p.setWorkingDirectory(m_home->filePath("work"));
    p.start(RUNDIVO_EXE, args);
    Run r;
    // Also false when the program could not be started. One that is still running is killed as p
    // is destroyed.
    if (!p.waitForFinished(60000))
        return r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Returns the first file or folder below the data folder whose path ends with tail, or an empty
// string. The leading slash in the callers' tails makes the whole name match: "/Skins" does not
// find "MySkins".
QString TestRundivoStartup::dataFile(const QString &tail) const
{
    QDirIterator it(m_home->filePath("data"), QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith(tail))
            return path;
    }
    return QString();
}

void TestRundivoStartup::logFile()
{
    // The option stands between two names on purpose: arguments are logged as they are read, so
    // only those after it may appear. The exit code is 2 because a picture is no project file.
    const Run r = run({"early.jpg", "--DEBUG", "-x", "shot.jpg"});
    QCOMPARE(r.exitCode, 2);
    QFile log(m_home->filePath("work/rundivo.log"));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    // Nothing from before the option, not even its own line; every later line with its prefix.
    QVERIFY2(!text.contains("early.jpg") && !text.contains("--DEBUG") && !text.contains("Release"), qPrintable(text));
    QVERIFY2(text.contains("Debug: arg -x\n") && text.contains("Debug: arg shot.jpg\n"), qPrintable(text));
    QVERIFY(!text.contains("Info: "));
    // Masks out the owner's bits; what is left must be empty, so group and others can neither read
    // nor write the log.
    QCOMPARE(log.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup
                                  | QFileDevice::WriteOther),
             QFileDevice::Permissions());
}

void TestRundivoStartup::batchExitStatus_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("said");

    // None of the named files exists in the work folder, so these answers do not depend on their
    // content. Code 2 stands for a wrong kind of file, 1 for a project that cannot be generated.
    QTest::newRow("only images") << QStringList{"-x", "a.jpg", "b.mov"} << 2 << "a.jpg is not a project file";
    QTest::newRow("images with a template") << QStringList{"-x", "-t", "t.rdvx", "a.jpg"} << 2
                                            << "a.jpg is not a project file";
    QTest::newRow("project") << QStringList{"-x", "p.rdvx", "b.jpg"} << 1 << "p.rdvx: this build cannot generate";
}

void TestRundivoStartup::batchExitStatus()
{
    QFETCH(QStringList, args);
    const Run r = run(args);
    QTEST(r.exitCode, "exitCode");
    QFETCH(QString, said);
    QVERIFY2(r.err.contains(said), qPrintable(r.err));
    // Refusals belong on standard error only.
    QVERIFY(r.out.isEmpty());
}

void TestRundivoStartup::windowStartIsRefused()
{
    // "-x" without a file is no batch run: it would open a window.
    for (const QStringList &args : {QStringList(), QStringList{"-x"}}) {
        // The offscreen platform is given here, so that the refusal comes from the program itself
        // and not from a missing display.
        const Run r = run(args, true);
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("only batch generation"), qPrintable(r.err));
    }
}

void TestRundivoStartup::installsBuiltInResources()
{
    // Even a run that ends with code 2 installs the resources first, which makes it a cheap way to
    // trigger the installation.
    QCOMPARE(run({"-x", "a.jpg"}).exitCode, 2);
    const QString qrcode = dataFile("/3rdparty/qrcode/qrcode.min.js");
    QVERIFY2(!qrcode.isEmpty(), "web libraries not installed");
    QVERIFY(!dataFile("/Skins").isEmpty());
    QVERIFY(!dataFile("/Built-in_Rundivo4").isEmpty());
    QVERIFY(!dataFile("/Turntables").isEmpty());
    QSettings stored(m_home->filePath("config/ZevrinSoftware/Rundivo.conf"), QSettings::IniFormat);
    const QString version = stored.value("install/version").toString();
    QVERIFY(!version.isEmpty());

    // Same build: a deleted file stays deleted while its folder is not empty...
    const QString lottie = dataFile("/3rdparty/lottie/lottie.min.js");
    QVERIFY(QFile::remove(lottie));
    QCOMPARE(run({"-x", "a.jpg"}).exitCode, 2);
    QVERIFY(!QFile::exists(lottie));
    // ... and an emptied folder is filled again.
    QDir web(QFileInfo(qrcode).absolutePath() + "/..");
    // This removes the folder itself as well, so it is made again to leave it present but empty.
    QVERIFY(web.removeRecursively());
    QVERIFY(QDir().mkpath(web.absolutePath()));
    QCOMPARE(run({"-x", "a.jpg"}).exitCode, 2);
    QVERIFY(QFile::exists(qrcode) && QFile::exists(lottie));

    // Another build's version forces the copy.
    stored.setValue("install/version", "1");
    // Writes the changed version to disk before the next process reads it.
    stored.sync();
    QVERIFY(QFile::remove(lottie));
    QCOMPARE(run({"-x", "a.jpg"}).exitCode, 2);
    QVERIFY(QFile::exists(lottie));
    // Reads the file again, as the program has changed it meanwhile: the forced copy must also
    // have put the build's own version back.
    stored.sync();
    QCOMPARE(stored.value("install/version").toString(), version);
}

// No GUI application is needed in the test process, since everything graphical happens in the
// program it starts.
QTEST_GUILESS_MAIN(TestRundivoStartup)
#include "tst_rundivostartup.moc"
