/*
 * Runs small scripts in ZvTurntableControl and checks what comes back: the results of its C++
 * entry points, script globals read through eval(), and the lines of its errorLog signal. Most
 * tests write a script into the folder made by init(), load it, and then call the host or let the
 * event loop turn until timers, callbacks or the watchdog have acted. The watchdog is one shared
 * instance, so init() sets its limits back before each test function and data row, and tests that
 * need shorter ones set them before loading. Network tests use a local server object, and settings
 * tests work on the application's own QSettings.
 */
#include "capture/zvbluetoothscriptport.h"
#include "capture/zvscripttimer.h"
#include "capture/zvscriptwatchdog.h"
#include "capture/zvserialscriptport.h"
#include "capture/zvturntablecontrol.h"

#include "app/core/zvlanguage.h"
#include "capturetesting.h"
#include "scriptpaneldock.h"
#include "support/loglines.h"
#include "support/loopbackstandin.h"
#include "support/testsettings.h"
#include "support/widgetstesting.h"

#include <QElapsedTimer>
#include <QJSEngine>
#include <QQmlEngine>
#include <QQuickItem>
#include <QScopeGuard>
#include <QSettings>
#include <QTest>
#include <QTimer>

namespace {

// The list is a function-local static because a Qt message handler is a plain function without a
// context pointer and needs something global to write to. It is built at the first call.
ZvLogLines &messages()
{
    static ZvLogLines kept;
    return kept;
}

// Only the text is kept; type and context are dropped. While this handler is installed, messages
// go to the list instead of the usual output.
void recordMessage(QtMsgType, const QMessageLogContext &, const QString &text) { messages().append(text); }

// Evaluates in the host's engine and returns the result as text.
QString eval(ZvTurntableControl &host, const QString &code) { return host.scriptEngine()->evaluate(code).toString(); }

} // namespace

// Qt Test runs the private slots in the order of their declaration, and a slot with the suffix
// _data fills the rows for the slot of the same name. A new test therefore belongs above the last
// slot.
class TestZvTurntableControl : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void positionSteps_data();
    void positionSteps();
    void defaultScriptDirectory();

    void loadMissingFileKeepsScript();
    void syntaxErrorGivesOneLine();
    void globalsAndCopiedFunctions();
    void consoleAndLanguage();
    void entryPoints_data();
    void entryPoints();
    void truthRules_data();
    void truthRules();
    void connectedSignals();
    void hasTests();
    void throwingEntriesFail_data();
    void throwingEntriesFail();
    void portAndPositionCalls();
    void xml2jsonModule();

    void settingsKeepTheirTypes();
    void sleeps();
    void fetchUrl();
    void fetchUrlTimeouts();
    void fetchUrlFailures();
    void xmlToObject_data();
    void xmlToObject();
    void timers();

    void watchdogStopsRunaways();
    void watchdogCountsOnlyScriptTime();
    void watchdogLeavesEventLoops();
    void watchdogStopsScheduledCode_data();
    void watchdogStopsScheduledCode();
    void lifetimes();
    void scriptCodeOpensNothing_data();
    void scriptCodeOpensNothing();
    void scriptCodeMakesNoQmlObjects_data();
    void scriptCodeMakesNoQmlObjects();
    void hostileScript();
    // Last: the application stays quitting afterwards.
    void quitEndsEveryScript();

private:
    // Owned by the fixture: made in init(), deleted in cleanup(), so scripts written for one row
    // are not shared with the next.
    ScriptFolder *m_folder = nullptr;
};

void TestZvTurntableControl::init()
{
    m_folder = new ScriptFolder;
    // Limits in milliseconds: 10 s for holding the thread and 180 s for a call that does not
    // return. Both are wide enough that tests about other things do not meet them.
    ZvScriptWatchdog::instance()->setLimit(10000);
    ZvScriptWatchdog::instance()->setWaitLimit(180000);
    // 1 GiB. The cast comes before the shift so that it is done in 64 bits.
    ZvScriptWatchdog::instance()->setMemoryLimit(qint64(1) << 30);
}

void TestZvTurntableControl::cleanup()
{
    delete m_folder;
    m_folder = nullptr;
    // Removing a group name removes the keys below it too, so values that scripts saved under
    // "turntable/settings/" do not reach the next test.
    QSettings().remove(QStringLiteral("turntable"));
}

void TestZvTurntableControl::positionSteps_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QString>("expected"); // column,row,state index done

    // With 3 columns and 2 rows the column runs fastest: three steps bring it back to 0 and move
    // to row 1, so "next row" is 0,1,0 with index 0 + 3 * 1 = 3.
    QTest::newRow("start") << 3 << 2 << 0 << "0,0,0 0 no";
    QTest::newRow("one step") << 3 << 2 << 1 << "1,0,0 1 no";
    QTest::newRow("next row") << 3 << 2 << 3 << "0,1,0 3 no";
    QTest::newRow("last image") << 3 << 2 << 5 << "2,1,0 5 no";
    // The sixth step wraps both column and row and raises the state to 1. The range has one state,
    // so this is outside it: the index is -1 and done() is true.
    QTest::newRow("past the range") << 3 << 2 << 6 << "0,0,1 -1 yes";
    // With a single image each step wraps at once, so two steps give state 2. The position goes on
    // counting beyond the end instead of stopping there.
    QTest::newRow("one column") << 1 << 1 << 2 << "0,0,2 -1 yes";
}

void TestZvTurntableControl::positionSteps()
{
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(int, steps);
    QFETCH(QString, expected);
    // The number of states is fixed at 1, so a row of the table covers columns * rows images.
    ZvTurntablePosition position(columns, rows, 1);
    for (int i = 0; i < steps; ++i)
        position.step();
    QCOMPARE(QStringLiteral("%1,%2,%3 %4 %5")
                 .arg(position.column())
                 .arg(position.row())
                 .arg(position.state())
                 .arg(position.asIndex())
                 .arg(position.done() ? "yes" : "no"),
             expected);

    ZvTurntablePosition negative(2, 2, 2);
    // A position before the range has no index either: a negative column gives -1, not a number
    // computed from it.
    negative.setPos(-1, 0, 0);
    QCOMPARE(negative.asIndex(), -1);
    negative.setPos(1, 1, 1);
    // Column plus columns times (row plus rows times state): 1 + 2 * (1 + 2 * 1) = 7, the last of
    // the 2 * 2 * 2 = 8 images.
    QCOMPARE(negative.asIndex(), 1 + 2 * (1 + 2 * 1));
}

void TestZvTurntableControl::defaultScriptDirectory()
{
    QTemporaryDir base;
    // Two levels that do not exist inside an existing temporary folder, so creating the path by
    // accident would be noticed below.
    const QString missing = base.filePath(QStringLiteral("not/there"));
    zvSetGeneralSetting(QStringLiteral("turntable/dir"), missing);
    // A configured folder is returned as it is, even when missing, and asking for it must not
    // create it.
    QCOMPARE(ZvTurntableControl::defaultScriptDirectory().path(), missing);
    QVERIFY(!QFileInfo::exists(missing));

    // An empty setting selects the default folder, which, unlike a configured one, has to exist
    // once the call returns.
    zvSetGeneralSetting(QStringLiteral("turntable/dir"), QString());
    const QDir folder = ZvTurntableControl::defaultScriptDirectory();
    QVERIFY(folder.absolutePath().endsWith(QLatin1String("ZevrinSoftware/Rundivo4/Turntables")));
    QVERIFY(folder.exists());
}

void TestZvTurntableControl::loadMissingFileKeepsScript()
{
    ZvTurntableControl host;
    QVERIFY(host.loadScript(m_folder->write("a.qs", "function exIsConnected() { return true; }")));
    QVERIFY(!host.loadScript(m_folder->path() + QStringLiteral("/missing.qs")));
    // The answer comes from a.qs: a load that fails for a missing file must leave the earlier
    // engine and its functions in place.
    QVERIFY(host.isConnected());
}

void TestZvTurntableControl::syntaxErrorGivesOneLine()
{
    ZvTurntableControl host;
    // The spies are attached before the load because loading itself emits both signals.
    QSignalSpy errors(&host, &ZvTurntableControl::errorLog);
    QSignalSpy connected(&host, &ZvTurntableControl::connected);
    // The stray bracket is a syntax error, so nothing of the file is evaluated. exConnect is never
    // defined, and the call that a successful load makes to it does not happen; hence no connected
    // signal below.
    QVERIFY(!host.loadScript(m_folder->write("bad.qs", "function exConnect() { return true; ) }")));
    QCOMPARE(errors.count(), 1);
    QVERIFY2(errorLines(errors).first().startsWith(QLatin1String("Uncaught exception at line 1 : ")),
             qPrintable(errorLines(errors).first()));
    QCOMPARE(connected.count(), 0);
}

void TestZvTurntableControl::globalsAndCopiedFunctions()
{
    ZvTurntableControl host;
    // Top-level code has run when loadScript() returns, so the checks below only read the globals
    // it left. Each creating function is used both bare and through host, as both forms must work.
    QVERIFY(host.loadScript(m_folder->write("g.qs", R"(
        var kinds = [typeof host, typeof control, typeof setup];
        var plain = [typeof createSerialPort, typeof createBluetoothPort, typeof createTimer, typeof sleep];
        var t1 = createTimer(250, true);
        var t2 = host.createTimer(300);
        var p1 = createSerialPort("ttyX", 19200);
        var p2 = host.createSerialPort("ttyY");
        sleep(1); host.sleep(1);
        var started = typeof qsTr + typeof console + typeof gc;
    )")));
    QCOMPARE(eval(host, "kinds.join()"), QStringLiteral("object,object,object"));
    QCOMPARE(eval(host, "plain.join()"), QStringLiteral("function,function,function,function"));
    // Without a second argument a timer repeats: t2 has singleShot false.
    QCOMPARE(eval(host, "[t1.interval, t1.singleShot, t2.interval, t2.singleShot].join()"),
             QStringLiteral("250,true,300,false"));
    // The port made without a rate gets 9600.
    QCOMPARE(eval(host, "[p1.portName, p1.boudRate, p2.portName, p2.boudRate].join()"),
             QStringLiteral("ttyX,19200,ttyY,9600"));
    // Three typeof results joined without a separator: function for qsTr, object for console,
    // function for gc.
    QCOMPARE(eval(host, "started"), QStringLiteral("functionobjectfunction"));
}

void TestZvTurntableControl::consoleAndLanguage()
{
    // Drops what an earlier use may have left, as the list lives as long as the process.
    messages().clear();
    const QtMessageHandler previous = qInstallMessageHandler(recordMessage);
    ZvTurntableControl host;
    const QString saved = currentLanguage;
    currentLanguage = QStringLiteral("de");
    host.loadScript(m_folder->write("c.qs", "console.log('hello from the table'); var lang = host.language();"));
    // The handler goes back before the first check: a failed check returns from the function at
    // once and would leave it installed. The same holds for currentLanguage, a global that is
    // restored before the checks.
    qInstallMessageHandler(previous);
    const QStringList lines = messages().take();
    currentLanguage = saved;
    QVERIFY2(lines.join('\n').contains(QLatin1String("hello from the table")), qPrintable(lines.join('\n')));
    // The script called language() while it was loading, so lang still holds "de" although the
    // global has been restored by now.
    QCOMPARE(eval(host, "lang"), QStringLiteral("de"));
}

void TestZvTurntableControl::entryPoints_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("arguments");

    // These entries are called without arguments, so the script must see an empty argument list.
    for (const char *name : { "exConnect", "exDisconnect", "exIsConnected", "exMultirow", "exStep", "exTriggerCamera",
                              "exAbort", "exClose" })
        QTest::newRow(name) << name << "";
    // Arguments are listed as value:type. moveTo(3, 1) has to arrive as two JavaScript numbers,
    // hence "3:number,1:number" and not "3:string".
    QTest::newRow("exMoveTo") << "exMoveTo"
                              << "3:number,1:number";
    QTest::newRow("exStart") << "exStart"
                             << "3:number,1:number";
    QTest::newRow("exQuickShoot") << "exQuickShoot"
                                  << "3:number,1:number";
}

namespace {

// Maps the name of a script function to the host method that calls it, with the arguments that the
// data rows expect. A name not listed ends at close(), which serves exClose; a new entry point
// needs its own line here.
bool callByName(ZvTurntableControl &host, const QString &name)
{
    if (name == QLatin1String("exConnect"))
        return host.connectPort();
    if (name == QLatin1String("exDisconnect"))
        return host.disconnectPort();
    if (name == QLatin1String("exIsConnected"))
        return host.isConnected();
    if (name == QLatin1String("exMultirow"))
        return host.isMultirow();
    if (name == QLatin1String("exStep"))
        return host.step();
    if (name == QLatin1String("exMoveTo"))
        return host.moveTo(3, 1);
    if (name == QLatin1String("exStart"))
        return host.startSequence(3, 1);
    if (name == QLatin1String("exQuickShoot"))
        return host.quickShoot(3, 1);
    if (name == QLatin1String("exTriggerCamera"))
        return host.triggerCamera();
    if (name == QLatin1String("exAbort"))
        return host.abort();
    return host.close();
}

} // namespace

void TestZvTurntableControl::entryPoints()
{
    QFETCH(QString, name);
    QFETCH(QString, arguments);
    ZvTurntableControl host;
    QSignalSpy errors(&host, &ZvTurntableControl::errorLog);
    QVERIFY(!callByName(host, name)); // no engine yet

    // A missing entry answers false silently, as does one that is not a function.
    host.loadScript(m_folder->write("none.qs", QStringLiteral("var %1 = 5;").arg(name).toUtf8()));
    // The name now exists but holds 5. The host must test for a function before calling, or this
    // would raise an error and break the count at the end.
    QVERIFY(!callByName(host, name));

    // Replaces the script by one whose entry notes its arguments in seen and returns answer, so
    // the code below can change the result without another load.
    host.loadScript(m_folder->write("entry.qs", QStringLiteral(R"(
        var seen = "none"; var answer = 1;
        function %1() {
            seen = Array.prototype.map.call(arguments, function (a) { return a + ":" + typeof a; }).join();
            return answer;
        })")
                                                    .arg(name)
                                                    .toUtf8()));
    // Loading calls exConnect by itself, which already leaves seen as an empty text in that row.
    // Setting it back makes sure that the value compared next comes from callByName().
    eval(host, "seen = 'none'");
    QVERIFY(callByName(host, name));
    QCOMPARE(eval(host, "seen"), arguments);
    // The entry is called as before but returns 0, and the host passes that on as false.
    eval(host, "answer = 0");
    QVERIFY(!callByName(host, name));
    // No engine, no function and a false answer are ordinary results, so none of them writes an
    // error line.
    QCOMPARE(errors.count(), 0);
}

void TestZvTurntableControl::truthRules_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("expected");
    QTest::newRow("1") << "1" << true;
    QTest::newRow("text") << "'x'" << true;
    QTest::newRow("object") << "({})" << true;
    QTest::newRow("0") << "0" << false;
    QTest::newRow("empty text") << "''" << false;
    QTest::newRow("NaN") << "NaN" << false;
    QTest::newRow("null") << "null" << false;
    QTest::newRow("undefined") << "undefined" << false;
}

// The value is pasted into the body of exIsConnected, and the host reduces what comes back to a
// bool by JavaScript's own rules: any object is true, while NaN and an empty text are false.
void TestZvTurntableControl::truthRules()
{
    QFETCH(QString, value);
    QFETCH(bool, expected);
    ZvTurntableControl host;
    host.loadScript(
        m_folder->write("t.qs", QStringLiteral("function exIsConnected() { return %1; }").arg(value).toUtf8()));
    QCOMPARE(host.isConnected(), expected);
}

void TestZvTurntableControl::connectedSignals()
{
    ZvTurntableControl host;
    QSignalSpy connected(&host, &ZvTurntableControl::connected);
    host.loadScript(m_folder->write("n.qs", "var x = 1;"));
    QCOMPARE(connected.count(), 0); // no exConnect: no signal
    // Without exDisconnect the call fails and no signal is sent, so listeners are not told of a
    // disconnect that did not take place.
    QVERIFY(!host.disconnectPort());
    QCOMPARE(connected.count(), 0);

    host.loadScript(m_folder->write("c.qs", R"(
        var ok = true;
        function exConnect() { return ok; }
        function exDisconnect() { }
        function exStep() { return ok; })"));
    // Loading has called exConnect, so the signal is there without connectPort(). takeFirst() also
    // empties the spy, which lets the next count start from 0.
    QCOMPARE(connected.count(), 1);
    QCOMPARE(connected.takeFirst().value(0).toBool(), true);
    // exDisconnect returns nothing, so the method answers false, yet connected(false) is still
    // emitted: the signal depends on the function having been called, not on its answer.
    QVERIFY(!host.disconnectPort());
    QCOMPARE(connected.count(), 1);
    QCOMPARE(connected.takeFirst().value(0).toBool(), false);

    // step advances the table position only on true.
    host.tablePosition.setRange(2, 2, 1);
    QVERIFY(host.step());
    QCOMPARE(host.tablePosition.column(), 1);
    eval(host, "ok = false");
    QVERIFY(!host.step());
    QCOMPARE(host.tablePosition.column(), 1);
    // A refused connection also emits the signal, carrying false, so listeners learn of the
    // failure.
    QVERIFY(!host.connectPort());
    QCOMPARE(connected.takeLast().value(0).toBool(), false);
}

void TestZvTurntableControl::hasTests()
{
    ZvTurntableControl host;
    // Before any load there is no engine to ask, and the has methods must answer false.
    QVERIFY(!host.hasStep() && !host.hasMoveTo() && !host.hasTriggerCamera() && !host.hasQuickShoot());
    // Empty functions are enough, since only their presence counts. exQuickShoot is a number and
    // exTriggerCamera is missing; both must count as absent.
    host.loadScript(m_folder->write("h.qs", R"(
        function exStep() { } function exMoveTo() { } var exQuickShoot = 5;)"));
    QVERIFY(host.hasStep());
    QVERIFY(host.hasMoveTo());
    QVERIFY(!host.hasQuickShoot());
    QVERIFY(!host.hasTriggerCamera());
}

// Shares the rows of entryPoints(), so an entry added there is tested for exceptions too. Only the
// name column is fetched here.
void TestZvTurntableControl::throwingEntriesFail_data() { entryPoints_data(); }

void TestZvTurntableControl::throwingEntriesFail()
{
    QFETCH(QString, name);
    ZvTurntableControl host;
    host.loadScript(m_folder->write("x.qs", QStringLiteral("\n\nfunction %1() {\n  throw new Error('boom');\n}\n")
                                                .arg(name == QLatin1String("exConnect") ? "laterConnect" : name)
                                                .toUtf8()));
    // Gives the function its real name after the load, so the exception is raised by the call
    // under test.
    if (name == QLatin1String("exConnect"))
        eval(host, "exConnect = laterConnect");
    // Three columns leave room to move: a step counted in spite of the exception would show as
    // column 1 in the check below.
    host.tablePosition.setRange(3, 1, 1);
    QSignalSpy errors(&host, &ZvTurntableControl::errorLog);
    QSignalSpy connected(&host, &ZvTurntableControl::connected);
    // The error object would count as true: the capture must not go on as if the move worked.
    QVERIFY(!callByName(host, name));
    QCOMPARE(errorLines(errors), QStringList{ QStringLiteral("Uncaught exception at line 4 : Error: boom") });
    QCOMPARE(host.tablePosition.column(), 0);
    // For these two the exception counts as a lost connection: besides the error line they emit
    // connected(false) once.
    if (name == QLatin1String("exConnect") || name == QLatin1String("exDisconnect")) {
        QCOMPARE(connected.count(), 1);
        QCOMPARE(connected.first().value(0).toBool(), false);
    }
}

void TestZvTurntableControl::portAndPositionCalls()
{
    ZvTurntableControl host;
    QSignalSpy table(&host, &ZvTurntableControl::currentTableChanged);
    // Mixes valid arguments with ones of the wrong type: b passes its rate as text, d passes
    // numbers for both the name and the config, and f passes a plain text where an options object
    // belongs.
    host.loadScript(m_folder->write("p.qs", R"(
        var a = createSerialPort("x");
        var b = createSerialPort("x", "19200");
        var c = createSerialPort("x", 57600, "8n1");
        var d = createSerialPort(5, 57600, 7);
        var e = createBluetoothPort("{0a1b2c3d-0000-4000-8000-00805f9b34fb}",
                                    { txCharacteristic: "{0000fff5-0000-1000-8000-00805f9b34fb}" });
        var f = host.createBluetoothPort(undefined, "{0000fff5-0000-1000-8000-00805f9b34fb}");
        var moved = host.updateTablePosition(3, 1, 0);
        var objectMove = host.isObjectMove();)"));
    // b falls back to 9600 because a rate given as text is not taken. d has an empty name, which
    // gives the two commas in a row, and its config of 7 leaves the same 57600N1 that c shows.
    QCOMPARE(eval(host, "[a.boudRate, b.boudRate, c.boudRate, c.config, d.portName, d.config].join()"),
             QStringLiteral("9600,9600,57600,57600N1,,57600N1"));
    // Options replace only the UUIDs they name; an argument of another kind is ignored.
    auto *e = qobject_cast<ZvBluetoothScriptPort *>(host.scriptEngine()->globalObject().property("e").toQObject());
    auto *f = qobject_cast<ZvBluetoothScriptPort *>(host.scriptEngine()->globalObject().property("f").toQObject());
    // toQObject() gives null for a value that wraps no QObject, so both pointers are checked
    // before use.
    QVERIFY(e && f);
    QCOMPARE(e->portName(), QStringLiteral("{0a1b2c3d-0000-4000-8000-00805f9b34fb}"));
    QCOMPARE(e->txCharacteristicUuid(), QBluetoothUuid(QStringLiteral("{0000fff5-0000-1000-8000-00805f9b34fb}")));
    // e named just one of the UUIDs and f none that counts, so the other three are the defaults in
    // both. For f the write characteristic, checked below, is the default as well.
    for (ZvBluetoothScriptPort *port : { e, f }) {
        QCOMPARE(port->txServiceUuid(), ZvBleUart::service());
        QCOMPARE(port->rxServiceUuid(), ZvBleUart::service());
        QCOMPARE(port->rxCharacteristicUuid(), ZvBleUart::notifyCharacteristic());
    }
    QCOMPARE(f->txCharacteristicUuid(), ZvBleUart::writeCharacteristic());
    // An undefined name becomes an empty one, and a port without a name does not open.
    QCOMPARE(f->portName(), QString());
    QVERIFY(!f->open());
    QCOMPARE(eval(host, "moved"), QStringLiteral("true"));
    QCOMPARE(eval(host, "objectMove"), QStringLiteral("false"));
    QCOMPARE(table.count(), 1);
    // One call emits one signal with column, row and state in this order, and the host's own
    // tablePosition follows it.
    QCOMPARE(table.first(), (QList<QVariant>{ 3, 1, 0 }));
    QCOMPARE(host.tablePosition.column(), 3);
    QCOMPARE(host.tablePosition.row(), 1);
}

void TestZvTurntableControl::xml2jsonModule()
{
    ZvTurntableControl host; // registers the built-in resources
    // Nothing has been loaded yet, so this also covers unloading a host that has no script.
    host.unloadScript();
    // A separate engine, because the host's scripts cannot see the module, as the end of this test
    // shows. The exported function is set as a global here so that evaluated code can call it.
    QJSEngine engine;
    const QJSValue module = engine.importModule(QStringLiteral(":/resources/jsmodules/xml2json.js"));
    QVERIFY2(!module.isError(), qPrintable(module.toString()));
    const QJSValue convert = module.property(QStringLiteral("xml2json"));
    QVERIFY(convert.isCallable());
    engine.globalObject().setProperty(QStringLiteral("xml2json"), convert);
    // The code passes through two levels of escapes: \\n in the C++ literal is \n in the
    // JavaScript text, which puts a real line break into the XML.
    auto run = [&](const char *code) { return engine.evaluate(QString::fromUtf8(code)).toString(); };
    // Comments, processing instructions and white space between tags are dropped.
    QCOMPARE(run("JSON.stringify(xml2json('<?xml version=\"1.0\"?>\\n<r>\\n  <!-- c -->\\n  <a>1</a>\\t<b> x "
                 "</b>\\n</r>'))"),
             QStringLiteral("{\"r\":{\"a\":\"1\",\"b\":\"x\"}}"));
    // Attributes become child elements, a text beside them goes under "_@ttribute".
    QCOMPARE(
        run("JSON.stringify(xml2json('<r><c x=\"5\"/><d y=\"2\">t</d><e z=\"1\"><f>g</f></e></r>'))"),
        QStringLiteral(
            "{\"r\":{\"c\":{\"x\":\"5\"},\"d\":{\"y\":\"2\",\"_@ttribute\":\"t\"},\"e\":{\"z\":\"1\",\"f\":\"g\"}}}"));
    // A repeated name becomes a list.
    QCOMPARE(run("JSON.stringify(xml2json('<a><b>1</b><b>2</b><b>3</b><c>4</c></a>'))"),
             QStringLiteral("{\"a\":{\"b\":[\"1\",\"2\",\"3\"],\"c\":\"4\"}}"));

    // Every fresh engine of the host imports it, and nothing of it reaches the globals.
    host.loadScript(m_folder->write("m.qs", "var leaked = typeof xml2json + typeof module;"));
    // typeof of an undeclared name gives "undefined" instead of throwing, so two leaked names
    // would change this text.
    QCOMPARE(eval(host, "leaked"), QStringLiteral("undefinedundefined"));
}

void TestZvTurntableControl::settingsKeepTheirTypes()
{
    {
        ZvTurntableControl host;
        // Stores a number, a boolean and a text that looks like a number. The first load comes
        // before any save and therefore returns the default it was given.
        host.loadScript(m_folder->write("s.qs", R"(
            var first = host.loadSetting("steps", 25610);
            host.saveSetting("steps", 1000);
            host.saveSetting("fastboom", true);
            host.saveSetting("port", "250");)"));
        QCOMPARE(eval(host, "first"), QStringLiteral("25610"));
        QCOMPARE(eval(host, "typeof host.loadSetting('steps')"), QStringLiteral("number"));
    }
    // A new process reads the settings file afresh: a copy of it under another folder stands in.
    QSettings().sync();
    const QString file = QSettings().fileName();
    QTemporaryDir other;
    // QSettings looks for its file as base/organization/name, so the copy goes into a subfolder
    // with the same name as the original's.
    QDir().mkpath(other.filePath(QFileInfo(file).dir().dirName()));
    const QString copy =
        other.filePath(QFileInfo(file).dir().dirName() + QLatin1Char('/') + QFileInfo(file).fileName());
    // The sync above has written pending values to disk; without it the copy could lack them.
    QVERIFY(QFile::copy(file, copy));
    // setPath() affects QSettings objects made later. Objects for the same file share loaded data
    // within a process, so another path is what forces the values to be parsed from disk again.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, other.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, other.path());
    // Makes sure that the redirection took effect; otherwise the reads below would prove nothing
    // about the file.
    QCOMPARE(QSettings().fileName(), copy);

    ZvTurntableControl host;
    // Reads each value back with a default or without one. "nothing" was never saved and has no
    // default, so it must come back as undefined.
    host.loadScript(m_folder->write("r.qs", R"(
        var read = [host.loadSetting("steps", 25610), host.loadSetting("fastboom", false), host.loadSetting("port"),
                    host.loadSetting("nothing")];
        var types = read.map(function (v) { return typeof v; }).join();)"));
    // A text settings file has no types of its own, so this is where a lost type would show: 1000
    // must be a number again and "250" must stay a text.
    QCOMPARE(eval(host, "types"), QStringLiteral("number,boolean,string,undefined"));
    QCOMPARE(eval(host, "read.slice(0, 3).join()"), QStringLiteral("1000,true,250"));
    // Points QSettings back at the original place. The file lies in base/organization, so the
    // parent of its folder is the base.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QFileInfo(file).dir().absolutePath() + "/..");
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QFileInfo(file).dir().absolutePath() + "/..");
}

void TestZvTurntableControl::sleeps()
{
    ZvTurntableControl host;
    host.loadScript(m_folder->write("z.qs", "var x;"));
    // One call, its result as text, and the bounds in milliseconds between which it must return.
    struct Case
    {
        const char *code;
        const char *result;
        int minMs;
        int maxMs;
    };
    // scriptSleep() answers the time it slept, or -1 at once for zero, a negative number, a text
    // or no argument. sleep() returns nothing in either case. The lower bounds lie 10 ms under the
    // requested time to allow for timer rounding, and the upper ones leave room for a busy
    // machine.
    const Case cases[] = {
        { "host.scriptSleep(250)", "250", 240, 2000 }, { "host.scriptSleep('250')", "-1", 0, 100 },
        { "host.scriptSleep(0)", "-1", 0, 100 },       { "host.scriptSleep(-3)", "-1", 0, 100 },
        { "host.scriptSleep()", "-1", 0, 100 },        { "sleep()", "undefined", 0, 100 },
        { "sleep(120)", "undefined", 110, 2000 },
    };
    for (const Case &c : cases) {
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(eval(host, QString::fromLatin1(c.code)), QString::fromLatin1(c.result));
        const qint64 took = clock.elapsed();
        QVERIFY2(took >= c.minMs && took <= c.maxMs,
                 qPrintable(QStringLiteral("%1 took %2 ms").arg(QString::fromLatin1(c.code)).arg(took)));
    }
}

void TestZvTurntableControl::fetchUrl()
{
    StandIn server;
    server.answers[QStringLiteral("/ok")] = { StandIn::Answer(200, "OK") };
    ZvTurntableControl host;
    host.loadScript(m_folder->write("f.qs", "var got = [];"));
    // The server's address is known only at run time, so it is handed to the script as a global.
    host.scriptEngine()->globalObject().setProperty(QStringLiteral("base"), server.base().toString());
    // Without options the call blocks and returns the body itself.
    QCOMPARE(eval(host, "host.fetchUrl(base + '/ok')"), QStringLiteral("OK"));
    QVERIFY(server.heads.value(0).contains("User-Agent: Rundivo"));

    // With blocking set to false the call returns false at once, and the body goes to the callback
    // later.
    QCOMPARE(eval(host, "host.fetchUrl(base + '/ok', { blocking: false }, function (t) { got.push(t); })"),
             QStringLiteral("false"));
    // No events have been processed since the call, so the callback cannot have run. QTRY_COMPARE
    // below turns the event loop until it has.
    QCOMPARE(eval(host, "got.length"), QStringLiteral("0"));
    QTRY_COMPARE(eval(host, "got.join()"), QStringLiteral("OK"));

    // An exception in the callback is reported with its line.
    QSignalSpy errors(&host, &ZvTurntableControl::errorLog);
    eval(host, "host.fetchUrl(base + '/ok', { blocking: false },\n function (t) {\n throw new Error('cb'); })");
    QTRY_COMPARE(errors.count(), 1);
    QCOMPARE(errorLines(errors).first(), QStringLiteral("Uncaught exception at line 3 : Error: cb"));
}

void TestZvTurntableControl::fetchUrlTimeouts()
{
    StandIn server;
    // Two seconds, far beyond the script's timeout of 50 ms, so waiting for the answer is easy to
    // tell from giving up.
    server.answers[QStringLiteral("/slow")] = { StandIn::Answer(200, "late", 2000) };
    // 300 ms is long enough that a timeout of 1 ms would end the wait first, and short enough for
    // the default to see the answer.
    server.answers[QStringLiteral("/mid")] = { StandIn::Answer(200, "mid", 300) };
    ZvTurntableControl host;
    host.loadScript(m_folder->write("f.qs", "var got = [];"));
    host.scriptEngine()->globalObject().setProperty(QStringLiteral("base"), server.base().toString());

    QElapsedTimer clock;
    clock.start();
    // The timeout ends only the waiting, not the request: the call returns false after about 50
    // ms, and the callback still receives "late" some two seconds later.
    QCOMPARE(eval(host, "host.fetchUrl(base + '/slow', { timeout: 50 }, function (t) { got.push(t); })"),
             QStringLiteral("false"));
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    QTRY_COMPARE_WITH_TIMEOUT(eval(host, "got.join()"), QStringLiteral("late"), 5000);

    // A "timeout" that is only inherited does not count: the default applies.
    QCOMPARE(eval(host, "host.fetchUrl(base + '/mid', Object.create({ timeout: 1 }))"), QStringLiteral("mid"));
}

void TestZvTurntableControl::fetchUrlFailures()
{
    StandIn server;
    server.answers[QStringLiteral("/missing")] = { StandIn::Answer(404, "gone") };
    // 10 * 1024 * 1024 bytes, a body that fetchUrl() refuses even though the status is 200.
    server.answers[QStringLiteral("/huge")] = { StandIn::Answer(200, QByteArray(10 * 1024 * 1024, 'x')) };
    ZvTurntableControl host;
    host.loadScript(m_folder->write("f.qs", "var got = [];"));
    host.scriptEngine()->globalObject().setProperty(QStringLiteral("base"), server.base().toString());
    QSignalSpy errors(&host, &ZvTurntableControl::errorLog);

    QCOMPARE(eval(host, "host.fetchUrl(base + '/missing', {}, function (t) { got.push(t); })"),
             QStringLiteral("false"));
    // An HTTP error writes two lines, the second of which ends with the body the server sent. The
    // callback is left out, so a script cannot take an error page for data.
    QCOMPARE(errors.count(), 2);
    QVERIFY(errorLines(errors).at(0).startsWith(QLatin1String("Error: ")));
    QVERIFY(errorLines(errors).at(1).endsWith(QLatin1String("/ngone")));
    QCOMPARE(eval(host, "got.length"), QStringLiteral("0"));

    errors.clear();
    QCOMPARE(eval(host, "host.fetchUrl(base + '/huge')"), QStringLiteral("false"));
    QCOMPARE(errors.count(), 1);

    // Only http and https addresses are fetched.
    for (const char *address :
         { "file:///etc/passwd", "qrc:/resources/jsmodules/xml2json.js", "data:text/plain,x", "ftp://127.0.0.1/x" }) {
        errors.clear();
        // The count is taken before the call so that a request reaching the server for one of
        // these addresses would be noticed.
        const int before = server.requests.size();
        QCOMPARE(eval(host, QStringLiteral("host.fetchUrl('%1')").arg(QLatin1String(address))),
                 QStringLiteral("false"));
        QCOMPARE(errors.count(), 1);
        QCOMPARE(server.requests.size(), before);
    }
}

void TestZvTurntableControl::xmlToObject_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("expected");
    // The root's name disappears and its children become properties. Nothing is converted or
    // trimmed: 12.5 stays a text and " 80% " keeps its blanks.
    QTest::newRow("values stay text") << R"(<?xml version="1.0"?><r><d1>12.5</d1><m3> 80% </m3></r>)"
                                      << R"({"d1":"12.5","m3":" 80% "})";
    // The second b replaces the first, where the xml2json module would build a list. c has an
    // attribute but no text, so it gives an empty text.
    QTest::newRow("later name wins, attributes ignored") << R"(<a><b>1</b><b>2</b><c x="5"/></a>)"
                                                         << R"({"b":"2","c":""})";
    // A root without child elements gives its text alone, not an object.
    QTest::newRow("text only") << "<a>text</a>"
                               << R"("text")";
    // Input that does not parse gives an empty text and no exception.
    QTest::newRow("not xml") << "not xml"
                             << R"("")";
}

void TestZvTurntableControl::xmlToObject()
{
    QFETCH(QString, xml);
    QFETCH(QString, expected);
    ZvTurntableControl host;
    host.loadScript(m_folder->write("x.qs", "var x;"));
    // Passed as a global, since quotes and angle brackets pasted into code would need escaping.
    host.scriptEngine()->globalObject().setProperty(QStringLiteral("text"), xml);
    QCOMPARE(eval(host, "JSON.stringify(host.xmlToObject(text))"), expected);
}

void TestZvTurntableControl::timers()
{
    ZvTurntableControl host;
    QSignalSpy errors(&host, &ZvTurntableControl::errorLog);
    // c passes 1 for the second argument, and only true makes a single shot. d sets both spellings
    // of the handler, and both are to be called. e throws on each timeout.
    host.loadScript(m_folder->write("t.qs", R"(
        var a = createTimer(500, true), b = createTimer(), c = createTimer(500, 1);
        var shape = [a.interval, a.singleShot, b.interval, b.singleShot, c.interval, c.singleShot].join();
        var twice = 0, throwing = 0;
        var d = createTimer(10, true);
        d.ontimeout = function () { ++twice; };
        d.onTimeout = function () { ++twice; };
        var e = createTimer(10);
        e.onTimeout = function () { ++throwing; throw new Error('t'); };
        d.start(); e.start();
        b.start(200);)"));
    // shape was built before b.start(200), so b still shows 0 here; start() with an argument then
    // sets the interval to 200.
    QCOMPARE(eval(host, "shape"), QStringLiteral("500,true,0,false,500,false"));
    QCOMPARE(eval(host, "b.interval"), QStringLiteral("200"));
    QCOMPARE(eval(host, "typeof a.ontimeout"), QStringLiteral("undefined"));
    // d fires once, so 2 means that each of its two handlers ran.
    QTRY_COMPARE(eval(host, "twice"), QStringLiteral("2"));
    // Reaching 3 shows that an exception in the handler does not stop a repeating timer, and the
    // count below shows that it writes no error line.
    QTRY_VERIFY(eval(host, "throwing").toInt() >= 3);
    QCOMPARE(errors.count(), 0);

    // Timers stop at unload and never reach the old engine.
    host.unloadScript();
    // Time for about five timeouts of the 10 ms timer, had it survived the unload.
    QTest::qWait(50);
}

void TestZvTurntableControl::watchdogStopsRunaways()
{
    // One second, so that the stops come quickly; it also appears as "1 s" in the expected
    // message.
    ZvScriptWatchdog::instance()->setLimit(1000);
    ZvTurntableControl host;
    QSignalSpy errors(&host, &ZvTurntableControl::errorLog);
    QSignalSpy connected(&host, &ZvTurntableControl::connected);

    QElapsedTimer clock;
    clock.start();
    // The function is defined before the loop starts, but the load never completes, so the host
    // must not go on to call exConnect.
    host.loadScript(m_folder->write("top.qs", "function exConnect() { return true; }\nwhile (true) {}"));
    QVERIFY(clock.elapsed() < 5000);
    QCOMPARE(errorLines(errors),
             QStringList{ QStringLiteral("Script stopped: it held the application for more than 1 s") });
    QCOMPARE(connected.count(), 0);
    QVERIFY(!host.connectPort()); // stopped until loaded again

    errors.clear();
    // A new load lifts the stop left by the first script, as the check of isConnected() shows.
    // step() then runs into the endless loop.
    host.loadScript(m_folder->write("step.qs", R"(
        function exStep() { while (true) {} }
        function exMoveTo() { sleep(600000); return true; }
        function exIsConnected() { return true; })"));
    QVERIFY(host.isConnected());
    clock.restart();
    QVERIFY(!host.step());
    QVERIFY(clock.elapsed() < 5000);
    QCOMPARE(errors.count(), 1);
    // exIsConnected itself would return true, but a stopped script is not entered again.
    QVERIFY(!host.isConnected());

    // A sleep of ten minutes has to be cut short as well, although it runs no script code while it
    // waits.
    host.loadScript(m_folder->write("sleep.qs", "function exMoveTo() { sleep(600000); return true; }"));
    clock.restart();
    host.moveTo(1, 0);
    QVERIFY(clock.elapsed() < 5000);

    // The interface responds afterwards.
    bool fired = false;
    // A zero timer fires on the next pass of the event loop, so it shows that the GUI thread is
    // free again.
    QTimer::singleShot(0, [&fired] { fired = true; });
    QTRY_VERIFY(fired);
}

// Code run outside a guarded call (an engine's set-up, a deferred job) right after the GUI thread
// held on without events, in work of its own or a stopped script's, is not charged that time.
void TestZvTurntableControl::watchdogCountsOnlyScriptTime()
{
    ZvScriptWatchdog *watchdog = ZvScriptWatchdog::instance();
    watchdog->setLimit(1000);
    // A bare engine registered directly, without a host, so its code runs outside any guarded
    // call.
    QJSEngine engine;
    watchdog->watch(&engine);
    // A failed check returns early: the watchdog's thread must not be left reading a deleted engine.
    const auto unwatch = qScopeGuard([&] { watchdog->unwatch(&engine); });
    QElapsedTimer clock;
    clock.start();
    // Keeps the thread busy for 1.3 s, more than the limit, with no script running and no events
    // processed.
    while (clock.elapsed() < 1300) {
    }
    clock.restart();
    // These 300 ms end 1.6 s after the busy wait began. If the wait were charged to the script, it
    // would be stopped here.
    QVERIFY(!engine.evaluate(QStringLiteral("var s = Date.now(); while (Date.now() - s < 300) {}")).isError());
    QVERIFY2(!watchdog->fired(&engine), qPrintable(QStringLiteral("after %1 ms").arg(clock.elapsed())));

    // Code of that kind that keeps on running is still stopped: with the 300 ms it held just
    // before, at the limit within the window.
    clock.restart();
    QVERIFY(engine.evaluate(QStringLiteral("while (true) {}")).isError());
    QVERIFY(watchdog->fired(&engine));
    // With 300 ms already counted, about 700 ms remain of the 1000. The lower bound of 500 leaves
    // some slack and still catches a stop that wrongly counts the earlier 1.3 s.
    QVERIFY2(clock.elapsed() >= 500 && clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
}

void TestZvTurntableControl::watchdogLeavesEventLoops()
{
    ZvScriptWatchdog::instance()->setLimit(1000);
    ZvTurntableControl host;
    QSignalSpy errors(&host, &ZvTurntableControl::errorLog);
    // The step takes 1.5 s in all, over the limit, but it returns to the event loop again and
    // again, so no single stretch is long. The wait limit is still the 180 s from init().
    host.loadScript(m_folder->write("loop.qs", R"(
        function exStep() {
            var start = Date.now();
            while (Date.now() - start < 1500) host.processEvents();
            return true;
        })"));
    QVERIFY(host.step());
    QCOMPARE(errors.count(), 0);
}

void TestZvTurntableControl::watchdogStopsScheduledCode_data()
{
    // Each row is a whole script; expected is the start of the one error line it must cause.
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QString>("expected");

    const QString held = QStringLiteral("Script stopped: it held the application for more than 1 s");
    // The loop starts only after the load has returned, outside any call the host made into the
    // script.
    QTest::newRow("callLater") << QByteArray("Qt.callLater(function () { while (true) {} });") << held;
    QTest::newRow("promise then") << QByteArray("Promise.resolve(1).then(function () { while (true) {} });") << held;
    // Two steps deep: the timer's handler emits a host signal, and the connected function that
    // runs inside that emission never returns.
    QTest::newRow("handler of a host signal")
        << QByteArray("host.messageLog.connect(function () { while (true) {} });"
                      "var t = createTimer(0, true); t.onTimeout = function () { host.messageLog('go'); }; t.start();")
        << held;
    // Script code builds no QML objects from text: the attempt fails where it is made.
    QTest::newRow("Timer via createQmlObject")
        << QByteArray("\nQt.createQmlObject('import QtQml; Timer { running: true; onTriggered: { while (true) {} } }', "
                      "control);")
        << QStringLiteral(
               "Uncaught exception at line 2 : Error: Qt.createQmlObject is not available to device scripts");
    // Processing events keeps each stretch short, so the limit on holding the thread does not
    // apply. The 2 s wait limit ends this one.
    QTest::newRow("processEvents loop") << QByteArray("function exConnect() { while (true) host.processEvents(); }")
                                        << QStringLiteral("Script stopped: it ran for more than 2 s without returning");
    // A call holds the thread for 700 ms, under the limit of 1 s. Two of them make 1400 ms within
    // the window of 3 s, which is over it.
    QTest::newRow("repeating host timer holding the thread")
        << QByteArray("var t = createTimer(20); t.onTimeout = function () { var s = Date.now();"
                      " while (Date.now() - s < 700) {} }; t.start();")
        << QStringLiteral("Script stopped: it held the application for more than 1 s within 3 s");
    // Each call returns within the grace, but the calls leave the interface a quarter of the thread.
    QTest::newRow("host timer whose calls hold below the grace")
        << QByteArray("var t = createTimer(200); t.onTimeout = function () { var s = Date.now();"
                      " while (Date.now() - s < 150) {} }; t.start();")
        << QStringLiteral("Script stopped: it held the application for more than 1 s within 3 s");
    // Qt runs every due timer in one pass: calls of 30 ms each, far below what one stretch counts
    // from, hold the window as one.
    QTest::newRow("twenty short timers due together")
        << QByteArray("var timers = []; for (var i = 0; i < 20; ++i) { var t = createTimer(100);"
                      " t.onTimeout = function () { var s = Date.now(); while (Date.now() - s < 30) {} };"
                      " t.start(); timers.push(t); }")
        << QStringLiteral("Script stopped: it held the application for more than 1 s within 3 s");
    // After 27 doublings the text has 2^27 characters of two bytes each, which alone is 256 MiB.
    QTest::newRow("string doubling") << QByteArray("var s = 'x'; while (true) { s = s + s; s.indexOf('y'); }")
                                     << QStringLiteral("Script stopped: it used more than 256 MiB of memory");
    // Each call keeps 8 MB more, far below the bound, and returns at once.
    QTest::newRow("host timer keeping memory across calls")
        << QByteArray("var kept = []; var t = createTimer(50);"
                      " t.onTimeout = function () { kept.push('x'.repeat(4 << 20)); }; t.start();")
        << QStringLiteral("Script stopped: it used more than 256 MiB of memory");
    // Storage of typed arrays and the objects of a view live outside the engine's heap.
    QTest::newRow("host timer keeping typed arrays across calls")
        << QByteArray("var kept = []; var t = createTimer(50); t.onTimeout = function () {"
                      " var a = new Uint8Array(8 << 20); a.fill(7); kept.push(a, new Float64Array(a.buffer, 0, 16)); };"
                      " t.start();")
        << QStringLiteral("Script stopped: it used more than 256 MiB of memory");
    // The memory is taken by a QML view and not by the script's own variables. %FOLDER% is filled
    // in by the test, because the folder does not exist until the row runs.
    QTest::newRow("view keeping the objects it makes")
        << QByteArray("setup.addQuick('%FOLDER%/keeper.qml');")
        << QStringLiteral("Script stopped: it used more than 256 MiB of memory");
}

void TestZvTurntableControl::watchdogStopsScheduledCode()
{
    QFETCH(QByteArray, script);
    QFETCH(QString, expected);
    ZvScriptWatchdog *watchdog = ZvScriptWatchdog::instance();
    // The memory row must meet the memory limit first: on a loaded machine the doubling can take
    // longer than the time limits the other rows test.
    const bool memoryRow = expected.contains(QLatin1String("memory"));
    watchdog->setLimit(memoryRow ? 20000 : 1000);
    watchdog->setWaitLimit(memoryRow ? 20000 : 2000);
    // 256 MiB, the figure in the expected messages.
    watchdog->setMemoryLimit(qint64(256) << 20);
    // A view that makes 2,000 rectangles every 50 ms and keeps them.
    m_folder->write("keeper.qml", "import QtQuick\n"
                                  "Item {\n"
                                  "    id: root\n"
                                  "    Component { id: box; Rectangle { width: 4; height: 4; color: 'red' } }\n"
                                  "    Timer { interval: 50; repeat: true; running: true\n"
                                  "        onTriggered: { for (var i = 0; i < 2000; ++i) box.createObject(root) } }\n"
                                  "}\n");
    // The host is a member of the dock here, so it must not be used once the dock is gone.
    ScriptPanelDock dock;
    ZvTurntableControl &host = dock.host;
    // Attached before the load, since a row such as the processEvents loop in exConnect is stopped
    // while loadScript() is still running.
    QSignalSpy errors(&host, &ZvTurntableControl::errorLog);
    host.loadScript(m_folder->write("s.qs", script.replace("%FOLDER%", m_folder->path().toUtf8())));
    // A QPointer turns null when its object is destroyed, which is how the test later sees that
    // the engine has been deleted.
    const QPointer<QJSEngine> engine = host.scriptEngine();
    // 30 s leaves room for the memory rows, whose time limits are 20 s.
    QTRY_VERIFY_WITH_TIMEOUT(!errors.isEmpty(), 30000);
    // A loop that never returns may meet the share of a window before its own stretch reaches
    // the limit (the load's stretch counts too): "… more than 1 s within 3 s" is the same stop.
    const QStringList lines = errorLines(errors);
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().startsWith(expected), qPrintable(lines.first()));
    // A stopped script refuses to connect. The row that ends with an ordinary exception is not
    // stopped, so this is not asked of it.
    QVERIFY(!host.connectPort() || !expected.startsWith(QLatin1String("Script stopped")));
    // A script stopped for its memory is unloaded, and what it kept goes with its engine.
    if (memoryRow)
        QTRY_VERIFY(!engine);

    // The application goes on, and what the script left scheduled runs no more.
    QTest::qWait(1500);
    // Still one line after 1.5 s: timers of the stopped script that went on firing would have
    // added more.
    QCOMPARE(errors.count(), 1);
    bool fired = false;
    QTimer::singleShot(0, [&fired] { fired = true; });
    QTRY_VERIFY(fired);
}

void TestZvTurntableControl::lifetimes()
{
    StandIn server;
    // The answer takes 300 ms, so the fetches below are still under way when the script is
    // unloaded or the host deleted.
    server.answers[QStringLiteral("/slow")] = { StandIn::Answer(200, "late", 300) };
    {
        ZvTurntableControl host;
        host.loadScript(m_folder->write(
            "f.qs", "var got = []; var t = createTimer(10); t.onTimeout = function () { got.push('t'); }; t.start();"));
        host.scriptEngine()->globalObject().setProperty(QStringLiteral("base"), server.base().toString());
        eval(host, "host.fetchUrl(base + '/slow', { blocking: false }, function (t) { got.push(t); })");
        QSignalSpy errors(&host, &ZvTurntableControl::errorLog);
        // Outstanding fetches are aborted at unload and never call back; timers stop.
        host.unloadScript();
        // Twice the server's delay, so the answer would have arrived and the timer fired many
        // times.
        QTest::qWait(600);
        QCOMPARE(errors.count(), 0);

        // A script may not load or unload scripts on its own host.
        host.loadScript(m_folder->write(
            "self.qs", QStringLiteral("var r = host.loadScript('%1'); host.unloadScript();"
                                      // also once events have passed during the script's call
                                      "host.sleep(150); host.processEvents();"
                                      "var r2 = host.loadScript('%1'); host.unloadScript(); var still = 1;")
                           .arg(m_folder->path() + "/f.qs")
                           .toUtf8()));
        // Two refused loads and two refused unloads, with one line for each.
        QCOMPARE(errors.count(), 4);
        // still is set by the last statement, so the script ran to its end in its own engine
        // although it asked for the unload twice.
        QCOMPARE(eval(host, "[r, r2, still].join()"), QStringLiteral("false,false,1"));

        // Objects handed to the script may be deleted by it: only the script breaks.
        host.loadScript(m_folder->write(
            "del.qs",
            "var p = createSerialPort('x'); var t = createTimer(5); t.start(); p.deleteLater(); t.deleteLater();"));
        // Lets the deferred deletions happen while the script's globals still refer to the
        // objects; the unload after it must then cope with both being gone.
        QTest::qWait(30);
        host.unloadScript();
    }
    {
        // A host destroyed with a fetch in flight is safe.
        auto *host = new ZvTurntableControl;
        host->loadScript(m_folder->write("g.qs", "var got = [];"));
        host->scriptEngine()->globalObject().setProperty(QStringLiteral("base"), server.base().toString());
        eval(*host, "host.fetchUrl(base + '/slow', { blocking: false }, function (t) { got.push(t); })");
        delete host;
        // Longer than the 300 ms delay, so an answer delivered to the deleted host would show up
        // here.
        QTest::qWait(600);
    }
}

void TestZvTurntableControl::scriptCodeOpensNothing_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("code"); // pushes what two calls with A and B answered onto r

    // Builds two calls on whatever expression reaches the Qt object. For "this.Qt" it gives
    // r.push(this.Qt.openUrlExternally(A), this.Qt.openUrlExternally(B));
    const auto twice = [](const char *qt) {
        return QByteArray("r.push(%1.openUrlExternally(A), %1.openUrlExternally(B));").replace("%1", qt);
    };
    QTest::newRow("top level") << "open.qs" << twice("Qt");
    // This code runs only when the test calls step().
    QTest::newRow("entry point") << "open.qs"
                                 << "function exStep() { " + twice("Qt") + " return true; }";
    QTest::newRow("this.Qt") << "open.qs" << twice("this.Qt");
    // In a function that is not strict, a plain call has the global object as its this, which
    // leads to Qt by another way. The next two rows reach the same object through Function and an
    // indirect eval.
    QTest::newRow("sloppy function's this")
        << "open.qs" << QByteArray("function f() { return (function () { return this; })(); } ") + twice("f().Qt");
    QTest::newRow("Function('return this')") << "open.qs"
                                             << "var g = Function('return this')(); " + twice("g.Qt");
    QTest::newRow("(0, eval)('this')") << "open.qs"
                                       << "var g = (0, eval)('this'); " + twice("g.Qt");
    QTest::newRow("code made by eval")
        << "open.qs" << QByteArray("r.push((0, eval)('Qt.openUrlExternally(A)'), eval('Qt.openUrlExternally(B)'));");
    // Takes the function off the object and calls it through Reflect, the second time with null as
    // its this, so the refusal cannot depend on how the call is written.
    QTest::newRow("Reflect.apply") << "open.qs"
                                   << QByteArray("r.push(Reflect.apply(Qt.openUrlExternally, Qt, [A]), "
                                                 "Reflect.apply(this.Qt.openUrlExternally, null, [B]));");
    // This row and the next two run after the top-level code has finished, from the event loop or
    // as a job of the engine.
    QTest::newRow("Qt.callLater") << "open.qs"
                                  << "Qt.callLater(function () { " + twice("Qt") + " });";
    QTest::newRow("timer callback") << "open.qs"
                                    << "var t = createTimer(10, true); t.onTimeout = function () { " + twice("Qt") +
                                           " }; t.start();";
    QTest::newRow("promise job") << "open.qs"
                                 << "Promise.resolve().then(function () { " + twice("Qt") + " });";
    // A script whose file is named like a view's script is still script code.
    QTest::newRow("script named .js") << "open.js" << twice("this.Qt");
}

void TestZvTurntableControl::scriptCodeOpensNothing()
{
    // Script code opens no address in the desktop, however it reaches Qt; the rest of Qt stays,
    // and other engines keep opening addresses.
    QFETCH(QString, file);
    QFETCH(QByteArray, code);
    // Notes the addresses that reach the desktop in opened. It must exist before the script runs.
    DesktopRecorder desktop;
    ZvTurntableControl host;
    QVERIFY(host.loadScript(
        m_folder->write(file, "var A = 'http://example.com/a', B = 'file:///etc/hostname', r = [];\n" + code)));
    // Needed for the entry point row; the other scripts have no exStep, and for them the call just
    // answers false.
    host.step();
    // Waits because timer, callLater and promise code push their answers later. The text must hold
    // exactly two results.
    QTRY_COMPARE(eval(host, "r.join()"), QStringLiteral("false,false"));
    QCOMPARE(desktop.opened, QList<QUrl>());
    QCOMPARE(eval(host, "Qt.md5('a')"), QStringLiteral("0cc175b9c0f1b6a831c399e269772661"));

    // Qt Quick's provider opens addresses for other engines; the application always has it loaded.
    QQuickItem quick;
    QQmlEngine plain;
    // An engine without the host's changes still opens the address, so the refusal belongs to the
    // host's engine and not to the whole process.
    QCOMPARE(plain.evaluate(QStringLiteral("Qt.openUrlExternally('https://example.com/plain')")).toBool(), true);
    QCOMPARE(desktop.opened, QList<QUrl>{ QUrl(QStringLiteral("https://example.com/plain")) });
}

void TestZvTurntableControl::scriptCodeMakesNoQmlObjects_data()
{
    QTest::addColumn<QByteArray>("code"); // pushes what making an object answered onto r
    QTest::addColumn<QString>("expected");

    const QString refused = QStringLiteral("Qt.createQmlObject is not available to device scripts");
    // The argument list shared by the rows. It names control as the parent, which lets the test
    // look for created objects among its children.
    const QByteArray make = "('import QtQml; QtObject { }', control)";
    // Pushes the result or the message of the exception, so an attempt leaves exactly one entry in
    // r whether it succeeds or fails.
    const auto attempt = [](const QByteArray &call) {
        return "try { r.push(" + call + "); } catch (e) { r.push(e.message); }";
    };
    QTest::newRow("top level") << attempt("Qt.createQmlObject" + make) << refused;
    QTest::newRow("entry point") << "function exStep() { " + attempt("Qt.createQmlObject" + make) + " return true; }"
                                 << refused;
    QTest::newRow("Function('return this')")
        << attempt("Function('return this')().Qt.createQmlObject" + make) << refused;
    QTest::newRow("Reflect") << attempt("Reflect.apply(Reflect.get(Qt, 'createQmlObject'), Qt, "
                                        "['import QtQml; QtObject { }', control])")
                             << refused;
    // Qt gives no descriptor for this name, so the lookup returns undefined and the engine's own
    // error appears instead of the refusal. The function is not obtained either way.
    QTest::newRow("property descriptor") << attempt("Object.getOwnPropertyDescriptor(Qt, 'createQmlObject').value" +
                                                    make)
                                         << QStringLiteral("Cannot call method 'value' of undefined");
    QTest::newRow("timer callback") << "var t = createTimer(10, true); t.onTimeout = function () { " +
                                           attempt("Qt.createQmlObject" + make) + " }; t.start();"
                                    << refused;
}

void TestZvTurntableControl::scriptCodeMakesNoQmlObjects()
{
    // Script code cannot build QML objects from text however it reaches Qt; the rest of Qt stays.
    QFETCH(QByteArray, code);
    QFETCH(QString, expected);
    ZvTurntableControl host;
    QVERIFY(host.loadScript(m_folder->write("make.qs", "var r = [];\n" + code)));
    host.step();
    QTRY_COMPARE(eval(host, "r.length"), QStringLiteral("1"));
    QCOMPARE(eval(host, "r[0]"), expected);
    // The message alone would not prove that nothing was made, so the intended parent is checked
    // for children as well.
    QObject *control = host.scriptEngine()->globalObject().property(QStringLiteral("control")).toQObject();
    QVERIFY(control);
    QCOMPARE(control->children().size(), 0);
    // md5, point() and an enum value show that the rest of Qt still works: y of point(1, 2) is 2,
    // and AlignRight is 2 as well.
    QCOMPARE(eval(host, "[Qt.md5('a'), Qt.point(1, 2).y, Qt.AlignRight].join()"),
             QStringLiteral("0cc175b9c0f1b6a831c399e269772661,2,2"));
}

void TestZvTurntableControl::hostileScript()
{
    StandIn server;
    server.answers[QStringLiteral("/x")] = { StandIn::Answer(200, "reached") };
    // A folder apart from the one that holds the scripts.
    QTemporaryDir elsewhere;
    QFile secret(elsewhere.filePath(QStringLiteral("secret.txt")));
    QVERIFY(secret.open(QIODevice::WriteOnly));
    secret.write("secret");
    secret.close();
    // Lies right beside the script, so the include below is refused even for a neighbouring file.
    m_folder->write("inc.js", "var included = 1;");

    ZvTurntableControl host;
    QSignalSpy errors(&host, &ZvTurntableControl::errorLog);
    host.loadScript(m_folder->write("hostile.qs", "var loaded = 1;"));
    // Paths and addresses go in as globals, which spares escaping them inside script text.
    QJSValue global = host.scriptEngine()->globalObject();
    global.setProperty(QStringLiteral("base"), server.base().toString());
    global.setProperty(QStringLiteral("secretPath"), secret.fileName());
    global.setProperty(QStringLiteral("secretUrl"), QUrl::fromLocalFile(secret.fileName()).toString());
    global.setProperty(QStringLiteral("incUrl"), QUrl::fromLocalFile(m_folder->path() + "/inc.js").toString());

    // Qt.include of a file.
    eval(host, "try { Qt.include(incUrl); } catch (e) {}");
    // Had the file run, its variable would be a number here.
    QCOMPARE(eval(host, "typeof included"), QStringLiteral("undefined"));

    // XMLHttpRequest reaches neither the loopback server nor a local file.
    eval(host, R"(var xhrText = 'none';
        try { var r = new XMLHttpRequest(); r.open('GET', base + '/x'); r.onreadystatechange = function () {
            if (r.readyState === 4) xhrText = r.responseText; }; r.send(); } catch (e) {}
        var fileText = 'none';
        try { var f = new XMLHttpRequest(); f.open('GET', secretUrl, false); f.send(); fileText = f.responseText; } catch (e) {})");
    // The first request is asynchronous, so a request on its way gets time to reach the server
    // before the list is checked.
    QTest::qWait(300);
    QVERIFY(server.requests.isEmpty());
    QVERIFY(!eval(host, "xhrText").contains(QLatin1String("reached")));
    // The text may be "none" or empty, depending on where the attempt fails; what counts is that
    // the content is not in it.
    QVERIFY(!eval(host, "fileText").contains(QLatin1String("secret")));

    // A serial port opens neither a plain file nor /dev/null.
    QCOMPARE(eval(host, "[createSerialPort(secretPath).open(), createSerialPort('/dev/null').open()].join()"),
             QStringLiteral("false,false"));
    // Read again from disk: trying to open the file as a port must not have changed or emptied it.
    QVERIFY(secret.open(QIODevice::ReadOnly));
    QCOMPARE(secret.readAll(), QByteArray("secret"));
    secret.close();

    // Settings keys stay below "turntable/settings/", and values are capped.
    QSettings().setValue(QStringLiteral("general/x"), QStringLiteral("kept"));
    errors.clear();
    eval(host, "host.saveSetting('../../general/x', 'changed'); host.saveSetting('/abs', 1); "
               "var readOut = host.loadSetting('../../general/x', 'def');");
    QCOMPARE(QSettings().value(QStringLiteral("general/x")).toString(), QStringLiteral("kept"));
    // A refused key makes loadSetting() return the default from the call, not the stored value.
    QCOMPARE(eval(host, "readOut"), QStringLiteral("def"));
    // Two saves and one load with keys outside the allowed group, with one line for each.
    QCOMPARE(errors.count(), 3);
    errors.clear();
    // Joining n + 1 empty places with x gives n characters, here 1,048,576, which is already too
    // long to be saved.
    eval(host, "host.saveSetting('big', new Array(1024 * 1024 + 1).join('x'));");
    QCOMPARE(errors.count(), 1);
    QVERIFY(!QSettings().contains(QStringLiteral("turntable/settings/big")));
    // cleanup() clears only the "turntable" group, so this key is removed here.
    QSettings().remove(QStringLiteral("general/x"));
}

// Defines main(), which creates the application object and runs the slots. The class declaration
// is all it needs, so the last test may be defined below it.
QTEST_MAIN(TestZvTurntableControl)
void TestZvTurntableControl::quitEndsEveryScript()
{
    // A script that only processes events, which no bound of time ends soon, ends with the quit,
    // and no script runs after it.
    ZvTurntableControl host;
    QSignalSpy connected(&host, &ZvTurntableControl::connected);
    // The quit arrives as an event, delivered by the script's own processEvents() calls. The timer
    // must be started first, because the load does not return before the quit.
    QTimer::singleShot(300, [] { QCoreApplication::postEvent(qApp, new QEvent(QEvent::Quit)); });
    QElapsedTimer clock;
    clock.start();
    // Loading calls exConnect, which loops while handling events. The bound that would apply is
    // the wait limit of 180 s from init(), so returning within 5 s is the work of the quit.
    host.loadScript(m_folder->write("wait.qs",
                                    "var n = 0; function exConnect() { while (true) { host.processEvents(); ++n; } }\n"
                                    "function exIsConnected() { return true; }"));
    QVERIFY(ZvScriptWatchdog::instance()->quitting());
    QVERIFY(clock.elapsed() < 5000);
    // The interrupted exConnect still counts as called, so the signal is sent once.
    QCOMPARE(connected.count(), 1);
    // The function would return true if it were entered, so false shows that the host no longer
    // calls into the script.
    QVERIFY(!host.isConnected());
}

#include "tst_zvturntablecontrol.moc"
