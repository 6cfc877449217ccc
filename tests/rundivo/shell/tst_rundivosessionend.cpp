// The session's end: its save request keeps the unsaved work, and its quit that follows ends the
// run without closing a window that would ask. The quit ends the event loops of the process, so
// this program holds this one test only.

#include "support/windowtesting.h"

#include "controller/zvobjectprojectcontroller.h"
#include "mainwindow/dlgobjectmainwindow.h"
#include "project/config/rdvobjectconfigmaps.h"
#include "shell/rundivoapplication.h"
#include "shell/rundivoquitonsignal.h"

#include <QSettings>
#include <QtTest>

class TestRundivoSessionEnd : public QObject
{
    Q_OBJECT

private slots:
    void quitAfterSaveAsksNothing();
};

void TestRundivoSessionEnd::quitAfterSaveAsksNothing()
{
    QSettings().clear();
    Seam seam;
    RundivoQuitOnSignal quit;
    DlgObjectMainWindow *modified = app->newObjectWindow();
    modified->objectProject()->setCurrentView(1, 0, 0);
    modified->setDefaultView();
    QVERIFY(!modified->controller()->isClean());
    DlgObjectMainWindow *saved = app->newObjectWindow();
    QPointer<DlgObjectMainWindow> savedGuard(saved);
    QVERIFY(QTest::qWaitForWindowExposed(modified));

    quit.sessionSaves();
    QSettings settings;
    settings.beginGroup(QStringLiteral("project/recovery"));
    QCOMPARE(settings.childGroups().size(), 1);
    settings.endGroup();

    // As the session manager sends it.
    QEvent event(QEvent::Quit);
    QCoreApplication::sendEvent(app, &event);
    QVERIFY2(seam.seen.isEmpty(), qPrintable(seam.seen.join(QLatin1Char('\n'))));
    // The window with unsaved work stays as it is; the other closed as by hand.
    QVERIFY(modified->isVisible());
    QVERIFY(!modified->controller()->isClean());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!savedGuard || !savedGuard->isVisible());
    settings.beginGroup(QStringLiteral("project/recovery"));
    QCOMPARE(settings.childGroups().size(), 1);
}

int main(int argc, char **argv)
{
    TestSettingsScope scope;
    RundivoApplication application(argc, argv);
    app = &application;
    zvApp = &application;
    initObjectConfigMaps();
    TestRundivoSessionEnd test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_rundivosessionend.moc"
