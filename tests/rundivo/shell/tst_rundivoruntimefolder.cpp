// The runtime folder of a run without XDG_RUNTIME_DIR: the user's own, owner-only, never a
// folder another user or a link could hand over.

#include "shell/rundivoruntimefolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

class TestRundivoRuntimeFolder : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each data row too, so a folder that one row put into the process environment does
    // not leak into the next.
    void cleanup() { qunsetenv("XDG_RUNTIME_DIR"); }
    void ensure_data();
    void ensure();
    void setFolderStays();
};

namespace {

int modeOf(const QString &path)
{
    struct stat info = {};
    // lstat looks at a link itself, not its target. The mask drops the file type and keeps the
    // permission, setuid, setgid and sticky bits; -1 on failure matches no real mode.
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

} // namespace

void TestRundivoRuntimeFolder::ensure_data()
{
    QTest::addColumn<QString>("before"); // what holds the name: nothing, folder, link or file
    QTest::addColumn<bool>("taken");     // the named folder is the one used
    QTest::newRow("nothing") << "nothing" << true;
    QTest::newRow("own folder open to all") << "folder" << true;
    QTest::newRow("link to an open folder") << "link" << false;
    QTest::newRow("file") << "file" << false;
}

void TestRundivoRuntimeFolder::ensure()
{
    QFETCH(QString, before);
    QFETCH(bool, taken);
    QTemporaryDir base;
    QVERIFY(base.isValid());
    const QString named = base.filePath(QStringLiteral("rundivo-runtime-%1").arg(::geteuid()));
    const QString open = base.filePath(QStringLiteral("open"));
    QVERIFY(QDir().mkpath(open));
    // Set explicitly, because the umask would otherwise decide the mode, and the check at the end
    // needs exactly 0777.
    QVERIFY(::chmod(QFile::encodeName(open).constData(), 0777) == 0);
    if (before == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(named));
        // Starts wider than allowed: the folder must be kept (taken is true) yet end at 0700.
        QVERIFY(::chmod(QFile::encodeName(named).constData(), 0755) == 0);
    } else if (before == QLatin1String("link")) {
        QVERIFY(QFile::link(open, named));
    } else if (before == QLatin1String("file")) {
        QFile file(named);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // The first row has had no cleanup before it, so a value inherited from the session is removed
    // here.
    qunsetenv("XDG_RUNTIME_DIR");
    const QString used = RundivoRuntimeFolder::ensure(base.path());
    QVERIFY(!used.isEmpty());
    QCOMPARE(qEnvironmentVariable("XDG_RUNTIME_DIR"), used);
    // For the link and file rows the name is occupied, so a different folder must come back, still
    // directly inside base.
    QCOMPARE(used == named, taken);
    QVERIFY(QFileInfo(used).isDir() && !QFileInfo(used).isSymLink());
    QCOMPARE(QFileInfo(used).absolutePath(), QFileInfo(base.path()).absoluteFilePath());
    QCOMPARE(modeOf(used), 0700);
    // Nothing is changed through a link.
    QCOMPARE(modeOf(open), 0777);
    QVERIFY(QDir(open).isEmpty());
}

void TestRundivoRuntimeFolder::setFolderStays()
{
    QTemporaryDir base;
    QVERIFY(base.isValid());
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(base.path()));
    QCOMPARE(RundivoRuntimeFolder::ensure(base.path()), base.path());
    // An empty base shows that the folder already set was returned as it is, with no
    // rundivo-runtime folder made inside.
    QVERIFY(QDir(base.path()).isEmpty());
}

QTEST_GUILESS_MAIN(TestRundivoRuntimeFolder)
#include "tst_rundivoruntimefolder.moc"
