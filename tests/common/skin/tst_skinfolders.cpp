/*
 * Checks where a skin's folders are looked up, with and without a user setting. With no setting,
 * the four folders must lie below the generic data location and exist once they have been asked
 * for; with a setting, its path must come back unchanged. Names and paths are redirected once
 * before the first test, and the settings are emptied before each row, so a value stored by one
 * row never reaches the next. Both tests go through one helper that turns a row's number into a
 * call on Skin.
 */
#include "skin/skin.h"

#include <QCoreApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

class TestSkinFolders : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void appDataFolders_data();
    void appDataFolders();
    void settingWins_data();
    void settingWins();

private:
    QTemporaryDir m_settingsDir;
};

void TestSkinFolders::initTestCase()
{
    // QSettings() without arguments builds its file name from these two names, so they have to be
    // set before the first such object is made.
    QCoreApplication::setOrganizationName(QStringLiteral("RundivoTests"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_skinfolders"));
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsDir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settingsDir.path());
}

void TestSkinFolders::init() { QSettings().clear(); }

void TestSkinFolders::appDataFolders_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("tail");
    QTest::newRow("skins") << 0 << "ZevrinSoftware/Rundivo4/Skins";
    QTest::newRow("vr skins") << 1 << "ZevrinSoftware/Rundivo4/VrSkins";
    QTest::newRow("components") << 2 << "ZevrinSoftware/Rundivo4/SkinComponents";
    QTest::newRow("controller") << 3 << "ZevrinSoftware/Dazoz8Orevudadez";
}

static QDir folder(int which)
{
    switch (which) {
    case 0: return Skin::defaultSkinDirectory(false);
    case 1: return Skin::defaultSkinDirectory(true);
    case 2: return Skin::defaultSkinComponentsDirectory();
    default: return Skin::defaultControllerDirectory();
    }
}

void TestSkinFolders::appDataFolders()
{
    QFETCH(int, which);
    QFETCH(QString, tail);
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // Asking for a folder creates it, so the redirection is checked before folder() runs.
    QVERIFY(base.contains(QStringLiteral(".qttest")));
    const QDir dir = folder(which);
    QCOMPARE(dir.absolutePath(), QDir(base).absoluteFilePath(tail));
    QVERIFY(dir.exists());
    // Asking again finds the folder that was made.
    QCOMPARE(folder(which).absolutePath(), dir.absolutePath());
}

void TestSkinFolders::settingWins_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("key");
    QTest::newRow("skins") << 0 << "general/skin/dir";
    QTest::newRow("vr skins") << 1 << "general/skin/vrdir";
    QTest::newRow("components") << 2 << "general/skin/componentsdir";
    QTest::newRow("controller") << 3 << "general/controller/dir";
}

void TestSkinFolders::settingWins()
{
    QFETCH(int, which);
    QFETCH(QString, key);
    QTemporaryDir scratch;
    const QString missing = scratch.filePath(QStringLiteral("not/there"));
    QSettings().setValue(key, missing);
    // The configured path wins although nothing exists there, and the lookup must not create it
    // either.
    QCOMPARE(folder(which).absolutePath(), missing);
    QVERIFY(!QFileInfo::exists(missing));
}

QTEST_GUILESS_MAIN(TestSkinFolders)
#include "tst_skinfolders.moc"
