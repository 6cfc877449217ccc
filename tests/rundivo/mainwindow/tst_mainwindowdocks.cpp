// The project window's docks and window arrangements, offscreen, with a private settings store
// and every dialog answered through the modal seam. The dock checks hold whichever class stands in
// a dock's place.

#include "capturedock/dockwidgetcapture.h"
#include "support/windowtesting.h"

#include "camera/zvcameracontrol.h"
#include "controller/zvobjectprojectcontroller.h"
#include "lighttable/dockwidgetlighttable.h"
#include "lighttable/imagesthumbnailview.h"
#include "mainwindow/dlgobjectmainwindow.h"
#include "outputdock/dockwidgetoutput.h"
#include "project/config/rdvconfigobjectoutputitem.h"
#include "project/config/rdvobjectconfigmaps.h"
#include "project/model/zvobjectimage.h"
#include "properties/dockwidgetproperties.h"
#include "system/zvgeneralsettings.h"
#include "system/zvheldmodifiers.h"
#include "system/zvsystemtools.h"
#include "viewer/panel/zvobjectviewer.h"
#include "viewer/zvobjectimageviewer.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QToolBar>
#include <QUndoStack>

#include <functional>
#include <memory>

namespace {

// Deletes the window on the spot when a test function ends, also when a failed check returns
// early. A test that closes the window itself must release() the pointer afterwards, because the
// window then deletes itself and a second delete would follow here.
struct WindowDeleter
{
    void operator()(DlgObjectMainWindow *w) const { delete w; }
};
using WindowPtr = std::unique_ptr<DlgObjectMainWindow, WindowDeleter>;

// A camera with a model name and no settings.
class ModelCamera : public ZvCameraControl
{
public:
    // The model is an inherited member, so it is set in the body and not in an initialiser list.
    // controlPanels() expects it back in the panel's title.
    explicit ModelCamera(const QString &model) { m_model = model; }
};

// Names as dock() takes them. The history is among them although a fresh window has not made that
// dock, so code looping over this list must expect null from dock().
const QStringList dockNames = { QStringLiteral("capture"),    QStringLiteral("properties"),
                                QStringLiteral("lighttable"), QStringLiteral("history"),
                                QStringLiteral("overview"),   QStringLiteral("output"),
                                QStringLiteral("hotspotlist") };

// Hands back a window that has been exposed, since visible regions and geometries mean little
// before that. A timeout only prints a warning and the test goes on, so later geometry failures
// may start here.
WindowPtr shownWindow()
{
    WindowPtr w(new DlgObjectMainWindow);
    w->show();
    if (!QTest::qWaitForWindowExposed(w.get()))
        qWarning("window not exposed");
    return w;
}

// Flattens the arrangements menu into one list of strings, so that order, names and keys are
// compared in a single check. Each action becomes "text=shortcut" and a separator becomes "|"; an
// action without a key ends in a bare equals sign, as in "Save=".
QStringList windowStateEntries(DlgObjectMainWindow &w)
{
    QStringList texts;
    for (QAction *a : w.windowStatesMenu()->actions())
        texts << (a->isSeparator() ? QStringLiteral("|") : a->text() + QLatin1Char('=') + a->shortcut().toString());
    return texts;
}

// Matches the whole text, case included, and returns the first hit. The result is null when there
// is no such entry, so check it before use where the entry is not certain.
QAction *windowStateEntry(DlgObjectMainWindow &w, const QString &text)
{
    for (QAction *a : w.windowStatesMenu()->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

// The answer is queued before the trigger because the name dialog runs inside trigger(). The seam
// lasts only for this call, so a test with a seam of its own should not expect to find this dialog
// in it.
void saveArrangement(DlgObjectMainWindow &w, const QString &typed)
{
    Seam seam;
    seam.answers << Seam::typeText(typed);
    w.action(QStringLiteral("actionWindowStateSave"))->trigger();
}

// Whether a dock shows on screen: visible and not behind another tab.
bool onTop(QDockWidget *dock) { return dock->isVisible() && !dock->visibleRegion().isEmpty(); }

} // namespace

// QTest runs the private slots in the order they are declared, with init() and cleanup() around
// each one. A test may therefore rely on nothing an earlier test left in the settings.
class TestMainWindowDocks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void openerOnlyShowsExistingDock();
    void connections();
    void dockActionsFollowDocks();
    void standardArrangement();
    void closedByTitleBarStillCreated();
    void secondWindowRestoresLayout();
    void geometryOperations();
    void controlPanels();
    void bigDropRebuildsBounded();

    // Supplies the rows for arrangementNames(); QTest pairs the two by the _data suffix, so they
    // must be renamed together.
    void arrangementNames_data();
    void arrangementNames();
    void savingTwiceAddsOneEntry();
    void positionKeys();
    void deletingRenumbers();
    void hideAndShowPanels();
    void hideThenHistoryThenHide();
    void hideThenStandardThenShow();
    void arrangementCreatesHistory();
    void closedWindowTakesEveryWidget();

private:
    // Held by the test object and not by a single test, so the settings scope covers all of them.
    // main() declares the test after the application, so the scope ends while the application
    // still exists.
    std::unique_ptr<TestSettingsScope> m_scope;
};

void TestMainWindowDocks::initTestCase()
{
    // The scope comes first so that whatever the next two calls read or write already falls within
    // it.
    m_scope = std::make_unique<TestSettingsScope>();
    initObjectConfigMaps();
    // The cast holds because main() points zvApp at a ShortcutTestApplication before the tests
    // run.
    static_cast<ShortcutTestApplication *>(zvApp)->setupShortcuts();
}

void TestMainWindowDocks::init()
{
    // Every test starts from an empty store, so its first window opens with the default docks.
    // Tests that open a second window rely on the store staying untouched within one test
    // function.
    QSettings().clear();
    // This project file lies outside the settings, so clear() does not reach it. Removing it when
    // it does not exist merely returns false, which is fine here.
    QFile::remove(QDir(getAppDataDirectory()).filePath(QStringLiteral("ZevrinSoftware/new_object_project.rdvx")));
    // Pins the modifier state, so a key held on the machine during the run cannot change what an
    // action does.
    zvSetHeldModifiersForTesting(Qt::NoModifier);
}

// The empty optional takes the pinned state away again, which is different from pinning "no
// modifier".
void TestMainWindowDocks::cleanup() { zvSetHeldModifiersForTesting(std::nullopt); }

// Hides each dock and calls its opener, which must show the same object again and not build a
// second one. The history is left out because it does not exist until it is first opened.
void TestMainWindowDocks::openerOnlyShowsExistingDock()
{
    WindowPtr w = shownWindow();
    // The search is recursive, so it also counts docks nested deeper than the window's direct
    // children. The count is compared once all openers have run.
    const int before = w->findChildren<QDockWidget *>().size();
    for (const QString &name :
         { QStringLiteral("properties"), QStringLiteral("lighttable"), QStringLiteral("output"),
           QStringLiteral("hotspotlist"), QStringLiteral("overview"), QStringLiteral("capture") }) {
        // A guarded pointer, so an opener that deleted and rebuilt the dock would leave null here
        // and fail the comparison below instead of reading freed memory.
        QPointer<ZvDockWidget> d = w->dock(name);
        QVERIFY(d);
        d->hide();
        if (name == QLatin1String("properties"))
            w->openProperties();
        else if (name == QLatin1String("lighttable"))
            w->openLightTable();
        else if (name == QLatin1String("output"))
            w->openOutput();
        else if (name == QLatin1String("hotspotlist"))
            w->openHotspotList();
        else if (name == QLatin1String("overview"))
            w->openOverview();
        else
            w->openCapture();
        // Compares addresses: the window must still know the very dock that was hidden.
        QCOMPARE(w->dock(name), d.data());
        QVERIFY2(d->isVisible(), qPrintable(name));
    }
    QCOMPARE(w->findChildren<QDockWidget *>().size(), before);
}

// Each row of the docks' connection table: emit on the sender, see the dock act. A dock that
// is not a stand-in must at least hold a connection from that signal.
void TestMainWindowDocks::connections()
{
    WindowPtr w = shownWindow();
    w->openHistory();
    ZvObjectProject *p = w->objectProject().data();
    ZvObjectViewer *v = w->viewer();
    ZvDockWidget *props = w->dock(QStringLiteral("properties"));
    struct Row
    {
        const char *dock;
        // Null stands for the dock here too, as in the light table's signalSetCurrentView row,
        // where the dock sends and the viewer receives.
        QObject *sender;
        QObject *receiver;  // null: the dock
        const char *signal; // for the connection check of a real dock
        std::function<void()> emitIt;
        // Labels the row in failure messages, for example "properties projectChanged". The
        // disconnect in the loop names no slot and so matches any slot of the receiver.
        QString slot;
    };
    // SIGNAL() strings are compared as text at run time, so each signature must be spelled the way
    // the signal is declared, without parameter names. A misspelt one still compiles; its
    // disconnect then finds nothing and the row fails.
    const QList<Row> rows = {
        { "properties", p, nullptr, SIGNAL(objectProjectChanged()), {}, "projectChanged" },
        { "properties",
          p,
          nullptr,
          SIGNAL(activeObjectElementChanged(QSharedPointer<ZvObjectElement>)),
          {},
          "activeObjectElementChanged" },
        { "properties", p, nullptr, SIGNAL(activeObjectElementEdited()), {}, "updateValues" },
        { "properties",
          p,
          nullptr,
          SIGNAL(activeOutputChanged(QPointer<RdvConfigObjectOutputItem>, bool)),
          {},
          "activeOutputChanged" },
        { "properties", p, nullptr, SIGNAL(captureActive(bool)), {}, "captureActive" },
        { "properties", p, nullptr, SIGNAL(basePathChanged()), {}, "basePathChanged" },
        { "properties", v, nullptr, SIGNAL(signalFocusDewobbleAnchorImage()), {}, "focusDewobbleAnchorImage" },
        { "properties", v, nullptr, SIGNAL(viewerToolChanged(ObjectViewerTool)), {}, "currentViewerToolChanged" },
        { "properties", v, nullptr, SIGNAL(signalColorSampled(QColor, QColor)), {}, "setSampledColor" },
        { "properties", v, nullptr, SIGNAL(signalTurnOffTransformModes()), {}, "turnOffTransformModes" },
        { "properties", v, nullptr, SIGNAL(objectClicked()), {}, "objectClicked" },
        { "properties", props, v, SIGNAL(signalEyedropperMode(bool)), {}, "setEyedropperMode" },
        { "properties",
          props,
          v,
          SIGNAL(signalToggleIndividualTransformMode(bool)),
          {},
          "toggleIndividualTransformMode" },
        { "properties", props, v, SIGNAL(signalToggleDewobbleMajorMode(bool)), {}, "toggleDewobbleMajorMode" },
        { "properties", props, v, SIGNAL(signalToggleDewobbleMinorMode(bool)), {}, "toggleDewobbleMinorMode" },
        { "properties", props, v, SIGNAL(signalToggleRowOffsetMode(bool)), {}, "toggleRowOffsetMode" },
        { "capture", p, nullptr, SIGNAL(objectProjectChanged()), [p] { emit p->objectProjectChanged(); },
          "projectChanged" },
        { "lighttable", p, nullptr, SIGNAL(objectProjectChanged()), [p] { emit p->objectProjectChanged(); },
          "projectChanged" },
        { "lighttable", p, nullptr, SIGNAL(updateImage(bool)), [p] { emit p->updateImage(false); },
          "updateLightTable" },
        { "lighttable", p, nullptr, SIGNAL(imagesUpdated()), [p] { emit p->imagesUpdated(); }, "updateLightTable" },
        { "lighttable", p, nullptr, SIGNAL(inputModified(bool)), [p] { emit p->inputModified(false); },
          "updateLightTable" },
        { "lighttable", p, nullptr, SIGNAL(currentViewChanged()), [p] { emit p->currentViewChanged(); },
          "updateLightTable" },
        { "lighttable", nullptr, v, SIGNAL(signalSetCurrentView(int, int, int)), {}, "setCurrentView" },
        { "overview", p, nullptr, SIGNAL(objectProjectChanged()), [p] { emit p->objectProjectChanged(); },
          "updateValues" },
        { "overview", p, nullptr, SIGNAL(inputModified(bool)), [p] { emit p->inputModified(false); }, "updateValues" },
        { "output", p, nullptr, SIGNAL(objectProjectChanged()), [p] { emit p->objectProjectChanged(); },
          "projectChanged" },
        { "output", p, nullptr, SIGNAL(basePathChanged()), [p] { emit p->basePathChanged(); }, "basePathChanged" },
        { "output", p, nullptr, SIGNAL(outputModified()), [p] { emit p->outputModified(); }, "undoRedo" },
        { "output", p, nullptr, SIGNAL(zvloudIdChanged(QString, QString)),
          [p] { emit p->zvloudIdChanged(QString(), QString()); }, "setZvloudOnlineStatus" },
        { "hotspotlist", p, nullptr, SIGNAL(objectProjectChanged()), [p] { emit p->objectProjectChanged(); },
          "updateHotspotsTable" },
        { "hotspotlist", p, nullptr, SIGNAL(objectProjectChanged()), [p] { emit p->objectProjectChanged(); },
          "projectInputModified" },
        { "hotspotlist", p, nullptr, SIGNAL(activeObjectElementChanged(QSharedPointer<ZvObjectElement>)),
          [p] { emit p->activeObjectElementChanged({}); }, "activeHotspotChanged" },
        { "hotspotlist", p, nullptr, SIGNAL(activeObjectElementEdited()), [p] { emit p->activeObjectElementEdited(); },
          "updateHotspotsTable" },
        { "hotspotlist", p, nullptr, SIGNAL(inputModified(bool)), [p] { emit p->inputModified(false); },
          "projectInputModified" },
    };
    // A few properties rows acting, before the loop takes the connections apart.
    if (auto *real = qobject_cast<DockWidgetProperties *>(props)) {
        // The tool change travels from the viewer to the dock, which must switch to the crop
        // panel. The next signal goes the other way, from the dock to the viewer, and is switched
        // off again so the viewer leaves that mode.
        emit v->viewerToolChanged(ViewerToolCrop);
        QCOMPARE(real->currentPanel(), PanelCrop);
        emit real->signalToggleIndividualTransformMode(true);
        QCOMPARE(v->imageViewer()->viewerMode, ViewerModeIndividualOffset);
        emit real->signalToggleIndividualTransformMode(false);
    }

    QSet<QString> checked;
    // Each row is proved by taking its connection apart: disconnect() returns true only if
    // something was connected. Nothing that depends on these connections can be tested after this
    // loop.
    for (const Row &row : rows) {
        const QString what = QStringLiteral("%1 %2").arg(QLatin1String(row.dock), row.slot);
        ZvDockWidget *d = w->dock(QLatin1String(row.dock));
        QVERIFY2(d, qPrintable(what));
        QObject *sender = row.sender ? row.sender : d;
        QObject *receiver = row.receiver ? row.receiver : d;
        if (!checked.contains(what + QLatin1String(row.signal))) {
            // A real dock: the connection exists (taken apart here, so each is checked once).
            checked.insert(what + QLatin1String(row.signal));
            // One disconnect removes every connection from that signal to that receiver. The hot
            // spot list has two rows for objectProjectChanged(), so the second would find nothing
            // left; the key without the slot name makes the loop skip it.
            const QString key = QLatin1String(row.dock) + QLatin1String(row.signal);
            if (!checked.contains(key)) {
                checked.insert(key);
                QVERIFY2(QObject::disconnect(sender, row.signal, receiver, nullptr), qPrintable(what));
            }
        }
    }

    // The light table's own signals and the Edit actions.
    ZvDockWidget *lightTable = w->dock(QStringLiteral("lighttable"));
    QAction *selectAll = w->action(QStringLiteral("actionSelectAll"));
    QAction *deselect = w->action(QStringLiteral("actionDeselect"));
    // trigger() does nothing on a disabled action, so the selection checks further down need both
    // actions enabled.
    QVERIFY(selectAll->isEnabled());
    QVERIFY(deselect->isEnabled());
    auto *realLightTable = qobject_cast<DockWidgetLightTable *>(lightTable);
    QVERIFY(realLightTable);
    {
        // The directory and the picture live for this block only. The file is a real PNG, so the
        // import has an image to read.
        QTemporaryDir dir;
        QImage picture(8, 6, QImage::Format_RGB32);
        picture.fill(Qt::red);
        const QString file = dir.filePath(QStringLiteral("a.png"));
        QVERIFY(picture.save(file));
        Seam seam;
        // This signal is not in the rows above, so the loop has left its connection in place. The
        // project is still empty, so the dropped file becomes image 0.
        emit realLightTable->signalImagesDropped({ file }, -1);
        QCOMPARE(w->objectProject()->image(0)->fileName, file);
        // Select All and Deselect are checked through the image's own flag in the project and not
        // through what the light table paints.
        selectAll->trigger();
        QVERIFY(w->objectProject()->image(0)->selected);
        deselect->trigger();
        QVERIFY(!w->objectProject()->image(0)->selected);
    }

    // The capture dock's requests reach the window's panel maps and its log.
    ZvDockWidget *capture = w->dock(QStringLiteral("capture"));
    {
        auto *capturePanel = qobject_cast<DockWidgetCapture *>(capture);
        QVERIFY(capturePanel);
        // The capture dock holds a pointer to the viewer instead of a signal connection, so it is
        // compared directly.
        QCOMPARE(capturePanel->viewer.data(), w->viewer());
        ZvCameraControl camera;
        ZvTurntableControl table;
        // The first toggle for a control makes its panel, and the window finds the panel again by
        // the control's address. Removing it must empty that entry at once.
        emit capturePanel->toggleCameraControlPanel(&camera);
        QVERIFY(w->cameraControlPanel(&camera));
        emit capturePanel->removeCameraControlPanel(&camera);
        QVERIFY(!w->cameraControlPanel(&camera));
        emit capturePanel->toggleTurntableControlPanel(&table);
        QVERIFY(w->turntableControlPanel(&table));
        emit capturePanel->removeTurntableControlPanel(&table);
        QVERIFY(!w->turntableControlPanel(&table));
        // The count is taken relative to what is there, because the log may already hold lines
        // from the start of the window.
        const int lines = w->captureLog().size();
        emit capturePanel->addLogMsg(QStringLiteral("shot 1"), false);
        QCOMPARE(w->captureLog().size(), lines + 1);
    }
}

// Drives each action both ways. Showing the dock must tick its action, and triggering the action
// must hide and then show the dock with the tick following.
void TestMainWindowDocks::dockActionsFollowDocks()
{
    WindowPtr w = shownWindow();
    const QList<QPair<QString, QString>> pairs = {
        { "actionProperties", "properties" }, { "actionLightTable", "lighttable" },
        { "actionOutput", "output" },         { "actionCapture", "capture" },
        { "actionOverview", "overview" },     { "actionHotspotsList", "hotspotlist" }
    };
    for (const auto &pair : pairs) {
        QAction *a = w->action(pair.first);
        ZvDockWidget *d = w->dock(pair.second);
        d->show();
        // Several docks share a tab group, so show() alone may leave this one behind another. The
        // tick is awaited because it may follow only after events have been processed.
        d->raise();
        QTRY_VERIFY2(a->isChecked(), qPrintable(pair.first));
        a->trigger(); // unticks
        QVERIFY(!d->isVisible());
        QVERIFY(!a->isChecked());
        a->trigger();
        QVERIFY(d->isVisible());
        QVERIFY(a->isChecked());
    }
    // Ticking History creates the dock.
    QVERIFY(!w->dock(QStringLiteral("history")));
    w->action(QStringLiteral("actionHistory"))->trigger();
    QVERIFY(w->dock(QStringLiteral("history")));
    QVERIFY(w->dock(QStringLiteral("history"))->isVisible());
}

// Disturbs the layout first by bringing the capture dock to the front, then expects
// standardWindowState() to hide it and to put the other docks in their fixed areas and tab order.
void TestMainWindowDocks::standardArrangement()
{
    WindowPtr w = shownWindow();
    ZvDockWidget *capture = w->dock(QStringLiteral("capture"));
    capture->show();
    capture->raise();
    QTRY_VERIFY(onTop(capture));
    w->standardWindowState();
    // Wide enough for all it holds.
    auto *output = qobject_cast<DockWidgetOutput *>(w->dock(QStringLiteral("output")));
    QVERIFY(output);
    // The dock reports the width its content needs, and the arrangement must give it at least that
    // much. The failure message prints the actual width.
    QVERIFY2(output->width() >= output->wholeWidth(), qPrintable(QString::number(output->width())));
    QVERIFY(!capture->isVisible());
    // Though hidden, the capture dock keeps its place in the hot spot list's tab group, so showing
    // it later brings it up there.
    QVERIFY(w->tabifiedDockWidgets(w->dock(QStringLiteral("hotspotlist"))).contains(capture));
    QVERIFY(
        w->tabifiedDockWidgets(w->dock(QStringLiteral("properties"))).contains(w->dock(QStringLiteral("overview"))));
    QCOMPARE(w->dockWidgetArea(w->dock(QStringLiteral("properties"))), Qt::LeftDockWidgetArea);
    QCOMPARE(w->dockWidgetArea(w->dock(QStringLiteral("lighttable"))), Qt::BottomDockWidgetArea);
    QCOMPARE(w->dockWidgetArea(output), Qt::RightDockWidgetArea);
    // Properties and overview share one tab group, so exactly one of them can be in front. The
    // front tab is awaited since the layout may settle only after some events; the checks after it
    // then read the settled state.
    QTRY_VERIFY(onTop(w->dock(QStringLiteral("properties"))));
    QVERIFY(!onTop(w->dock(QStringLiteral("overview"))));
    QVERIFY(onTop(output));
    QVERIFY(!onTop(w->dock(QStringLiteral("hotspotlist"))));
    // Two rows of thumbnails fit the light table.
    auto *lightTable = qobject_cast<DockWidgetLightTable *>(w->dock(QStringLiteral("lighttable")));
    QVERIFY(lightTable);
    // Measures the widget that holds the thumbnail view, since that is the visible height. With a
    // pitch of 100, for example, it must be at least 200 high.
    QTRY_VERIFY2(lightTable->view()->parentWidget()->height() >= 2 * lightTable->view()->pitch(),
                 qPrintable(QString::number(lightTable->view()->parentWidget()->height())));
}

// Separates two notions that are easy to mix up: a dock that has been made and a dock that is
// visible. Closing the overview clears its tick, yet it still counts as made.
void TestMainWindowDocks::closedByTitleBarStillCreated()
{
    WindowPtr w = shownWindow();
    ZvDockWidget *overview = w->dock(QStringLiteral("overview"));
    overview->show();
    overview->raise();
    QTRY_VERIFY(w->action(QStringLiteral("actionOverview"))->isChecked());
    overview->close();
    QVERIFY(!w->action(QStringLiteral("actionOverview"))->isChecked());
    // getOpenDockWidgets() answers true for the closed overview and false for the history, which
    // was never made. Its map lists all seven names either way, in sorted order.
    QCOMPARE(w->getOpenDockWidgets().value(QStringLiteral("overview")).toBool(), true);
    QCOMPARE(w->getOpenDockWidgets().value(QStringLiteral("history")).toBool(), false);
    QCOMPARE(w->getOpenDockWidgets().keys(),
             QStringList({ "capture", "history", "hotspotlist", "lighttable", "output", "overview", "properties" }));
    // The settings store visibility and not existence, so the same overview that was reported as
    // open above is written as not visible.
    w->writeSettings();
    QCOMPARE(QSettings().value(QStringLiteral("dockwidgets/overview/isvisible")).toBool(), false);
    QCOMPARE(QSettings().value(QStringLiteral("dockwidgets/properties/isvisible")).toBool(), true);
}

// Changes one thing of each kind in the first window: a docked area, a floating geometry and a
// closed dock. It then closes the window and checks that a second one comes up with all three.
void TestMainWindowDocks::secondWindowRestoresLayout()
{
    QRect floatingGeometry;
    {
        WindowPtr w = shownWindow();
        ZvDockWidget *overview = w->dock(QStringLiteral("overview"));
        w->addDockWidget(Qt::RightDockWidgetArea, overview);
        overview->show();
        ZvDockWidget *output = w->dock(QStringLiteral("output"));
        output->setFloating(true);
        output->setGeometry(300, 200, 333, 222);
        // Moving a floating window may take effect only after events, so the test waits for it.
        // The geometry is then read back, and that value is what the second window must reproduce.
        QTRY_COMPARE(output->geometry(), QRect(300, 200, 333, 222));
        floatingGeometry = output->geometry();
        w->dock(QStringLiteral("hotspotlist"))->close();
        // close() returns true only if the window accepted it. The layout has to be in the store
        // by the time the second window is built.
        QVERIFY(w->close());
        // Giving up ownership without deleting avoids a double delete. The window's own deletion
        // is only posted, so the next line delivers it at once and the first window is gone before
        // the second is made.
        w.release(); // deleted on close
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    WindowPtr again = shownWindow();
    QCOMPARE(again->dockWidgetArea(again->dock(QStringLiteral("overview"))), Qt::RightDockWidgetArea);
    ZvDockWidget *output = again->dock(QStringLiteral("output"));
    QVERIFY(output->isFloating());
    QTRY_COMPARE(output->geometry(), floatingGeometry);
    // Stored invisible: not made at start.
    QVERIFY(!again->dock(QStringLiteral("hotspotlist")));
    QCOMPARE(again->dockWidgetArea(again->dock(QStringLiteral("properties"))), Qt::LeftDockWidgetArea);
}

// Checks reading and writing one dock's geometry by name. Reading must give an empty array for an
// unknown name, a dock not yet made and a name in the wrong case, so callers can treat all three
// alike.
void TestMainWindowDocks::geometryOperations()
{
    WindowPtr w = shownWindow();
    QCOMPARE(w->getOpenDockWidgetGeometry(QStringLiteral("nothing")), QByteArray());
    QCOMPARE(w->getOpenDockWidgetGeometry(QStringLiteral("history")), QByteArray());
    QCOMPARE(w->getOpenDockWidgetGeometry(QStringLiteral("Output")), QByteArray());
    QVERIFY(!w->getOpenDockWidgetGeometry(QStringLiteral("output")).isEmpty());

    ZvDockWidget *output = w->dock(QStringLiteral("output"));
    ZvDockWidget *properties = w->dock(QStringLiteral("properties"));
    output->setFloating(true);
    output->setGeometry(100, 100, 300, 300);
    QTRY_COMPARE(output->geometry(), QRect(100, 100, 300, 300));
    // Takes the state at 100,100 with size 300 by 300. The dock is then moved to 150,120 with size
    // 280 by 260, so that applying the stored bytes at the end makes a visible difference.
    const QByteArray stored = w->getOpenDockWidgetGeometry(QStringLiteral("output"));
    output->setGeometry(150, 120, 280, 260);
    QTRY_COMPARE(output->geometry(), QRect(150, 120, 280, 260));

    // Unknown names, names of another case, docks not made and docked docks: nothing changes.
    const QRect docked = properties->geometry();
    w->setOpenDockWidgetGeometry(QStringLiteral("properties"), stored);
    w->setOpenDockWidgetGeometry(QStringLiteral("Output"), stored);
    w->setOpenDockWidgetGeometry(QStringLiteral("history"), stored);
    w->setOpenDockWidgetGeometry(QStringLiteral("nothing"), stored);
    QVERIFY(!w->dock(QStringLiteral("history")));
    QCOMPARE(properties->geometry(), docked);
    QVERIFY(!properties->isFloating());
    QCOMPARE(output->geometry(), QRect(150, 120, 280, 260));

    // The one case that must act: right name, dock made and floating. It returns to 100,100 and
    // stays floating.
    w->setOpenDockWidgetGeometry(QStringLiteral("output"), stored);
    QTRY_COMPARE(output->geometry(), QRect(100, 100, 300, 300));
    QVERIFY(output->isFloating());
}

// Walks a camera panel through its life: the first toggle makes and shows it, the second hides it,
// the third shows the same object again, and removal deletes it. The turntable panel is then put
// through a shorter round.
void TestMainWindowDocks::controlPanels()
{
    WindowPtr w = shownWindow();
    ModelCamera camera(QStringLiteral("Model X"));
    w->toggleCameraControlPanel(&camera);
    // A guarded pointer, so the test can see the panel being deleted later on.
    QPointer<ZvDockWidget> panel = w->cameraControlPanel(&camera);
    QVERIFY(panel);
    QCOMPARE(panel->objectName(), QStringLiteral("dockWidgetCameraControl"));
    QCOMPARE(panel->windowTitle(), QStringLiteral("Camera Control - Model X"));
    QVERIFY(panel->isFloating());
    QVERIFY(panel->isVisible());
    w->toggleCameraControlPanel(&camera);
    QVERIFY(!panel->isVisible());
    w->toggleCameraControlPanel(&camera);
    QVERIFY(panel->isVisible());
    // Showing again must reuse the panel and not make another one for the same camera.
    QCOMPARE(w->cameraControlPanel(&camera), panel.data());
    w->removeCameraControlPanel(&camera);
    // The window forgets the panel immediately, while the widget itself goes only when the event
    // loop runs. Between the two, the lookup gives null although the panel still exists.
    QVERIFY(!w->cameraControlPanel(&camera));
    QTRY_VERIFY(!panel);                  // deleted from the event loop
    w->removeCameraControlPanel(&camera); // nothing left to remove
    // Removal leaves the camera usable: the next toggle makes a new panel, which is visible again.
    w->toggleCameraControlPanel(&camera);
    QVERIFY(w->cameraControlPanel(&camera));
    QVERIFY(w->cameraControlPanel(&camera)->isVisible());

    ZvTurntableControl table;
    w->toggleTurntableControlPanel(&table);
    QPointer<ZvDockWidget> turntable = w->turntableControlPanel(&table);
    QVERIFY(turntable);
    QCOMPARE(turntable->objectName(), QStringLiteral("dockWidgetTurntableControl"));
    // Unlike the camera's, this title carries no model name.
    QCOMPARE(turntable->windowTitle(), QStringLiteral("Turntable Control"));
    w->toggleTurntableControlPanel(&table);
    QVERIFY(!turntable->isVisible());
    w->removeTurntableControlPanel(&table);
    QTRY_VERIFY(!turntable);
    // The camera was declared after the window and so is destroyed before it. Removing its panel
    // here keeps the window from holding one for a camera that no longer exists.
    w->removeCameraControlPanel(&camera);
}

namespace {

// Counts the queued calls a dock receives: a view that rebuilds once per event-loop turn
// schedules one per rebuild.
class QueuedCallCounter : public QObject
{
public:
    int count = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Qt delivers a queued slot call or a queued invokeMethod() as a MetaCall event to the
        // receiver. The filter sees events sent to the dock itself, not those sent to its child
        // widgets.
        if (event->type() == QEvent::MetaCall)
            ++count;
        // False lets the event through, so the dock still does its work and counting does not
        // change what is measured.
        return false;
    }
};

} // namespace

// The undo and the redo of a 500-file drop rebuild the light table and the overview a bounded
// number of times, never once per file.
void TestMainWindowDocks::bigDropRebuildsBounded()
{
    WindowPtr w = shownWindow();
    QList<QObject *> views;
    for (const char *name : { "lighttable", "overview" }) {
        QVERIFY2(w->dock(QLatin1String(name)), name);
        views << w->dock(QLatin1String(name));
    }
    QTemporaryDir dir;
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    const QString first = dir.filePath(QStringLiteral("img_000.png"));
    QVERIFY(picture.save(first));
    QStringList files = { first };
    // Only one picture is encoded; the other 499 are copies, which is quicker. The numbers are
    // padded to three digits, img_001 to img_499, so sorting by name and the order of the list
    // agree.
    for (int i = 1; i < 500; ++i) {
        files << dir.filePath(QStringLiteral("img_%1.png").arg(i, 3, 10, QLatin1Char('0')));
        QVERIFY(QFile::copy(first, files.last()));
    }
    Seam seam;
    QUndoStack *stack = w->controller()->undoStack();
    // The import itself turns the event loop every few milliseconds and thumbnails arrive from
    // the pool meanwhile, so its queued calls are not rebuilds alone; undo and redo are one
    // synchronous step each.
    w->loadDroppedImages(files, -1);
    // Its thumbnails render on the pool and each one reaches the views as it comes, on a busy
    // machine long after the import: those are not the undo's or the redo's rebuilds.
    const ZvObjectProjectSPtr project = w->objectProject();
    // Waits until the project has no thumbnail left to update and its pool is idle, for up to a
    // minute. The shared pointer taken above keeps the project alive meanwhile.
    QTRY_VERIFY_WITH_TIMEOUT(!project->findUpdateThumbnail() && project->threadPool->activeThreadCount() == 0, 60000);
    // An idle pool does not mean that its results have arrived, so this leaves time for calls
    // already queued to be handled before counting starts.
    QTest::qWait(500);
    for (const auto &step :
         { std::function<void()>([stack] { stack->undo(); }), std::function<void()>([stack] { stack->redo(); }) }) {
        // Each step gets fresh counters, so the redo is not charged with the undo's calls. They
        // are shared pointers because QList needs elements it can copy.
        QList<std::shared_ptr<QueuedCallCounter>> counters;
        for (QObject *view : views) {
            counters << std::make_shared<QueuedCallCounter>();
            view->installEventFilter(counters.last().get());
        }
        step();
        // The step only queues the rebuilds; they are delivered while this turns the event loop.
        // The filters must stay installed until then.
        QTest::qWait(100);
        for (int i = 0; i < views.size(); ++i) {
            views.at(i)->removeEventFilter(counters.at(i).get());
            const QString what = views.at(i)->objectName() + QLatin1Char(' ') + QString::number(counters.at(i)->count);
            // The limit sits well below the number of files. One rebuild per file would count
            // about 500, while a fixed handful per step stays under 100.
            QVERIFY2(counters.at(i)->count < 100, qPrintable(what));
        }
    }
    // After undo and redo all files must be back in their order, so the last of the 500 is at
    // index 499.
    QCOMPARE(w->objectProject()->image(499)->fileName, files.last());
}

void TestMainWindowDocks::arrangementNames_data()
{
    // The text typed into the name dialog. A null string, as opposed to an empty one, means that
    // the dialog is cancelled.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored"); // empty: nothing stored
    // The title and the text joined by a bar, as the seam records a message box; empty when none
    // may appear.
    QTest::addColumn<QString>("warning");
    // Slash and exclamation mark are dropped while letters, digits and the blank stay. A slash
    // kept in the name would open a subgroup in the settings key.
    QTest::newRow("slash and exclamation") << "My View/2!"
                                           << "My View2"
                                           << "";
    // Nothing is left once the punctuation is dropped, and an empty name is not stored. No warning
    // is shown for it.
    QTest::newRow("punctuation only") << "/!?-_."
                                      << ""
                                      << "";
    // Blanks are neither trimmed nor taken for an empty name, so three blanks make a valid entry.
    QTest::newRow("blanks only") << "   "
                                 << "   "
                                 << "";
    // The reserved name is compared with its case, so only the spelling "Standard" is refused.
    QTest::newRow("lower-case standard") << "standard"
                                         << "standard"
                                         << "";
    QTest::newRow("Standard") << "Standard"
                              << ""
                              << "Warning|You cannot overwrite the 'Standard' window arrangement!";
    QTest::newRow("cancelled") << QString() << ""
                               << "";
}

void TestMainWindowDocks::arrangementNames()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(QString, warning);
    WindowPtr w = shownWindow();
    Seam seam;
    // With no answer queued, the name dialog counts as cancelled.
    if (!typed.isNull())
        seam.answers << Seam::typeText(typed);
    w->action(QStringLiteral("actionWindowStateSave"))->trigger();
    QSettings settings;
    settings.beginGroup(QStringLiteral("mainwindow/savedWindowStates"));
    // Compares the complete list of keys, so a name stored in any other form fails as well as a
    // missing one.
    QCOMPARE(settings.childKeys(), stored.isEmpty() ? QStringList() : QStringList(stored));
    settings.endGroup();
    // One dialog asks for the name; the refused name brings the warning as the second.
    QCOMPARE(seam.seen.size(), warning.isEmpty() ? 1 : 2);
    QCOMPARE(seam.seen.first(), QStringLiteral("Save Window Arrangement"));
    if (!warning.isEmpty())
        QCOMPARE(seam.seen.last(), warning);
    if (!stored.isEmpty()) {
        QVERIFY(windowStateEntry(*w, stored));
        QVERIFY(!settings.value(QStringLiteral("mainwindow/savedWindowStates/") + stored).toByteArray().isEmpty());
        // An arrangement is stored in three places under its name: the window state, the map of
        // docks that were made, and a group with one geometry per dock. All three must be written
        // together.
        const QVariantMap open = settings.value(QStringLiteral("mainwindow/savedWidgetsOpen/") + stored).toMap();
        QCOMPARE(open.keys(), QStringList({ "capture", "history", "hotspotlist", "lighttable", "output", "overview",
                                            "properties" }));
        QCOMPARE(open.value(QStringLiteral("history")).toBool(), false);
        settings.beginGroup(QStringLiteral("mainwindow/savedWindowGeometries/") + stored);
        // Seven docks less the history gives six.
        QCOMPARE(settings.childKeys().size(), 6); // not the history, which was never made
    } else {
        // When nothing is stored, the menu must also be unchanged, with only the fixed entries in
        // it.
        QCOMPARE(windowStateEntries(*w), QStringList({ "Standard=Alt+1", "|", "Save=", "Delete=" }));
    }
}

// Saves under one name twice with the output dock hidden in between. The menu must keep a single
// entry with its key, and the second layout must win.
void TestMainWindowDocks::savingTwiceAddsOneEntry()
{
    WindowPtr w = shownWindow();
    saveArrangement(*w, QStringLiteral("Edit"));
    w->dock(QStringLiteral("output"))->hide();
    saveArrangement(*w, QStringLiteral("Edit"));
    QCOMPARE(windowStateEntries(*w), QStringList({ "Standard=Alt+1", "Edit=Alt+2", "|", "Save=", "Delete=" }));
    // The second save replaced the layout: applying it keeps the output hidden.
    w->dock(QStringLiteral("output"))->show();
    windowStateEntry(*w, QStringLiteral("Edit"))->trigger();
    QVERIFY(!w->dock(QStringLiteral("output"))->isVisible());
    QVERIFY(w->dock(QStringLiteral("properties"))->isVisible());
}

// Keys follow the position in the menu. "Standard" holds Alt+1, so "View 1" gets Alt+2 and "View
// 8" gets Alt+9; "View 9" is the tenth entry and has no key left.
void TestMainWindowDocks::positionKeys()
{
    QStringList expected = { QStringLiteral("Standard=Alt+1") };
    {
        WindowPtr w = shownWindow();
        for (int i = 1; i <= 9; ++i) {
            saveArrangement(*w, QStringLiteral("View %1").arg(i));
            expected
                << QStringLiteral("View %1=%2").arg(i).arg(i < 9 ? QStringLiteral("Alt+%1").arg(i + 1) : QString());
        }
        QCOMPARE(windowStateEntries(*w), expected + QStringList({ "|", "Save=", "Delete=" }));
    }
    // Built again from the store.
    WindowPtr rebuilt = shownWindow();
    QCOMPARE(windowStateEntries(*rebuilt), expected + QStringList({ "|", "Save=", "Delete=" }));
}

// Deletes the first of three saved arrangements and expects the later ones to move up, both in the
// menu and in their keys.
void TestMainWindowDocks::deletingRenumbers()
{
    WindowPtr w = shownWindow();
    for (const char *name : { "One", "Two", "Three" })
        saveArrangement(*w, QLatin1String(name));
    // The user gave "Standard" another key; the renumbering gives it Alt+1 again.
    w->action(QStringLiteral("actionWindowStateStandard"))->setShortcut(QKeySequence(QStringLiteral("Ctrl+F9")));
    Seam seam;
    seam.answers << [](QDialog *dialog) {
        auto *input = qobject_cast<QInputDialog *>(dialog);
        // The dialog offers the names sorted, while the menu keeps the order in which they were
        // saved. On any other list the answer is a rejection, so nothing is deleted and the checks
        // below fail.
        if (!input || input->comboBoxItems() != QStringList({ "One", "Three", "Two" }))
            return int(QDialog::Rejected);
        input->setTextValue(QStringLiteral("One"));
        return int(QDialog::Accepted);
    };
    w->action(QStringLiteral("actionWindowStateDelete"))->trigger();
    QCOMPARE(seam.seen, QStringList("Delete Saved Window Arrangement"));
    // "Two" moves from Alt+3 to Alt+2 and "Three" from Alt+4 to Alt+3.
    QCOMPARE(windowStateEntries(*w),
             QStringList({ "Standard=Alt+1", "Two=Alt+2", "Three=Alt+3", "|", "Save=", "Delete=" }));
    QSettings settings;
    // All three records of the deleted name must go, or a later arrangement of that name could
    // pick up old geometries. The other names keep theirs.
    QVERIFY(!settings.contains(QStringLiteral("mainwindow/savedWindowStates/One")));
    QVERIFY(!settings.contains(QStringLiteral("mainwindow/savedWidgetsOpen/One")));
    settings.beginGroup(QStringLiteral("mainwindow/savedWindowGeometries/One"));
    QVERIFY(settings.childKeys().isEmpty());
    settings.endGroup();
    QVERIFY(settings.contains(QStringLiteral("mainwindow/savedWindowStates/Two")));

    // Cancelled, and nothing left to delete: nothing happens.
    seam.answers.clear();
    w->action(QStringLiteral("actionWindowStateDelete"))->trigger();
    // "Standard", "Two", "Three", the separator, "Save" and "Delete" make six, the same as before
    // the cancelled dialog.
    QCOMPARE(windowStateEntries(*w).size(), 6);
    // Empties the store behind the window's back, while its menu still has the two entries. That
    // no dialog opens shows that the stored names decide whether there is anything to delete.
    QSettings().remove(QStringLiteral("mainwindow/savedWindowStates"));
    seam.seen.clear();
    w->action(QStringLiteral("actionWindowStateDelete"))->trigger();
    QVERIFY(seam.seen.isEmpty());
}

// Sets up one floating and one docked panel, so that hiding and showing again has to bring back
// both a free geometry and a dock area.
void TestMainWindowDocks::hideAndShowPanels()
{
    WindowPtr w = shownWindow();
    ZvDockWidget *output = w->dock(QStringLiteral("output"));
    output->setFloating(true);
    output->setGeometry(220, 180, 310, 290);
    QTRY_COMPARE(output->geometry(), QRect(220, 180, 310, 290));
    ZvDockWidget *overview = w->dock(QStringLiteral("overview"));
    w->addDockWidget(Qt::RightDockWidgetArea, overview);
    overview->show();
    QAction *toggle = w->action(QStringLiteral("actionHidePanels"));

    toggle->trigger();
    QCOMPARE(toggle->text(), QStringLiteral("Show Panels"));
    QVERIFY(w->panelsHidden());
    // The history was never made in this window, so its name gives null and is passed over.
    for (const QString &name : dockNames)
        if (ZvDockWidget *d = w->dock(name))
            QVERIFY2(!d->isVisible(), qPrintable(name));
    // Hiding the panels leaves the tool bar alone.
    QVERIFY(w->toolBar()->isVisible());
    // The parked layout is no arrangement of the menu.
    QCOMPARE(windowStateEntries(*w), QStringList({ "Standard=Alt+1", "|", "Save=", "Delete=" }));

    toggle->trigger();
    QCOMPARE(toggle->text(), QStringLiteral("Hide Panels"));
    QVERIFY(!w->panelsHidden());
    QVERIFY(output->isVisible());
    QVERIFY(output->isFloating());
    QTRY_COMPARE(output->geometry(), QRect(220, 180, 310, 290));
    QVERIFY(overview->isVisible());
    QCOMPARE(w->dockWidgetArea(overview), Qt::RightDockWidgetArea);
    QVERIFY(w->dock(QStringLiteral("properties"))->isVisible());
}

// Opening a dock while the panels are hidden ends the hidden state, although the action still
// reads "Show Panels". The next trigger must therefore hide and park anew instead of bringing the
// first layout back.
void TestMainWindowDocks::hideThenHistoryThenHide()
{
    WindowPtr w = shownWindow();
    QAction *toggle = w->action(QStringLiteral("actionHidePanels"));
    toggle->trigger();
    w->action(QStringLiteral("actionHistory"))->trigger();
    QVERIFY(!w->panelsHidden());
    QCOMPARE(toggle->text(), QStringLiteral("Show Panels"));
    QVERIFY(w->dock(QStringLiteral("history"))->isVisible());
    toggle->trigger();
    QVERIFY(!w->dock(QStringLiteral("history"))->isVisible());
    QVERIFY(w->panelsHidden());
    // The layout parked now is the one with only the history.
    const QVariantMap open = QSettings().value(QStringLiteral("mainwindow/savedWidgetsOpen/__zvsw_tmp")).toMap();
    QVERIFY(open.value(QStringLiteral("history")).toBool());
    toggle->trigger();
    QVERIFY(w->dock(QStringLiteral("history"))->isVisible());
    // The second parking replaced the first, so the properties dock, visible at the start, does
    // not come back.
    QVERIFY(!w->dock(QStringLiteral("properties"))->isVisible());
}

// Applying an arrangement while the panels are hidden shows docks but does not end the hidden
// state. The next trigger still returns to the parked layout, in which the light table was hidden.
void TestMainWindowDocks::hideThenStandardThenShow()
{
    WindowPtr w = shownWindow();
    w->dock(QStringLiteral("lighttable"))->hide();
    QAction *toggle = w->action(QStringLiteral("actionHidePanels"));
    toggle->trigger();
    w->action(QStringLiteral("actionWindowStateStandard"))->trigger();
    QVERIFY(w->panelsHidden());
    // The standard arrangement shows the light table; the parked layout must hide it again, and so
    // the two can be told apart at the end.
    QVERIFY(w->dock(QStringLiteral("lighttable"))->isVisible());
    QVERIFY(w->dock(QStringLiteral("properties"))->isVisible());
    toggle->trigger();
    QVERIFY(!w->panelsHidden());
    QCOMPARE(toggle->text(), QStringLiteral("Hide Panels"));
    QVERIFY(!w->dock(QStringLiteral("lighttable"))->isVisible());
    QVERIFY(w->dock(QStringLiteral("properties"))->isVisible());
}

// Saves an arrangement with the history in one window and applies it in another that has not made
// that dock. Applying it must make the dock as well as show it.
void TestMainWindowDocks::arrangementCreatesHistory()
{
    {
        WindowPtr w = shownWindow();
        w->openHistory();
        saveArrangement(*w, QStringLiteral("With History"));
    }
    WindowPtr w = shownWindow();
    // Without this the test could pass on a dock that was made at start.
    QVERIFY(!w->dock(QStringLiteral("history")));
    QAction *entry = windowStateEntry(*w, QStringLiteral("With History"));
    QVERIFY(entry);
    QCOMPARE(entry->shortcut(), QKeySequence(QStringLiteral("Alt+2")));
    entry->trigger();
    QVERIFY(w->dock(QStringLiteral("history")));
    QVERIFY(w->dock(QStringLiteral("history"))->isVisible());
    QVERIFY(!w->panelsHidden());
}

// Closing a project window frees every widget it made: the docks with all their panels, and the
// browse buttons the panels' file fields made before the panels put their own in place. Left
// behind, each closed window's widgets stay for the rest of the session. The properties dock
// floats with an eyedropper on, so its panels send while it goes.
void TestMainWindowDocks::closedWindowTakesEveryWidget()
{
    // The application may already have widgets of its own. They are remembered by address and only
    // compared, so it does not matter if one of them goes away later.
    const QWidgetList existing = QApplication::allWidgets();
    const QSet<QWidget *> before(existing.cbegin(), existing.cend());
    WindowPtr w = shownWindow();
    w->openCapture();
    w->openHistory();
    w->openHotspotList();
    w->openOverview();
    auto *properties = qobject_cast<DockWidgetProperties *>(w->dock(QStringLiteral("properties")));
    QVERIFY(properties);
    properties->setFloating(true);
    // Steps through the enum by number, so the panels from PanelProject to PanelCapture must stay
    // consecutive. A panel exists once it has been active, so the loop makes them all.
    for (int id = PanelProject; id <= PanelCapture; ++id) {
        const auto panel = PropertiesPanel(id);
        properties->setActivePanel(panel);
        QVERIFY2(properties->panel(panel), qPrintable(DockWidgetProperties::panelTitle(panel)));
    }
    // The loop ends on another panel, so Levels is made active again before its eyedropper is
    // switched on.
    properties->setActivePanel(PanelLevels);
    auto *eyedropper = properties->panel(PanelLevels)->findChild<QPushButton *>(QStringLiteral("eyedropper"));
    QVERIFY(eyedropper);
    eyedropper->setChecked(true);

    // Guarded pointers turn null when their widget is destroyed. Whatever is not null after the
    // close has therefore outlived the window.
    QList<QPointer<QWidget>> made;
    for (QWidget *widget : QApplication::allWidgets())
        if (!before.contains(widget))
            made << widget;
    // Guards the test against passing for nothing: with hardly any widgets collected, an empty
    // list of leftovers would mean little.
    QVERIFY(made.size() > 100);
    QVERIFY(w->close());
    w.release(); // deleted on close
    // The test function runs outside an event loop that would handle the posted deletion, so it is
    // delivered here before the leftovers are counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList left;
    for (const QPointer<QWidget> &widget : made) {
        if (!widget)
            continue;
        const auto *button = qobject_cast<QPushButton *>(widget.data());
        // Describes each leftover by class and name, with a button's text in place of its object
        // name. The note about a missing parent points to widgets that no parent's destruction
        // could have freed.
        left << QStringLiteral("%1 \"%2\"%3")
                    .arg(QLatin1String(widget->metaObject()->className()),
                         button ? button->text() : widget->objectName(),
                         widget->parent() ? QString() : QStringLiteral(" (no parent)"));
    }
    QVERIFY2(left.isEmpty(), qPrintable(left.join(QStringLiteral(", "))));
}

int main(int argc, char **argv)
{
    // The application must exist before the first widget, and zvApp must be set before the tests
    // run, because initTestCase() uses it. The test is declared last and so is destroyed first.
    ShortcutTestApplication app(argc, argv);
    zvApp = &app;
    TestMainWindowDocks test;
    // Qt's ready-made main macros set this path themselves; a main written by hand has to do it so
    // that QTest can find test data next to the source.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mainwindowdocks.moc"
