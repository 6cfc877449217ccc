/*
 * Runs copyDirectory and probeCopyDirectory on small trees in a temporary folder and reads the
 * results back. A test writes files with chosen contents and times, copies, then compares bytes or
 * checks which files exist. Together the cases fix the copy rule: a file already in the target
 * stays only if it has the source's size and is not older. For a source in the Qt resources, the
 * build time takes the place of the file time.
 */
#include "app/core/zvbuildinfo.h"
#include "app/core/zvcopydirectory.h"
#include "support/apptesting.h"
#include "system/zvcheckedfile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>

namespace {

void writeFile(const QString &path, const QByteArray &data, const QDateTime &time = QDateTime())
{
    QVERIFY(writeTestFile(path, data, time));
}

// A file that cannot be opened reads as a marker text, so that a comparison tells it from an empty
// file and shows it in the failure message.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return file.readAll();
}

} // namespace

class TestZvCopyDirectory : public QObject
{
    Q_OBJECT
private slots:
    void rules_data()
    {
        QTest::addColumn<QByteArray>("targetData"); // empty: no target file
        QTest::addColumn<int>("targetAge");         // seconds relative to the source's time
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("missing target") << QByteArray() << 0 << false << QByteArray("SOURCE");
        // SOURCE and EDITED both have six bytes, so only the time decides: one hour newer counts
        // as edited and stays.
        QTest::newRow("newer, same size: kept") << QByteArray("EDITED") << 3600 << false << QByteArray("EDITED");
        QTest::newRow("newer, other size: replaced") << QByteArray("EDITED!") << 3600 << false << QByteArray("SOURCE");
        // Equal times do not count as older, so with equal sizes the target stays.
        QTest::newRow("same time, same size: kept") << QByteArray("EDITED") << 0 << false << QByteArray("EDITED");
        QTest::newRow("older, same size: replaced") << QByteArray("OLDONE") << -3600 << false << QByteArray("SOURCE");
        QTest::newRow("older read-only: replaced") << QByteArray("OLD") << -3600 << true << QByteArray("SOURCE");
    }

    void rules()
    {
        QFETCH(QByteArray, targetData);
        QFETCH(int, targetAge);
        QFETCH(bool, readOnly);
        QFETCH(QByteArray, expected);
        QTemporaryDir temp;
        // Two days back, so that a target one hour newer still lies in the past.
        const QDateTime sourceTime = QDateTime::currentDateTime().addDays(-2);
        const QString source = temp.filePath(QStringLiteral("src"));
        const QString target = temp.filePath(QStringLiteral("dst"));
        writeFile(source + QStringLiteral("/file.txt"), "SOURCE", sourceTime);
        if (!targetData.isEmpty()) {
            writeFile(target + QStringLiteral("/file.txt"), targetData, sourceTime.addSecs(targetAge));
            // Made read-only only after writing, because the helper could not fill a file that is
            // already read-only.
            if (readOnly)
                QVERIFY(
                    QFile::setPermissions(target + QStringLiteral("/file.txt"), QFile::ReadOwner | QFile::ReadUser));
        }
        copyDirectory(QDir(source), QDir(target));
        QCOMPARE(readFile(target + QStringLiteral("/file.txt")), expected);
    }

    void treeHiddenAndLeftovers()
    {
        QTemporaryDir temp;
        const QString source = temp.filePath(QStringLiteral("src"));
        const QString target = temp.filePath(QStringLiteral("dst"));
        writeFile(source + QStringLiteral("/a.txt"), "a");
        writeFile(source + QStringLiteral("/sub/deeper/b.txt"), "b");
        writeFile(source + QStringLiteral("/.hidden"), "h");
        writeFile(source + QStringLiteral("/.hiddendir/c.txt"), "c");
        // Leftovers named qt_temp.* must go, also in a subfolder that the source has too;
        // keep.txt, which the source lacks as well, must stay.
        writeFile(target + QStringLiteral("/qt_temp.Xk3jQa"), "partial");
        writeFile(target + QStringLiteral("/sub/qt_temp.abc"), "partial");
        writeFile(target + QStringLiteral("/keep.txt"), "mine");
        copyDirectory(QDir(source), QDir(target));
        QCOMPARE(readFile(target + QStringLiteral("/a.txt")), QByteArray("a"));
        QCOMPARE(readFile(target + QStringLiteral("/sub/deeper/b.txt")), QByteArray("b"));
        QVERIFY(!QFile::exists(target + QStringLiteral("/.hidden")));
        QVERIFY(!QFile::exists(target + QStringLiteral("/.hiddendir")));
        QVERIFY(!QFile::exists(target + QStringLiteral("/qt_temp.Xk3jQa")));
        QVERIFY(!QFile::exists(target + QStringLiteral("/sub/qt_temp.abc")));
        QCOMPARE(readFile(target + QStringLiteral("/keep.txt")), QByteArray("mine"));
    }

    // A full disk leaves the installed copy as it was, and the next run replaces it.
    void fullDiskKeepsTheOldCopy()
    {
        QTemporaryDir temp;
        const QString source = temp.filePath(QStringLiteral("src"));
        const QString target = temp.filePath(QStringLiteral("dst"));
        const QDateTime sourceTime = QDateTime::currentDateTime().addDays(-2);
        writeFile(source + QStringLiteral("/page.zvt"), "NEW TEMPLATE", sourceTime);
        writeFile(source + QStringLiteral("/other.txt"), "other", sourceTime);
        // A day older and shorter than the source, so the copy is due and its failure can be seen.
        writeFile(target + QStringLiteral("/page.zvt"), "OLD", sourceTime.addDays(-1));
        // The failure is limited to page.zvt, so other.txt shows that one failed file does not
        // stop the rest of the copy.
        ZvCheckedFile::failWritesForTesting(ENOSPC, QStringLiteral("page.zvt"), 4);
        copyDirectory(QDir(source), QDir(target));
        // Switched off before the next run; the setting outlasts the call to copyDirectory and
        // would make the retry fail too.
        ZvCheckedFile::failWritesForTesting(0);
        QCOMPARE(readFile(target + QStringLiteral("/page.zvt")), QByteArray("OLD"));
        QCOMPARE(readFile(target + QStringLiteral("/other.txt")), QByteArray("other"));
        copyDirectory(QDir(source), QDir(target));
        QCOMPARE(readFile(target + QStringLiteral("/page.zvt")), QByteArray("NEW TEMPLATE"));
    }

    void targetWithoutParentCopiesNothing()
    {
        QTemporaryDir temp;
        writeFile(temp.filePath(QStringLiteral("src/a.txt")), "a");
        // dst is created when its parent exists, as the missing target row above shows, but here
        // no/such is missing as well, and not even its first folder may appear.
        copyDirectory(QDir(temp.filePath(QStringLiteral("src"))), QDir(temp.filePath(QStringLiteral("no/such/dst"))));
        QVERIFY(!QFile::exists(temp.filePath(QStringLiteral("no"))));
    }

    void resourceSourceUsesBuildTime_data()
    {
        QTest::addColumn<QDateTime>("installed");
        QTest::addColumn<QByteArray>("expected");
        // A copy older than the build is replaced; one edited after it keeps its edits.
        QTest::newRow("installed before the build") << zvCompileDateTime().addDays(-1) << QByteArray("alpha");
        // An hour ahead of the clock is later than the build of a program that is already running.
        QTest::newRow("edited after the build") << QDateTime::currentDateTime().addSecs(3600) << QByteArray("ALPHA");
    }

    void resourceSourceUsesBuildTime()
    {
        QFETCH(QDateTime, installed);
        QFETCH(QByteArray, expected);
        QTemporaryDir temp;
        const QString target = temp.filePath(QStringLiteral("skins"));
        // The contents are as long as those expected from the resource, five characters for ALPHA
        // and alpha, so only the time can decide.
        writeFile(target + QStringLiteral("/a.txt"), "ALPHA", installed);
        writeFile(target + QStringLiteral("/sub/b.txt"), "BETA-BETA", installed);
        copyDirectory(QDir(QStringLiteral(":/copysource")), QDir(target));
        QCOMPARE(readFile(target + QStringLiteral("/a.txt")), expected);
        QCOMPARE(readFile(target + QStringLiteral("/sub/b.txt")),
                 expected == "alpha" ? QByteArray("beta-beta") : QByteArray("BETA-BETA"));
    }

    void probe_data()
    {
        QTest::addColumn<QString>("existing"); // file already in the target; empty: none
        QTest::addColumn<bool>("force");
        QTest::addColumn<bool>("copied");
        QTest::newRow("missing target") << QString() << false << true;
        // A hidden file does not count as content, so the folder still passes as empty and is
        // filled.
        QTest::newRow("only a hidden file") << ".DS_Store" << false << true;
        QTest::newRow("one visible file") << "mine.txt" << false << false;
        QTest::newRow("one visible file, forced") << "mine.txt" << true << true;
    }

    void probe()
    {
        QFETCH(QString, existing);
        QFETCH(bool, force);
        QFETCH(bool, copied);
        QTemporaryDir temp;
        const QString source = temp.filePath(QStringLiteral("src"));
        const QString target = temp.filePath(QStringLiteral("dst"));
        writeFile(source + QStringLiteral("/a.txt"), "a");
        // Without a name, dst is not created at all, which is the missing target case.
        if (!existing.isEmpty())
            writeFile(target + QLatin1Char('/') + existing, "x");
        probeCopyDirectory(QDir(source), QDir(target), force);
        QCOMPARE(QFile::exists(target + QStringLiteral("/a.txt")), copied);
    }
};

QTEST_GUILESS_MAIN(TestZvCopyDirectory)
#include "tst_zvcopydirectory.moc"
