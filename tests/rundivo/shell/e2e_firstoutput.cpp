// A newcomer's first object movie: the first start with an empty home installs the built-in
// skins, a new project's first web output gets the standard skin, and the generated page shows
// its buttons in headless chromium, where holding a button turns the object.

#include "shelltesting.h"

#include "support/seamtesting.h"
#include "support/widgetstesting.h"

#include "commonwidgets/zvmodalseam.h"
#include "config/zvconfigmaps.h"
#include "mainwindow/dlgobjectmainwindow.h"
#include "outputdock/dockwidgetoutput.h"
#include "project/config/rdvobjectconfigmaps.h"
#include "shell/rundivoapplication.h"
#include "skin/skin.h"
#include "skinchooser/zvoutputskinwidget.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

class E2eFirstOutput : public QObject
{
    Q_OBJECT

public:
    explicit E2eFirstOutput(const QString &home)
        : m_home(home)
    {
    }

private slots:
    void firstOutputHasButtons();

private:
    QString m_home;
};

void E2eFirstOutput::firstOutputHasButtons()
{
    // Nothing was there before this run: the skin came from the program itself.
    QCOMPARE(Skin::defaultSkinDirectory(false).entryList({ QStringLiteral("*.zvsk") }, QDir::Files),
             QStringList{ QStringLiteral("Standard.zvsk") });
    QSettings().setValue(QStringLiteral("webserver/enabled"), false);
    QSettings().setValue(QStringLiteral("general/welcomescreen"), false);
    Seam seam;
    DesktopRecorder desktop;

    const QString project = writeImageProject(QDir(m_home).filePath(QStringLiteral("work/first/first.rdvx")), 8);
    QVERIFY(!project.isEmpty());
    DlgObjectMainWindow *window = app->newObjectWindow(project);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    auto *dock = window->findChild<DockWidgetOutput *>();
    QVERIFY(dock);
    dock->show();

    // Add > Web, as the user clicks it.
    ZvModalSeam::setMenuHandler([dock](QMenu *) { return dock->addWebAction; });
    QTest::mouseClick(dock->addButton, Qt::LeftButton);
    ZvModalSeam::setMenuHandler({});
    QCOMPARE(dock->skinWidget->skinFile(), QStringLiteral("Standard.zvsk"));
    QTest::mouseClick(dock->generateButton, Qt::LeftButton);
    const QString page = QFileInfo(project).absolutePath() + QStringLiteral("/output/index.html");
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(page), 60000);
    QVERIFY2(seam.seen.isEmpty(), qPrintable(seam.seen.join(QLatin1Char('\n'))));

    QProcess browser;
    browser.start(QStringLiteral("node"), { QStringLiteral(ZV_TEST_SOURCE_DIR "/firstoutput.mjs"), page });
    QVERIFY(browser.waitForFinished(120000));
    const QByteArray out = browser.readAllStandardOutput();
    const QJsonObject result = QJsonDocument::fromJson(out.trimmed().split('\n').last()).object();
    QVERIFY2(result.value(QStringLiteral("ok")).toBool(), out.constData());
    QCOMPARE(result.value(QStringLiteral("missing")).toString(), QString());
    QVERIFY2(result.value(QStringLiteral("turnedWhileHeld")).toBool(), out.constData());
    QCOMPARE(result.value(QStringLiteral("failed")).toString(), QString());
    window->close();
}

int main(int argc, char **argv)
{
    // An account that never ran the program: private home, data, settings and cache.
    QTemporaryDir home;
    const QDir dir(home.path());
    for (const char *name : { "data", "config", "cache", "runtime", "work" })
        dir.mkpath(QString::fromLatin1(name));
    QFile::setPermissions(dir.filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath("data")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath("config")));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(dir.filePath("cache")));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir.filePath("runtime")));
    RundivoApplication application(argc, argv);
    app = &application;
    zvApp = &application;
    initConfigMaps();
    initObjectConfigMaps();
    E2eFirstOutput test(home.path());
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "e2e_firstoutput.moc"
