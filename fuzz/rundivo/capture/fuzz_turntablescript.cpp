// Runs a built-in turntable script in the script host against a device whose answers are the
// fuzzer's bytes: the script connects, starts a sequence, steps, moves, shoots, aborts and
// disconnects. No answer may make the script hold the application until the watchdog stops it.
//
// Input: the script, then answers of a length byte and that many bytes (an empty answer is
// silence). The device sends its next answer at each send, and when the script waits (a read
// with a time-out, a sleep, an event pass) having read everything that came or having waited
// long; once the answers are used up the device is gone.
#include "capture/widgets/zvscriptui.h"
#include "capture/zvscriptport.h"
#include "capture/zvscriptwatchdog.h"
#include "capture/zvserialscriptport.h"
#include "capture/zvturntablecontrol.h"
#include "capture/zvturntablescripts.h"
#include "fuzzmaxlen.h"
#include "support/testsettings.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QJSEngine>
#include <QPointer>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>

namespace {

// libFuzzer reads these as coverage of its own: the scripts run in an engine it cannot see
// into, so what a script sends and logs stands for the branches it took. Digits are left out,
// or every position read would count as a new branch.
__attribute__((used, section("__libfuzzer_extra_counters"))) uint8_t scriptFeatures[1 << 12];

void feature(char kind, const QByteArray &text)
{
    quint32 hash = 2166136261u ^ quint8(kind);
    bool digit = false;
    for (char c : text) {
        const bool isDigit = c >= '0' && c <= '9';
        if (isDigit && digit)
            continue;
        digit = isDigit;
        hash = (hash ^ quint8(isDigit ? '#' : c)) * 16777619u;
    }
    uint8_t &counter = scriptFeatures[hash % std::size(scriptFeatures)];
    if (counter < 255)
        ++counter;
}

class FuzzPort : public ZvScriptPort
{
    Q_OBJECT
public:
    explicit FuzzPort(std::deque<QByteArray> *answers, QObject *parent)
        : ZvScriptPort(parent)
        , m_answers(answers)
    {
    }

    QString portName() const override { return m_name; }
    void setPortName(const QString &name) override { m_name = name; }
    bool isOpen() const override { return m_open && !m_gone; }

    // Time passes: unless an answer came since the script last read, the device's next one may.
    // A script that keeps waiting while what came stays unread hears more, or loses the device
    // once it has nothing more to say.
    void idle()
    {
        if (!isOpen())
            return;
        if (++m_idle < 32 && (!m_buffer.isEmpty() || m_unread))
            return;
        m_idle = 0;
        if (!arrive())
            m_gone = true;
    }

public slots:
    bool open() override
    {
        m_open = !m_gone;
        return m_open;
    }
    void close() override { m_open = false; }
    int sendData(const QByteArray &data) override
    {
        if (!isOpen())
            return -1;
        feature('>', data);
        arrive();
        return int(data.size());
    }
    int bytesAvailable() override { return int(m_buffer.size()); }
    void sleep(int) override { idle(); }
    QByteArray readAll() override { return scriptBytes(take(m_buffer.size())); }
    QByteArray readLine(int mstimeout, const QString &endSeq = QStringLiteral("\n"), bool keepEnd = true) override
    {
        wait(mstimeout);
        if (endSeq.isEmpty())
            return scriptBytes(take(1));
        const int length = lineLength(m_buffer, endSeq);
        if (length < 0)
            return scriptBytes(take(m_buffer.size())); // the time ran out
        QByteArray line = take(length);
        if (!keepEnd)
            line.chop(endSeq.size());
        return scriptBytes(line);
    }
    QByteArray readRawData(int mstimeout, int len) override
    {
        if (m_buffer.size() < len)
            wait(mstimeout);
        return scriptBytes(take(qMax(0, len)));
    }
    bool hasLine(const QString &endSeq = QStringLiteral("\n")) override { return lineLength(m_buffer, endSeq) >= 0; }
    bool hasData(int mstimeout) override
    {
        wait(mstimeout);
        return !m_buffer.isEmpty();
    }
    QByteArray getLine(const QString &endSeq = QStringLiteral("\n"), bool keepEnd = true) override
    {
        const int length = lineLength(m_buffer, endSeq);
        if (length < 0)
            return scriptBytes({});
        QByteArray line = take(length);
        if (!keepEnd)
            line.chop(endSeq.size());
        return scriptBytes(line);
    }

private:
    // The device's next answer arrives; once it has none left and nothing is waiting, it is gone.
    bool arrive()
    {
        if (m_answers->empty()) {
            if (m_buffer.isEmpty())
                m_gone = true;
            return false;
        }
        m_buffer += m_answers->front();
        m_answers->pop_front();
        m_unread = true;
        return true;
    }
    // A read that waits long enough for an answer may get the next one; a glance of a
    // millisecond or so sees only what has come.
    void wait(int mstimeout)
    {
        if (mstimeout >= 10)
            idle();
    }
    QByteArray take(qsizetype n)
    {
        m_unread = false;
        m_idle = 0;
        const QByteArray out = m_buffer.left(n);
        m_buffer.remove(0, out.size());
        return out;
    }

    std::deque<QByteArray> *m_answers;
    QByteArray m_buffer;
    QString m_name;
    bool m_open = false;
    bool m_gone = false;
    bool m_unread = false; // an answer, maybe empty, came since the last read
    int m_idle = 0;        // waits since the last read
};

// The host with its serial ports replaced by the fuzzer's device and its waits by a clock that
// moves only when the script sleeps, so a run takes no real time.
class FuzzHost : public ZvTurntableControl
{
    Q_OBJECT
public:
    std::deque<QByteArray> answers;

    Q_INVOKABLE QJSValue createSerialPort(const QJSValue &name = QJSValue(), const QJSValue &speed = QJSValue(),
                                          const QJSValue &cfg = QJSValue())
    {
        Q_UNUSED(speed);
        Q_UNUSED(cfg);
        QJSEngine *js = scriptEngine();
        if (!m_clockSet) {
            m_clockSet = true;
            js->evaluate(QStringLiteral("Date.now = function () { return host.fuzzClock(); };"));
        }
        auto *port = new FuzzPort(&answers, this);
        m_port = port;
        if (name.isString())
            port->setPortName(name.toString());
        QJSEngine::setObjectOwnership(port, QJSEngine::CppOwnership);
        return js->newQObject(port);
    }
    Q_INVOKABLE void sleep(const QJSValue &timeout = QJSValue())
    {
        m_clock += qMax(0, timeout.toInt());
        if (m_port)
            m_port->idle();
    }
    Q_INVOKABLE void processEvents()
    {
        ZvTurntableControl::processEvents();
        if (m_port)
            m_port->idle();
    }
    Q_INVOKABLE QJSValue fetchUrl(const QJSValue & = QJSValue(), const QJSValue & = QJSValue(),
                                  const QJSValue & = QJSValue())
    {
        return QJSValue(false);
    }
    // Every reading of the clock moves it on, so that a wait for a time always ends.
    Q_INVOKABLE double fuzzClock() { return 1.7e12 + double(m_clock += 1); }

private:
    QPointer<FuzzPort> m_port;
    qint64 m_clock = 0;
    bool m_clockSet = false;
};

// What failed, with what the script logged as errors, for whoever reads the fuzzer's report.
[[noreturn]] void fail(const char *what, const QStringList &errors)
{
    std::fprintf(stderr, "fuzz_turntablescript: %s\n", what);
    for (const QString &line : errors)
        std::fprintf(stderr, "  %s\n", qPrintable(line));
    std::abort();
}

const char *const scripts[] = { "kaidan.qs",        "TopShow3D.qs",  "mecha.qs",   "panotable.qs",
                                "rodeon_direct.qs", "stageonair.qs", "xyimager.qs" };

QString scriptFolder()
{
    static int argc = 1;
    static char name[] = "fuzzer";
    static char *argv[] = { name, nullptr };
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    new QApplication(argc, argv);
    // One port to pick, without a walk through the system's devices at every load.
    ZvSerialScriptPort::setSystemPortNamesFunction([] { return QStringList{ QStringLiteral("/dev/ttyFUZZ0") }; });
    // Long enough for any honest run under the sanitizers, short enough to see a hang soon.
    ZvScriptWatchdog::instance()->setLimit(3000);
    zvTurntableScriptsInitResources();
    static QTemporaryDir folder;
    for (const char *script : scripts) {
        QFile::copy(QStringLiteral(":/resources/turntables/") + QLatin1String(script),
                    folder.filePath(QLatin1String(script)));
    }
    return folder.path();
}

} // namespace

ZV_FUZZ_MAX_LEN(2048)

// Fontconfig keeps its configuration to the end of the process.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString folder = scriptFolder();
    if (size < 1)
        return 0;
    const QString script = QDir(folder).filePath(QLatin1String(scripts[data[0] % std::size(scripts)]));
    QWidget window;
    ZvScriptPanelArea area;
    area.setupWidget = new QWidget(&window);
    area.controlWidget = new QWidget(&window);
    area.setupLayout = new QGridLayout(area.setupWidget);
    area.controlLayout = new QGridLayout(area.controlWidget);
    {
        FuzzHost host;
        host.setPanelProvider(&area);
        QObject::connect(&host, &ZvTurntableControl::debugLog,
                         [](const QString &line) { feature('d', line.toUtf8()); });
        QStringList errors;
        QObject::connect(&host, &ZvTurntableControl::errorLog, [&errors](const QString &line) {
            feature('e', line.toUtf8());
            errors << line;
        });
        QObject::connect(&host, &ZvTurntableControl::messageLog,
                         [](const QString &line) { feature('m', line.toUtf8()); });
        for (size_t pos = 1; pos < size;) {
            const size_t length = qMin<size_t>(data[pos], size - pos - 1);
            host.answers.push_back(QByteArray(reinterpret_cast<const char *>(data + pos + 1), qsizetype(length)));
            pos += 1 + length;
        }
        // The user's actions, each from an event of its own: the event loop comes round before
        // each as in the application, or the watchdog would count the whole run, and the time
        // since the last run that passed events, as one hold of the application.
        const std::function<void()> actions[] = {
            [&] {
                if (!host.loadScript(script))
                    fail("a built-in script did not load", errors);
            },
            // A load opens only a port chosen for the device before; connect as the user's Connect does.
            [&] { host.connectPort(); },
            [&] { host.isConnected(); },
            [&] { host.startSequence(8, 1); },
            [&] { host.step(); },
            [&] { host.moveTo(3, 0); },
            [&] {
                if (host.hasQuickShoot())
                    host.quickShoot(4, 1);
            },
            [&] {
                if (host.hasTriggerCamera())
                    host.triggerCamera();
            },
            [&] { host.abort(); },
            [&] { host.disconnectPort(); },
        };
        for (const std::function<void()> &action : actions) {
            QCoreApplication::processEvents();
            action();
        }
        if (host.isStopped())
            fail("an answer made the script hold the application", errors);
        host.unloadScript();
    }
    area.clearPanels();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}

#include "fuzz_turntablescript.moc"
