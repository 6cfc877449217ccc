// Start-up with an unusable image cache folder (a plain file where the folder should be):
// one "Image Cache" box before any window, then start-up goes on.

#include "shelltesting.h"

#include "mainwindow/dlgobjectmainwindow.h"
#include "project/config/rdvobjectconfigmaps.h"
#include "shell/rundivoapplication.h"
#include "shell/rundivostartup.h"
#include "startup/rundivocommandline.h"

#include <QTemporaryDir>

namespace {

// Filled by the handler in main while the application is constructed, so the boxes are already
// recorded when the test slot runs.
QStringList g_boxes;
// Starts at -1, so a handler that never ran cannot pass for a box shown with 0 windows.
int g_windowsAtBox = -1;

} // namespace

class TestRundivoImageCache : public QObject
{
    Q_OBJECT

private slots:
    void oneBoxBeforeAnyWindow();
};

void TestRundivoImageCache::oneBoxBeforeAnyWindow()
{
    QCOMPARE(g_boxes.size(), 1);
    // The path between the two fixed parts differs from run to run, so the text is checked from
    // both ends.
    QVERIFY2(g_boxes.first().startsWith(QLatin1String("Image Cache|The image cache file '")),
             qPrintable(g_boxes.first()));
    QVERIFY(g_boxes.first().endsWith(QLatin1String(
        "' cannot be created!\nPlease select a different directory for the image cache in the settings!")));
    QCOMPARE(g_windowsAtBox, 0);

    Seam seam;
    QSettings().setValue(QStringLiteral("general/welcomescreen"), false);
    DlgObjectMainWindow *window = RundivoStartup::openFirstWindow(app, RundivoCommandLine::parse({}));
    QVERIFY(window && window->isVisible());
    QCOMPARE(g_boxes.size(), 1);
    delete window;
}

int main(int argc, char **argv)
{
    TestSettingsScope scope;
    QTemporaryDir dir;
    const QString plain = dir.filePath(QStringLiteral("not-a-folder"));
    writeTestFile(plain, "x");
    // Must be set before the application is constructed, because the expected box comes up inside
    // that constructor.
    QSettings().setValue(QStringLiteral("tempfiles"), plain);
    ZvModalSeam::setHandler([](QDialog *dialog) {
        auto *box = qobject_cast<QMessageBox *>(dialog);
        // A message box is kept as title|text, so one string carries both; another dialog leaves
        // just its title.
        g_boxes << (box ? box->windowTitle() + QLatin1Char('|') + box->text() : dialog->windowTitle());
        g_windowsAtBox = app ? app->windows().size() : 0;
        return int(QMessageBox::Ok);
    });
    RundivoApplication application(argc, argv);
    // Ends the recording: later dialogs no longer reach g_boxes through this handler.
    ZvModalSeam::setHandler({});
    app = &application;
    zvApp = &application;
    initObjectConfigMaps();
    TestRundivoImageCache test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_rundivoimagecache.moc"
