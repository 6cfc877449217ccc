/*
 * Hosts one device script in a QML engine of its own, calls its entry points for the turntable and
 * gives it ports, timers, settings and web requests. loadScript() retires the old engine, makes a
 * confined new one, evaluates the text and then calls exConnect. Calls of script functions from
 * here run through guarded(), which reports them to the watchdog and counts how deep they nest. As
 * a call may pass events, the engine can be replaced or the host deleted while script code is on
 * the stack. Retired engines and their objects are therefore kept until the outermost call has
 * returned, or go to a graveyard if the host itself is gone. Errors reach the user through
 * errorLog.
 */
#include "capture/zvturntablecontrol.h"

#include "app/core/zvlanguage.h"
#include "capture/zvbluetoothscriptport.h"
#include "capture/zvscriptdesktop.h"
#include "capture/zvscriptlog.h"
#include "capture/zvscriptpanelprovider.h"
#include "capture/zvscripttimer.h"
#include "capture/zvscriptwatchdog.h"
#include "capture/zvserialscriptport.h"
#include "system/zvgeneralsettings.h"
#include "system/zvsystemtools.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QFile>
#include <QLibraryInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQmlAbstractUrlInterceptor>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlNetworkAccessManagerFactory>
#include <QSettings>
#include <QSharedPointer>

#include <algorithm>
#include <functional>
#include <memory>

QList<QBluetoothDeviceInfo> zvBluetoothDevices;

// The library is static: its resources are registered by hand.
static void initCaptureResources() { Q_INIT_RESOURCE(capture); }

namespace {

// Bytes of a reply's body, 4194304. The reading in fetchUrl() goes one byte beyond it to tell a
// full body from one that is too large.
const int fetchCap = 4 * 1024 * 1024;
// Bytes of the UTF-8 form of a value's JSON text, not characters: an "é" counts as 2.
const int settingCap = 64 * 1024;
const QString settingsGroup = QStringLiteral("turntable/settings/");

// The engine's own network access (XMLHttpRequest, remote QML and images) reaches nothing.
class RefusingNetworkManager : public QNetworkAccessManager
{
public:
    using QNetworkAccessManager::QNetworkAccessManager;

protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &, QIODevice *) override
    {
        // The request is swapped for one whose scheme Qt has no handler for, so the caller still
        // gets a reply object, but one that ends in an error. The outgoing data is dropped as
        // well. fetchUrl() has a plain manager of its own and is not affected.
        return QNetworkAccessManager::createRequest(op, QNetworkRequest(QUrl(QStringLiteral("zvrefused:"))), nullptr);
    }
};

class RefusingNetworkFactory : public QQmlNetworkAccessManagerFactory
{
public:
    // Qt may call this from its loading threads too, so the factory keeps no state.
    QNetworkAccessManager *create(QObject *parent) override { return new RefusingNetworkManager(parent); }
};

bool below(const QString &path, const QString &folder)
{
    // The slash added to the folder keeps a sibling out: "/a/Tables2/x.qml" does not start with
    // "/a/Tables/". Cleaning the path first resolves "..", so "/a/Tables/../x.qml" is compared as
    // "/a/x.qml". The folder itself does not count as below itself.
    const QString base = QDir::cleanPath(folder) + QLatin1Char('/');
    return QDir::cleanPath(path).startsWith(base);
}

// The engine loads only our own modules, Qt's QML modules that reach no files or settings, and
// QML, script and picture files below the turntable script folder (never a qmldir there, so no
// native plugin comes from it).
class ScriptUrlInterceptor : public QQmlAbstractUrlInterceptor
{
public:
    QUrl intercept(const QUrl &url, DataType type) override
    {
        if (type == UrlString) {
            // An address a view uses: a picture it shows, or one it hands to the desktop
            // (Qt.openUrlExternally, which zvscriptdesktop.cpp lets through for web addresses
            // only). Web addresses pass (the engine's network access refuses them as sources);
            // an invalid address loads nothing and opens nothing.
            const QString scheme = url.scheme().toLower();
            if (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
                (scheme == QLatin1String("qrc") && allowed(url, type)) || inScriptFolder(url, pictureSuffixes()))
                return url;
            qCDebug(zvScriptLog) << "Script: refused the address" << url.toString();
            return QUrl();
        }
        if (allowed(url, type))
            return url;
        qCDebug(zvScriptLog) << "Script: refused to load" << url.toString();
        return QUrl(QStringLiteral("qrc:/zvrefused/refused"));
    }

private:
    static bool allowed(const QUrl &url, DataType type)
    {
        static const QStringList refusedModules = {
            QStringLiteral("Qt/labs/folderlistmodel"), QStringLiteral("Qt/labs/settings"),
            QStringLiteral("Qt/labs/platform"),        QStringLiteral("QtQuick/LocalStorage"),
            QStringLiteral("QtQuick/Dialogs"),
        };
        if (url.scheme() == QLatin1String("qrc")) {
            // Cleaned before the prefixes are compared, or "/resources/jsmodules/../x" would pass
            // as one of our modules.
            const QString path = QDir::cleanPath(url.path());
            if (path.startsWith(QLatin1String("/resources/jsmodules/")))
                return true;
            if (!path.startsWith(QLatin1String("/qt-project.org/")))
                return false;
            for (const QString &module : refusedModules) {
                // The slashes on both sides make the module match as whole folder names, so a name
                // that merely begins alike is not refused.
                if (path.contains(QLatin1Char('/') + module + QLatin1Char('/')))
                    return false;
            }
            return true;
        }
        if (!url.isLocalFile())
            return false;
        const QString path = url.toLocalFile();
        const QString qtModules = QLibraryInfo::path(QLibraryInfo::QmlImportsPath);
        if (below(path, qtModules)) {
            for (const QString &module : refusedModules) {
                if (below(path, qtModules + QLatin1Char('/') + module))
                    return false;
            }
            return true;
        }
        static const QStringList codeSuffixes = { QStringLiteral("qml"), QStringLiteral("js"), QStringLiteral("mjs") };
        // The type is tested before the suffix, so a qmldir in the script folder is refused
        // whatever it is called.
        return type != QmldirFile && (inScriptFolder(url, codeSuffixes) || inScriptFolder(url, pictureSuffixes()));
    }

    static QStringList pictureSuffixes()
    {
        return { QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                 QStringLiteral("svg"), QStringLiteral("gif"), QStringLiteral("webp") };
    }

    // Only the part after the last dot counts, in lower case: "Dial.QML" passes as code,
    // "notes.txt" does not. The folder is asked for anew each time, so a changed setting applies
    // from the next address on.
    static bool inScriptFolder(const QUrl &url, const QStringList &suffixes)
    {
        return url.isLocalFile() &&
               below(url.toLocalFile(), ZvTurntableControl::defaultScriptDirectory().absolutePath()) &&
               suffixes.contains(QFileInfo(url.toLocalFile()).suffix().toLower());
    }
};

// The engine does not take ownership of the factory, nor of the interceptor below. As statics both
// are shared by the engines made here and need no deletion.
RefusingNetworkFactory *networkFactory()
{
    static RefusingNetworkFactory factory;
    return &factory;
}

ScriptUrlInterceptor *urlInterceptor()
{
    static ScriptUrlInterceptor interceptor;
    return &interceptor;
}

// A settings key stays inside the scripts' own group.
bool isSettingKey(const QString &key)
{
    // On Windows QSettings turns a backslash into a slash, which would add a level that the split
    // below has not seen.
    if (key.isEmpty() || key.contains(QLatin1Char('\\')))
        return false;
    // "axis/speed" gives two good parts. "/speed", "axis//speed" and "axis/" each give an empty
    // part and are refused, and so is "../speed".
    const QStringList parts = key.split(QLatin1Char('/'));
    for (const QString &part : parts) {
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
    }
    return true;
}

// Holds the user's input (clicks, keys, wheel, touch) while a fetch waits with "blockUI", from
// the window system and posted alike, and hands it on in order once the wait is over.
class InputHold : public QObject
{
public:
    InputHold() { qApp->installEventFilter(this); }
    ~InputHold() override
    {
        // The filter goes first, so that the events handed on are not caught again. postEvent()
        // takes ownership of an event; one whose receiver has been deleted meanwhile is deleted
        // here instead.
        qApp->removeEventFilter(this);
        for (const Held &held : qAsConst(m_held)) {
            if (held.receiver)
                QCoreApplication::postEvent(held.receiver, held.event);
            else
                delete held.event;
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!event->isInputEvent())
            return false;
        // The event belongs to its sender and ends with this delivery, hence the clone. Returning
        // true stops the original; events other than input return false above, so painting and the
        // network go on during the wait.
        m_held.append({ watched, event->clone() });
        return true;
    }

private:
    struct Held
    {
        QPointer<QObject> receiver;
        QEvent *event;
    };
    QList<Held> m_held;
};

// What hosts deleted during a script call left: their engines, with the panels, ports and timers
// of their scripts, deleted once no call runs on any of those engines.
struct Grave
{
    QList<QJSEngine *> engines;
    QList<QPointer<QObject>> objects;
};

QList<Grave> &graveyard()
{
    static QList<Grave> graves;
    return graves;
}

void collectGraveyard()
{
    const ZvScriptWatchdog *watchdog = ZvScriptWatchdog::instance();
    QList<Grave> &graves = graveyard();
    // Runs from the back, so that taking a grave out does not shift the ones still to be looked
    // at.
    for (int i = int(graves.size()) - 1; i >= 0; --i) {
        const QList<QJSEngine *> &engines = graves.at(i).engines;
        // One engine with a running call keeps the whole grave, as the list of objects does not
        // say which engine each belongs to.
        if (std::any_of(engines.begin(), engines.end(), [watchdog](QJSEngine *e) { return watchdog->active(e); }))
            continue;
        // Taken out of the list before anything is deleted, so that code run by a deletion cannot
        // meet the same grave again. The objects go before their engines, and the QPointers cover
        // an object that was deleted along with another.
        const Grave grave = graves.takeAt(i);
        for (const QPointer<QObject> &object : grave.objects)
            delete object.data();
        for (QJSEngine *e : grave.engines) {
            ZvScriptWatchdog::instance()->unwatch(e);
            zvReleaseScriptEngine(e);
        }
        qDeleteAll(grave.engines);
    }
}

// Script code finds Qt on the global object, which gets a Qt without createQmlObject: that would
// let script code build QML objects, timers among them, out of any text. The rest of Qt stays.
// QML views find Qt as the QtQml singleton, which the engine makes from the global property on
// first use: it is made here first, from the engine's own object, so views keep all of Qt.
void hideObjectMaking(QQmlEngine *qml)
{
    // Creating this small object forces the QtQml singleton into being while the global Qt is
    // still the full one. Done after the replacement below, views would get the reduced Qt too.
    QQmlComponent probe(qml);
    probe.setData("import QtQml\nQtObject { property var qt: Qt }\n", QUrl());
    const std::unique_ptr<QObject> made(probe.create());
    if (!made || !made->property("qt").value<QObject *>()) {
        qCWarning(zvScriptLog) << "Script: no Qt object in the engine" << probe.errorString();
        return;
    }
    // The key is tested by its beginning, so a longer one such as "createQmlObject(QString)" is
    // refused as well. Both ways to the function are covered: reading the property throws once it
    // is called, and asking for its descriptor gives undefined. Keys that are symbols are not
    // strings and pass through.
    static const QString wrap = QStringLiteral(R"((function (qt) {
        function refused() {
            var error = new Error('Qt.createQmlObject is not available to device scripts');
            // The line reported is the caller's, the frame below this one.
            var caller = /:(\d+)$/.exec(String(error.stack).split('\n')[1] || '');
            if (caller)
                error.lineNumber = Number(caller[1]);
            throw error;
        }
        function hidden(key) { return typeof key === 'string' && key.indexOf('createQmlObject') === 0; }
        return new Proxy(qt, {
            get: function (target, key) { return hidden(key) ? refused : target[key]; },
            getOwnPropertyDescriptor: function (target, key) {
                return hidden(key) ? undefined : Object.getOwnPropertyDescriptor(target, key);
            }
        });
    }))");
    const QJSValue reduced = qml->evaluate(wrap).call({ qml->globalObject().property(QStringLiteral("Qt")) });
    if (!zvReplaceGlobalProperty(qml, QStringLiteral("Qt"), reduced))
        qCWarning(zvScriptLog) << "Script: the engine's Qt object could not be replaced";
}

// Shared between the waiting loop of fetchUrl() and the reply's finished handler. Either may
// outlast the other, for the wait can time out before the reply ends, so a shared pointer holds
// it.
struct FetchState
{
    bool done = false;
    bool ok = false;
    QString body;
};

} // namespace

ZvTurntableControl::ZvTurntableControl(QObject *parent)
    : QObject(parent)
{
    // The watchdog is shared, so each host hears of each stopped engine and has to pick out its
    // own. m_stopped then keeps callScript() and callEntry() from running the script until
    // loadScript() clears it.
    connect(ZvScriptWatchdog::instance(), &ZvScriptWatchdog::stopped, this,
            [this](QJSEngine *stoppedEngine, const QString &reason, bool unload) {
                // Once per engine; a call inside the stopped code may have marked the host already.
                if (stoppedEngine != engine)
                    return;
                m_stopped = true;
                qCDebug(zvScriptLog) << "Script stopped:" << reason;
                emit errorLog(QStringLiteral("Script stopped: ") + reason);
                // What the script keeps goes with its engine; from the event loop, clear of
                // whatever called into the host.
                if (unload) {
                    QMetaObject::invokeMethod(
                        this,
                        [this, stoppedEngine] {
                            if (engine == stoppedEngine)
                                unloadScript();
                        },
                        Qt::QueuedConnection);
                }
            });
}

ZvTurntableControl::~ZvTurntableControl()
{
    for (const QPointer<QNetworkReply> &reply : qAsConst(m_fetches)) {
        if (reply) {
            // Disconnected before the abort, because abort() emits finished at once and the
            // handler would call back into a host that is being destroyed.
            disconnect(reply, nullptr, this, nullptr);
            reply->abort();
        }
    }
    // Code of this engine that is still on the stack stops as soon as control returns to it.
    // Unlike retireEngine(), the destructor calls no entry point of the script.
    if (engine)
        engine->setInterrupted(true);
    for (const QPointer<QObject> &object : qAsConst(scriptObjects)) {
        if (auto *timer = qobject_cast<ZvScriptTimer *>(object))
            timer->stop();
    }
    m_retired << controlPanel << setupPanel << scriptObjects;
    if (engine)
        m_retiredEngines << engine;
    if (m_callDepth > 0) {
        // A script call still runs, maybe inside a panel's button or a port's wait: all of it goes
        // once that call has returned, which the call itself sees to.
        graveyard().append({ m_retiredEngines, m_retired });
        return;
    }
    deleteRetiredEngines();
}

QDir ZvTurntableControl::defaultScriptDirectory()
{
    const QString path = zvGeneralSetting(QStringLiteral("turntable/dir")).toString();
    if (!path.isEmpty())
        return QDir(path);
    return getAppDataSubDirectory(QStringLiteral("ZevrinSoftware/Rundivo4/Turntables"));
}

// --- loading ---

bool ZvTurntableControl::loadScript(const QString &filename)
{
    // Opened and read before the old engine is retired: if the file cannot be opened, the script
    // loaded so far stays in place.
    QFile file(filename);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QString text = QString::fromUtf8(file.readAll());
    file.close();

    retireEngine();
    makeEngine();
    m_stopped = false;
    // newQObject() gives an object without a parent to the garbage collector, which could then
    // delete the host itself. This has to come before the host is wrapped below.
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    // Without a provider plain objects take the panels' place, so that "control" and "setup" still
    // exist for the script.
    controlPanel =
        m_panelProvider ? m_panelProvider->createPanel(this, ZvScriptPanelProvider::ControlPanel) : new QObject;
    setupPanel = m_panelProvider ? m_panelProvider->createPanel(this, ZvScriptPanelProvider::SetupPanel) : new QObject;
    QJSValue global = engine->globalObject();
    global.setProperty(QStringLiteral("control"), engine->newQObject(controlPanel));
    global.setProperty(QStringLiteral("setup"), engine->newQObject(setupPanel));
    const QJSValue host = engine->newQObject(this);
    global.setProperty(QStringLiteral("host"), scriptHost(host));
    // These become global functions as well, so a script can write sleep(100) for host.sleep(100).
    // A name the host does not offer is left out.
    for (const char *name : { "createSerialPort", "createBluetoothPort", "createTimer", "sleep" }) {
        const QJSValue function = host.property(QLatin1String(name));
        if (!function.isUndefined())
            global.setProperty(QLatin1String(name), function);
    }

    // Script code opens no address in the desktop, its views only web addresses.
    zvConfineScriptEngine(engine, filename);

    QJSEngine *running = engine;
    bool unloaded = false;
    const QJSValue result = guarded([&] { return running->evaluate(text, filename, 1); }, &unloaded);
    // The order matters: if the host was deleted during the call, unloaded is true and engine, a
    // member, must not be read. An engine replaced meanwhile is no failure of this load, hence
    // true.
    if (unloaded || engine != running)
        return true;
    // guarded() returns undefined for a script that was stopped, which is no error value, so
    // m_stopped has to be asked too.
    if (result.isError() || m_stopped) {
        // The script did not load: its panels stay unplaced, and the caller hears of it.
        handleExceptions(result);
        return false;
    }
    if (m_panelProvider)
        m_panelProvider->placePanels(setupPanel, controlPanel);
    // The result is not used: the script counts as loaded even when its device cannot be
    // connected, and connected(false) tells of that.
    connectPort();
    return true;
}

// hasOwnProperty keeps names that any object inherits, such as toString, from being taken from the
// small table of refusals; they come from the host.
QJSValue ZvTurntableControl::scriptHost(const QJSValue &host)
{
    // The script's "host": the host itself, except that loading and unloading, which would replace
    // the engine the script runs in, are refused with an error line. The dock calls the host's own.
    static const QString wrap = QStringLiteral(R"((function (host) {
        function refused(name, result) {
            return function () {
                host.errorLog('Script: ' + name + ' refused: a device script cannot load or unload scripts');
                return result;
            };
        }
        var own = { loadScript: refused('loadScript', false), unloadScript: refused('unloadScript', undefined) };
        return new Proxy(host, {
            get: function (target, key) { return Object.prototype.hasOwnProperty.call(own, key) ? own[key] : target[key]; }
        });
    }))");
    return engine->evaluate(wrap).call({ host });
}

// A fresh engine without a script takes the old one's place. The entry points are then simply not
// found, while saveSetting() and loadSetting() still have an engine for their JSON.
void ZvTurntableControl::unloadScript()
{
    retireEngine();
    makeEngine();
}

void ZvTurntableControl::retireEngine()
{
    // The old script gets its last calls, exAbort and then exDisconnect, while its engine still
    // works. Once the engine is interrupted below, neither could run.
    abort();
    disconnectPort();
    for (const QPointer<QNetworkReply> &reply : qAsConst(m_fetches)) {
        if (reply) {
            // The finished handler would normally delete the reply. It is cut off here, so that no
            // callback of the old script runs, and deleteLater() has to be called in its place.
            disconnect(reply, nullptr, this, nullptr);
            reply->abort();
            reply->deleteLater();
        }
    }
    m_fetches.clear();
    if (engine) {
        // If this was called from inside the script, its code ends once control returns to it,
        // while the engine itself stays alive until then.
        engine->setInterrupted(true);
        // They go with the engine: a running call may be inside one of them (a port's wait).
        for (const QPointer<QObject> &object : qAsConst(scriptObjects)) {
            if (auto *timer = qobject_cast<ZvScriptTimer *>(object))
                timer->stop();
        }
        m_retired << scriptObjects;
        scriptObjects.clear();
    }
    if (m_panelProvider)
        m_panelProvider->clearPanels();
    if (engine) {
        m_retired << controlPanel << setupPanel;
        m_retiredEngines << engine;
        // Once this is null, or points to the next engine, guarded() sees that the engine it
        // started with is no longer the current one and drops that call's result.
        engine = nullptr;
    }
    controlPanel = nullptr;
    setupPanel = nullptr;
    // With a call still running the lists are kept, and guarded() empties them when the outermost
    // call returns.
    if (m_callDepth == 0)
        deleteRetiredEngines();
}

void ZvTurntableControl::deleteRetiredEngines()
{
    // Copied and cleared first: deleting an object may run code that comes back here, and it then
    // finds empty lists instead of deleting the same engines twice. Objects go before engines, and
    // each engine leaves the watchdog before it is deleted.
    const QList<QPointer<QObject>> retired = m_retired;
    const QList<QJSEngine *> engines = m_retiredEngines;
    m_retired.clear();
    m_retiredEngines.clear();
    for (const QPointer<QObject> &object : retired)
        delete object.data();
    for (QJSEngine *e : engines) {
        ZvScriptWatchdog::instance()->unwatch(e);
        zvReleaseScriptEngine(e);
    }
    qDeleteAll(engines);
}

// The network factory and the interceptor are in place before the first QML is loaded, which
// hideObjectMaking() does. The member is set last, so other methods do not see an engine that is
// only half set up.
void ZvTurntableControl::makeEngine()
{
    initCaptureResources();
    auto *qml = new QQmlEngine;
    qml->setNetworkAccessManagerFactory(networkFactory());
    qml->addUrlInterceptor(urlInterceptor());
    zvConfineScriptEngine(qml);
    ZvScriptWatchdog::instance()->watch(qml);
    qml->installExtensions(QJSEngine::AllExtensions);
    hideObjectMaking(qml);
    // Imported into every engine as the scripts have always had it; nothing of it reaches the
    // globals.
    const QJSValue module = qml->importModule(QStringLiteral(":/resources/jsmodules/xml2json.js"));
    if (module.isError())
        qCDebug(zvScriptLog) << "xml2json.js:" << module.toString();
    engine = qml;
}

// --- calling the script ---

QJSValue ZvTurntableControl::guarded(const std::function<QJSValue()> &call, bool *unloaded)
{
    // Everything needed after the call is kept in locals, because the call may pass events and
    // during them the host can be deleted or another script loaded.
    QJSEngine *running = engine;
    QPointer<ZvTurntableControl> self(this);
    ZvScriptWatchdog *watchdog = ZvScriptWatchdog::instance();
    ++m_callDepth;
    watchdog->enter(running);
    QJSValue result = call();
    // Read before leave(): the watchdog releases an interrupted engine once its code has left the
    // stack, and fired() would then no longer tell.
    const bool fired = watchdog->fired(running);
    watchdog->leave(running);
    if (!self) {
        // The host went during the call: what it left goes once no call runs on its engines.
        collectGraveyard();
        *unloaded = true;
        return QJSValue();
    }
    // Only from here on may members be used again, as the host is known to exist.
    --m_callDepth;
    *unloaded = engine != running;
    // A nested call returns with a depth of 1 or more and leaves the retired engines alone, since
    // code of the outer call may still be running in one of them.
    if (m_callDepth == 0)
        deleteRetiredEngines();
    if (*unloaded)
        return QJSValue();
    // An interrupted call returns an error value. It is replaced by undefined, so that callers do
    // not report as an uncaught exception what the watchdog reports itself.
    if (fired || watchdog->quitting()) {
        // The watchdog's report has come by now, unless script code further out still runs.
        m_stopped = true;
        return QJSValue();
    }
    return result;
}

// Undefined comes back both when the call is refused here and when the script was stopped or
// unloaded during it; callers take it as "no result", not as an error.
QJSValue ZvTurntableControl::callScript(const QJSValue &function, const QJSValueList &args)
{
    if (!engine || m_stopped || !function.isCallable() || ZvScriptWatchdog::instance()->quitting())
        return QJSValue();
    bool unloaded = false;
    return guarded([&] { return function.call(args); }, &unloaded);
}

void ZvTurntableControl::handleExceptions(const QJSValue &value)
{
    if (!value.isError())
        return;
    // For the refused Qt.createQmlObject this is the line of the caller, which the wrapper in
    // hideObjectMaking() writes into the error.
    const int line = value.property(QStringLiteral("lineNumber")).toInt();
    const QString text = value.toString();
    qCDebug(zvScriptLog) << "Uncaught exception at line" << line << ":" << text;
    emit errorLog(QStringLiteral("Uncaught exception at line %1 : %2").arg(line).arg(text));
}

bool ZvTurntableControl::hasEntry(const char *name) const
{
    return engine && engine->globalObject().property(QLatin1String(name)).isCallable();
}

// called tells an entry the script does not define from one that returned false: both give false,
// but only the latter makes connectPort() emit a signal. It is set before the call, so it stays
// true when the script is stopped halfway.
bool ZvTurntableControl::callEntry(const char *name, const QJSValueList &args, bool *called)
{
    if (called)
        *called = false;
    if (!engine || m_stopped || ZvScriptWatchdog::instance()->quitting())
        return false;
    const QJSValue function = engine->globalObject().property(QLatin1String(name));
    if (!function.isCallable())
        return false;
    if (called)
        *called = true;
    const QJSValue result = callScript(function, args);
    // A thrown error is a failure: as a truth value it would let a capture go on at the wrong place.
    if (result.isError()) {
        handleExceptions(result);
        return false;
    }
    // JavaScript's truth rules apply: an entry that ends without a return gives undefined and so
    // counts as failed. The same holds for a stopped script, so a capture does not go on after it.
    return result.toBool();
}

bool ZvTurntableControl::hasStep() const { return hasEntry("exStep"); }

bool ZvTurntableControl::hasTriggerCamera() const { return hasEntry("exTriggerCamera"); }

bool ZvTurntableControl::hasMoveTo() const { return hasEntry("exMoveTo"); }

bool ZvTurntableControl::hasQuickShoot() const { return hasEntry("exQuickShoot"); }

bool ZvTurntableControl::connectPort()
{
    bool called = false;
    const bool ok = callEntry("exConnect", {}, &called);
    if (called)
        emit connected(ok);
    return ok;
}

bool ZvTurntableControl::disconnectPort()
{
    bool called = false;
    const bool ok = callEntry("exDisconnect", {}, &called);
    // false is sent whatever the script returned: once exDisconnect has been called the device
    // counts as disconnected.
    if (called)
        emit connected(false);
    return ok;
}

bool ZvTurntableControl::isConnected() { return callEntry("exIsConnected"); }

bool ZvTurntableControl::isMultirow() { return callEntry("exMultirow"); }

bool ZvTurntableControl::step()
{
    const bool ok = callEntry("exStep");
    // The position moves on only after the script has reported success. moveTo() and
    // startSequence() leave it alone; updateTablePosition() is what sets it directly.
    if (ok)
        tablePosition.step();
    return ok;
}

bool ZvTurntableControl::moveTo(int column, int row) { return callEntry("exMoveTo", { column, row }); }

bool ZvTurntableControl::startSequence(int columns, int rows) { return callEntry("exStart", { columns, rows }); }

bool ZvTurntableControl::quickShoot(int columns, int rows) { return callEntry("exQuickShoot", { columns, rows }); }

bool ZvTurntableControl::triggerCamera() { return callEntry("exTriggerCamera"); }

bool ZvTurntableControl::abort() { return callEntry("exAbort"); }

bool ZvTurntableControl::close() { return callEntry("exClose"); }

// --- services ---

bool ZvTurntableControl::updateTablePosition(int column, int row, int state)
{
    tablePosition.setPos(column, row, state);
    emit currentTableChanged(column, row, state);
    return true;
}

QString ZvTurntableControl::language() const { return currentLanguage; }

void ZvTurntableControl::processEvents()
{
    // zv-wait: Device scripts call this to let the GUI thread's events through while they wait.
    QCoreApplication::processEvents();
    // Starts a new stretch for the watchdog now that events have passed. Only the shared watchdog
    // is used after the events, no member, as the host may have been deleted during them.
    ZvScriptWatchdog::instance()->beat();
}

// Converts what it gets, so the text "20" sleeps 20 ms, where scriptSleep() accepts numbers only.
// Zero and negative times return at once.
void ZvTurntableControl::sleep(const QJSValue &timeout)
{
    const int ms = timeout.toInt();
    if (ms > 0)
        ZvScriptWatchdog::instance()->sleep(ms);
}

// Returns the time asked for, or -1 for anything but a positive number: 20 gives 20, while "20"
// and 0 give -1. The watchdog may end the sleep earlier, which the result does not show.
int ZvTurntableControl::scriptSleep(const QJSValue &t)
{
    if (!t.isNumber())
        return -1;
    const int ms = t.toInt();
    if (ms <= 0)
        return -1;
    ZvScriptWatchdog::instance()->sleep(ms);
    return ms;
}

void ZvTurntableControl::saveSetting(const QString &key, const QJSValue &value)
{
    if (!engine)
        return;
    if (!isSettingKey(key)) {
        emit errorLog(QStringLiteral("Script: setting key refused: %1").arg(key));
        return;
    }
    // Typed as JSON text: the settings file gives every value back as text.
    const QJSValue json =
        engine->globalObject().property(QStringLiteral("JSON")).property(QStringLiteral("stringify")).call({ value });
    // JSON.stringify gives undefined for undefined or a function and throws for an object that
    // contains itself. None of these is a string, so nothing is stored and the old value stays.
    if (!json.isString()) {
        emit errorLog(QStringLiteral("Script: setting value refused: %1").arg(key));
        return;
    }
    const QString text = json.toString();
    if (text.toUtf8().size() > settingCap) {
        emit errorLog(QStringLiteral("Script: setting value too large: %1").arg(key));
        return;
    }
    QSettings().setValue(settingsGroup + key, text);
}

// The script's default comes back when there is no engine, when the key is refused and when
// nothing is stored under it.
QJSValue ZvTurntableControl::loadSetting(const QString &key, const QJSValue &def)
{
    if (!engine)
        return def;
    if (!isSettingKey(key)) {
        emit errorLog(QStringLiteral("Script: setting key refused: %1").arg(key));
        return def;
    }
    const QSettings settings;
    if (!settings.contains(settingsGroup + key))
        return def;
    const QString stored = settings.value(settingsGroup + key).toString();
    const QJSValue parsed =
        engine->globalObject().property(QStringLiteral("JSON")).property(QStringLiteral("parse")).call({ stored });
    // Text that is not JSON is returned as it stands: a stored abc comes back as the string "abc",
    // while {"a":1} comes back as an object.
    if (parsed.isError())
        return QJSValue(stored);
    return parsed;
}

QJSValue ZvTurntableControl::registerObject(QObject *object)
{
    // Recorded even when there is no engine to wrap it, so that the object is still deleted with
    // the host. An object without a parent may also be collected by the engine earlier, and the
    // QPointer then turns null.
    scriptObjects << object;
    if (!engine)
        return QJSValue();
    return engine->newQObject(object);
}

// Each argument is optional, and one of the wrong type is skipped, which leaves the port's default
// for it. The port is only configured here; the script opens it.
QJSValue ZvTurntableControl::createSerialPort(const QJSValue &name, const QJSValue &speed, const QJSValue &cfg)
{
    auto *port = new ZvSerialScriptPort;
    if (name.isString())
        port->setPortName(name.toString());
    if (speed.isNumber())
        port->setBoudRate(speed.toInt());
    if (cfg.isString())
        port->setConfig(cfg.toString());
    return registerObject(port);
}

QJSValue ZvTurntableControl::createBluetoothPort(const QJSValue &uuid, const QJSValue &cfg)
{
    auto *port = new ZvBluetoothScriptPort;
    if (!uuid.isUndefined()) {
        qCDebug(zvScriptLog).noquote() << "Port UUID " + uuid.toString();
        port->setPortName(uuid.toString());
    }
    using Setter = void (ZvBluetoothScriptPort::*)(const QBluetoothUuid &);
    // Pairs each option name with the setter it belongs to. Options missing from cfg are not
    // touched, and text that is not a UUID sets a null one.
    const std::pair<const char *, Setter> keys[] = {
        { "txService", &ZvBluetoothScriptPort::setTxServiceUuid },
        { "rxService", &ZvBluetoothScriptPort::setRxServiceUuid },
        { "txCharacteristic", &ZvBluetoothScriptPort::setTxCharacteristicUuid },
        { "rxCharacteristic", &ZvBluetoothScriptPort::setRxCharacteristicUuid },
    };
    for (const auto &[key, set] : keys) {
        if (cfg.isObject() && cfg.hasProperty(QLatin1String(key)))
            (port->*set)(QBluetoothUuid(QUuid(cfg.property(QLatin1String(key)).toString())));
    }
    return registerObject(port);
}

QJSValue ZvTurntableControl::createTimer(const QJSValue &interval, const QJSValue &single)
{
    // With the host as its parent the timer is not left to the garbage collector, so it keeps
    // running when the script drops its variable. It goes when the engine is retired.
    auto *timer = new ZvScriptTimer(this);
    if (interval.isNumber())
        timer->setInterval(interval.toInt());
    if (single.isBool())
        timer->setSingleShot(single.toBool());
    timer->scriptValue = registerObject(timer);
    return timer->scriptValue;
}

// By default this waits up to 30 s and returns the body as text. With blocking false, or a timeout
// of 0 or less, it returns false at once and the body comes only through the callback. The timeout
// ends the wait, not the request: a reply that comes later still reaches the callback, unless the
// script has been unloaded by then.
QJSValue ZvTurntableControl::fetchUrl(const QJSValue &url, const QJSValue &options, const QJSValue &callback)
{
    const QUrl address(url.toString(), QUrl::TolerantMode);
    const QString scheme = address.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        emit errorLog(QStringLiteral("Error: only http and https addresses can be fetched: %1").arg(url.toString()));
        return QJSValue(false);
    }
    if (!networkManager)
        networkManager = new QNetworkAccessManager(this);
    QNetworkRequest request(address);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Rundivo"));

    int timeout = 30000;
    bool blocking = true;
    bool blockUI = false;
    if (options.isObject()) {
        if (options.hasOwnProperty(QStringLiteral("timeout")))
            timeout = options.property(QStringLiteral("timeout")).toInt();
        if (options.hasOwnProperty(QStringLiteral("blocking")))
            blocking = options.property(QStringLiteral("blocking")).toBool();
        if (options.hasOwnProperty(QStringLiteral("blockUI")))
            blockUI = options.property(QStringLiteral("blockUI")).toBool();
    }

    auto state = QSharedPointer<FetchState>::create();
    QNetworkReply *reply = networkManager->get(request);
    // Kept so that retireEngine() and the destructor can break off requests whose callbacks belong
    // to a script that is going away.
    m_fetches << reply;
    // Set when the transfer is broken off for its size. It is freed through a connection that does
    // not name the host as receiver, so it survives the disconnect calls in retireEngine() and the
    // destructor and goes with the reply.
    auto *cut = new bool(false);
    connect(reply, &QObject::destroyed, [cut] { delete cut; });
    connect(reply, &QNetworkReply::errorOccurred, this, [this, reply, cut] {
        // Breaking off the transfer raises an error of its own, which is left out here because the
        // finished handler reports the size instead.
        if (!*cut)
            emit errorLog(QStringLiteral("Error: ") + reply->errorString());
    });
    connect(reply, &QNetworkReply::downloadProgress, this, [reply, cut](qint64 received, qint64) {
        if (received > fetchCap && !*cut) {
            *cut = true;
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, state, callback, cut] {
        reply->deleteLater();
        m_fetches.removeAll(QPointer<QNetworkReply>(reply));
        QByteArray body;
        // At most one byte over the limit is read: with 4194304 bytes in hand it asks for 1 more,
        // and if that comes the body is known to be too large.
        while (!reply->atEnd() && body.size() <= fetchCap)
            body += reply->read(fetchCap + 1 - body.size());
        qCDebug(zvScriptLog) << body.left(1024);
        if (*cut || body.size() > fetchCap) {
            emit errorLog(QStringLiteral("Error: the reply is larger than 4 MiB"));
        } else if (reply->error() != QNetworkReply::NoError) {
            emit errorLog(QStringLiteral("Error: ") + reply->errorString() + QStringLiteral("/n") +
                          QString::fromUtf8(body));
        } else {
            state->ok = true;
            state->body = QString::fromUtf8(body);
            if (callback.isCallable())
                handleExceptions(callScript(callback, { state->body }));
        }
        // Set last, after the callback has returned, so a blocking fetchUrl() does not go on while
        // the callback still runs and finds ok and body complete.
        state->done = true;
    });

    bool doneInWait = false;
    if (blocking && timeout > 0) {
        QPointer<ZvTurntableControl> self(this);
        QJSEngine *running = engine;
        const auto flags = blockUI ? QEventLoop::ExcludeUserInputEvents : QEventLoop::AllEvents;
        // Held by a unique_ptr, so the input is handed on at each way out, the early return in the
        // loop included.
        std::unique_ptr<InputHold> hold(blockUI ? new InputHold : nullptr);
        QElapsedTimer elapsed;
        elapsed.start();
        while (!state->done && elapsed.elapsed() < timeout) {
            // zv-wait: A device script's blocking request runs on the GUI thread; the self and engine checks
            // guard it.
            QCoreApplication::processEvents(flags);
            // Tested straight after the events and before any other member is used. A deleted host
            // or a changed engine ends the wait, and the result goes back to a script that is
            // being dropped.
            if (!self || engine != running)
                return QJSValue(false);
            if (!state->done)
                zvSleep(1);
        }
        doneInWait = state->done;
    }
    // An empty body comes back as "", which is falsy in JavaScript just like false: a script that
    // has to tell them apart compares with === false.
    if (doneInWait && state->ok)
        return QJSValue(state->body);
    return QJSValue(false);
}

namespace {

// Turns an element into a string if it has no child elements, otherwise into an object with one
// property per child tag. <r><a>1</a><b>x</b></r> gives {a: "1", b: "x"}: numbers stay text,
// attributes are not taken over, and neither is text that stands beside child elements. Where a
// tag repeats, the last one remains.
QJSValue parseXmlElements(QJSEngine *engine, const QDomElement &element)
{
    QDomElement child = element.firstChildElement();
    if (child.isNull())
        return QJSValue(element.text());
    QJSValue object = engine->newObject();
    for (; !child.isNull(); child = child.nextSiblingElement())
        object.setProperty(child.tagName(), parseXmlElements(engine, child));
    return object;
}

} // namespace

QJSValue ZvTurntableControl::xmlToObject(const QJSValue &t)
{
    QDomDocument document;
    document.setContent(t.toString(), false);
    const QDomElement root = document.documentElement();
    // Text without a root element gives an empty string, not an error. The root's own name does
    // not appear in the result.
    if (root.isNull() || !engine)
        return QJSValue(QString());
    return parseXmlElements(engine, root);
}

void ZvTurntableControl::signalHandlerException(const QJSValue &exception)
{
    // Reports the exception's text without a line number and leaves m_stopped alone, so the script
    // can be called again afterwards.
    emit errorLog(QStringLiteral("Script: uncaught handler exception: %1").arg(exception.toString()));
}
