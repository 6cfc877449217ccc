// The application object with real project windows, offscreen on a 1920 x 1080 screen with a
// private settings store: the first-window rule, the default menu, the window list, desktop
// file-open, the welcome timer and the dialogs it opens. Every modal run goes through the seam.

#include "shelltesting.h"

#include "support/launchertesting.h"
#include "support/widgetstesting.h"

#include "controller/zvobjectprojectcontroller.h"
#include "mainwindow/dlgobjectmainwindow.h"
#include "project/config/rdvobjectconfigmaps.h"
#include "project/model/zvobjectproject.h"
#include "shell/dialogobjectwelcome.h"
#include "shell/rundivoapplication.h"
#include "shell/rundivodefaultmenu.h"
#include "shell/rundivogettingstarted.h"
#include "shell/rundivoprojectrecovery.h"
#include "shell/rundivoquitonsignal.h"
#include "shell/rundivostartup.h"
#include "skin/model/skinmodel2.h"
#include "skineditor/window/dialogskin2.h"
#include "skineditor/window/skinautobackup.h"
#include "startup/dialogs/dialogobjectsettings.h"
#include "startup/rundivocommandline.h"
#include "system/zvgeneralsettings.h"
#include "webserverwindow/zvwebserverdialog.h"

#include <QAbstractButton>
#include <QAction>
#include <QElapsedTimer>
#include <QFileOpenEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QUndoCommand>
#include <QUndoStack>

#include <stdexcept>

// Drives one application object through start-up, file opening, closing, recovery and the welcome,
// and checks the windows and questions that result. The application outlives the test functions,
// so what it notes once per run, such as the welcome shown, carries over and makes their order
// matter. Around each row, init() empties the settings and installs a new Seam, and cleanup()
// deletes the windows. A test queues its answers in the Seam before the step that opens a dialog,
// then reads the dialogs met from its seen list. keptEdit() prepares the record that the project
// recovery tests start from.
class TestRundivoApplication : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test, and init() and cleanup() around each data
    // row, not only around each function. The test slots run in the order in which they are
    // declared.
    void initTestCase();
    void init();
    void cleanup();
    void firstWindow_data();
    void firstWindow();
    void defaultMenu();
    void reuseByExactName();
    void cascade();
    void closingWindows();
    void fileOpen_data();
    void fileOpen();
    void fileOpenException();
    void handOverWithoutFiles();
    void openFile_data();
    void openFile();
    void openSettings();
    void appcastUrl_data();
    void appcastUrl();
    void setupShortcuts();
    void noTrayWhileQuittingOnLastWindow();
    void welcomeNeverWhenOff();
    void welcomeNotOverAnOpenedProject();
    void skinRecoveryAfterFirstWindow();
    void skinNamedOpensEditorInFront();
    void projectRecoveryAtStart_data();
    void projectRecoveryAtStart();
    void projectRecoveryOnOpen();
    void projectRecoveryReadsOnlyItsPlaces_data();
    void projectRecoveryReadsOnlyItsPlaces();
    void sessionSaveKeepsWorkWithoutAsking();
    void gettingStarted();
    // Last: the welcome dialog opens once per run.
    void welcomeOncePerRun();

private:
    QList<DlgObjectMainWindow *> windows() const;
    QString name(DlgObjectMainWindow *window) const;
    void closeAll();
    // A window of m_project (or untitled) whose default view was moved to column 1 and not saved,
    // kept as a run ending on a signal keeps it, its record then given to a process that is gone;
    // the windows are closed afterwards. The record's key.
    QString keptEdit(bool named);
    // Gives an empty string when the record has no copy entry, so callers check the key from
    // keptEdit() first.
    static QString recoveryFile(const QString &key) { return QSettings().value(key + "/copy").toString(); }

    // Shared by all tests of the run and removed with this object. A file that a test leaves here
    // is still there for the next one.
    QTemporaryDir m_dir;
    // Written once by initTestCase() and compared by exact path afterwards. Tests open them but
    // must not save over them.
    QString m_project, m_other, m_template;
    // Replaced in init() for each row, so seen starts empty and can be compared as a whole list.
    // It has to exist before anything can open a dialog.
    std::unique_ptr<Seam> m_seam;
};

// Keeps the order of the application's own list; the tests rely on a newly opened window being
// last(). An object of another class would appear as a null entry and still count.
QList<DlgObjectMainWindow *> TestRundivoApplication::windows() const
{
    QList<DlgObjectMainWindow *> list;
    for (QObject *o : app->windows())
        list << qobject_cast<DlgObjectMainWindow *>(o);
    return list;
}

QString TestRundivoApplication::name(DlgObjectMainWindow *window) const
{
    return window && window->objectProject() ? window->objectProject()->projectFilename() : QStringLiteral("<none>");
}

// Deletes the windows instead of closing them, so no close event runs and an edited project can't
// bring up a question. Objects waiting in deleteLater() go at once, before the next test counts
// windows.
void TestRundivoApplication::closeAll()
{
    for (QObject *o : app->windows())
        delete o;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Returns an empty key on failure, because QVERIFY can't be used in a function that returns a
// value; each caller checks the key itself. Needs settings without a project record, as init()
// leaves them.
QString TestRundivoApplication::keptEdit(bool named)
{
    DlgObjectMainWindow *window = named ? app->newObjectWindow(m_project) : app->newObjectWindow();
    // Moving the view alone isn't the edit: setDefaultView() takes the view over into the project.
    // The saved text then holds <startcolumn>1</startcolumn>, which the recovery tests look for.
    window->objectProject()->setCurrentView(1, 0, 0);
    window->setDefaultView();
    if (!RundivoProjectRecovery::keep(window))
        return QString();
    QSettings settings;
    settings.beginGroup("project/recovery");
    const QStringList keys = settings.childGroups();
    // Without leaving the group, the full keys used below would be looked up inside
    // project/recovery once more.
    settings.endGroup();
    // One window was kept, so exactly one record is expected; with none or several it would be
    // unclear which to take over.
    if (keys.size() != 1)
        return QString();
    // The same record as a process that is gone left it.
    const QString own = "project/recovery/" + keys.first();
    // The number appears in three places that belong together: the key 999999-1, the copy's name
    // 999999-1.rdvx and the pid entry 999999.
    const QString key = QStringLiteral("project/recovery/999999-1");
    // Stays in the folder that the program chose for its own copy, which the "recovery folder" row
    // counts on.
    const QString copy = QFileInfo(recoveryFile(own)).absoluteDir().filePath("999999-1.rdvx");
    // QFile::copy() doesn't overwrite. A 999999-1.rdvx left by an earlier row makes this fail, so
    // tests whose copy isn't used up by recovery remove it themselves.
    if (!QFile::copy(recoveryFile(own), copy))
        return QString();
    // Only the project's file and the time carry over unchanged; copy and pid are written
    // separately, as they have to differ from the original record.
    for (const char *name : { "file", "time" })
        settings.setValue(key + '/' + name, settings.value(own + '/' + name));
    settings.setValue(key + "/copy", copy);
    settings.setValue(key + "/pid", 999999);
    // Leaves no window open, so the callers' next window is the first one again and their window
    // counts start at zero.
    closeAll();
    return key;
}

void TestRundivoApplication::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_project = writeImageProject(m_dir.filePath("p/p.rdvx"));
    m_other = writeImageProject(m_dir.filePath("q/q.rdvx"));
    m_template = writeImageProject(m_dir.filePath("t/t.rdvx"));
    // An empty path is taken as a project that could not be written; stopping here keeps every
    // later test from failing for that reason.
    QVERIFY(!m_project.isEmpty() && !m_other.isEmpty() && !m_template.isEmpty());
    // Zero bytes are enough: the image rows of firstWindow() need a name and a folder that exist,
    // not a picture that can be read.
    QVERIFY(writeTestFile(m_dir.filePath("img/a.jpg"), QByteArray()));
    // Creating the application must not open a window by itself, since the tests count from zero.
    QVERIFY(app->windows().isEmpty());
}

void TestRundivoApplication::init()
{
    // Wipes the whole store, which is the private one set up in main(), so no row sees settings or
    // recovery records of an earlier one.
    QSettings().clear();
    // Has to follow the clear, which would remove it. With the welcome off, tests that wait in the
    // event loop don't meet it; the welcome tests turn it on themselves.
    zvSetGeneralSetting(QStringLiteral("welcomescreen"), false);
    m_seam = std::make_unique<Seam>();
}

void TestRundivoApplication::cleanup()
{
    // The windows go while the Seam is still installed, so a dialog opened by their end would
    // still meet it.
    closeAll();
    m_seam.reset();
}

// Single words such as "P" or "IMGDIR" stand for paths and are replaced in firstWindow(). An empty
// shown means an untitled project, not a missing window: every row ends with one window.
void TestRundivoApplication::firstWindow_data()
{
    QTest::addColumn<QString>("before"); // "", "open p" or "empty main"
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("shown"); // the project file of the one window, "" for none

    const QString p = QStringLiteral("P"), t = QStringLiteral("T");
    QTest::newRow("no arguments") << "" << QStringList() << "";
    QTest::newRow("-x without a file") << "" << QStringList{ "-x" } << "";
    QTest::newRow("project") << "" << QStringList{ p } << p;
    // With both given, the window carries the project's name and not the template's.
    QTest::newRow("template and project with images") << "" << QStringList{ "-t", t, p } << p;
    QTest::newRow("template alone") << "" << QStringList{ "-t", t } << t;
    QTest::newRow("image") << "" << QStringList{ "IMG" } << "";
    QTest::newRow("folder of images") << "" << QStringList{ "IMGDIR" } << "";
    // A main window that already shows a project stays as it is: the template from the arguments
    // isn't loaded over it.
    QTest::newRow("main window opened meanwhile") << "open p" << QStringList{ "-t", t } << p;
    // An untouched main window is used instead of opening a second one. It takes the template T;
    // the project Q from the same arguments isn't what it shows.
    QTest::newRow("new main window opened meanwhile") << "empty main" << QStringList{ "-t", t, "Q" } << t;
}

void TestRundivoApplication::firstWindow()
{
    QFETCH(QString, before);
    QFETCH(QStringList, args);
    QFETCH(QString, shown);
    const QMap<QString, QString> files{ { "P", m_project },
                                        { "Q", m_other },
                                        { "T", m_template },
                                        { "IMG", m_dir.filePath("img/a.jpg") },
                                        { "IMGDIR", m_dir.filePath("img") } };
    // The second argument of value() is the fallback, so "-x" and "-t" pass through unchanged
    // while "P" becomes the path of p.rdvx.
    for (QString &arg : args)
        arg = files.value(arg, arg);
    shown = files.value(shown, shown);

    if (before == QLatin1String("open p")) {
        // Stands for the desktop asking for a file before the arguments are handled. sendEvent()
        // delivers at once, so the window exists when openFirstWindow() runs.
        QFileOpenEvent event(m_project);
        QVERIFY(QCoreApplication::sendEvent(app, &event));
    } else if (before == QLatin1String("empty main")) {
        app->newObjectWindow();
    }
    DlgObjectMainWindow *window = RundivoStartup::openFirstWindow(app, RundivoCommandLine::parse(args));
    // Checked before first() is used: QCOMPARE leaves the function on failure, so an empty list
    // never gets that far.
    QCOMPARE(windows().size(), 1);
    QCOMPARE(window, windows().first());
    QCOMPARE(app->mainAppWindow(), window);
    QVERIFY(window->isVisible());
    QCOMPARE(name(window), shown);
    // No start may ask anything. On failure the titles of the dialogs met are printed.
    QVERIFY2(m_seam->seen.isEmpty(), qPrintable(m_seam->seen.join(", ")));
}

void TestRundivoApplication::defaultMenu()
{
    app->createDefaultMenu();
    RundivoDefaultMenu *menu = app->defaultMenu();
    QVERIFY(menu);
    // Without a parent the menu bar belongs to no window, so it can exist while none is open.
    QCOMPARE(menu->menuBar()->parent(), nullptr);
    const QList<QAction *> menus = menu->menuBar()->actions();
    QCOMPARE(menus.size(), 1);
    QCOMPARE(menus.first()->text(), QStringLiteral("File"));
    QStringList entries;
    for (QAction *a : menu->fileMenu()->actions())
        entries << a->text() + QLatin1Char('|') + a->shortcut().toString() + QLatin1Char('|') + a->statusTip();
    // Each entry is text, shortcut and status tip joined by bars, so "Settings||" is an entry that
    // has neither shortcut nor tip. The order of the entries is checked as well.
    QCOMPARE(entries, QStringList({ "Settings||", "&New|Ctrl+N|Create a new project.", "&Open|Ctrl+O|Open project." }));

    // Settings: the settings dialog, run without parent.
    QPointer<QDialog> settings;
    // The answer is queued before the trigger, because the trigger returns only after the dialog
    // has been answered.
    m_seam->answers << [&settings](QDialog *d) {
        settings = d;
        return int(d->parent() == nullptr && qobject_cast<DialogObjectSettings *>(d) ? QDialog::Rejected : -1);
    };
    menu->settingsAction()->trigger();
    QCOMPARE(m_seam->seen, QStringList{ "Preferences" });
    // The QPointer turns null when its object is destroyed, so this proves that the dialog doesn't
    // outlive its run.
    QVERIFY(settings.isNull());

    // New: a new empty window, shown.
    menu->newAction()->trigger();
    QCOMPARE(windows().size(), 1);
    QCOMPARE(name(windows().first()), QString());
    QVERIFY(windows().first()->isVisible());

    // Open: the chooser; the chosen project opens in a window of its own.
    m_seam->answers << Seam::chooseFile(m_project);
    menu->openAction()->trigger();
    QCOMPARE(m_seam->seen.last(), QStringLiteral("Open File"));
    QCOMPARE(windows().size(), 2);
    QCOMPARE(name(windows().last()), m_project);
}

void TestRundivoApplication::reuseByExactName()
{
    DlgObjectMainWindow *first = app->newObjectWindow(m_project);
    QCOMPARE(name(first), m_project);
    QVERIFY(!first->controller()->isNew());
    // A request for a file that is already open gives back the same window; the file-open event
    // below has to come to the same result, leaving one window.
    QCOMPARE(app->newObjectWindow(m_project), first);
    QFileOpenEvent again(m_project);
    QVERIFY(QCoreApplication::sendEvent(app, &again));
    QCOMPARE(windows().size(), 1);

    // The same file under a name differing in case only is another file to the comparison.
    const QString upper = m_dir.filePath("p/P.rdvx");
    // Needs a file system that tells p.rdvx from P.rdvx. On one that doesn't, the target already
    // exists and the copy fails here.
    QVERIFY(QFile::copy(m_project, upper));
    DlgObjectMainWindow *second = app->newObjectWindow(upper);
    QVERIFY(second != first);
    QCOMPARE(windows().size(), 2);
    QCOMPARE(name(second), upper);
    // Leaves the folder p with its one project for the tests that follow.
    QFile::remove(upper);
}

void TestRundivoApplication::cascade()
{
    DlgObjectMainWindow *a = app->newObjectWindow();
    DlgObjectMainWindow *b = app->newObjectWindow();
    DlgObjectMainWindow *c = app->newObjectWindow();
    // Each window is offset from the one before, not from the first: c ends up 60 pixels right of
    // and below a.
    QCOMPARE(b->pos(), a->pos() + QPoint(30, 30));
    QCOMPARE(c->pos(), b->pos() + QPoint(30, 30));
    // Later windows don't take over the role of main window; it stays with the first.
    QCOMPARE(app->mainAppWindow(), a);
}

void TestRundivoApplication::closingWindows()
{
    DlgObjectMainWindow *first = app->newObjectWindow();
    DlgObjectMainWindow *second = app->newObjectWindow();
    auto *server = new ZvWebServerDialog;
    // The program reaches the web server dialog through this shared pointer. The dialog has to
    // stay up while a project window is left and go with the last one.
    dlgWebserver = server;
    server->show();

    QVERIFY(first->close());
    // Delivers the deferred deletion here, as the test runs no event loop between closing and
    // counting.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(windows(), QList<DlgObjectMainWindow *>{ second });
    // The role isn't passed on to the remaining window, so for a while there is a window but no
    // main window.
    QCOMPARE(app->mainAppWindow(), nullptr);
    QVERIFY(server->isVisible());

    // With no main window a file-open makes a new window, which becomes the main window.
    QFileOpenEvent event(m_project);
    QVERIFY(QCoreApplication::sendEvent(app, &event));
    QCOMPARE(windows().size(), 2);
    DlgObjectMainWindow *third = windows().last();
    QCOMPARE(app->mainAppWindow(), third);
    // The second window was empty and untouched, yet the file didn't go into it: only the main
    // window is considered for reuse.
    QCOMPARE(name(second), QString());

    QVERIFY(second->close());
    QVERIFY(third->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(windows().isEmpty());
    QVERIFY(!server->isVisible());
    // The dialog was created without a parent, and closing only hid it, so the test deletes it.
    delete server;
}

// Shows when the main window is reused. Only an untouched one takes the file; one that holds a
// project or an edit stays, and a second window opens. An empty mainShows or newShows stands for
// an untitled project, and newShows is read only when two windows are expected.
void TestRundivoApplication::fileOpen_data()
{
    QTest::addColumn<QString>("mainHolds"); // "empty", "edited" or "project"
    QTest::addColumn<bool>("qtvr2swf");
    QTest::addColumn<QString>("file"); // "P" or "MOV"
    QTest::addColumn<int>("windowCount");
    QTest::addColumn<QString>("mainShows");
    QTest::addColumn<QString>("newShows");

    QTest::newRow("project into the untouched main window") << "empty" << false << "P" << 1 << "P"
                                                            << "";
    // "P2" is the same file as "P". The main window holds Q here, so p.rdvx isn't open yet and
    // must come up in a second window.
    QTest::newRow("project beside a project") << "project" << false << "P2" << 2 << "Q"
                                              << "P2";
    QTest::newRow("project beside an edited empty project") << "edited" << false << "P" << 2 << ""
                                                            << "P";
    // With the setting on, the event is still accepted, but neither a window nor the main window's
    // name changes.
    QTest::newRow("movie with qtvr2swf does nothing") << "empty" << true << "MOV" << 1 << ""
                                                      << "";
    // The window stays untitled: a movie isn't a project file, so it gives the project no name.
    QTest::newRow("movie into the untouched main window") << "empty" << false << "MOV" << 1 << ""
                                                          << "";
    QTest::newRow("movie beside a project") << "project" << false << "MOV" << 2 << "Q"
                                            << "";
}

void TestRundivoApplication::fileOpen()
{
    QFETCH(QString, mainHolds);
    QFETCH(bool, qtvr2swf);
    QFETCH(QString, file);
    QFETCH(int, windowCount);
    QFETCH(QString, mainShows);
    QFETCH(QString, newShows);
    const QMap<QString, QString> files{
        { "P", m_project }, { "P2", m_project }, { "Q", m_other }, { "MOV", m_dir.filePath("m.MOV") }
    };

    QSettings().setValue(QStringLiteral("dragdrop/qtvr2swf"), qtvr2swf);
    DlgObjectMainWindow *main = app->newObjectWindow(mainHolds == QLatin1String("project") ? m_other : QString());
    // Any command on the undo stack makes the project count as edited, even one that changes
    // nothing. The file name stays empty, so this row differs from "empty" only in the edit.
    if (mainHolds == QLatin1String("edited"))
        main->controller()->undoStack()->push(new QUndoCommand(QStringLiteral("edit")));
    QFileOpenEvent event(files.value(file));
    QVERIFY(QCoreApplication::sendEvent(app, &event));
    QCOMPARE(windows().size(), windowCount);
    QCOMPARE(app->mainAppWindow(), main);
    // value() gives an empty string for the unknown key "", which equals the file name of an
    // untitled project.
    QCOMPARE(name(main), files.value(mainShows));
    if (windowCount == 2)
        QCOMPARE(name(windows().last()), files.value(newShows));
}

void TestRundivoApplication::fileOpenException()
{
    // Gives the event an untouched main window to load into, so the count of one below shows that
    // the failure opened no other.
    app->newObjectWindow();
    // The failed load's message box is where the exception leaves from.
    m_seam->answers << [](QDialog *) -> int { throw std::runtime_error("broken"); };
    // Announces the warning before it comes. The test also fails if it never comes, which proves
    // that the exception was caught and logged.
    QTest::ignoreMessage(QtWarningMsg, "CException");
    QFileOpenEvent event(m_dir.filePath("missing.rdvx"));
    // False means that the event was not handled. That the call returns at all shows that the
    // exception didn't leave the application's event handling.
    QVERIFY(!QCoreApplication::sendEvent(app, &event));
    QCOMPARE(windows().size(), 1);
}

void TestRundivoApplication::handOverWithoutFiles()
{
    // None open: an empty window opens.
    app->openHandedOver({});
    QCOMPARE(windows().size(), 1);
    DlgObjectMainWindow *main = windows().first();
    QVERIFY(main->isVisible());
    // One open: it comes up again, no other opens.
    main->showMinimized();
    app->openHandedOver({});
    QCOMPARE(windows().size(), 1);
    QVERIFY(!main->isMinimized());
    // Files: each goes the way of a desktop file-open, in order.
    app->openHandedOver({ m_project, m_other });
    // Waits for up to five seconds, as opening need not be finished when the call returns. The
    // first file went into the untouched window and only the second needed a new one, hence two
    // windows and not three.
    QTRY_COMPARE(windows().size(), 2);
    QCOMPARE(name(main), m_project);
    QCOMPARE(name(windows().last()), m_other);
}

void TestRundivoApplication::openFile_data()
{
    QTest::addColumn<QString>("lastpath");
    QTest::newRow("last path") << m_dir.filePath("q");
    QTest::newRow("documents") << QString();
}

void TestRundivoApplication::openFile()
{
    QFETCH(QString, lastpath);
    // The "documents" row leaves the setting unset, which is the case where the chooser has to
    // fall back to the documents folder.
    if (!lastpath.isEmpty())
        zvSetGeneralSetting(QStringLiteral("lastpath"), lastpath);
    QString directory, filter;
    // A marker that is never dereferenced. Starting from nullptr, the comparison below would pass
    // even if the answer had never run.
    QWidget *parent = reinterpret_cast<QWidget *>(1);
    // Looks at the chooser while it is open, since it may be gone when openFile() returns, then
    // passes it on to the ready-made answer that picks m_project.
    m_seam->answers << [&](QDialog *d) {
        auto *chooser = qobject_cast<QFileDialog *>(d);
        directory = chooser->directory().absolutePath();
        filter = chooser->nameFilters().join(QLatin1Char(';'));
        parent = chooser->parentWidget();
        return Seam::chooseFile(m_project)(d);
    };
    app->openFile();
    QCOMPARE(m_seam->seen, QStringList{ "Open File" });
    QCOMPARE(parent, nullptr);
    QCOMPARE(filter, QStringLiteral("Rundivo project file (*.rdvx)"));
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QCOMPARE(directory, QDir(lastpath.isEmpty() ? documents : lastpath).absolutePath());
    QCOMPARE(windows().size(), 1);
    QCOMPARE(name(windows().first()), m_project);
    // Choosing a project in the folder p leaves the stored path at q, or unset in the second row:
    // this chooser reads the setting but doesn't write it.
    QCOMPARE(zvGeneralSetting(QStringLiteral("lastpath")).toString(), lastpath);
}

void TestRundivoApplication::openSettings()
{
    QPointer<QDialog> dialog;
    bool parentless = false, modal = false;
    m_seam->answers << [&](QDialog *d) {
        dialog = d;
        parentless = d->parent() == nullptr;
        // True when the dialog that came through the Seam is the settings dialog; it says nothing
        // about the window flags.
        modal = qobject_cast<DialogObjectSettings *>(d) != nullptr;
        return int(QDialog::Accepted);
    };
    app->openSettings();
    QVERIFY(parentless);
    QVERIFY(modal);
    QVERIFY(dialog.isNull());
}

// Each row is a version, a setting to switch on and the address expected. A beta version or the
// beta setting is enough on its own to select the beta feed, and the 4 in the path stays the same
// for 4.0, 4.0beta and 4.0alpha.
void TestRundivoApplication::appcastUrl_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("url");
    QTest::newRow("release") << "4.0"
                             << ""
                             << "/appcast/rundivo/4/stable";
    QTest::newRow("beta version") << "4.0beta"
                                  << ""
                                  << "/appcast/rundivo/4/beta";
    QTest::newRow("beta setting") << "4.0"
                                  << "versioncheck/enabledbeta"
                                  << "/appcast/rundivo/4/beta";
    // Pre-release feeds need the build's token, which is empty here.
    QTest::newRow("alpha setting, beta version") << "4.0beta"
                                                 << "versioncheck/enabledalpha"
                                                 << "/appcast/rundivo/4/beta";
    // Falls back to stable, while the row above ends at beta: without the token, alpha counts for
    // nothing and only the beta part of a version or setting still decides.
    QTest::newRow("alpha version") << "4.0alpha"
                                   << ""
                                   << "/appcast/rundivo/4/stable";
}

void TestRundivoApplication::appcastUrl()
{
    QFETCH(QString, version);
    QFETCH(QString, setting);
    QFETCH(QString, url);
    if (!setting.isEmpty())
        QSettings().setValue(setting, true);
    QCoreApplication::setApplicationVersion(version);
    const QString got = app->getAppcastUrl();
    // Set back before the comparison, because a failing QCOMPARE leaves the function at once and
    // later tests would run under the wrong version.
    QCoreApplication::setApplicationVersion(QStringLiteral("4.0beta"));
    QCOMPARE(got, url);
    // Two calls in a row must give the same address, so nothing in it may change from call to
    // call.
    QCOMPARE(app->getAppcastUrl(), app->getAppcastUrl());
}

void TestRundivoApplication::setupShortcuts()
{
    ZvGlobalShortcuts *shortcuts = app->globalShortcuts();
    // Remembered because setupShortcuts() runs again below: a second run has to update the
    // entries, not register them twice.
    const int registered = shortcuts->shortcutList.size();
    QVERIFY(registered > 0);
    const QKeySequence before = shortcuts->shortcutKeySequence(QStringLiteral("Main_ZoomIn"));
    QVERIFY(!before.isEmpty());
    QVariantMap stored;
    // Stored as text under the shortcut's name; only this one entry is present, and the number of
    // registered shortcuts must not shrink to it.
    stored.insert(QStringLiteral("Main_ZoomIn"), QStringLiteral("Ctrl+Shift+Z"));
    zvSetGeneralSetting(QStringLiteral("shortcuts"), stored);
    app->setupShortcuts();
    QCOMPARE(shortcuts->shortcutList.size(), registered);
    QCOMPARE(shortcuts->shortcutKeySequence(QStringLiteral("Main_ZoomIn")),
             QKeySequence(QStringLiteral("Ctrl+Shift+Z")));
    // Puts the old key back through the same path. The shortcuts belong to the application, which
    // clearing the settings in init() doesn't reset, so the changed key would otherwise stay for
    // the later tests.
    stored.insert(QStringLiteral("Main_ZoomIn"), before.toString());
    zvSetGeneralSetting(QStringLiteral("shortcuts"), stored);
    app->setupShortcuts();
    QCOMPARE(shortcuts->shortcutList.size(), registered);
    QCOMPARE(shortcuts->shortcutKeySequence(QStringLiteral("Main_ZoomIn")), before);
}

void TestRundivoApplication::noTrayWhileQuittingOnLastWindow()
{
    app->createDefaultMenu();
    // Offscreen has no tray: nothing is made even when the process stays.
    zvSetGeneralSetting(QStringLiteral("quitlastwindow"), false);
    // A precondition: on a platform with a tray, the missing icon below would prove nothing.
    QVERIFY(!QSystemTrayIcon::isSystemTrayAvailable());
    app->newObjectWindow()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(windows().isEmpty());
    QCOMPARE(app->defaultMenu()->trayIcon(), nullptr);
}

void TestRundivoApplication::welcomeNeverWhenOff()
{
    app->newObjectWindow();
    // Longer than the welcome's delay, which welcomeOncePerRun() finds to be about half a second,
    // so a welcome that was coming would have come.
    QTest::qWait(800);
    QVERIFY(m_seam->seen.isEmpty());
    // The flag holds for the whole run. If it were set here, welcomeOncePerRun() could no longer
    // see its dialog.
    QVERIFY(!app->welcomeShown());
}

// Named on the command line, or handed over by the desktop before the welcome's time: the
// project shows, no welcome over it.
void TestRundivoApplication::welcomeNotOverAnOpenedProject()
{
    zvSetGeneralSetting(QStringLiteral("welcomescreen"), true);
    app->newObjectWindow(m_project);
    QTest::qWait(800);
    QVERIFY(m_seam->seen.isEmpty());
    // The second half needs a first window of its own, as the file has to go into an untouched
    // main window.
    closeAll();

    DlgObjectMainWindow *window = app->newObjectWindow();
    // A posted event has to be on the heap, because the queue takes ownership and deletes it; the
    // events passed to sendEvent() elsewhere live on the stack.
    QCoreApplication::postEvent(app, new QFileOpenEvent(m_other));
    // Delivers only the waiting file-open events, without running timers, so the project is
    // certain to be loaded before the welcome's time is up.
    QCoreApplication::sendPostedEvents(app, QEvent::FileOpen);
    QCOMPARE(name(window), m_other);
    QTest::qWait(800);
    QVERIFY(m_seam->seen.isEmpty());
    QVERIFY(!app->welcomeShown());
}

void TestRundivoApplication::welcomeOncePerRun()
{
    zvSetGeneralSetting(QStringLiteral("welcomescreen"), true);
    QWidget *parent = nullptr;
    int shown = 0;
    QElapsedTimer clock;
    qint64 at = -1;
    m_seam->answers << [&](QDialog *d) {
        ++shown;
        at = clock.elapsed();
        parent = d->parentWidget();
        return int(QDialog::Rejected);
    };
    // Started before the window is created, so the time measured can't come out shorter than the
    // real delay.
    clock.start();
    // Three windows in a row, but a single welcome is expected, and it has to belong to the first
    // of them.
    DlgObjectMainWindow *first = app->newObjectWindow();
    app->newObjectWindow();
    app->newObjectWindow();
    QTRY_COMPARE_WITH_TIMEOUT(shown, 1, 5000);
    // The dialog must not come at once: at 510 ms it passes, at 120 ms it fails and the time is
    // printed.
    QVERIFY2(at >= 490, qPrintable(QString::number(at)));
    QCOMPARE(parent, first);
    QCOMPARE(m_seam->seen, QStringList{ "Welcome to Rundivo" });
    // Gives the second and third windows time to bring a welcome of their own; the wait after the
    // next window does the same for one opened later.
    QTest::qWait(800);
    app->newObjectWindow();
    QTest::qWait(800);
    QCOMPARE(shown, 1);
    QVERIFY(app->welcomeShown());
}

// A skin editor that ended without closing left a backup: the start-up asks once, from the event
// loop after the first window is on screen, and "Open Backup" gives an editor with the backup's
// content under the original name.
void TestRundivoApplication::skinRecoveryAfterFirstWindow()
{
    const QString folder = m_dir.filePath(QStringLiteral("backups"));
    QVERIFY(QDir().mkpath(folder));
    QSettings().setValue(QStringLiteral("general/autobackupfolder"), folder);
    const QDateTime time(QDate(2024, 3, 3), QTime(14, 5, 9));
    // Built with the program's own naming function from a fixed time, so that the file carries a
    // name the program accepts as a backup.
    const QString backup = folder + QLatin1Char('/') + SkinAutoBackup::backupName(time);
    {
        QSharedPointer<SkinModel2> skin(new SkinModel2());
        skin->setSkinWPtr(skin);
        skin->clear();
        // Set after clear(), as an unusual size that the recovered editor is recognised by further
        // down.
        skin->setWindowSize(321, 123);
        QVERIFY(skin->save(backup, false));
    }
    const QString original = m_dir.filePath(QStringLiteral("mine.zvsk"));
    // Writes a record as a finished process would have left it. The file mine.zvsk is never
    // created, so a recovered editor can have its content only from the backup.
    const auto writeRecord = [&](const QString &key) {
        QSettings settings;
        settings.setValue("skineditor/recovery/" + key + "/file", original);
        settings.setValue("skineditor/recovery/" + key + "/backup", backup);
        settings.setValue("skineditor/recovery/" + key + "/time", time);
        settings.setValue("skineditor/recovery/" + key + "/pid", 999999);
    };
    writeRecord(QStringLiteral("gone"));
    // The editor of a skin named on the command line is in front: the question stands over it.
    const QString named = m_dir.filePath(QStringLiteral("named.zvsk"));
    {
        QSharedPointer<SkinModel2> skin(new SkinModel2());
        skin->setSkinWPtr(skin);
        skin->clear();
        QVERIFY(skin->save(named, false));
    }
    bool firstWindowShown = false;
    QWidget *questionParent = nullptr;
    // Runs while the question is open, which is the only moment when its parent and the visible
    // first window can be seen together.
    m_seam->answers << [&](QDialog *dialog) {
        questionParent = dialog->parentWidget();
        firstWindowShown = windows().size() == 1 && windows().first()->isVisible();
        for (QAbstractButton *button : qobject_cast<QMessageBox *>(dialog)->buttons())
            if (button->text() == QLatin1String("Open Backup"))
                button->click();
        // The choice is made by the click on the button; the returned number only ends the answer.
        return 0;
    };
    DlgObjectMainWindow *window = RundivoStartup::openFirstWindow(app, RundivoCommandLine::parse({ named }));
    RundivoStartup::offerSkinRecovery(window);
    // Still empty right after the call: the question waits for the event loop, so it can't hold up
    // the start.
    QVERIFY(m_seam->seen.isEmpty());
    QTRY_COMPARE(m_seam->seen.size(), 1);
    QVERIFY(m_seam->seen.first().startsWith(QStringLiteral("Recover Skin|")));
    QVERIFY(firstWindowShown);
    auto *front = qobject_cast<DialogSkin2 *>(RundivoStartup::frontWindow(window));
    QVERIFY(front && front->fileName == named);
    QCOMPARE(questionParent, front);
    // Two skin editors are open now, the one named at the start and the recovered one, so the
    // search goes by file name and not just by class.
    DialogSkin2 *editor = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *candidate = qobject_cast<DialogSkin2 *>(widget); candidate && candidate->fileName == original)
            editor = candidate;
    QVERIFY(editor);
    QVERIFY(editor->isVisible());
    QCOMPARE(editor->fileName, original);
    QCOMPARE(editor->model->windowWidth(), 321);
    // Unsaved although the undo stack is empty: the difference is to the file on disk, not to a
    // step that could be undone.
    QVERIFY(editor->isWindowModified());
    QCOMPARE(editor->undoStack->count(), 0);
    delete editor;
    // Once per run: a later record waits for the next start.
    writeRecord(QStringLiteral("later"));
    RundivoStartup::offerSkinRecovery(window);
    // Time for the event loop to bring a second question, if one had been posted.
    QTest::qWait(50);
    QCOMPARE(m_seam->seen.size(), 1);
}

// A skin named on the command line opens its editor in front, with no welcome over it.
void TestRundivoApplication::skinNamedOpensEditorInFront()
{
    zvSetGeneralSetting(QStringLiteral("welcomescreen"), true);
    const QString skinFile = m_dir.filePath(QStringLiteral("front.zvsk"));
    {
        QSharedPointer<SkinModel2> skin(new SkinModel2());
        skin->setSkinWPtr(skin);
        skin->clear();
        QVERIFY(skin->save(skinFile, false));
    }
    // The call still returns a project window; the editor stands in front of it and is found
    // through frontWindow().
    DlgObjectMainWindow *window = RundivoStartup::openFirstWindow(app, RundivoCommandLine::parse({ skinFile }));
    auto *editor = qobject_cast<DialogSkin2 *>(RundivoStartup::frontWindow(window));
    QVERIFY(editor);
    QCOMPARE(editor->fileName, skinFile);
    QTRY_COMPARE(QApplication::activeWindow(), editor);
    // The welcome's time passes without it.
    QTest::qWait(800);
    // The project window behind the editor is untitled, which alone would bring the welcome, so it
    // is the editor that holds it back.
    QVERIFY(m_seam->seen.isEmpty());
    QVERIFY(!app->welcomeShown());
    delete editor;
}

// The next start offers a kept project once: Restore puts the edit into the untouched first window
// under the project's name, unsaved; Discard drops it. A live process's record waits.
void TestRundivoApplication::projectRecoveryAtStart_data()
{
    QTest::addColumn<bool>("named");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("alive");
    QTest::newRow("restore") << true << "Restore" << false;
    QTest::newRow("restore untitled") << false << "Restore" << false;
    QTest::newRow("discard") << true << "Discard" << false;
    // The answer is empty because no question may appear.
    QTest::newRow("live process") << true << QString() << true;
}

void TestRundivoApplication::projectRecoveryAtStart()
{
    QFETCH(bool, named);
    QFETCH(QString, answer);
    QFETCH(bool, alive);
    const QString key = keptEdit(named);
    QVERIFY(!key.isEmpty());
    // Read before the start, because a record that was offered is gone afterwards and its path
    // with it.
    const QString copy = recoveryFile(key);
    QVERIFY(QFileInfo::exists(copy));
    // Uses the test's own process id, the one process sure to be running, so the record counts as
    // in use.
    if (alive)
        QSettings().setValue(key + "/pid", QCoreApplication::applicationPid());
    m_seam->answers << [&](QDialog *dialog) {
        for (QAbstractButton *button : qobject_cast<QMessageBox *>(dialog)->buttons())
            if (button->text() == answer)
                button->click();
        return 0;
    };
    DlgObjectMainWindow *window = RundivoStartup::openFirstWindow(app, RundivoCommandLine::parse({}));
    // Besides skins, this call also brings the question about kept projects.
    RundivoStartup::offerSkinRecovery(window);
    // A fixed wait instead of QTRY, since the "live process" row has to show that nothing comes.
    QTest::qWait(100);
    if (alive) {
        QVERIFY(m_seam->seen.isEmpty());
        QVERIFY(QFileInfo::exists(copy));
        // Nothing used up this record, so the test removes both parts; a copy left in place would
        // make the next keptEdit() fail.
        QSettings().remove(key);
        QFile::remove(copy);
        return;
    }
    QCOMPARE(m_seam->seen.size(), 1);
    QVERIFY2(m_seam->seen.first().startsWith(QStringLiteral("Recover Project|")), qPrintable(m_seam->seen.first()));
    // The question names the project's path for a project that has a file; for an untitled one the
    // path must not appear.
    QCOMPARE(m_seam->seen.first().contains(QDir::toNativeSeparators(m_project)), named);
    // Asked once, whatever the answer.
    QVERIFY(!QSettings().contains(key + "/copy"));
    QVERIFY(!QFileInfo::exists(copy));
    // The restored project went into the first window and opened none beside it.
    QCOMPARE(windows().size(), 1);
    const ZvObjectProjectSPtr project = window->objectProject();
    const bool restored = answer == QLatin1String("Restore");
    QCOMPARE(project->saveConfigToString().contains("<startcolumn>1</startcolumn>"), restored);
    QCOMPARE(project->projectFilename(), restored && named ? m_project : QString());
    QCOMPARE(!window->controller()->isClean(), restored);
    // The window's own mark follows only for a project with a name; a restored untitled one is
    // unsaved by its controller but not marked in the title.
    QCOMPARE(window->isWindowModified(), restored && named);
    // The copy's picture names are the project folder's.
    if (restored && named)
        QCOMPARE(project->images.value(1)->expandFilename(),
                 QFileInfo(m_project).absolutePath() + "/images/sample_0_01.jpg");
}

// Opening the project a run kept offers the copy into that window.
void TestRundivoApplication::projectRecoveryOnOpen()
{
    const QString key = keptEdit(true);
    QVERIFY(!key.isEmpty());
    m_seam->answers << [](QDialog *dialog) {
        for (QAbstractButton *button : qobject_cast<QMessageBox *>(dialog)->buttons())
            if (button->text() == QLatin1String("Restore"))
                button->click();
        return 0;
    };
    DlgObjectMainWindow *window = app->newObjectWindow(m_project);
    QTRY_COMPARE(m_seam->seen.size(), 1);
    QVERIFY(m_seam->seen.first().startsWith(QStringLiteral("Recover Project|")));
    QVERIFY(window->objectProject()->saveConfigToString().contains("<startcolumn>1</startcolumn>"));
    QVERIFY(!window->controller()->isClean());
    QCOMPARE(window->objectProject()->projectFilename(), m_project);
    QVERIFY(!QSettings().contains(key + "/copy"));
    // Opening it again finds nothing more.
    DlgObjectMainWindow *other = app->newObjectWindow(m_other);
    // Loads the same file into a window that held another project, so it is really opened again
    // and not just raised.
    other->loadFile(m_project, false);
    QTest::qWait(50);
    QCOMPARE(m_seam->seen.size(), 1);
}

// A record's copy is read from its own places only: the recovery folder, or beside its project
// under the name of the record's copy. A record that names any other file is forgotten and that
// file left as it is.
void TestRundivoApplication::projectRecoveryReadsOnlyItsPlaces_data()
{
    // A path below m_dir that the record's copy is moved to; empty leaves it in the recovery
    // folder.
    QTest::addColumn<QString>("place");
    QTest::addColumn<bool>("offered");
    QTest::newRow("recovery folder") << "" << true;
    // The accepted name is made of the project's base name p and the last part of the record's
    // key, 999999-1. The rows below each change one part: the folder q, or the number 999999-2.
    QTest::newRow("beside its project") << "p/p (recovery copy 999999-1).rdvx" << true;
    QTest::newRow("beside another project") << "q/p (recovery copy 999999-1).rdvx" << false;
    QTest::newRow("another name beside its project") << "p/p (recovery copy 999999-2).rdvx" << false;
    QTest::newRow("the user's own file") << "q/q.rdvx" << false;
}

void TestRundivoApplication::projectRecoveryReadsOnlyItsPlaces()
{
    QFETCH(QString, place);
    QFETCH(bool, offered);
    const QString key = keptEdit(true);
    QVERIFY(!key.isEmpty());
    QString copy = recoveryFile(key);
    // Has to be worked out before the copy is made below, after which the file would exist in
    // every row. The empty place is excluded because it stands for the folder itself, which
    // exists.
    const bool usersOwn = QFileInfo::exists(m_dir.filePath(place)) && !place.isEmpty();
    if (!place.isEmpty()) {
        // The user's own file stays what it is; a name of ours gets the copy.
        if (!usersOwn)
            QVERIFY(QFile::copy(copy, m_dir.filePath(place)));
        // Removes the first copy, so the record's new path is the only place that the work could
        // be read from.
        QVERIFY(QFile::remove(copy));
        copy = m_dir.filePath(place);
        QSettings().setValue(key + "/copy", copy);
    }
    QFile file(copy);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    // Closed before pending() and forget(), so the file is free to be deleted, and reopened below
    // to read it afresh.
    file.close();
    const QList<RundivoProjectRecovery::Record> records = RundivoProjectRecovery::pending();
    QCOMPARE(records.size(), offered ? 1 : 0);
    if (offered) {
        QCOMPARE(records.first().copy, copy);
        RundivoProjectRecovery::forget(records.first());
        QVERIFY(!QFileInfo::exists(copy));
    } else {
        // Asking for the pending records already drops the one that was turned down; no call to
        // forget() is needed.
        QVERIFY(!QSettings().contains(key + "/copy"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
        file.close();
        // Removes a file that this test placed beside a project, but never q.rdvx, which later
        // tests open.
        if (!usersOwn)
            QFile::remove(copy);
    }
}

// The session's save request (and a quit signal) keeps the work without a question: an unsaved
// project as a recovery copy, an unsaved skin as its editor's backup even with backups off, and a
// saved skin's older record goes.
void TestRundivoApplication::sessionSaveKeepsWorkWithoutAsking()
{
    // With the interval at 0 the first editor starts without regular backups; the second is
    // created after the change to 5 and has its backup object from the start.
    QSettings().setValue(QStringLiteral("general/autobackupinterval"), 0);
    QSettings().setValue(QStringLiteral("general/autobackupfolder"), m_dir.filePath(QStringLiteral("kept")));
    QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("kept"))));
    DlgObjectMainWindow *window = app->newObjectWindow();
    window->objectProject()->setCurrentView(1, 0, 0);
    window->setDefaultView();
    auto *edited = new DialogSkin2(window, window->objectProject(), false, false);
    edited->undoStack->push(new QUndoCommand(QStringLiteral("edit")));
    QSettings().setValue(QStringLiteral("general/autobackupinterval"), 5);
    auto *saved = new DialogSkin2(window, window->objectProject(), false, false);
    // The second editor has no edit, yet gets a record under a known key. A save request has to
    // clear such a record, as there is no work left to recover.
    saved->backup->recordKey = QStringLiteral("savedone");
    QSettings().setValue(QStringLiteral("skineditor/recovery/savedone/pid"), QCoreApplication::applicationPid());
    edited->show();
    saved->show();
    {
        // Calls the save step directly, without a session manager or a signal; the object is gone
        // again at the end of the block.
        RundivoQuitOnSignal quit;
        quit.sessionSaves();
    }
    QVERIFY2(m_seam->seen.isEmpty(), qPrintable(m_seam->seen.join('\n')));
    QSettings settings;
    settings.beginGroup(QStringLiteral("project/recovery"));
    const QStringList projects = settings.childGroups();
    settings.endGroup();
    // Both editors belong to the same project window, so one project record is expected and not
    // one for each editor.
    QCOMPARE(projects.size(), 1);
    const QString copy = settings.value("project/recovery/" + projects.first() + "/copy").toString();
    QFile file(copy);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains("<startcolumn>1</startcolumn>"));
    // Checked only now: this editor began with backups off, and the save request had to give it
    // one.
    QVERIFY(edited->backup);
    const QString backup = settings.value("skineditor/recovery/" + edited->backup->recordKey + "/backup").toString();
    QVERIFY(!backup.isEmpty());
    QSharedPointer<SkinModel2> skin(new SkinModel2());
    skin->setSkinWPtr(skin);
    // A full load shows that the backup is a complete skin file, not just a file that exists.
    QVERIFY(bool(skin->load(backup)));
    QVERIFY(!settings.contains(QStringLiteral("skineditor/recovery/savedone/pid")));
    // Still the running program's own: nothing is offered while it runs.
    QVERIFY(RundivoProjectRecovery::pending().isEmpty());
    delete edited;
    delete saved;
    // Keeping a copy isn't saving: the project still counts as unsaved and would still be asked
    // about on closing.
    QVERIFY(!window->controller()->isClean());
    window->controller()->undoStack()->setClean();
    // Saved meanwhile: the copy is older than the file and goes.
    QVERIFY(!QFileInfo::exists(copy));
}

// The first steps are the program's own page, offline too; its links go to the browser, and a
// browser that cannot be started is reported with the address.
void TestRundivoApplication::gettingStarted()
{
    DlgObjectMainWindow *window = app->newObjectWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    app->openGettingStarted();
    // The second call must reuse the page; the count below would otherwise be 2.
    app->openGettingStarted();
    const QList<RundivoGettingStarted *> pages = window->findChildren<RundivoGettingStarted *>();
    QCOMPARE(pages.size(), 1);
    RundivoGettingStarted *page = pages.first();
    QVERIFY(QTest::qWaitForWindowExposed(page));
    QTextDocument *document = page->browser()->document();
    QVERIFY(document->toPlainText().contains(QStringLiteral("Add Images")));
    // Counted so that the loop can't pass by finding no picture at all: a page without images
    // would check nothing.
    int pictures = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            // An image sits in the text as a fragment of its own with an image format; fragments
            // of plain text give an invalid one and are skipped.
            const QTextImageFormat image = it.fragment().charFormat().toImageFormat();
            if (!image.isValid())
                continue;
            ++pictures;
            const QVariant loaded = document->resource(QTextDocument::ImageResource, QUrl(image.name()));
            // The document may hold a picture as QImage or QPixmap, so either one counts as
            // loaded.
            QVERIFY2(!loaded.value<QImage>().isNull() || !loaded.value<QPixmap>().isNull(), qPrintable(image.name()));
        }
    }
    QCOMPARE(pictures, 5);

    // A launcher that finds no browser: the user is told, with the address, once it has ended.
    {
        FailingLauncher launcher;
        page->followLink(QUrl(QStringLiteral("online:tutorial")));
        QTRY_COMPARE(m_seam->seen.size(), 1);
        // The launcher must have ended before the block does, since FailingLauncher is in force
        // only inside it.
        QTRY_COMPARE(ZvUrlLauncher::runningCount(), 0);
    }
    QVERIFY2(m_seam->seen.first().startsWith(QStringLiteral("Web Browser|")), qPrintable(m_seam->seen.first()));
    QVERIFY(m_seam->seen.first().contains(QStringLiteral("/tutorial/4/")));
    QVERIFY2(m_seam->seen.first().contains(QStringLiteral("no method available")), qPrintable(m_seam->seen.first()));
    {
        DesktopRecorder desktop;
        page->followLink(QUrl(QStringLiteral("online:tutorial")));
        page->followLink(QUrl(QStringLiteral("file:///etc/passwd")));
        // One of the two links reached the desktop; the file address was not passed on, and no
        // message was shown for it either.
        QCOMPARE(desktop.opened.size(), 1);
        QVERIFY(desktop.opened.first().path().startsWith(QStringLiteral("/tutorial/4/")));
    }
    QCOMPARE(m_seam->seen.size(), 1);
    page->close();
}

// Written out in place of QTEST_MAIN, which would create a plain QApplication; the tests need a
// RundivoApplication. The settings scope comes first, so the application already starts with the
// private store, and it is destroyed last.
int main(int argc, char **argv)
{
    TestSettingsScope scope;
    RundivoApplication application(argc, argv);
    // The tests and the program reach the application through these pointers, so both are set
    // before anything can open a window.
    app = &application;
    zvApp = &application;
    initObjectConfigMaps();
    // Created after the application and so destroyed before it, together with its temporary
    // folder.
    TestRundivoApplication test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_rundivoapplication.moc"
