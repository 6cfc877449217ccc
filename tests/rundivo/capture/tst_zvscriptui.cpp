/*
 * Runs small device scripts against real dock widgets and checks both sides: what the script sees,
 * read through eval(), and which widgets stand in the setup and control grids. A test writes its
 * script into a fresh folder, loads it through a host and then acts as the user by clicking or
 * setting values. Later eval() calls run in the script's own engine, so its global variables serve
 * as the record of what happened. Some tests unload the script or delete the host during a
 * callback, to check the order in which call, engine and widgets end. The last group loads QML
 * views and checks which are refused, what they may open and that no extra window shows.
 */
#include "capture/widgets/zvscriptui.h"
#include "capture/widgets/zvscriptwidgets.h"
#include "capture/zvscriptwatchdog.h"
#include "capture/zvserialscriptport.h"
#include "capture/zvturntablecontrol.h"

#include "bletesting.h"
#include "capturetesting.h"
#include "scriptpaneldock.h"
#include "support/loopbackstandin.h"
#include "support/testsettings.h"
#include "support/widgetstesting.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QGridLayout>
#include <QGroupBox>
#include <QImage>
#include <QJSEngine>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QQuickItem>
#include <QQuickWidget>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <QWindow>

namespace {

// Knows one text in one context, so a test can tell a translated text from one that was passed
// through.
class TableTranslator : public QTranslator
{
public:
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        if (QByteArray(context) == "TurntableScript" && QByteArray(source) == "Connect")
            return QStringLiteral("Verbinden");
        // A null string means "no translation here", and Qt then falls back to the source text.
        return {};
    }
    // A QTranslator that has loaded no file counts as empty by default, and installing it would
    // report failure. This one carries its text in code.
    bool isEmpty() const override { return false; }
};

// Adds to the dock the means to look into the engine and the grids.
struct Dock : ScriptPanelDock
{
    // Errors come back as text too: a throwing expression gives "Error: ..." and a missing value
    // gives "undefined", and tests compare against both.
    QString eval(const QString &code) { return host.scriptEngine()->evaluate(code).toString(); }
    // "row,column class" for every widget of the grid, in grid order.
    static QStringList cells(QGridLayout *grid)
    {
        // Stays empty for a grid without items. Each item must hold a widget, since its class name
        // is read without a check.
        QStringList found;
        for (int i = 0; i < grid->count(); ++i) {
            int row, column, rows, columns;
            grid->getItemPosition(i, &row, &column, &rows, &columns);
            found << QStringLiteral("%1,%2 %3")
                         .arg(row)
                         .arg(column)
                         .arg(grid->itemAt(i)->widget()->metaObject()->className());
        }
        return found;
    }
    // The column that takes the spare width. In these tests it stands two past the number of
    // widgets in the widest row, as widgets start at column 1: none gives 2, one gives 3, three
    // give 5. Returns -1 when no column has a stretch of 1.
    static int stretchedColumn(QGridLayout *grid)
    {
        for (int column = 0; column < grid->columnCount(); ++column) {
            if (grid->columnStretch(column) == 1)
                return column;
        }
        return -1;
    }
};

} // namespace

class TestZvScriptUI : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void gridLayout_data();
    void gridLayout();
    void callbacks();
    void comboBoxes();
    void buttonsAndErrors();
    void portComboBox();
    void bluetoothDiscoveryStarts();
    void bluetoothComboBox();
    void translation();
    void unloadClearsGrids();
    void unloadDuringCallback();
    void hostGoneDuringPortWait_data();
    void hostGoneDuringPortWait();
    void blockUIHoldsClicks_data();
    void blockUIHoldsClicks();
    void quickViews();
    void quickViewAddresses();
    void quickViewsKeepQt();
    void quickViewsOpenNoWindows_data();
    void quickViewsOpenNoWindows();

private:
    ScriptFolder *m_folder = nullptr;
};

void TestZvScriptUI::init()
{
    m_folder = new ScriptFolder;
    // The watchdog is a single shared instance, so its limit is set anew before each test and does
    // not depend on what ran earlier.
    ZvScriptWatchdog::instance()->setLimit(10000);
}

void TestZvScriptUI::cleanup()
{
    // A test's Dock is a local variable and is gone by now, so the folder outlives the host that
    // loaded scripts from it.
    delete m_folder;
    m_folder = nullptr;
}

// Both spellings, addCheckbox and addCheckBox, make the same widget. A line break moves the next
// widget down a row without adding an item, so two in a row leave row 1 empty and the check boxes
// stand in row 2.
void TestZvScriptUI::gridLayout_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<int>("stretch");

    QTest::newRow("two rows") << R"(setup.addLabel("Serial Port:"); setup.addPortCombobox(); setup.addButton("Connect");
        setup.addNewLine(); setup.addLabel("Pre Trigger Time:"); setup.addSpinBox(100, 10000);)"
                              << QStringList{ "0,1 QLabel", "0,2 QComboBox", "0,3 QPushButton", "1,1 QLabel",
                                              "1,2 QSpinBox" }
                              << 5;
    QTest::newRow("empty") << "" << QStringList{} << 2;
    QTest::newRow("line breaks only") << "setup.addNewLine(); setup.addNewLine();" << QStringList{} << 2;
    QTest::newRow("two line breaks leave an empty row")
        << R"(setup.addLabel("a"); setup.addNewLine(); setup.addNewLine(); setup.addCheckbox("b"); setup.addCheckBox("c");)"
        << QStringList{ "0,1 QLabel", "2,1 QCheckBox", "2,2 QCheckBox" } << 4;
}

void TestZvScriptUI::gridLayout()
{
    QFETCH(QString, script);
    QFETCH(QStringList, cells);
    QFETCH(int, stretch);
    Dock dock;
    // The added line puts one label in the control panel in every row, even after an empty script.
    // Its grid must always give the same result, whatever the setup grid holds.
    dock.host.loadScript(m_folder->write("grid.qs", script.toUtf8() + "\ncontrol.addLabel('Manual table');"));
    QCOMPARE(Dock::cells(dock.area.setupLayout), cells);
    QCOMPARE(Dock::stretchedColumn(dock.area.setupLayout), stretch);
    QCOMPARE(Dock::cells(dock.area.controlLayout), QStringList{ "0,1 QLabel" });
    QCOMPARE(Dock::stretchedColumn(dock.area.controlLayout), 3);
}

void TestZvScriptUI::callbacks()
{
    Dock dock;
    // The script writes its counters into globals, which dock.eval() reads later. Assigning the
    // string "yes" to checked tests the conversion to a boolean.
    dock.host.loadScript(m_folder->write("cb.qs", R"(
        var first = 0, second = 0, changes = 0, spinChanged = 0;
        var b = control.addButton("Go");
        b.onclick = function () { ++first; };
        b.onClick = function () { ++second; };
        var s = control.addSpinBox(0, 100);
        s.onChange = function () { ++changes; };
        s.changed.connect(function () { ++spinChanged; });
        var sameValue = s.value;
        var c = control.addCheckbox("On");
        c.checked = "yes";)"));
    auto *button = qobject_cast<QPushButton *>(dock.area.controlLayout->itemAt(0)->widget());
    QVERIFY(button);
    // One click runs the callback twice. Both connections call the function assigned last, so
    // first stays 0 and second reaches 2.
    button->click();
    // Both properties name one callback; each assignment added a connection.
    QCOMPARE(dock.eval("[first, second].join()"), QStringLiteral("0,2"));
    // Setting 7 a second time changes nothing, so three assignments give two change reports,
    // through the callback and the signal alike.
    dock.eval("s.value = 7; s.value = 7; s.value = 8;");
    QCOMPARE(dock.eval("[changes, spinChanged, s.value].join()"), QStringLiteral("2,2,8"));
    QCOMPARE(dock.eval("c.checked"), QStringLiteral("true"));
    QCOMPARE(dock.eval("[b.enabled, typeof b.visible].join()"), QStringLiteral("true,boolean"));
    dock.eval("b.enabled = false");
    // The script's property reaches the real widget, not just the script object.
    QVERIFY(!button->isEnabled());
}

void TestZvScriptUI::comboBoxes()
{
    Dock dock;
    // The changed handler is connected before the items are added, so the choice of the first item
    // is already counted.
    dock.host.loadScript(m_folder->write("combo.qs", R"(
        var c = setup.addComboBox();
        var empty = c.currentValue;
        var changed = 0;
        c.changed.connect(function () { ++changed; });
        c.addItem("one", 1); c.addItem("two", 2); c.addItem("again", 1);)"));
    QCOMPARE(dock.eval("typeof empty"), QStringLiteral("undefined"));
    QCOMPARE(dock.eval("c.currentIndex()"), QStringLiteral("0"));
    // The value 1 belongs to the items at 0 and 2, and the last match is the one chosen.
    dock.eval("c.currentValue = 1");
    QCOMPARE(dock.eval("c.currentIndex()"), QStringLiteral("2"));
    // No item has the value 7, and the choice stays at index 2.
    dock.eval("c.currentvalue = 7");
    QCOMPARE(dock.eval("c.currentIndex()"), QStringLiteral("2"));
    dock.eval("c.setCurrentIndex(1)");
    // The three changes are: no choice to 0 when the first item comes, 0 to 2 by value, and 2 to 1
    // here.
    QCOMPARE(dock.eval("[c.currentValue, c.count(), changed].join()"), QStringLiteral("2,3,3"));
    // Without a choice the value is undefined, the same as in an empty box.
    dock.eval("c.setCurrentIndex(-1)");
    QCOMPARE(dock.eval("typeof c.currentValue"), QStringLiteral("undefined"));
}

void TestZvScriptUI::buttonsAndErrors()
{
    Dock dock;
    // The spy is there before the load, so an error while loading would also count and upset the
    // total below.
    QSignalSpy errors(&dock.host, &ZvTurntableControl::errorLog);
    dock.host.loadScript(m_folder->write("btn.qs", R"(
        var clicks = 0, signals = 0, throws = 0;
        var b = control.addButton("Go");
        b.onclick = function () { ++clicks; };
        b.clicked.connect(function () { ++signals; });
        var t = control.addButton("Throw");
        control.addNewLine();
        var l = control.addLabel("x");
        t.onClick = function () {
            ++throws;
            throw new Error("bad");
        };)"));
    // doClick() reaches handlers connected to the clicked signal but not the onclick callback, so
    // the counters read 0 and 1.
    dock.eval("b.doClick()");
    QCOMPARE(dock.eval("[clicks, signals].join()"), QStringLiteral("0,1"));
    auto *thrower = qobject_cast<QPushButton *>(dock.area.controlLayout->itemAt(1)->widget());
    // A callback that threw stays connected: the second click runs it again and logs a second
    // error.
    thrower->click();
    thrower->click();
    QCOMPARE(dock.eval("throws"), QStringLiteral("2"));
    QCOMPARE(errors.count(), 2);
    QCOMPARE(errorLines(errors).first(), QStringLiteral("Uncaught exception at line 11 : Error: bad"));

    // Disabling the panel disables each widget in it, including the ones after the line break.
    dock.eval("control.setEnabled(false)");
    for (int i = 0; i < dock.area.controlLayout->count(); ++i)
        QVERIFY(!dock.area.controlLayout->itemAt(i)->widget()->isEnabled());
}

void TestZvScriptUI::portComboBox()
{
    QStringList system{ QStringLiteral("ttyS0"), QStringLiteral("ttyUSB0") };
    // The function holds a reference to the local list, so removing an entry below changes what
    // the next update finds. It has to be uninstalled before the list goes out of scope.
    ZvSerialScriptPort::setSystemPortNamesFunction([&system] { return system; });
    qputenv("RUNDIVO_EXTRA_SERIAL_PORTS", "/dev/pts/77");
    Dock dock;
    dock.host.loadScript(m_folder->write("port.qs", R"(
        var p = setup.addPortComboBox();
        p.addItem("mine", "mine");
        function names() { var n = []; for (var i = 0; i < p.count(); ++i) { p.setCurrentIndex(i); n.push(p.currentValue); } return n.join(); })"));
    // System ports come first, then the extra one from the environment. The script's own "mine" is
    // not among them. names() steps through the box and so leaves the last entry chosen.
    QCOMPARE(dock.eval("names()"), QStringLiteral("ttyS0,ttyUSB0,/dev/pts/77"));
    // An update rebuilds the list but keeps the chosen port as long as it is still there.
    dock.eval("p.currentValue = 'ttyUSB0'; p.updatePortList()");
    QCOMPARE(dock.eval("p.currentValue"), QStringLiteral("ttyUSB0"));
    system.removeLast();
    // The chosen port went away: no other one is taken in its place.
    dock.eval("p.updatePortList()");
    QCOMPARE(dock.eval("p.currentValue"), QStringLiteral("undefined"));
    // Both settings are process-wide and would otherwise carry over into later tests.
    ZvSerialScriptPort::setSystemPortNamesFunction({});
    qunsetenv("RUNDIVO_EXTRA_SERIAL_PORTS");
}

void TestZvScriptUI::bluetoothDiscoveryStarts()
{
    SimulatedRadio radio;
    radio.addUart();
    // Connected before the box is made, so the start cannot be missed.
    QSignalSpy started(&radio.simulator, &ZvBleSimulator::discoveryStarted);
    Dock dock;
    QElapsedTimer clock;
    clock.start();
    dock.host.loadScript(m_folder->write("bt.qs", "var b = setup.addBluetoothComboBox();"));
    QVERIFY(started.wait(5000));
    // Discovery starts about one second after the box is made, not at once; 990 allows for timer
    // rounding.
    QVERIFY2(clock.elapsed() >= 990, qPrintable(QString::number(clock.elapsed())));
    QTRY_COMPARE(dock.eval("b.count()"), QStringLiteral("1"));

    // A box gone before its second has passed starts nothing.
    dock.host.loadScript(m_folder->write("gone.qs", "var b = setup.addBluetoothComboBox();"));
    dock.host.unloadScript();
    // Longer than the one-second delay, so a start still pending would show up in the count.
    QTest::qWait(1300);
    QCOMPARE(radio.simulator.discoveriesStarted(), 1);
}

void TestZvScriptUI::bluetoothComboBox()
{
    SimulatedRadio radio;
    radio.addUart(QStringLiteral("MyCaps 2"), QStringLiteral("AA:BB:CC:DD:EE:01"));
    auto *withUuid = radio.simulator.addPeripheral(new ZvBleSimPeripheral(
        QStringLiteral("caps"), QBluetoothUuid(QStringLiteral("{0A1B2C3D-0000-4000-8000-00805F9B34FB}"))));
    withUuid->addUartService();
    radio.addUart(QStringLiteral("Other"), QStringLiteral("AA:BB:CC:DD:EE:02"));
    Dock dock;
    // Three boxes: one without a filter, one with a pattern, and one whose pattern is not a valid
    // expression and must list nothing.
    dock.host.loadScript(m_folder->write("bt.qs", R"(
        var all = setup.addBluetoothComboBox();
        var caps = setup.addBluetoothCombobox("Caps.*");
        var bad = setup.addBluetoothComboBox("(");
        function items(box) { var n = []; for (var i = 0; i < box.count(); ++i) { box.setCurrentIndex(i); n.push(box.currentValue); } return n.join(); })"));
    // The three peripherals are reported once for each of the three boxes, 3 x 3 = 9 entries, so
    // even the box with the bad pattern runs a discovery.
    QTRY_COMPARE_WITH_TIMEOUT(zvBluetoothDevices.size(), 9, 5000);
    // The filter is searched for inside the name, case-sensitive; a device reported with a UUID
    // is listed by it, one reported by its address (as on Linux) by the address.
    QCOMPARE(dock.eval("items(all)"),
             QStringLiteral("AA:BB:CC:DD:EE:01,{0a1b2c3d-0000-4000-8000-00805f9b34fb},AA:BB:CC:DD:EE:02"));
    // "Caps.*" is found inside "MyCaps 2", while "caps" differs in case and "Other" has no match.
    QCOMPARE(dock.eval("items(caps)"), QStringLiteral("AA:BB:CC:DD:EE:01"));
    QCOMPARE(dock.eval("bad.count()"), QStringLiteral("0"));
    // The item at index 1 is the filtered box. It shows the device's name to the user, while
    // currentValue holds the address.
    auto *box = qobject_cast<QComboBox *>(dock.area.setupLayout->itemAt(1)->widget());
    QCOMPARE(box->itemText(0), QStringLiteral("MyCaps 2"));

    // A second discovery lists nothing twice, while the device list keeps every report.
    dock.eval("all.updatePortList()");
    // One more discovery adds 3 reports to the 9. The box still lists 3 devices, because it skips
    // those it already has.
    QTRY_COMPARE(zvBluetoothDevices.size(), 12);
    QCOMPARE(dock.eval("all.count()"), QStringLiteral("3"));

    // The chooser's value is what the port opens.
    QCOMPARE(dock.eval("all.setCurrentIndex(1); createBluetoothPort(all.currentValue).open()"), QStringLiteral("true"));
    // Items a script adds keep their text as written.
    TableTranslator translator;
    QCoreApplication::installTranslator(&translator);
    // The translator knows "Connect", so an unchanged text proves that addItem() does not
    // translate.
    dock.eval("caps.addItem('Connect', 'x')");
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(box->itemText(1), QStringLiteral("Connect"));
}

void TestZvScriptUI::translation()
{
    TableTranslator translator;
    QCoreApplication::installTranslator(&translator);
    Dock dock;
    // The translator is installed for the load alone. The texts given to addButton() and
    // addLabel() are looked up while the widgets are made, while a text assigned afterwards is
    // kept as written.
    dock.host.loadScript(
        m_folder->write("tr.qs", "var b = setup.addButton('Connect'); var l = setup.addLabel('Turn \u2192 left');"
                                 "var later = setup.addLabel('x'); later.text = 'Connect';"));
    QCoreApplication::removeTranslator(&translator);
    auto *button = qobject_cast<QPushButton *>(dock.area.setupLayout->itemAt(0)->widget());
    auto *label = qobject_cast<QLabel *>(dock.area.setupLayout->itemAt(1)->widget());
    auto *later = qobject_cast<QLabel *>(dock.area.setupLayout->itemAt(2)->widget());
    QCOMPARE(button->text(), QStringLiteral("Verbinden"));
    // The arrow is not plain ASCII and has no translation: it has to survive the lookup unchanged.
    QCOMPARE(label->text(), QStringLiteral("Turn \u2192 left"));
    QCOMPARE(later->text(), QStringLiteral("Connect"));
    // The script reads back the translated text, so it cannot recognise a button by the text it
    // gave.
    QCOMPARE(dock.eval("b.text"), QStringLiteral("Verbinden"));
}

void TestZvScriptUI::unloadClearsGrids()
{
    Dock dock;
    dock.host.loadScript(
        m_folder->write("u.qs", "setup.addLabel('a'); setup.addButton('b'); control.addSpinBox(0, 5);"));
    // Guarded pointers turn null when the widgets are deleted. No events run between the unload
    // and the checks, so the deletion has to happen inside unloadScript().
    QPointer<QWidget> label = dock.area.setupLayout->itemAt(0)->widget();
    QPointer<QWidget> spin = dock.area.controlLayout->itemAt(0)->widget();
    dock.host.unloadScript();
    QCOMPARE(dock.area.setupLayout->count(), 0);
    QCOMPARE(dock.area.controlLayout->count(), 0);
    QVERIFY(!label);
    QVERIFY(!spin);
    // A second script gets clean grids.
    dock.host.loadScript(m_folder->write("v.qs", "setup.addLabel('c');"));
    QCOMPARE(Dock::cells(dock.area.setupLayout), QStringList{ "0,1 QLabel" });
    // The stretch is back at 3 for one label; a stretch left on a column of the first script would
    // be found instead.
    QCOMPARE(Dock::stretchedColumn(dock.area.setupLayout), 3);

    // A script that deletes the objects it was given breaks only itself.
    dock.host.loadScript(m_folder->write("d.qs", "var l = setup.addLabel('a'); l.deleteLater(); control.deleteLater();"
                                                 "var t = createTimer(5); t.start(); t.deleteLater();"));
    // Deferred deletions need the event loop. After this the label, the panel object and the
    // running timer are gone, and the unload has to cope with that.
    QTest::qWait(20);
    dock.host.unloadScript();
    QCOMPARE(dock.area.setupLayout->count(), 0);
}

void TestZvScriptUI::unloadDuringCallback()
{
    Dock dock;
    // The callback never returns by itself; the loop ends only when the script is interrupted.
    dock.host.loadScript(m_folder->write("wait.qs", R"(
        var waiting = 0;
        var b = control.addButton("Wait");
        b.onClick = function () {
            waiting = 1;
            while (true) host.processEvents();
        };)"));
    QPointer<QPushButton> button = qobject_cast<QPushButton *>(dock.area.controlLayout->itemAt(0)->widget());
    QPointer<QJSEngine> engine = dock.host.scriptEngine();
    // The dock unloads while the callback waits in its event loop: the script is interrupted and
    // its engine goes only once the call has returned.
    QTimer::singleShot(100, &dock.host, [&dock, engine] {
        // The engine is alive before and after the unload, because the callback is still on the
        // stack and runs in it.
        QVERIFY(engine);
        dock.host.unloadScript();
        QVERIFY(engine);
    });
    // Blocks until the interrupted callback returns. The timer above fires inside it, from the
    // events the script processes.
    button->click();
    QVERIFY(!engine);
    // The old engine is gone and the host already has another one.
    QVERIFY(dock.host.scriptEngine());
    QCOMPARE(dock.area.controlLayout->count(), 0);
    // The grid was emptied at once, but the button was in the middle of its own click, so it is
    // deleted from the event loop a little later.
    QTest::qWait(10);
    QVERIFY(!button);
}

void TestZvScriptUI::hostGoneDuringPortWait_data()
{
    QTest::addColumn<bool>("deleteHost");
    QTest::newRow("unloaded") << false;
    QTest::newRow("host deleted") << true;
}

void TestZvScriptUI::hostGoneDuringPortWait()
{
    // The dock unloads the script, or deletes the host, while a panel callback waits inside a port
    // read: the script is interrupted, and the port, the panels and the engine go only once the
    // call has returned.
    QFETCH(bool, deleteHost);
    Dock dock;
    // A separate host on the heap, so that it can be deleted while its own callback runs. It uses
    // the dock's panels, and the dock must outlive it.
    auto *host = new ZvTurntableControl;
    host->setPanelProvider(&dock.area);
    // The port is never opened and its address was never discovered, so readLine() finds nothing
    // and waits 50 ms each time. Events have to run in that wait, or the timer below would never
    // fire.
    host->loadScript(m_folder->write("wait.qs", R"(
        var b = control.addButton("Wait");
        b.onClick = function () {
            var p = createBluetoothPort("AA:BB:CC:DD:EE:09");
            while (true) p.readLine(50);
        };)"));
    QPointer<QPushButton> button = qobject_cast<QPushButton *>(dock.area.controlLayout->itemAt(0)->widget());
    QPointer<QJSEngine> engine = host->scriptEngine();
    QPointer<ZvTurntableControl> alive(host);
    QTimer::singleShot(100, [host, deleteHost] {
        if (deleteHost)
            delete host;
        else
            host->unloadScript();
    });
    button->click();
    // The host is gone exactly in the row that deletes it; the unload leaves it in place.
    QCOMPARE(!alive, deleteHost);
    QVERIFY(!engine);
    QTRY_VERIFY(!button);
    QCOMPARE(dock.area.controlLayout->count(), 0);
    // Deletes the host in the "unloaded" row. In the other row the guarded pointer is null, and
    // deleting null does nothing.
    delete alive.data();
}

void TestZvScriptUI::blockUIHoldsClicks_data()
{
    // The timer entry comes first in both rows: blockUI holds user input back but not the script's
    // timers.
    QTest::addColumn<bool>("blockUI");
    QTest::addColumn<QString>("order");
    QTest::newRow("blockUI") << true << "timer,fetched done,click";
    QTest::newRow("without") << false << "timer,click,fetched done";
}

void TestZvScriptUI::blockUIHoldsClicks()
{
    QFETCH(bool, blockUI);
    QFETCH(QString, order);
    StandIn server;
    // The answer takes long enough for the timer and the click, posted after 100 ms, to fall
    // inside the wait.
    server.answers[QStringLiteral("/slow")] = { StandIn::Answer(200, "done", 400) };
    Dock dock;
    dock.host.loadScript(m_folder->write("block.qs", R"(
        var order = [];
        var b = control.addButton("Go");
        b.onClick = function () { order.push("click"); };
        var t = createTimer(20);
        t.onTimeout = function () { if (order.indexOf("timer") < 0) order.push("timer"); };
        function exStep() {
            t.start();
            var r = host.fetchUrl(base + "/slow", { blockUI: blockUI });
            t.stop();
            order.push("fetched " + r);
            return true;
        })"));
    // The script names base and blockUI only inside exStep(), so they may be set after the load as
    // long as it is before step().
    QJSValue global = dock.host.scriptEngine()->globalObject();
    global.setProperty(QStringLiteral("base"), server.base().toString());
    global.setProperty(QStringLiteral("blockUI"), blockUI);
    QWidget *button = dock.area.controlLayout->itemAt(0)->widget();
    dock.window.show();
    // A click posted while the fetch waits: held until it has returned when blockUI is set.
    QTimer::singleShot(100, button, [button] {
        // Posted events travel the way real input does and can be held back. A direct click() call
        // would run the callback at once and prove nothing.
        const QPointF at(button->rect().center());
        QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonPress, at, button->mapToGlobal(at),
                                                            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonRelease, at, button->mapToGlobal(at),
                                                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    });
    QVERIFY(dock.host.step());
    // Retried, because a held click is delivered by the event loop after step() has returned.
    QTRY_COMPARE(dock.eval("order.join()"), order);
}

void TestZvScriptUI::quickViews()
{
    StandIn server;
    server.answers[QStringLiteral("/pic.png")] = { StandIn::Answer(200, "png") };
    // A second folder with the same view text, so the refusal of this copy depends on its place
    // alone.
    QTemporaryDir elsewhere;
    const QByteArray view = "import QtQuick\nRectangle { width: 40; height: 30; color: 'red' }\n";
    m_folder->write("view.qml", view);
    QFile outside(elsewhere.filePath(QStringLiteral("view.qml")));
    QVERIFY(outside.open(QIODevice::WriteOnly));
    outside.write(view);
    outside.close();
    // Modules that reach files, settings or storage are installed here, so each refusal is real.
    m_folder->write("settings.qml", "import QtQuick\nimport Qt.labs.settings\nItem { }\n");
    m_folder->write("folders.qml", "import QtQuick\nimport Qt.labs.folderlistmodel\nItem { }\n");
    m_folder->write("storage.qml", "import QtQuick\nimport QtQuick.LocalStorage\nItem { }\n");
    // A qmldir beside the view that names a native plugin.
    QDir(m_folder->path()).mkpath(QStringLiteral("plug"));
    m_folder->write("plug/qmldir", "module plug\nplugin zvmarker\n");
    m_folder->write("plug/Marker.qml", "import QtQuick\nItem { }\n");
    m_folder->write("plugged.qml", "import QtQuick\nimport \"plug\"\nMarker { }\n");
    m_folder->write(
        "image.qml",
        QStringLiteral("import QtQuick\nImage { source: '%1/pic.png' }\n").arg(server.base().toString()).toUtf8());

    // The order matters: the first view has to load, the next five must be refused, and the last
    // one is judged by its requests and not by its root object.
    const QStringList files{ m_folder->path() + "/view.qml",     outside.fileName(),
                             m_folder->path() + "/settings.qml", m_folder->path() + "/folders.qml",
                             m_folder->path() + "/storage.qml",  m_folder->path() + "/plugged.qml",
                             m_folder->path() + "/image.qml" };
    QByteArray script;
    for (const QString &file : files)
        script += "setup.addQuick('" + file.toUtf8() + "');\n";
    Dock dock;
    dock.host.loadScript(m_folder->write("q.qs", script));
    // A refused view still takes its place in the grid, so the item index equals the file index.
    QCOMPARE(dock.area.setupLayout->count(), files.size());
    QList<QQuickWidget *> views;
    for (int i = 0; i < files.size(); ++i)
        views << qobject_cast<QQuickWidget *>(dock.area.setupLayout->itemAt(i)->widget());
    QVERIFY(views.first()->rootObject());
    for (int i = 1; i < 6; ++i)
        QVERIFY2(!views.at(i)->rootObject(), qPrintable(files.at(i)));
    // Gives the image view time to ask for its picture; the server must not have seen a request by
    // then.
    QTest::qWait(200);
    QVERIFY(server.requests.isEmpty());
}

void TestZvScriptUI::quickViewAddresses()
{
    // A view shows pictures of the script folder, and hands the desktop http and https
    // addresses only: not a picture it may show, and nothing from script code that it calls.
    QImage dot(4, 4, QImage::Format_RGB32);
    dot.fill(Qt::red);
    QVERIFY(dot.save(m_folder->path() + "/dot.png"));
    // The view tries each address as soon as it is complete, then calls a function that belongs to
    // the script, which tries one more. That last call is made from within the view but runs
    // script code.
    m_folder->write("links.qml", R"(import QtQuick
Image {
    source: "dot.png"
    Component.onCompleted: {
        var addresses = ["http://example.com/a", "https://example.com/b", "file:///etc/hostname",
                         "mailto:someone@example.com", "smb://server/share", "zvcustom:thing", "no-scheme-at-all",
                         "ftp://example.com/c", "dot.png"];
        for (var i = 0; i < addresses.length; ++i)
            Qt.openUrlExternally(addresses[i]);
        openFromScript("https://example.com/script");
    }
}
)");
    DesktopRecorder desktop;
    // With these handlers a wrongly passed address would be recorded in the test and not go to a
    // real program.
    for (const char *scheme : { "smb", "zvcustom" })
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &desktop, "open");
    Dock dock;
    dock.host.loadScript(
        m_folder->write("links.qs", "var fromView = 'not called';\n"
                                    "function openFromScript(url) { fromView = Qt.openUrlExternally(url); }\n"
                                    "setup.addQuick('" +
                                        m_folder->path().toUtf8() + "/links.qml');"));
    // The view's attempts were made during the load, so the handlers can be taken away again here.
    for (const char *scheme : { "smb", "zvcustom" })
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    auto *view = qobject_cast<QQuickWidget *>(dock.area.setupLayout->itemAt(0)->widget());
    QVERIFY(view && view->rootObject());
    QTRY_COMPARE(view->rootObject()->property("status").toInt(), 1); // Image.Ready
    // The function was called, as "not called" is gone, and its attempt was refused with false.
    QCOMPARE(dock.host.scriptEngine()->globalObject().property(QStringLiteral("fromView")).toString(),
             QStringLiteral("false"));
    // The exact list in order: the other schemes, the local picture and the script's own attempt
    // must all be missing.
    QCOMPARE(desktop.opened, (QList<QUrl>{ QUrl(QStringLiteral("http://example.com/a")),
                                           QUrl(QStringLiteral("https://example.com/b")) }));
}

void TestZvScriptUI::quickViewsKeepQt()
{
    // The views of a script keep the whole of Qt, Qt.createQmlObject too: a view declares objects
    // anyway, and the watchdog covers them; only the script's own code goes without it.
    m_folder->write("qt.qml", R"(import QtQuick
Item {
    property point spot: Qt.point(3, 4)
    property int align: Qt.AlignRight
    property string made: "not tried"
    Component.onCompleted: {
        try { made = String(Qt.createQmlObject("import QtQuick; Item { }", this) !== null); }
        catch (e) { made = e.message; }
    }
}
)");
    Dock dock;
    dock.host.loadScript(m_folder->write("qt.qs", "setup.addQuick('" + m_folder->path().toUtf8() + "/qt.qml');"));
    auto *view = qobject_cast<QQuickWidget *>(dock.area.setupLayout->itemAt(0)->widget());
    QVERIFY(view && view->rootObject());
    QCOMPARE(view->rootObject()->property("spot").toPointF(), QPointF(3, 4));
    QCOMPARE(view->rootObject()->property("align").toInt(), int(Qt::AlignRight));
    QCOMPARE(view->rootObject()->property("made").toString(), QStringLiteral("true"));
    // The same call from the script's own code fails with a clear message, while the view above
    // could make its object.
    QCOMPARE(dock.eval("Qt.createQmlObject('import QtQuick; Item { }', setup)"),
             QStringLiteral("Error: Qt.createQmlObject is not available to device scripts"));
}

void TestZvScriptUI::quickViewsOpenNoWindows_data()
{
    QTest::addColumn<QByteArray>("view");
    QTest::addColumn<QString>("refused"); // line:column and type the refusal names, empty: the view loads

    QTest::newRow("window in an item") << QByteArray(R"(import QtQuick
Item {
    Window { visible: true; title: "Rundivo - Cloud Log In" }
}
)") << "3:5: Window";
    QTest::newRow("window as the root") << QByteArray("import QtQuick\nWindow { visible: true }\n") << "2:1: Window";
    // The window is declared inside a Component and would be made at run time without a parent.
    // The refusal names its declaration, at column 26 after "Component { id: box; ".
    QTest::newRow("window in a component made later") << QByteArray(R"(import QtQuick
Item {
    Component { id: box; Window { visible: true } }
    Component.onCompleted: box.createObject(null)
}
)") << "3:26: Window";
    // The type is reported where the inline component derives from it, not where Box is used.
    QTest::newRow("window as an inline component") << QByteArray(R"(import QtQuick
Item {
    component Box: Window { visible: true }
    Box { }
}
)") << "3:20: Window";
    // Made from text while the view runs: it never shows.
    QTest::newRow("window made from text") << QByteArray(R"(import QtQuick
Item {
    Component.onCompleted: Qt.createQmlObject("import QtQuick; Window { visible: true }", this)
}
)") << "";
}

void TestZvScriptUI::quickViewsOpenNoWindows()
{
    QFETCH(QByteArray, view);
    QFETCH(QString, refused);
    const QString file = m_folder->write("login.qml", view);
    // A second, plain view shows that refusing one view does not keep the next from loading.
    m_folder->write("plain.qml", "import QtQuick\nRectangle { width: 40; height: 30 }\n");
    Dock dock;
    dock.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dock.window));
    // Taken after the dock is on screen, so its own window counts as known in the check at the
    // end.
    const QWindowList before = QGuiApplication::topLevelWindows();
    QSignalSpy errors(&dock.host, &ZvTurntableControl::errorLog);
    dock.host.loadScript(m_folder->write("login.qs", "setup.addQuick('" + file.toUtf8() + "'); setup.addQuick('" +
                                                         m_folder->path().toUtf8() + "/plain.qml');"));
    QStringList expected;
    if (!refused.isEmpty())
        expected << QStringLiteral("Script view refused: %1:%2 would open a window of its own")
                        .arg(QUrl::fromLocalFile(file).toString(), refused);
    // Compared as a whole, so an accepted view must log nothing and a refused one exactly one
    // line.
    QCOMPARE(errorLines(errors), expected);
    // A refused view stays empty in its place; the other one shows.
    QCOMPARE(dock.area.setupLayout->count(), 2);
    auto *login = qobject_cast<QQuickWidget *>(dock.area.setupLayout->itemAt(0)->widget());
    auto *plain = qobject_cast<QQuickWidget *>(dock.area.setupLayout->itemAt(1)->widget());
    // The root object exists exactly when no refusal is expected.
    QVERIFY(login && bool(login->rootObject()) == refused.isEmpty());
    QVERIFY(plain && plain->rootObject());
    QTest::qWait(200);
    // A new window object is tolerated as long as it is not visible, as in the row that makes one
    // from text; a visible one fails with its title.
    for (QWindow *window : QGuiApplication::topLevelWindows())
        QVERIFY2(before.contains(window) || !window->isVisible(), qPrintable(window->title()));
}

int main(int argc, char **argv)
{
    // Has to be in the environment before Qt Quick chooses its renderer. The software backend
    // draws the views without a graphics card.
    qputenv("QT_QUICK_BACKEND", "software");
    QApplication app(argc, argv);
    TestZvScriptUI test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_zvscriptui.moc"
