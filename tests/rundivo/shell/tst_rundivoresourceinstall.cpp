// The start's copy of the built-in resources into a fresh settings folder: the application is
// made while the sync of those copies is held. That sync waits for every other write on the
// disk, so the start must not wait for it, and the build is recorded only once it is done.

#include "support/apptesting.h"

#include "app/gui/zvapplication.h"
#include "shell/rundivoapplication.h"
#include "skin/skin.h"
#include "system/zvsystemtesting.h"

#include <QFileInfo>
#include <QSemaphore>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>

namespace {
QSemaphore syncRelease;
std::atomic<bool> syncHeld{ false };
} // namespace

class TestRundivoResourceInstall : public QObject
{
    Q_OBJECT

private slots:
    void startNeverWaitsForTheSync()
    {
        QTRY_VERIFY(syncHeld.load());
        QVERIFY(QFileInfo::exists(Skin::defaultSkinDirectory(false).filePath(QStringLiteral("Standard.zvsk"))));
        QCOMPARE(QSettings().value(QStringLiteral("install/version")).toString(), QString());
        syncRelease.release(1000);
        QTRY_COMPARE(QSettings().value(QStringLiteral("install/version")).toString(), app->zvBuildRevision());
    }
};

int main(int argc, char **argv)
{
    // A home of its own, so that every resource is copied.
    QTemporaryDir home;
    qputenv("HOME", QFile::encodeName(home.path()));
    TestSettingsScope scope;
    ZvSystemTesting::holdFolderSyncs([] {
        syncHeld.store(true);
        syncRelease.tryAcquire(1, 20000);
    });
    int status = 1;
    {
        // Returns while the sync is held: a start that waited for it would never get here.
        RundivoApplication application(argc, argv);
        app = &application;
        zvApp = &application;
        TestRundivoResourceInstall test;
        status = QTest::qExec(&test, argc, argv);
        syncRelease.release(1000);
    }
    ZvSystemTesting::holdFolderSyncs({});
    return status;
}

#include "tst_rundivoresourceinstall.moc"
