/*
 * Drives the checked file writer inside a temporary folder and compares both the bytes on disk and
 * the folder's listing, so a leftover helper file is noticed as well as a damaged target. Failures
 * come from an injected errno, from a file-size limit set in a forked child, from unusable paths
 * and from a write guard put over the thread. The folder is renewed before every test function and
 * data row. The injected failure is set through a static call and so outlives the test that sets
 * it, unless cleanup() turns it off.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <thread>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "system/zvcheckedfile.h"
#include "system/zvwriteguard.h"

namespace {

// The marker makes a file that cannot be opened compare differently from an empty one.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

bool writePlain(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Keeps the files it was told of, and those read from, by identity.
class KeepGuard : public ZvWriteGuard
{
public:
    // An empty answer lets the write go on. A target that does not exist yet is let through before
    // the set is looked at.
    QString refusal(const QString &target, const ZvFileIdentity &existing) const override
    {
        return existing.exists && kept.contains(existing) ? "kept: " + target : QString();
    }
    // Storing the identity instead of the path is what lets a second name of the same file be
    // recognised.
    void read(const QString &path) override { kept.insert(ZvFileIdentity::of(path)); }
    QSet<ZvFileIdentity> kept;
};

} // namespace

class TestZvCheckedFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    // Error 0 switches the injected failure off. QtTest calls this even when a check has left the
    // test early.
    void cleanup() { ZvCheckedFile::failWritesForTesting(0); }

    void replacesWholeFile();
    void failedWriteKeepsOldFile_data();
    void failedWriteKeepsOldFile();
    void sizeLimitInChild_data();
    void sizeLimitInChild();
    void cancelAndOpenFailures();
    void syncsFolders();
    void guardKeepsFilesOnItsThread();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString path(const QString &name) const { return m_dir->filePath(name); }
    QStringList folderEntries() const
    {
        // Hidden and System bring in dot files and dangling links, which a default listing leaves
        // out. Sub-folders are not listed, and sorting by name gives the comparisons a fixed
        // order.
        return QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }
};

void TestZvCheckedFile::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// The new bytes take the name; the old file's permissions and a link to it stay.
void TestZvCheckedFile::replacesWholeFile()
{
    QVERIFY(writePlain(path("a.js"), "old"));
    // This is mode 0640, unlike the 0644 a new file gets under the common umask 022, so the check
    // below can tell kept permissions from default ones.
    QVERIFY(QFile::setPermissions(path("a.js"), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    QVERIFY(QFile::link(path("a.js"), path("link.js")));
    const QByteArray bytes(300000, 'x');
    // Written through the link: the bytes must land in a.js. A writer that renamed its new file
    // over the given name would turn link.js into a plain file.
    QVERIFY(ZvCheckedFile::writeFile(path("link.js"), bytes));
    QCOMPARE(readAll(path("a.js")), bytes);
    QVERIFY(QFileInfo(path("link.js")).isSymLink());
    // QFile::permissions() also reports the rights of the current user, which depend on who runs
    // the test, so those flags are masked out.
    const QFile::Permissions mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                    QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther |
                                    QFile::ExeOther;
    QCOMPARE(QFile::permissions(path("a.js")) & mode, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);

    // Seeking back, as image writers do, counts the end of what was written.
    ZvCheckedFile file(path("b.bin"), ZvCheckedFile::Unsynced);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write("0123456789"), 10);
    // Position 2 of ten bytes gets two new ones: "01" + "ab" + "456789". The commit must keep all
    // ten and not cut the file at position 4, where the last write ended.
    QVERIFY(file.seek(2));
    QCOMPARE(file.write("ab"), 2);
    QVERIFY(file.commit());
    QCOMPARE(readAll(path("b.bin")), QByteArray("01ab456789"));
    QVERIFY(ZvCheckedFile::syncFolders({ path("b.bin") }));

    QVERIFY(ZvCheckedFile::copyFile(path("b.bin"), path("c.bin")));
    QCOMPARE(readAll(path("c.bin")), QByteArray("01ab456789"));
    QCOMPARE(folderEntries(), (QStringList{ "a.js", "b.bin", "c.bin", "link.js" }));
}

void TestZvCheckedFile::failedWriteKeepsOldFile_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<qint64>("after");
    QTest::addColumn<QString>("said");
    // "after" is the number of bytes let through before the error. With 70000, the 100000-byte
    // write fails part way, and the 8192-byte pieces cross the limit in the ninth one (8 make
    // 65536, 9 make 73728).
    QTest::newRow("disk full at once") << ENOSPC << qint64(0) << "The disk is full: could not write %1";
    QTest::newRow("disk full midway") << ENOSPC << qint64(70000) << "The disk is full: could not write %1";
    QTest::newRow("device error") << EIO << qint64(4096) << "The disk reported an error: could not write %1";
    QTest::newRow("quota") << EDQUOT << qint64(1) << "The disk quota is used up: could not write %1";
}

// A write that fails at any point fails the commit, names the file and keeps the old one.
void TestZvCheckedFile::failedWriteKeepsOldFile()
{
    QFETCH(int, error);
    QFETCH(qint64, after);
    QFETCH(QString, said);
    const QString target = path("rundivo_player.js");
    QVERIFY(writePlain(target, "complete old player"));
    // Armed once for the three attempts below. The copy is judged by its own size alone, so the
    // byte count has to start afresh with each file.
    ZvCheckedFile::failWritesForTesting(error, "/rundivo_player.js", after);

    const ZvResult<> whole = ZvCheckedFile::writeFile(target, QByteArray(100000, 'p'));
    QVERIFY(!whole);
    QCOMPARE(whole.error(), said.arg(target));

    // Written in pieces, the way streams write: the first failed piece decides.
    ZvCheckedFile pieces(target);
    QVERIFY(pieces.open(QIODevice::WriteOnly));
    // The 20 pieces make 163840 bytes, past the limit of each row. The results of write() are
    // dropped here, so failure() has to hold on to the first error and commit() has to report the
    // same one.
    for (int i = 0; i < 20; ++i)
        pieces.write(QByteArray(8192, 'q'));
    QCOMPARE(pieces.failure(), said.arg(target));
    const ZvResult<> committed = pieces.commit();
    QVERIFY(!committed);
    QCOMPARE(committed.error(), said.arg(target));

    // A copy shorter than the point of failure goes through.
    const QString source = QString(ZV_SOURCE_ROOT) + "/CMakeLists.txt";
    const ZvResult<> copied = ZvCheckedFile::copyFile(source, target);
    // Either outcome can be right: with a limit of 70000, a source of up to 70000 bytes replaces
    // the target, while a larger one leaves the old player in place.
    QCOMPARE(copied.ok(), QFileInfo(source).size() <= after);
    QCOMPARE(readAll(target), copied ? readAll(source) : QByteArray("complete old player"));
    QCOMPARE(folderEntries(), QStringList{ "rundivo_player.js" });
    // Other files are not touched by the failure.
    QVERIFY(ZvCheckedFile::writeFile(path("skin.js"), "fine"));
}

void TestZvCheckedFile::sizeLimitInChild_data()
{
    QTest::addColumn<bool>("copy");
    QTest::newRow("write") << false;
    QTest::newRow("copy") << true;
}

// The kernel's own refusal: a file-size limit stops even root, and the old file stays.
void TestZvCheckedFile::sizeLimitInChild()
{
    QFETCH(bool, copy);
    const QString target = path("skin.js");
    const QString source = path("source.bin");
    QVERIFY(writePlain(target, "old skin"));
    QVERIFY(writePlain(source, QByteArray(200000, 's')));
    const QString expected = "The file is larger than the system allows: could not write " + target;
    // A process cannot count on raising a lowered hard limit again, so it is set in a child and
    // the test process keeps its own.
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // By default SIGXFSZ ends the process. Ignored, it lets the write return an error that the
        // writer can put into words.
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = { 50000, 50000 };
        setrlimit(RLIMIT_FSIZE, &limit);
        const ZvResult<> result =
            copy ? ZvCheckedFile::copyFile(source, target) : ZvCheckedFile::writeFile(target, QByteArray(200000, 'n'));
        // The child must not return into the test runner, where it would go on as a second copy of
        // the parent. _exit() also skips the inherited exit handlers, and its code carries the
        // verdict: 0 for the expected error.
        _exit(!result && result.error() == expected ? 0 : 1);
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    // A child ended by a signal has no exit code, so this is checked before the code is read.
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
    QCOMPARE(readAll(target), QByteArray("old skin"));
    QCOMPARE(folderEntries(), (QStringList{ "skin.js", "source.bin" }));
}

void TestZvCheckedFile::cancelAndOpenFailures()
{
    QVERIFY(writePlain(path("a.txt"), "old"));
    ZvCheckedFile canceled(path("a.txt"));
    QVERIFY(canceled.open(QIODevice::WriteOnly));
    canceled.write("new");
    canceled.cancelWriting();
    QCOMPARE(canceled.commit().error(), "Writing " + path("a.txt") + " was cancelled");
    QCOMPARE(readAll(path("a.txt")), QByteArray("old"));

    QVERIFY(QDir().mkpath(path("folder")));
    QCOMPARE(ZvCheckedFile::writeFile(path("folder"), "x").error(),
             "A folder has that name: could not write " + path("folder"));
    QCOMPARE(ZvCheckedFile::writeFile(path("none/a.txt"), "x").error(),
             "The folder does not exist: could not write " + path("none/a.txt"));
    QVERIFY(!ZvCheckedFile::copyFile(path("gone.txt"), path("b.txt")));
    // The refused writes and the copy without a source leave neither b.txt nor a helper file
    // behind.
    QCOMPARE(folderEntries(), QStringList{ "a.txt" });
}

void TestZvCheckedFile::syncsFolders()
{
    QVERIFY(QDir().mkpath(path("one")));
    QVERIFY(QDir().mkpath(path("two")));
    QVERIFY(ZvCheckedFile::writeFile(path("one/a"), "a", ZvCheckedFile::Unsynced));
    QVERIFY(ZvCheckedFile::writeFile(path("two/b"), "b", ZvCheckedFile::Unsynced));
    QVERIFY(ZvCheckedFile::syncFolders({ path("one/a"), path("two/b") }));
    QVERIFY(ZvCheckedFile::syncFile(path("one/a")));
    // The message names the missing folder, not the file that was passed in.
    QCOMPARE(ZvCheckedFile::syncFolders({ path("gone/x") }).error(),
             "The folder does not exist: could not write " + path("gone"));
}

// A guard refuses a kept file under every name it has, before anything is written, and a copy's
// source once read; only on the threads it is put over, and only while its scope lasts.
void TestZvCheckedFile::guardKeepsFilesOnItsThread()
{
    QVERIFY(writePlain(path("a.txt"), "kept"));
    QVERIFY(::link(QFile::encodeName(path("a.txt")), QFile::encodeName(path("hard.txt"))) == 0);
    QVERIFY(QFile::link(path("a.txt"), path("soft.txt")));
    QVERIFY(writePlain(path("c.txt"), "copied"));
    auto guard = std::make_shared<KeepGuard>();
    guard->read(path("a.txt"));
    {
        const ZvWriteGuard::Scope scope(guard);
        QCOMPARE(ZvCheckedFile::writeFile(path("a.txt"), "new").error(), "kept: " + path("a.txt"));
        QCOMPARE(ZvCheckedFile::writeFile(path("hard.txt"), "new").error(), "kept: " + path("hard.txt"));
        // Through the link: the file it leads to is named.
        QCOMPARE(ZvCheckedFile::writeFile(path("soft.txt"), "new").error(), "kept: " + path("a.txt"));
        QCOMPARE(ZvCheckedFile::mayWrite(path("soft.txt")).error(), "kept: " + path("a.txt"));
        QVERIFY(ZvCheckedFile::mayWrite(path("new.txt")));
        // The copy tells the guard that c.txt was read, which is why the next write to c.txt is
        // refused. Its target d.txt is not kept and stays writable.
        QVERIFY(ZvCheckedFile::copyFile(path("c.txt"), path("d.txt")));
        QCOMPARE(ZvCheckedFile::writeFile(path("c.txt"), "new").error(), "kept: " + path("c.txt"));
        QVERIFY(ZvCheckedFile::writeFile(path("d.txt"), "new"));
        // Another thread's writes (a save the user starts) are not the guarded job's.
        ZvResult<> elsewhere = ZvError("not run");
        // The result starts out as an error, so a thread that never stored one fails the check.
        // join() must come before the result is read.
        std::thread other([&] { elsewhere = ZvCheckedFile::writeFile(path("hard.txt"), "saved"); });
        other.join();
        QVERIFY2(elsewhere, qPrintable(elsewhere.error()));
    }
    QCOMPARE(readAll(path("a.txt")), QByteArray("kept"));
    QCOMPARE(readAll(path("c.txt")), QByteArray("copied"));
    // The save gave hard.txt a new file of its own. Had it written into the shared one, a.txt
    // would now read "saved" too.
    QCOMPARE(readAll(path("hard.txt")), QByteArray("saved"));
    QVERIFY(!ZvWriteGuard::current());
    QVERIFY(ZvCheckedFile::writeFile(path("a.txt"), "new"));
    QCOMPARE(folderEntries(), (QStringList{ "a.txt", "c.txt", "d.txt", "hard.txt", "soft.txt" }));
}

QTEST_GUILESS_MAIN(TestZvCheckedFile)
#include "tst_zvcheckedfile.moc"
