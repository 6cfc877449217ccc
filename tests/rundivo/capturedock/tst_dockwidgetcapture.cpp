// The Capture dock inside a project window: its widgets, the script selector, the capture
// settings page on a mouse press, the Row/State group, log routing, the enabling rules, and
// the checks Start Capture makes before it builds a run (devices, capture folder, delays, rows).
#include "capturedock/dockwidgetcapture.h"
#include "support/projecttesting.h"
#include "support/windowtesting.h"

#include "camera/ptp/zvptpcameracontrolusb.h"
#include "camera/simulators/zvptpvirtualcamera.h"
#include "camera/zvcameralist.h"
#include "capture/widgets/zvturntableview2.h"
#include "capture/zvturntablecontrol.h"
#include "capture/zvturntablesequence.h"
#include "controller/zvobjectprojectcontroller.h"
#include "core/zvimagethreadpool.h"
#include "mainwindow/dlgobjectmainwindow.h"
#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectcrop.h"
#include "project/config/rdvconfigobjectimageprocessing.h"
#include "project/config/rdvobjectconfigmaps.h"
#include "properties/dockwidgetproperties.h"
#include "system/zvgeneralsettings.h"
#include "viewer/panel/zvobjectviewer.h"
#include "viewer/zvobjectimageviewer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QJSEngine>
#include <QLabel>
#include <QLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSemaphore>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QThreadPool>

#include <memory>

namespace {

// Deletes at once rather than through the event loop, so the window and its dock are gone when
// reset() returns. The tests count on that between two windows.
struct WindowDeleter
{
    void operator()(DlgObjectMainWindow *w) const { delete w; }
};
using WindowPtr = std::unique_ptr<DlgObjectMainWindow, WindowDeleter>;

// A table script that connects (or not) and offers quick shoot (or not).
QByteArray tableScript(bool connects, bool quickShoot, bool multirow = false)
{
    // The flag up carries the connection: tableScript(false, ...) makes exConnect() return false
    // and leaves exIsConnected() false, while the script itself still loads. The variable aborted
    // is set by exAbort() and read back by a test; its declaration may stand last because the
    // whole script runs before any function is called.
    QByteArray text = "var up = false;\n"
                      "function exConnect() { up = " +
                      QByteArray(connects ? "true" : "false") +
                      "; return up; }\n"
                      "function exIsConnected() { return up; }\n"
                      "function exDisconnect() { up = false; return true; }\n"
                      "function exStep() { return true; }\n"
                      "function exStart() { return true; }\n"
                      "function exMoveTo() { return true; }\n"
                      "function exTriggerCamera() { return true; }\n"
                      "function exAbort() { aborted = true; return true; }\n"
                      "var aborted = false;\n";
    // An optional ability is announced by the function being there at all, not by what it returns,
    // so the text is added or left out.
    if (quickShoot)
        text += "function exQuickShoot() { return true; }\n";
    if (multirow)
        text += "function exMultirow() { return true; }\n";
    return text;
}

} // namespace

class TestDockWidgetCapture : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void construction();
    void scriptSelector();
    void pressShowsCapturePage();
    void rowStateFollowsProject();
    void logRouting_data();
    void logRouting();
    void enabling_data();
    void enabling();
    void emptySelector();
    void quickShootNeedsEntry();
    void quickShootReminder();
    void pauseResumeAbort();
    void missingDevices_data();
    void missingDevices();
    void folderThatCannotBeMade();
    void overwriteQuestion();
    void captureFolderFallback_data();
    void captureFolderFallback();
    void delaysAndRows_data();
    void delaysAndRows();
    void cameraRow();
    void picturesTurnedOffThread();
    void newestFrameWhenDecodesMeet();
    void refreshSharedByWindows();
    void unloadDuringRunAbortsFirst();
    void cameraChangeDuringRun_data();
    void cameraChangeDuringRun();
    void replacedInsideItsOwnWait();
    void liveViewTick();
    void closingEndsRun();
    void deletedWindowDeletesTheRun();
    // Last: the unplugged camera is gone for good.
    void cameraUnplugged();

private:
    void openWindow();
    QPushButton *button(const QString &toolTip) const;
    void loadScript(const QByteArray &text);
    // Table-triggered shots that nobody downloads, at once, into a folder of the test.
    void useManualRun();
    // Starts a run of a 36-column project with no camera needed, and pauses it.
    ZvTurntableSequence *startPausedRun();

    // The members below are released by hand in cleanup(), whose order matters. m_dock is
    // borrowed: the window owns it, and it must not be used after the window is gone.
    std::unique_ptr<ProjectTestScope> m_scope;
    std::unique_ptr<QTemporaryDir> m_scripts;
    std::unique_ptr<QTemporaryDir> m_captureFolder;
    WindowPtr m_window;
    DockWidgetCapture *m_dock = nullptr;
};

void TestDockWidgetCapture::initTestCase() { initObjectConfigMaps(); }

void TestDockWidgetCapture::init()
{
    m_scope = std::make_unique<ProjectTestScope>();
    m_scripts = std::make_unique<QTemporaryDir>();
    m_captureFolder = std::make_unique<QTemporaryDir>();
    // Points the script folder at an empty directory, so the selector lists nothing but what a
    // test writes. No window is opened here, because most tests first store settings that the
    // window or its dock should find when it opens.
    zvSetGeneralSetting(QStringLiteral("turntable/dir"), m_scripts->path());
}

void TestDockWidgetCapture::cleanup()
{
    // The window goes first, while the folders that its dock and loaded script may still use
    // exist. The scope, made first, goes last.
    m_window.reset();
    m_dock = nullptr;
    m_scripts.reset();
    m_captureFolder.reset();
    m_scope.reset();
}

void TestDockWidgetCapture::openWindow()
{
    m_window.reset(new DlgObjectMainWindow);
    m_window->show();
    // Visibility checks and simulated clicks need a window that is really on screen, so the dock
    // is opened only after the window has been exposed.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_window->openCapture();
    m_dock = qobject_cast<DockWidgetCapture *>(m_window->dock(QStringLiteral("capture")));
    QVERIFY(m_dock);
}

// Finds a button by its exact tooltip, or gives null. The tooltips of the connect and pause
// buttons follow their state: once a table is connected, "Connect Turntable" finds nothing. Tests
// that span such a change keep the pointer or use the object name.
QPushButton *TestDockWidgetCapture::button(const QString &toolTip) const
{
    for (QPushButton *b : m_dock->findChildren<QPushButton *>()) {
        if (b->toolTip() == toolTip)
            return b;
    }
    return nullptr;
}

// Writes the script as the folder's only one, picks it and presses Connect Turntable.
void TestDockWidgetCapture::loadScript(const QByteArray &text)
{
    QFile file(QDir(m_scripts->path()).filePath(QStringLiteral("table.qs")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
    // Closed before the window opens, so that the whole text is on disk when the dock loads it.
    file.close();
    // Stored before the window opens, because the selector picks its current entry from this
    // setting. The path is absolute, like the data the selector keeps for each entry.
    QSettings().setValue(QStringLiteral("turntable/currentscript"), QFileInfo(file).absoluteFilePath());
    openWindow();
    QPushButton *connectTable = button(QStringLiteral("Connect Turntable"));
    QVERIFY(connectTable);
    QTest::mouseClick(connectTable, Qt::LeftButton);
    // Holds for a script that fails to parse or refuses to connect as well: the host exists as
    // soon as the button was pressed, and its connection is a separate matter.
    QVERIFY(m_dock->turntableControl);
}

void TestDockWidgetCapture::useManualRun()
{
    // To be called before the window opens. Trigger mode 1 and download mode 2 together need no
    // camera, and the zero delay keeps the steps short. The capture folder counts because an
    // unsaved project falls back to this setting.
    QSettings settings;
    settings.setValue(QStringLiteral("capture/triggermode"), 1);
    settings.setValue(QStringLiteral("capture/downloadmode"), 2);
    settings.setValue(QStringLiteral("capture/pretriggerdelay"), 0.0);
    settings.setValue(QStringLiteral("capture/lastimagepath"), m_captureFolder->path());
}

ZvTurntableSequence *TestDockWidgetCapture::startPausedRun()
{
    // Expects useManualRun() and loadScript() to have run, otherwise Start Capture is disabled and
    // the click does nothing. With 36 positions the run is still under way when Pause is pressed.
    m_window->objectProject()->init(36, 1, 1, 1);
    QTest::mouseClick(button(QStringLiteral("Start Capture")), Qt::LeftButton);
    ZvTurntableSequence *sequence = m_window->objectProject()->captureSequence;
    if (!sequence)
        return nullptr;
    QTest::mouseClick(button(QStringLiteral("Pause")), Qt::LeftButton);
    // Pause is a request: the run reaches the paused state later, from the event loop. Null tells
    // the caller that no run was made or that it did not pause in time.
    if (!QTest::qWaitFor([sequence] { return sequence->seqState() == ZvTurntableSequence::Paused; }))
        return nullptr;
    return sequence;
}

void TestDockWidgetCapture::construction()
{
    openWindow();
    QCOMPARE(m_dock->objectName(), QStringLiteral("dockWidgetCapture"));
    QCOMPARE(m_dock->windowTitle(), QStringLiteral("Capture"));
    QCOMPARE(m_dock->allowedAreas(), Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    auto *scroll = qobject_cast<QScrollArea *>(m_dock->widget());
    QVERIFY(scroll && scroll->widgetResizable());

    // The main layout's order: the groups with the 10-pixel label before Capture Row/State.
    QStringList order;
    // Turns the layout into a list of words: a group by its title, a label by its maximum height,
    // a spacer as "space". One comparison then covers both the content and the order.
    QLayout *main = scroll->widget()->layout();
    for (int i = 0; i < main->count(); ++i) {
        QLayoutItem *item = main->itemAt(i);
        if (auto *box = qobject_cast<QGroupBox *>(item->widget()))
            order << box->title();
        else if (auto *label = qobject_cast<QLabel *>(item->widget()))
            order << QStringLiteral("label %1").arg(label->maximumHeight());
        else if (item->spacerItem())
            order << QStringLiteral("space");
    }
    QCOMPARE(order, QStringList({ "Devices", "space", "Turntable", "label 10", "Capture Row/State", "space",
                                  "Capture Control", "space" }));

    struct Expect
    {
        const char *tip;
        int iconSize;
        bool enabled;
        bool flat;
    };
    // Without devices, starting, pausing and stepping are disabled, and so are the two panel
    // toggles, while Abort Capture is available from the beginning. The four run buttons are
    // larger, 34 against 26 pixels, and flat.
    const Expect buttons[] = {
        { "Connect Camera", 26, true, false },    { "Toggle Camera Controls Panel", 26, false, false },
        { "Connect Turntable", 26, true, false }, { "Toggle Turntable Controls Panel", 26, false, false },
        { "Start Capture", 34, false, true },     { "Pause", 34, false, true },
        { "Single Step", 34, false, true },       { "Abort Capture", 34, true, true },
    };
    for (const Expect &e : buttons) {
        QPushButton *b = button(QLatin1String(e.tip));
        QVERIFY2(b, e.tip);
        QCOMPARE(b->iconSize(), QSize(e.iconSize, e.iconSize));
        // An icon made from a wrong resource path may still count as an icon, but it gives an
        // empty pixmap. Asking for the pixmap at the button's size finds that.
        QVERIFY2(!b->icon().pixmap(e.iconSize).isNull(), e.tip);
        QVERIFY2(b->text().isEmpty(), e.tip);
        QCOMPARE(b->isEnabled(), e.enabled);
        QCOMPARE(b->isFlat(), e.flat);
        // Neither default nor auto-default, so that pressing Return elsewhere in the window cannot
        // start or abort a run.
        QVERIFY(!b->autoDefault() && !b->isDefault());
    }
    // No script offers quick shoot yet.
    QVERIFY(!button(QStringLiteral("Start Quick Shoot"))->isVisible());
    QVERIFY(m_dock->turntableView());
    QCOMPARE(m_dock->turntableView()->size(), QSize(200, 200));
}

void TestDockWidgetCapture::scriptSelector()
{
    const QDir folder(m_scripts->path());
    // Written out of order to show the sorting. Two names do not end in .qs and must be left out;
    // the directory made below does end in .qs and must be left out because it is not a file.
    for (const char *name : { "b.qs", "a.qs", "notes.txt", "c.QS.bak" }) {
        QFile file(folder.filePath(QLatin1String(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QVERIFY(folder.mkdir(QStringLiteral("folder.qs")));
    // Chooses the second entry on purpose: "a" would also be current if the setting were ignored.
    QSettings().setValue(QStringLiteral("turntable/currentscript"), folder.filePath(QStringLiteral("b.qs")));
    openWindow();
    auto *selector = m_dock->findChild<QComboBox *>(QStringLiteral("scripts"));
    QStringList items;
    // Joins the shown name and the stored path, so one comparison proves that the suffix is cut
    // from the text and that the data keeps the full path.
    for (int i = 0; i < selector->count(); ++i)
        items << selector->itemText(i) + QLatin1Char('=') + selector->itemData(i).toString();
    QCOMPARE(items, QStringList({ "a=" + folder.absoluteFilePath("a.qs"), "b=" + folder.absoluteFilePath("b.qs") }));
    QCOMPARE(selector->currentText(), QStringLiteral("b"));
}

void TestDockWidgetCapture::pressShowsCapturePage()
{
    openWindow();
    m_window->openProperties();
    auto *properties = qobject_cast<DockWidgetProperties *>(m_window->dock(QStringLiteral("properties")));
    QVERIFY(properties);
    // If the capture page were already showing, the press would prove nothing.
    QVERIFY(properties->currentPanel() != PanelCapture);
    auto *scroll = qobject_cast<QScrollArea *>(m_dock->widget());
    // A scroll area gets its mouse events through the viewport, so the press goes there, near the
    // corner. The release keeps press and release paired, so no button is left held down.
    QTest::mousePress(scroll->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(scroll->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(properties->currentPanel(), PanelCapture);
    QVERIFY(properties->findChild<QComboBox *>(QStringLiteral("trigger")));
}

void TestDockWidgetCapture::rowStateFollowsProject()
{
    openWindow();
    auto *group = m_dock->findChild<QGroupBox *>(QStringLiteral("rowState"));
    auto *row = m_dock->findChild<QSpinBox *>(QStringLiteral("row"));
    auto *state = m_dock->findChild<QSpinBox *>(QStringLiteral("state"));
    QVERIFY(!group->isVisible());
    const ZvObjectProjectSPtr project = m_window->objectProject();
    // The test changes the dimensions and then sends the signal itself. Two rows and one state are
    // enough to show the group, with ranges up to 2 and 1.
    project->init(36, 2, 1, 1);
    emit project->dimensionsChanged();
    QVERIFY(group->isVisible());
    QCOMPARE(row->maximum(), 2);
    QCOMPARE(state->maximum(), 1);

    // Loading another project resets the run and sets the ranges again.
    auto *sequence = new ZvTurntableSequence(m_window->controller(), QList<ZvCameraControl *>{}, nullptr);
    // A run with neither camera nor table, placed at column 5 of state 2. Its index is therefore
    // not 0, and the check for 0 below really shows a reset.
    sequence->setRange(12, 1, 3);
    sequence->imagePosition.setPos(5, 0, 2);
    project->setCaptureSequence(sequence);
    project->init(12, 1, 3, 1);
    emit project->objectProjectChanged();
    QCOMPARE(sequence->imagePosition.asIndex(), 0);
    QVERIFY(group->isVisible());
    QCOMPARE(row->maximum(), 1);
    QCOMPARE(state->maximum(), 3);
    // With one row and one state there is nothing to choose, so the group hides again.
    project->init(12, 1, 1, 1);
    emit project->objectProjectChanged();
    QVERIFY(!group->isVisible());
}

void TestDockWidgetCapture::logRouting_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("showDebug");
    QTest::addColumn<bool>("reachesLog");
    QTest::addColumn<bool>("opensLog");
    QTest::newRow("debug, hidden") << "debug" << false << false << false;
    QTest::newRow("debug, shown") << "debug" << true << true << false;
    QTest::newRow("message") << "message" << false << true << false;
    QTest::newRow("error") << "error" << false << true << true;
}

void TestDockWidgetCapture::logRouting()
{
    QFETCH(QString, kind);
    QFETCH(bool, showDebug);
    // Stored before the window opens, so the dock starts with it.
    QSettings().setValue(QStringLiteral("capture/showdebuglog"), showDebug);
    openWindow();
    // Counted as a difference, because opening the window may have logged lines of its own.
    const int before = m_window->captureLog().size();
    // Contains markup on purpose. The log must keep the line unchanged, and the log window must
    // show the tags as plain characters instead of making the text bold.
    const QString line = QStringLiteral("line <b>1</b>");
    if (kind == QLatin1String("debug"))
        m_dock->emitAddDebugLogMsg(line);
    else if (kind == QLatin1String("message"))
        m_dock->emitAddLogMsg(line);
    else
        m_dock->emitAddErrorLogMsg(line);
    QFETCH(bool, reachesLog);
    QCOMPARE(m_window->captureLog().size(), before + (reachesLog ? 1 : 0));
    if (reachesLog)
        QCOMPARE(m_window->captureLog().constLast(), line);
    QFETCH(bool, opensLog);
    // May be null when no log window has been opened, which counts as not visible. Of the three
    // kinds, an error is the one that must bring the window up.
    QDialog *log = m_window->captureLogWindow();
    QCOMPARE(log && log->isVisible(), opensLog);
    if (opensLog)
        QVERIFY(log->findChild<QPlainTextEdit *>()->toPlainText().endsWith(line));
}

// The rules without a camera: a camera is needed for trigger 0 or image source 0.
void TestDockWidgetCapture::enabling_data()
{
    QTest::addColumn<int>("trigger");
    QTest::addColumn<int>("source");
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("startEnabled");
    QTest::addColumn<QString>("tableTip");
    QTest::addColumn<QString>("tableIcon");

    // Compared as text with the button's zvIcon property, since icons themselves cannot be
    // compared.
    const QString on = QStringLiteral("://images/connect_on.png");
    const QString off = QStringLiteral("://images/connect_off.png");
    const QString pending = QStringLiteral("://images/connect_pending.png");
    QTest::newRow("no host") << 1 << 1 << "none" << false << "Connect Turntable" << off;
    // Trigger 1 and source 1 do without a camera, so in this row and the one above the table alone
    // decides whether a capture can start.
    QTest::newRow("table and folder, connected") << 1 << 1 << "connected" << true << "Disconnect Turntable" << on;
    QTest::newRow("manual, manual, connected") << 2 << 2 << "connected" << true << "Disconnect Turntable" << on;
    QTest::newRow("PTP trigger needs a camera") << 0 << 1 << "connected" << false << "Disconnect Turntable" << on;
    QTest::newRow("PTP source needs a camera") << 1 << 0 << "connected" << false << "Disconnect Turntable" << on;
    // A host that is loaded but not connected is a state of its own: the button then offers to
    // unload, with the pending icon, and Start Capture stays disabled. A script with a syntax
    // error ends in the same state.
    QTest::newRow("loaded, not connected") << 1 << 1 << "pending" << false << "Unload Turntable" << pending;
    QTest::newRow("failing script") << 1 << 1 << "broken" << false << "Unload Turntable" << pending;
}

void TestDockWidgetCapture::enabling()
{
    QFETCH(int, trigger);
    QFETCH(int, source);
    QFETCH(QString, host);
    // Both modes are stored before the window opens, since the first state of the buttons already
    // depends on them.
    QSettings().setValue(QStringLiteral("capture/triggermode"), trigger);
    QSettings().setValue(QStringLiteral("capture/downloadmode"), source);
    if (host == QLatin1String("none"))
        openWindow();
    else if (host == QLatin1String("broken"))
        loadScript("function exConnect( {");
    else
        loadScript(tableScript(host == QLatin1String("connected"), false));
    // By object name, as its tooltip differs from row to row.
    auto *table = m_dock->findChild<QPushButton *>(QStringLiteral("connectTurntable"));
    QTEST(table->toolTip(), "tableTip");
    QTEST(table->property("zvIcon").toString(), "tableIcon");
    QTEST(button(QStringLiteral("Start Capture"))->isEnabled(), "startEnabled");
    // The script can be changed only while no host exists, even when the loaded script is broken.
    QCOMPARE(m_dock->findChild<QComboBox *>(QStringLiteral("scripts"))->isEnabled(), host == QLatin1String("none"));
    if (host != QLatin1String("none")) {
        QVERIFY(m_window->turntableControlPanel(m_dock->turntableControl));
        QVERIFY(button(QStringLiteral("Toggle Turntable Controls Panel"))->isEnabled());
        // Pressing the button again unloads: the panel goes, then the host.
        ZvTurntableControl *before = m_dock->turntableControl;
        QTest::mouseClick(table, Qt::LeftButton);
        QVERIFY(!m_dock->turntableControl);
        QVERIFY(!m_window->turntableControlPanel(before));
        QCOMPARE(table->toolTip(), QStringLiteral("Connect Turntable"));
        QVERIFY(!button(QStringLiteral("Toggle Turntable Controls Panel"))->isEnabled());
    }
}

void TestDockWidgetCapture::emptySelector()
{
    openWindow();
    QPushButton *table = button(QStringLiteral("Connect Turntable"));
    // The script folder is empty, so there is no script to load. The press still creates a host
    // and its panel, and a second press takes the host away again.
    QTest::mouseClick(table, Qt::LeftButton);
    QVERIFY(m_dock->turntableControl);
    QVERIFY(m_window->turntableControlPanel(m_dock->turntableControl));
    // Nothing was loaded: the buttons are as they were.
    QCOMPARE(table->toolTip(), QStringLiteral("Connect Turntable"));
    QVERIFY(!button(QStringLiteral("Start Capture"))->isEnabled());
    QTest::mouseClick(table, Qt::LeftButton);
    QVERIFY(!m_dock->turntableControl);
}

void TestDockWidgetCapture::quickShootNeedsEntry()
{
    for (const bool entry : { true, false }) {
        loadScript(tableScript(true, entry));
        QCOMPARE(button(QStringLiteral("Start Quick Shoot"))->isVisible(), entry);
        // Needed before the next round: openWindow() builds the new window before reset() deletes
        // the old one, so without this line two windows would exist for a moment.
        m_window.reset();
    }
}

void TestDockWidgetCapture::quickShootReminder()
{
    QSettings().setValue(QStringLiteral("capture/triggermode"), 1);
    QSettings().setValue(QStringLiteral("capture/downloadmode"), 2);
    openWindow();
    int reminders = 0;
    bool tick = false;
    // Answers the dialogs without a user. Message boxes get Ok and are not counted, so the counter
    // covers the reminder alone. The variables are captured by reference, which lets the test
    // change the answer between calls.
    ZvModalSeam::setHandler([&](QDialog *dialog) {
        if (qobject_cast<QMessageBox *>(dialog))
            return int(QMessageBox::Ok);
        ++reminders;
        // Ticked before accept(), so the box is already set when the caller looks at the closed
        // dialog.
        if (tick)
            dialog->findChild<QCheckBox *>()->setChecked(true);
        dialog->accept();
        return int(QDialog::Accepted);
    });
    // The calls go to the dock directly, since no table is loaded. Two calls give two reminders;
    // the third ticks the box and makes three; the fourth stays silent, so the count remains 3.
    m_dock->doQuickShoot();
    m_dock->doQuickShoot();
    QCOMPARE(reminders, 2);
    tick = true;
    m_dock->doQuickShoot();
    QCOMPARE(reminders, 3);
    m_dock->doQuickShoot();
    QCOMPARE(reminders, 3);
    QVERIFY(QSettings().value(QStringLiteral("ignoremessage/quickshoottrigger")).toBool());
    // A watched folder needs no trigger cable: no reminder.
    QSettings().remove(QStringLiteral("ignoremessage/quickshoottrigger"));
    // The stored "do not remind" flag was removed just before, so the silence that follows can
    // come only from the download mode.
    QSettings().setValue(QStringLiteral("capture/downloadmode"), 1);
    m_dock->doQuickShoot();
    QCOMPARE(reminders, 3);
    // Both buttons come back whatever the outcome.
    QVERIFY(button(QStringLiteral("Start Quick Shoot"))->isEnabled());
    QVERIFY(button(QStringLiteral("Start Capture"))->isEnabled());
}

void TestDockWidgetCapture::pauseResumeAbort()
{
    useManualRun();
    loadScript(tableScript(true, false));
    const ZvObjectProjectSPtr project = m_window->objectProject();
    project->init(36, 1, 1, 1);
    QPushButton *start = button(QStringLiteral("Start Capture"));
    QPushButton *pause = button(QStringLiteral("Pause"));
    QPushButton *step = button(QStringLiteral("Single Step"));
    QTest::mouseClick(start, Qt::LeftButton);
    // The run exists as soon as the click returns; no waiting is needed for that.
    ZvTurntableSequence *sequence = project->captureSequence;
    QVERIFY(sequence);
    QVERIFY(!start->isEnabled());
    QVERIFY(pause->isEnabled());
    QTest::mouseClick(pause, Qt::LeftButton);
    // The button changes to Resume at once, while the run itself reports Paused only later. That
    // is why the tooltip is compared directly and the state is polled.
    QCOMPARE(pause->toolTip(), QStringLiteral("Resume"));
    QVERIFY(step->isEnabled());
    QTRY_COMPARE(sequence->seqState(), ZvTurntableSequence::Paused);
    QTest::mouseClick(pause, Qt::LeftButton);
    QCOMPARE(pause->toolTip(), QStringLiteral("Pause"));
    QVERIFY(!step->isEnabled());
    QTest::mouseClick(pause, Qt::LeftButton);
    QCOMPARE(pause->toolTip(), QStringLiteral("Resume"));
    // Single Step is meant for a paused run, so the second pause has to be complete before the
    // position is noted.
    QTRY_COMPARE(sequence->seqState(), ZvTurntableSequence::Paused);
    const int before = sequence->imagePosition.asIndex();
    QTest::mouseClick(step, Qt::LeftButton);
    QTRY_VERIFY(sequence->imagePosition.asIndex() != before);
    QTest::mouseClick(button(QStringLiteral("Abort Capture")), Qt::LeftButton);
    // Reads the variable that exAbort() sets in the script, which proves that the abort reached
    // the table and not only the run.
    QVERIFY(m_dock->turntableControl->scriptEngine()->evaluate(QStringLiteral("aborted")).toBool());
    QTRY_COMPARE(sequence->seqState(), ZvTurntableSequence::Aborted);
    QVERIFY(start->isEnabled());
    QVERIFY(!pause->isEnabled());
    QVERIFY(!step->isEnabled());
    // After the abort the dock must be ready for a new run: start enabled, pause and step
    // disabled, and the status naming the outcome.
    QCOMPARE(m_dock->findChild<QLabel *>(QStringLiteral("status"))->text(), QStringLiteral("Aborted"));
}

void TestDockWidgetCapture::missingDevices_data()
{
    QTest::addColumn<int>("trigger");
    QTest::addColumn<bool>("withTable");
    QTest::addColumn<QString>("box");
    // A recorded box reads "title|text", so this one has an empty title and the next is titled
    // "Warning".
    QTest::newRow("no camera") << 0 << true << "|No camera connected!";
    QTest::newRow("no turntable") << 1 << false << "Warning|No turntable connected!";
}

void TestDockWidgetCapture::missingDevices()
{
    QFETCH(int, trigger);
    QFETCH(bool, withTable);
    QSettings().setValue(QStringLiteral("capture/triggermode"), trigger);
    QSettings().setValue(QStringLiteral("capture/downloadmode"), 1);
    if (withTable)
        loadScript(tableScript(true, false));
    else
        openWindow();
    // Drops whatever opening the window or loading the script may have recorded, leaving the boxes
    // of the call below.
    m_scope->boxes.clear();
    // Called directly, because Start Capture is disabled while a device is missing and a click
    // would never reach the check.
    m_dock->doSequence();
    // Joined with a semicolon, so a second, unexpected box would show up in the comparison too.
    QTEST(m_scope->boxes.join(QLatin1Char(';')), "box");
    QVERIFY(!m_window->objectProject()->captureSequence);
}

void TestDockWidgetCapture::folderThatCannotBeMade()
{
    QSettings().setValue(QStringLiteral("capture/triggermode"), 1);
    QSettings().setValue(QStringLiteral("capture/downloadmode"), 1);
    QTemporaryDir dir;
    const QString plain = dir.filePath(QStringLiteral("plain"));
    QVERIFY(writeTestFile(plain, "x"));
    // A folder below a plain file cannot be created whatever the user's rights are, which makes
    // the failure dependable on every platform.
    const QString folder = plain + QStringLiteral("/capture");
    QSettings().setValue(QStringLiteral("capture/lastimagepath"), folder);
    loadScript(tableScript(true, false));
    // The new project has no folder of its own: the setting is the fallback.
    m_scope->boxes.clear();
    m_dock->doSequence();
    QCOMPARE(m_scope->boxes.size(), 1);
    // The message shows the path in the platform's own notation, so the expected text is converted
    // in the same way.
    QVERIFY2(m_scope->boxes.at(0).contains(QDir::toNativeSeparators(folder)), qPrintable(m_scope->boxes.at(0)));
    QVERIFY(!m_window->objectProject()->captureSequence);

    // With a folder that can be made, the run is built there.
    QSettings().setValue(QStringLiteral("capture/lastimagepath"), dir.filePath(QStringLiteral("made/here")));
    // Goes straight to the step that builds the run, past the checks of doSequence(). Neither
    // "made" nor "here" exists yet, so both levels have to be created.
    m_dock->createSequence();
    QVERIFY(m_window->objectProject()->captureSequence);
    QCOMPARE(m_window->objectProject()->captureSequence->captureFolder, dir.filePath(QStringLiteral("made/here")));
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("made/here"))).isDir());
}

// Renaming would overwrite files of the project folder: No leaves everything as it was.
void TestDockWidgetCapture::overwriteQuestion()
{
    QSettings().setValue(QStringLiteral("capture/triggermode"), 1);
    QSettings().setValue(QStringLiteral("capture/downloadmode"), 2);
    QSettings().setValue(QStringLiteral("capture/renamefiles"), true);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.rdvx"));
    QVERIFY(writeGridProject(path, 36, 1, 1));
    // Has the form of a name that renaming would produce for this project, so a run would replace
    // it. The content "kept" shows later whether the file was touched.
    QVERIFY(writeTestFile(dir.filePath(QStringLiteral("image_005.jpg")), "kept"));
    loadScript(tableScript(true, false));
    QVERIFY(m_window->openProjectFile(path, false));
    QStringList questions;
    // Captured by reference in the handler, so assigning another button here changes the next
    // reply.
    int answer = QMessageBox::No;
    ZvModalSeam::setHandler([&](QDialog *dialog) {
        auto *box = qobject_cast<QMessageBox *>(dialog);
        questions << (box ? box->windowTitle() + QLatin1Char('|') + box->text() : dialog->windowTitle());
        return answer;
    });
    QPushButton *start = button(QStringLiteral("Start Capture"));
    // Answering No must leave no run behind, the file unchanged and the buttons as before the
    // click.
    QTest::mouseClick(start, Qt::LeftButton);
    QCOMPARE(questions.size(), 1);
    QVERIFY2(questions.at(0).startsWith(QStringLiteral("Warning|There are images in the project directory")),
             qPrintable(questions.at(0)));
    QVERIFY(!m_window->objectProject()->captureSequence);
    QCOMPARE(readTestFile(dir.filePath(QStringLiteral("image_005.jpg"))), QByteArray("kept"));
    QVERIFY(start->isEnabled());
    QVERIFY(!button(QStringLiteral("Pause"))->isEnabled());

    answer = QMessageBox::Yes;
    QTest::mouseClick(start, Qt::LeftButton);
    QCOMPARE(questions.size(), 2);
    ZvTurntableSequence *sequence = m_window->objectProject()->captureSequence;
    QVERIFY(sequence);
    QVERIFY(button(QStringLiteral("Pause"))->isEnabled());
    // Yes starts a real run. It has to be aborted and finished before Start Capture can be pressed
    // for the last case.
    m_dock->sequenceAbort();
    QTRY_COMPARE(sequence->seqState(), ZvTurntableSequence::Aborted);

    // Without renaming nothing is overwritten, and nothing is asked.
    QSettings().setValue(QStringLiteral("capture/renamefiles"), false);
    QTest::mouseClick(start, Qt::LeftButton);
    // Still 2: the file is there as before, so the missing question is due to the renaming setting
    // alone.
    QCOMPARE(questions.size(), 2);
    m_dock->sequenceAbort();
}

// Where a run stores its images: the project's folder, else the folder of its first image, else
// the last capture folder, else the user's pictures folder.
void TestDockWidgetCapture::captureFolderFallback_data()
{
    QTest::addColumn<QString>("source");
    QTest::newRow("saved project") << "saved";
    QTest::newRow("unsaved, with an image") << "images";
    QTest::newRow("unsaved, last capture folder") << "setting";
    QTest::newRow("nothing to go by") << "pictures";
}

void TestDockWidgetCapture::captureFolderFallback()
{
    QFETCH(QString, source);
    QSettings().setValue(QStringLiteral("capture/triggermode"), 1);
    QSettings().setValue(QStringLiteral("capture/downloadmode"), 2);
    QTemporaryDir dir;
    // Set for the saved project and the project with an image as well. Those rows therefore also
    // prove that their own folder comes before the setting; only the last row has nothing to fall
    // back on but the pictures folder.
    if (source != QLatin1String("pictures"))
        QSettings().setValue(QStringLiteral("capture/lastimagepath"), dir.filePath(QStringLiteral("last")));
    loadScript(tableScript(true, false));
    const ZvObjectProjectSPtr project = m_window->objectProject();
    project->init(36, 1, 1, 1);
    QString expected;
    if (source == QLatin1String("saved")) {
        const QString path = dir.filePath(QStringLiteral("project/p.rdvx"));
        QVERIFY(writeGridProject(path, 36, 1, 1));
        // The run is read further down through the project pointer taken before this load, so
        // opening a file has to fill the window's existing project object and not swap it for
        // another.
        QVERIFY(m_window->openProjectFile(path, false));
        expected = dir.filePath(QStringLiteral("project"));
    } else if (source == QLatin1String("images")) {
        const QString shot = dir.filePath(QStringLiteral("shots/a.jpg"));
        QVERIFY(writeTestFile(shot, "x"));
        // Giving the first image a file is enough: the project stays unsaved, and the folder of
        // that file becomes the one to use.
        project->image(0)->fileName = shot;
        expected = dir.filePath(QStringLiteral("shots"));
    } else if (source == QLatin1String("setting")) {
        expected = dir.filePath(QStringLiteral("last"));
    } else {
        expected = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    }
    // Noted before the run is built, because building it creates a missing folder. One of the rows
    // points at a real folder of the user.
    const bool existed = QFileInfo::exists(expected);
    m_dock->createSequence();
    ZvTurntableSequence *sequence = project->captureSequence;
    QVERIFY(sequence);
    // Both sides are normalized, so a doubled or trailing separator makes no difference.
    QCOMPARE(QDir::cleanPath(sequence->captureFolder), QDir::cleanPath(expected));
    QVERIFY(QFileInfo(expected).isDir());
    // The user's own folder is left as it was found.
    if (!existed)
        QDir().rmdir(expected);
}

void TestDockWidgetCapture::delaysAndRows_data()
{
    QTest::addColumn<double>("pre");
    QTest::addColumn<double>("post");
    QTest::addColumn<bool>("multirow");
    QTest::addColumn<int>("preMs");
    QTest::addColumn<int>("postMs");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("offsetRow");
    QTest::addColumn<int>("states");
    QTest::addColumn<int>("offsetState");
    // Delays are stored in seconds and used in whole milliseconds: 0.0004 s is 0.4 ms and rounds
    // to 0, and 1.5 s is 1500 ms. Without exMultirow() the run covers a single row, and the chosen
    // second row becomes offset 1.
    QTest::newRow("rounded, one row at a time") << 0.0004 << 1.5 << false << 0 << 1500 << 1 << 1 << 1 << 0;
    // 0.0005 s is exactly half a millisecond and must round up to 1. A table with exMultirow()
    // moves through the three rows itself, so the run has 3 rows and starts at offset 0, whatever
    // row is selected.
    QTest::newRow("half a millisecond, multi-row table") << 0.0005 << 0.0 << true << 1 << 0 << 3 << 0 << 1 << 0;
    // States are taken one at a time with either kind of table. The second state, 2 in the spin
    // box, becomes offset 1.
    QTest::newRow("the second of three states") << 0.0 << 0.0 << false << 0 << 0 << 1 << 1 << 3 << 1;
    QTest::newRow("multi-row table, third state") << 0.0 << 0.0 << true << 0 << 0 << 3 << 0 << 3 << 2;
}

void TestDockWidgetCapture::delaysAndRows()
{
    QFETCH(double, pre);
    QFETCH(double, post);
    QFETCH(bool, multirow);
    QSettings().setValue(QStringLiteral("capture/triggermode"), 1);
    QSettings().setValue(QStringLiteral("capture/downloadmode"), 1);
    QSettings().setValue(QStringLiteral("capture/pretriggerdelay"), pre);
    QSettings().setValue(QStringLiteral("capture/posttriggerdelay"), post);
    QTemporaryDir dir;
    QSettings().setValue(QStringLiteral("capture/lastimagepath"), dir.path());
    loadScript(tableScript(true, false, multirow));
    const ZvObjectProjectSPtr project = m_window->objectProject();
    QFETCH(int, states);
    project->init(36, 3, states, 1);
    // The signal sets the ranges of the spin boxes. Without it the values set below would be cut
    // to the old maximum.
    emit project->dimensionsChanged();
    QCOMPARE(m_dock->findChild<QGroupBox *>(QStringLiteral("rowState"))->isVisible(), true);
    // The spin boxes count from 1 and the offsets from 0: 2 here means offset row 1, and the state
    // box gets offsetState + 1 for the same reason.
    m_dock->findChild<QSpinBox *>(QStringLiteral("row"))->setValue(2);
    QFETCH(int, offsetState);
    m_dock->findChild<QSpinBox *>(QStringLiteral("state"))->setValue(offsetState + 1);
    m_dock->createSequence();
    ZvTurntableSequence *sequence = project->captureSequence;
    QVERIFY(sequence);
    QTEST(sequence->preTriggerDelay, "preMs");
    QTEST(sequence->postTriggerDelay, "postMs");
    QTEST(sequence->imagePosition.rows(), "rows");
    QTEST(sequence->offsetPosition.row(), "offsetRow");
    QCOMPARE(sequence->offsetPosition.state(), offsetState);
    // A run covers one state, even when the project has three; the offset says which one.
    QCOMPARE(sequence->imagePosition.states(), 1);
    QCOMPARE(sequence->imagePosition.columns(), 36);
}

// Connecting opens the camera's panel and installs a camera-only run; pressing again releases it.
void TestDockWidgetCapture::cameraRow()
{
    QSettings().setValue(QStringLiteral("capture/renamefiles"), true);
    loadScript(tableScript(true, false));
    QVERIFY(!cameraList.cameras().isEmpty());
    ZvCameraControl *camera = cameraList.cameras().at(0);
    auto *selector = m_dock->findChild<QComboBox *>(QStringLiteral("cameras"));
    QCOMPARE(selector->currentText(), QStringLiteral("%1 (%2)").arg(camera->getModel(), camera->getProtocol()));
    QCOMPARE(selector->count(), cameraList.cameras().size());
    // The pointer is kept, because the tooltip changes to "Disconnect Camera" and a lookup by the
    // old text would fail.
    QPushButton *connectButton = button(QStringLiteral("Connect Camera"));
    // A table is connected, so it is the missing camera that keeps the button disabled.
    QVERIFY(!button(QStringLiteral("Start Capture"))->isEnabled());

    QTest::mouseClick(connectButton, Qt::LeftButton);
    QCOMPARE(m_dock->cameras.at(0).data(), camera);
    QVERIFY(m_window->cameraControlPanel(camera));
    ZvTurntableSequence *sequence = m_window->objectProject()->captureSequence;
    QVERIFY(sequence);
    QCOMPARE(sequence->cameraList(), QList<ZvCameraControl *>{ camera });
    // The run made by connecting has no script host even though a table is loaded. A capture with
    // the table gets its own run when it is started.
    QVERIFY(!sequence->scriptHost());
    QVERIFY(sequence->renameFiles);
    QCOMPARE(connectButton->toolTip(), QStringLiteral("Disconnect Camera"));
    QVERIFY(!selector->isEnabled());
    QVERIFY(button(QStringLiteral("Toggle Camera Controls Panel"))->isEnabled());
    // With the camera the PTP trigger and source are served.
    QVERIFY(button(QStringLiteral("Start Capture"))->isEnabled());

    // The second press must undo each effect of the first: the panel, the camera entry, the locked
    // selector and the enabled buttons.
    QTest::mouseClick(connectButton, Qt::LeftButton);
    QVERIFY(!m_dock->cameras.at(0));
    QVERIFY(!m_window->cameraControlPanel(camera));
    QCOMPARE(connectButton->toolTip(), QStringLiteral("Connect Camera"));
    QVERIFY(selector->isEnabled());
    QVERIFY(!button(QStringLiteral("Toggle Camera Controls Panel"))->isEnabled());
    QVERIFY(!button(QStringLiteral("Start Capture"))->isEnabled());
}

void TestDockWidgetCapture::picturesTurnedOffThread()
{
    openWindow();
    ZvObjectViewer *panel = m_window->viewer();
    ZvObjectImageViewer *shown = panel->imageViewer();
    // The project's own picture comes first, from a worker (slow on a loaded machine); how a late
    // one meets newer frames is the viewer's own test.
    QTRY_VERIFY_WITH_TIMEOUT(panel->shownFrontImage(), 30000);
    // 64 wide and 32 high. Turned by 90 degrees it must appear 32 wide and 64 high, so the size
    // alone tells whether the orientation was applied.
    const QByteArray wide = ZvPtpVirtualCamera::drawJpeg(1, 64, 32);
    m_window->objectProject()->config->imageProcessing->crop->setOrientation(90);
    m_dock->newImage(wide, QStringLiteral("DSC_0001.JPG"));
    // Decoded on the worker: nothing has reached the viewer when the call returns.
    QVERIFY(!shown->image || shown->image->width() != 32);
    QTRY_VERIFY(shown->image && shown->image->width() == 32 && shown->image->height() == 64);

    // Of frames arriving faster than they decode, the newest is shown last.
    m_window->objectProject()->config->imageProcessing->crop->setOrientation(0);
    // The widths are 32 + 16 * i, that is 48, 64, 80, 96 and 112, so the width tells which frame
    // is on screen. The fifth and newest is 112 wide.
    for (int i = 1; i <= 5; ++i)
        m_dock->newLiveViewImageRaw(ZvPtpVirtualCamera::drawJpeg(i, 32 + 16 * i, 32));
    QTRY_VERIFY(shown->image && shown->image->width() == 112);
    m_dock->newImage(QByteArray(), QStringLiteral("empty.jpg"));

    // Without a viewer, frames are dropped.
    m_dock->viewer = nullptr;
    m_dock->newLiveViewImageRaw(wide);
    // Something that must not happen cannot be polled for, so the test allows a fixed time in
    // which a wrongly kept frame would appear. At orientation 0 that frame would be 64 by 32.
    QTest::qWait(200);
    QVERIFY(!shown->image || shown->image->width() != 64 || shown->image->height() != 32);
}

void TestDockWidgetCapture::newestFrameWhenDecodesMeet()
{
    openWindow();
    ZvObjectViewer *panel = m_window->viewer();
    ZvObjectImageViewer *shown = panel->imageViewer();
    QTRY_VERIFY_WITH_TIMEOUT(panel->shownFrontImage(), 30000);
    // Frame 1 is 48 pixels wide, frame 2 is 64 and frame 3 is 80, which identifies them on screen.
    const auto frame = [](int i) { return ZvPtpVirtualCamera::drawJpeg(i, 32 + 16 * i, 32); };
    // Frame 1 waits for a worker of the job pool, frame 2 waits behind it. Not on Qt's global pool:
    // the window's painting borrows its threads and waits for them.
    QThreadPool *pool = zvJobThreadPool;
    // Shared by the blocking jobs, so the semaphore lives until the last of them has ended, even
    // if a check fails and the test returns early.
    const auto gate = std::make_shared<QSemaphore>();
    const int workers = pool->maxThreadCount();
    // One blocking job for each thread: the pool is full, and decoding cannot begin before the
    // gate opens.
    for (int i = 0; i < workers; ++i)
        pool->start([gate] { gate->acquire(); });
    m_dock->newLiveViewImageRaw(frame(1));
    m_dock->newLiveViewImageRaw(frame(2));
    QTest::qWait(100);
    // With all the workers held, frame 1 must not be visible. If it were, the decoding would not
    // be running on this pool and the rest of the test would prove nothing.
    QVERIFY(!shown->image || shown->image->width() != 48);
    gate->release(workers);
    // Frame 1 is decoded and not yet shown when frame 3 comes.
    pool->waitForDone();
    m_dock->newLiveViewImageRaw(frame(3));
    QTRY_VERIFY(shown->image && shown->image->width() == 80);
    // Nothing older follows.
    for (int i = 0; i < 3; ++i) {
        // Each round lets running decodes finish and then delivers their results. Delivery may
        // start another decode, hence more than one round. Width 80 must still be there
        // afterwards.
        pool->waitForDone();
        QCoreApplication::processEvents();
    }
    QCOMPARE(shown->image->width(), 80);
}

void TestDockWidgetCapture::refreshSharedByWindows()
{
    qint64 now = 0;
    // Replaces the time source shared by the docks, so that five-second intervals pass without
    // waiting. It refers to the local variable now and therefore has to be taken out again before
    // this function ends.
    DockWidgetCapture::setRefreshClock([&now] { return now; });
    openWindow();
    DockWidgetCapture *first = m_dock;
    // A second window beside m_window, owned by this test, because the point is that two docks
    // share one schedule.
    WindowPtr second(new DlgObjectMainWindow);
    second->openCapture();
    auto *other = qobject_cast<DockWidgetCapture *>(second->dock(QStringLiteral("capture")));
    QVERIFY(other);
    // The counter is shared by all docks and keeps growing, so only the difference counts.
    const int before = DockWidgetCapture::refreshCount();
    // Both timers are called at eight times, sixteen calls in all, over a little more than twice
    // 5000 ms. Two refreshes are expected. If each dock kept its own time there would be four.
    for (const qint64 t : { 0, 2500, 5000, 5001, 5002, 7000, 10001, 10002 }) {
        now = t;
        first->timer();
        other->timer();
    }
    QCOMPARE(DockWidgetCapture::refreshCount() - before, 2);
    second.reset();
    // An empty function removes the test's clock, after the second window and before the variable
    // it reads goes away.
    DockWidgetCapture::setRefreshClock({});
}

void TestDockWidgetCapture::unloadDuringRunAbortsFirst()
{
    useManualRun();
    loadScript(tableScript(true, false));
    m_window->objectProject()->init(36, 1, 1, 1);
    QTest::mouseClick(button(QStringLiteral("Start Capture")), Qt::LeftButton);
    QPointer<ZvTurntableSequence> sequence = m_window->objectProject()->captureSequence;
    QVERIFY(sequence);
    QTest::mouseClick(button(QStringLiteral("Pause")), Qt::LeftButton);
    QTRY_COMPARE(sequence->seqState(), ZvTurntableSequence::Paused);
    // By object name: with the table connected the tooltip is no longer "Connect Turntable".
    QTest::mouseClick(m_dock->findChild<QPushButton *>(QStringLiteral("connectTurntable")), Qt::LeftButton);
    // The host is gone when the click returns, while the run reports its abort later. The run must
    // therefore not need the table in order to end.
    QVERIFY(!m_dock->turntableControl);
    QTRY_COMPARE(sequence->seqState(), ZvTurntableSequence::Aborted);
    QVERIFY(button(QStringLiteral("Start Capture")) && !button(QStringLiteral("Pause"))->isEnabled());
    // Gives a run that would carry on without its table time to show it. The state must still be
    // Aborted afterwards.
    QTest::qWait(100);
    QCOMPARE(sequence->seqState(), ZvTurntableSequence::Aborted);
}

void TestDockWidgetCapture::cameraChangeDuringRun_data()
{
    QTest::addColumn<bool>("connectedBefore");
    QTest::newRow("disconnect") << true;
    QTest::newRow("connect") << false;
}

// A camera connected or disconnected mid-run ends the run first; a connection replaces the run
// with the camera-only one, and the old run is deleted once it has returned.
void TestDockWidgetCapture::cameraChangeDuringRun()
{
    QFETCH(bool, connectedBefore);
    useManualRun();
    loadScript(tableScript(true, false));
    // Has to come before the start, because connecting installs a run of its own, which Start
    // Capture then replaces.
    if (connectedBefore)
        QTest::mouseClick(button(QStringLiteral("Connect Camera")), Qt::LeftButton);
    QPointer<ZvTurntableSequence> sequence = startPausedRun();
    QVERIFY(sequence);
    // The last state is recorded from the signal. In the connect case the run is deleted soon
    // after it ends, so asking it for its state while polling could come too late.
    int last = -1;
    connect(sequence.data(), &ZvTurntableSequence::stateChanged, this,
            [&last](ZvTurntableSequence::States state) { last = int(state); });
    QTest::mouseClick(button(connectedBefore ? QStringLiteral("Disconnect Camera") : QStringLiteral("Connect Camera")),
                      Qt::LeftButton);
    QTRY_COMPARE(last, int(ZvTurntableSequence::Aborted));
    QCOMPARE(bool(m_dock->cameras.at(0)), !connectedBefore);
    QVERIFY(!button(QStringLiteral("Pause"))->isEnabled());
    QVERIFY(button(QStringLiteral("Start Capture"))->isEnabled());
    if (!connectedBefore) {
        ZvTurntableSequence *now = m_window->objectProject()->captureSequence;
        // The new run must be a different object and have no script host, which marks it as the
        // camera-only one.
        QVERIFY(now && now != sequence.data() && !now->scriptHost());
        QTRY_VERIFY(!sequence);
    }
}

// A connection made from inside the table's own step, while the run waits in it: the run is
// aborted and replaced, and outlives the step it is in.
void TestDockWidgetCapture::replacedInsideItsOwnWait()
{
    useManualRun();
    QByteArray script = tableScript(true, false);
    // This step takes 400 ms and processes events meanwhile, so timers and clicks are handled
    // inside the script call while the run is still waiting for it to return.
    script.replace("function exStep() { return true; }",
                   "function exStep() { var until = Date.now() + 400;"
                   " while (Date.now() < until) { host.processEvents(); sleep(5); } return true; }");
    loadScript(script);
    m_window->objectProject()->init(36, 1, 1, 1);
    QTest::mouseClick(button(QStringLiteral("Start Capture")), Qt::LeftButton);
    QPointer<ZvTurntableSequence> old = m_window->objectProject()->captureSequence;
    QVERIFY(old);
    int last = -1;
    // -1 means that no click is planned, 0 that the timer is set, and later it holds the run's
    // state at the click. The first two keep the handler from planning a second click.
    int stateAtClick = -1;
    bool aliveAfterClick = false;
    connect(old.data(), &ZvTurntableSequence::stateChanged, this, [&](ZvTurntableSequence::States state) {
        last = int(state);
        if (state != ZvTurntableSequence::Moving || stateAtClick >= 0)
            return;
        stateAtClick = 0;
        // 100 ms into a step of 400 ms, which leaves about 300 ms in which the click meets the
        // running script.
        QTimer::singleShot(100, this, [&] {
            stateAtClick = old ? int(old->seqState()) : -1;
            QTest::mouseClick(button(QStringLiteral("Connect Camera")), Qt::LeftButton);
            // Read immediately after the click: the run is still further up the call stack, so
            // deleting it there would pull it away from under its own step.
            aliveAfterClick = !old.isNull();
        });
    });
    QTRY_VERIFY(aliveAfterClick);
    // Proves that the click really fell inside the step; otherwise the test would pass without
    // having tried the case.
    QCOMPARE(stateAtClick, int(ZvTurntableSequence::Moving));
    // Once the step has returned, the old run must be deleted after all, having reported Aborted
    // last.
    QTRY_VERIFY(!old);
    QCOMPARE(last, int(ZvTurntableSequence::Aborted));
    ZvTurntableSequence *now = m_window->objectProject()->captureSequence;
    QVERIFY(now && !now->scriptHost());
    QVERIFY(m_dock->cameras.at(0));
}

// With live view on, each tick of the dock's 50 ms timer asks the camera for one frame.
void TestDockWidgetCapture::liveViewTick()
{
    openWindow();
    auto *selector = m_dock->findChild<QComboBox *>(QStringLiteral("cameras"));
    ZvPtpCameraControlUsb *nikon = nullptr;
    for (int i = 0; i < cameraList.cameras().size(); ++i) {
        auto *camera = qobject_cast<ZvPtpCameraControlUsb *>(cameraList.cameras().at(i));
        if (camera && camera->virtualCamera()->profile() == ZvPtpVirtualCamera::Profile::Nikon) {
            nikon = camera;
            // The selector lists the cameras in the order of the camera list, so the list index
            // also selects the entry.
            selector->setCurrentIndex(i);
        }
    }
    QVERIFY(nikon);
    QTest::mouseClick(button(QStringLiteral("Connect Camera")), Qt::LeftButton);
    QCOMPARE(m_dock->cameras.at(0).data(), nikon);
    // The session opens in the background, and live view needs it, so the test waits before going
    // on.
    QTRY_VERIFY(nikon->sessionReady());
    QTimer *tick = nullptr;
    // Identifies the dock's timer by its interval and activity, looking at direct children only,
    // so that timers of nested widgets do not count.
    for (QTimer *timer : m_dock->findChildren<QTimer *>(Qt::FindDirectChildrenOnly)) {
        if (timer->interval() == 50 && timer->isActive())
            tick = timer;
    }
    QVERIFY(tick);
    // From here on the ticks come from the test's own calls, which makes the number of requests
    // exact.
    tick->stop();
    const auto frameRequests = [nikon] {
        // Counts how often the camera has received operation 0x9203. The test compares
        // differences, so earlier requests do not matter.
        return int(nikon->virtualCamera()->receivedOperations().count(quint16(0x9203)));
    };
    const int before = frameRequests();
    // Before live view has started, ticks must not reach the camera. The fixed wait is there
    // because there is nothing to poll for.
    m_dock->timer();
    m_dock->timer();
    QTest::qWait(100);
    QCOMPARE(frameRequests(), before);

    nikon->startLiveView();
    QTRY_VERIFY(nikon->inLiveView());
    QSignalSpy frames(nikon, &ZvCameraControl::newLiveViewImageRaw);
    for (int i = 1; i <= 4; ++i) {
        // Waits for each frame before the next tick, so no tick falls while a request is still
        // open. Four ticks then mean four requests and four frames.
        m_dock->timer();
        QTRY_COMPARE(frames.size(), i);
    }
    QCOMPARE(frameRequests(), before + 4);
    // Live view off again: the ticks ask nothing.
    nikon->stopLiveView();
    QVERIFY(!nikon->inLiveView());
    // The counters must stand still after the stop: a frame or a request arriving now would have
    // come from this tick.
    m_dock->timer();
    QTest::qWait(100);
    QCOMPARE(frameRequests(), before + 4);
    QCOMPARE(frames.size(), 4);
}

// Closing the window ends the run, unloads the script and closes the camera's session.
void TestDockWidgetCapture::closingEndsRun()
{
    useManualRun();
    loadScript(tableScript(true, false));
    auto *camera = qobject_cast<ZvPtpCameraControlUsb *>(cameraList.cameras().value(0));
    QVERIFY(camera);
    QTest::mouseClick(button(QStringLiteral("Connect Camera")), Qt::LeftButton);
    QTRY_VERIFY(camera->sessionReady());
    QPointer<ZvTurntableSequence> sequence = startPausedRun();
    QVERIFY(sequence);
    // Recorded from the signal, so the final state is known even if the run is deleted before the
    // test looks.
    int last = -1;
    connect(sequence.data(), &ZvTurntableSequence::stateChanged, this,
            [&last](ZvTurntableSequence::States state) { last = int(state); });
    QPointer<ZvTurntableControl> host = m_dock->turntableControl;
    // Clears the earlier operations, so that the CloseSession request, 0x1003 in PTP, found at the
    // end can come only from closing the window.
    camera->virtualCamera()->clearRecords();
    // Closing does not delete the window here: m_window still owns it, so the dock's pointers can
    // be checked afterwards and must all be empty.
    QVERIFY(m_window->close());
    QTRY_COMPARE(last, int(ZvTurntableSequence::Aborted));
    QVERIFY(!host);
    QVERIFY(!m_dock->turntableControl);
    QVERIFY(!m_dock->cameras.at(0));
    QVERIFY(!camera->sessionReady());
    QVERIFY(camera->virtualCamera()->receivedOperations().contains(quint16(0x1003)));
}

// The run the dock made last is not the project's: it goes with the window.
void TestDockWidgetCapture::deletedWindowDeletesTheRun()
{
    openWindow();
    QTest::mouseClick(button(QStringLiteral("Connect Camera")), Qt::LeftButton);
    // Connecting alone has installed this run; no capture is started. The guarded pointer shows
    // whether it is deleted.
    const QPointer<ZvTurntableSequence> sequence = m_window->objectProject()->captureSequence;
    QVERIFY(sequence);
    m_window.reset();
    // The dock went with the window, so the borrowed pointer is cleared at once.
    m_dock = nullptr;
    QTRY_VERIFY(!sequence);
}

// Qt Test runs the slots in the order in which they are declared, so this one has to stay at the
// end of the list: a test after it would no longer find the first camera.
void TestDockWidgetCapture::cameraUnplugged()
{
    openWindow();
    auto *camera = qobject_cast<ZvPtpCameraControlUsb *>(cameraList.cameras().value(0));
    QVERIFY(camera);
    QTest::mouseClick(button(QStringLiteral("Connect Camera")), Qt::LeftButton);
    QVERIFY(m_window->cameraControlPanel(camera));
    // Copied now, because the camera may not be usable once the refresh has dropped it, and the
    // expected log line needs the name.
    const QString model = camera->getModel();
    const int lines = m_window->captureLog().size();
    camera->virtualCamera()->unplug();
    // Refreshes the list by hand instead of waiting for the dock's regular refresh to notice the
    // loss.
    cameraList.refresh();
    QTRY_VERIFY(!m_dock->cameras.at(0));
    // The camera pointer serves only as a key for the lookup here and is not followed.
    QVERIFY(!m_window->cameraControlPanel(camera));
    QVERIFY(!button(QStringLiteral("Toggle Camera Controls Panel"))->isEnabled());
    // The dock must return to its unconnected state by itself, as if the user had pressed
    // Disconnect Camera.
    QCOMPARE(button(QStringLiteral("Connect Camera"))->toolTip(), QStringLiteral("Connect Camera"));
    // Looks only at lines added since the unplugging, so an earlier message cannot satisfy the
    // check.
    QVERIFY(m_window->captureLog().mid(lines).contains(QStringLiteral("Camera %1 was disconnected").arg(model)));
}

int main(int argc, char **argv)
{
    // The virtual PTP cameras are the only cameras the list finds; the Nikon one has live view.
    qputenv("RUNDIVO_SIMULATED_CAMERAS", "ptp,ptp-nikon");
    TestApplication app(argc, argv);
    // Has to be set before the tests open their windows, which reach the application through this
    // pointer.
    zvApp = &app;
    TestDockWidgetCapture test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_dockwidgetcapture.moc"
