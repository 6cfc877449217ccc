// Where an export may write: inside its folders as text and with every link resolved.

#include "system/zvoutputfolders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TstZvOutputFolders : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void paths_data();
    void paths();
    void missingFoldersAreMadeInside();
    void containsMakesNothing();

private:
    QScopedPointer<QTemporaryDir> m_dir;
};

void TstZvOutputFolders::init()
{
    // out/ is the output; away/ lies beside it; out/inner links to out/sub; out/leave links to away/.
    m_dir.reset(new QTemporaryDir);
    QDir root(m_dir->path());
    QVERIFY(root.mkpath("out/sub") && root.mkpath("away"));
    QVERIFY(QFile::link(root.filePath("out/sub"), root.filePath("out/inner")));
    QVERIFY(QFile::link(root.filePath("away"), root.filePath("out/leave")));
    QFile target(root.filePath("away/secret.txt"));
    QVERIFY(target.open(QIODevice::WriteOnly));
    QVERIFY(QFile::link(root.filePath("away/secret.txt"), root.filePath("out/file-link.txt")));
    // "gone" is never created, so this link leads nowhere. paths() later checks that preparing a
    // file below it did not create the folder through the link.
    QVERIFY(QFile::link(root.filePath("gone"), root.filePath("out/dangling")));
}

void TstZvOutputFolders::paths_data()
{
    QTest::addColumn<QString>("path"); // below the temporary folder
    QTest::addColumn<bool>("allowed");
    QTest::newRow("file in the folder") << "out/index.html" << true;
    QTest::newRow("file in a sub-folder") << "out/sub/a.jpg" << true;
    QTest::newRow("new nested folders") << "out/tiles/c0/l0/0_0.jpg" << true;
    QTest::newRow("link to a folder inside") << "out/inner/a.jpg" << true;
    // Reduces to out/b.jpg, so a ".." in the path is no reason to refuse it.
    QTest::newRow("dot-dot that stays inside") << "out/sub/../b.jpg" << true;
    // The text starts with "out/", yet the path reduces to away/x.jpg.
    QTest::newRow("dot-dot out") << "out/../away/x.jpg" << false;
    QTest::newRow("beside the folder") << "away/x.jpg" << false;
    QTest::newRow("the folder itself") << "out" << false;
    // "outside" begins with the letters of "out", so the comparison has to stop at a path
    // separator.
    QTest::newRow("name that only starts alike") << "outside/x.jpg" << false;
    QTest::newRow("through a folder link out") << "out/leave/x.jpg" << false;
    // out/leave/new does not exist yet, so the link above it must decide. Making the missing
    // folder first would create away/new.
    QTest::newRow("deep through a folder link out") << "out/leave/new/x.jpg" << false;
    QTest::newRow("over a file link out") << "out/file-link.txt" << false;
    QTest::newRow("through a dangling link") << "out/dangling/x.jpg" << false;
}

void TstZvOutputFolders::paths()
{
    QFETCH(QString, path);
    QFETCH(bool, allowed);
    const ZvOutputFolders folders(QStringList{ m_dir->filePath("out") });
    QCOMPARE(folders.prepare(m_dir->filePath(path)), allowed);
    // Asked after prepare(), so it sees any folders made by then and must still agree with the
    // answer given before. containsMakesNothing() covers folders that are still missing.
    QCOMPARE(folders.contains(m_dir->filePath(path)), allowed);
    // Nothing was made outside.
    QVERIFY(!QFileInfo::exists(m_dir->filePath("away/new")));
    QVERIFY(!QFileInfo::exists(m_dir->filePath("gone")));
}

void TstZvOutputFolders::missingFoldersAreMadeInside()
{
    // Two folders: the page's and the configuration's; the root is made when missing.
    const ZvOutputFolders folders(QStringList{ m_dir->filePath("page"), m_dir->filePath("out") });
    // init() makes no "page", so the root and both levels below it have to be created here.
    QVERIFY(folders.prepare(m_dir->filePath("page/skin/images/a.png")));
    QVERIFY(QFileInfo(m_dir->filePath("page/skin/images")).isDir());
    QVERIFY(folders.prepare(m_dir->filePath("out/tiles/c0_l0_0_0.jpg")));
    // With no folders given nothing is allowed, although out/ exists on the disk.
    QVERIFY(!ZvOutputFolders().prepare(m_dir->filePath("out/x.jpg")));
}

void TstZvOutputFolders::containsMakesNothing()
{
    const ZvOutputFolders folders(QStringList{ m_dir->filePath("out") });
    // A path can be allowed while out/a and out/a/b are missing; asking must not create them.
    QVERIFY(folders.contains(m_dir->filePath("out/a/b/c.jpg")));
    QVERIFY(!QFileInfo::exists(m_dir->filePath("out/a")));
}

QTEST_GUILESS_MAIN(TstZvOutputFolders)
#include "tst_zvoutputfolders.moc"
