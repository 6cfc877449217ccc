/*
 * Turns a page template into a script and runs that script under a time and a memory limit. load()
 * reads the template and has prepareSrc() split it into page output code and form code; eval()
 * gathers the values, objects and limits for the output code and hands them to
 * HtmlTemplateProcess. runScript() is the other end: it evaluates a source in an engine whose
 * globals and objects its caller has already installed, with a watchdog thread beside it. The
 * limits and the waiting state are process-wide atomics shared by the setters, the watchdog and
 * the stop messages, so the limits must be set before a run starts.
 */
#include "export/templates/htmltemplate.h"
#include "export/zvexportlog.h"
#include "system/zvgeneralsettings.h"

#include <QColor>
#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QJSEngine>
#include <QJSValue>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>
#include <memory>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

#include "app/core/zvproject.h"
#include "config/zvconfignode.h"
#include "export/templates/htmltemplatedocument.h"
#include "export/templates/htmltemplateprocess.h"
#include "export/zvexportresources.h"
#include "system/zvsystemtools.h"

namespace {

// The watchdog gets this by value as a run starts; a change during a run alters the text of
// timeStopReason() but not the deadline.
std::atomic<int> runLimitMs{ HtmlTemplate::maxRunMilliseconds };

// A bound on growth since the start of the run, not on the total size of the process.
std::atomic<qint64> memoryLimitBytes{ HtmlTemplate::maxMemoryGrowthBytes };

// Time of the present run spent waiting for a person: added to its deadline. While a wait that
// may be one is under way the deadline does not stop the run; its answer tells.
std::atomic<qint64> excusedMs{ 0 };
std::atomic<bool> waiting{ false };

// Resident memory of the process in bytes, read through an open /proc/self/statm; -1 when it
// cannot be read.
qint64 residentBytes(int statm)
{
    // pread at offset 0 reads afresh each time and leaves the file position alone, so the
    // watchdog's thread and admit() on the script's thread can use one descriptor at once.
    char text[128];
    const ssize_t got = statm >= 0 ? pread(statm, text, sizeof text - 1, 0) : -1;
    if (got <= 0)
        return -1;
    text[got] = '\0';
    const QList<QByteArray> fields = QByteArray(text).split(' ');
    bool ok = false;
    // The second field counts resident pages: 2560 pages of 4096 bytes make 10485760 bytes. If the
    // field is missing, value(1) is empty, the conversion fails and the result is -1.
    const qint64 pages = fields.value(1).toLongLong(&ok);
    static const qint64 pageSize = sysconf(_SC_PAGESIZE);
    return ok ? pages * pageSize : -1;
}

// Interrupts the engine from its own thread when a run takes too long or makes
// the process grow by more than the memory limit (the engine has no limit of
// its own; it is watched from outside). Memory is read every 2 ms: a script can
// add hundreds of megabytes between two reads that are much further apart.
class RunWatchdog
{
public:
    enum class Reason { None, Time, Memory };

    RunWatchdog(QJSEngine *engine, int milliseconds)
        : m_statm(open("/proc/self/statm", O_RDONLY | O_CLOEXEC))
        , m_engine(engine)
        , m_start(residentBytes(m_statm))
        , m_limit(memoryLimitBytes)
    {
        // Must come before the thread starts, or time excused in an earlier run would lengthen
        // this one.
        excusedMs = 0;
        // zv-thread: It must run while the script holds its own thread and the pool's may all be busy.
        m_thread = std::thread([this, engine, milliseconds, start = m_start, limit = m_limit] {
            // The base deadline is fixed, while the excused time is added again in each round
            // because it can grow during the run: a limit of 10000 ms with 3000 ms excused stops
            // the script after 13 s.
            const auto due = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
            // Held for the whole loop except inside wait_for, so m_finished and m_reason are
            // touched under the mutex here.
            std::unique_lock<std::mutex> lock(m_mutex);
            while (!m_finished) {
                const auto now = std::chrono::steady_clock::now();
                const auto deadline = due + std::chrono::milliseconds(excusedMs.load());
                if (now >= deadline && !waiting) {
                    m_reason = Reason::Time;
                    break;
                }
                // Sleeps 2 ms while time remains. Once the deadline has passed during a wait the
                // difference is negative, and the lower bound of 1 ms keeps the loop from
                // spinning. An early wake-up only means an earlier reading.
                m_done.wait_for(lock, std::clamp<std::chrono::steady_clock::duration>(
                                          deadline - now, std::chrono::milliseconds(1), std::chrono::milliseconds(2)));
                const qint64 resident = residentBytes(m_statm);
                // m_finished is tested again because the destructor may have set it while wait_for
                // had released the lock. A start of -1 turns the memory check off; a later failed
                // reading gives a negative growth and passes.
                if (!m_finished && start >= 0 && resident - start > limit) {
                    m_reason = Reason::Memory;
                    break;
                }
            }
            if (m_reason != Reason::None)
                engine->setInterrupted(true);
        });
    }
    ~RunWatchdog()
    {
        {
            // Setting the flag under the mutex means the thread cannot miss it between testing the
            // flag and starting to wait.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_all();
        // The thread reads through m_statm, so it has to be gone before the descriptor is closed.
        m_thread.join();
        if (m_statm >= 0)
            close(m_statm);
    }
    Reason reason()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_reason;
    }
    // Whether the process may grow by bytes more; when not, the run is stopped for its memory.
    bool admit(double bytes)
    {
        // Runs on the script's thread, through MemoryGuard. With a start of 100 MB, a limit of 200
        // MB and 250 MB resident, a request for 60 MB is refused, since 150 + 60 exceeds 200. An
        // unknown size admits the request. The sum is made in double because the script's number
        // may be larger than qint64 holds.
        const qint64 resident = residentBytes(m_statm);
        if (m_start < 0 || resident < 0 || double(resident - m_start) + bytes <= double(m_limit))
            return true;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Keeps a time stop that the thread has already recorded.
            if (m_reason == Reason::None)
                m_reason = Reason::Memory;
        }
        m_engine->setInterrupted(true);
        return false;
    }

private:
    // Members are initialised in the order of declaration, and m_start is read through this
    // descriptor, so it must stay first.
    const int m_statm;
    QJSEngine *const m_engine;
    const qint64 m_start;
    const qint64 m_limit;
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    Reason m_reason = Reason::None;
    std::thread m_thread;
};

// What the script side asks before a built-in function that makes a large block in one call,
// which no watchdog can interrupt half way: the bytes it is about to add. Lives with its engine;
// between runs everything fits.
class MemoryGuard : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    // Points to a watchdog on the stack of runScript(), which clears it again before that watchdog
    // is destroyed.
    RunWatchdog *watchdog = nullptr;
    Q_INVOKABLE bool fits(double bytes) { return !watchdog || watchdog->admit(bytes); }
};

// Wraps those built-in functions with a check of the bytes the call would add; past the bound
// the call never happens (the endless loop is where the stopped run ends).
const char *const guardScript = R"(
(function (guard, global) {
    'use strict';
    // Small blocks are left to the watchdog's reads.
    function fits(bytes) {
        if (bytes >= 65536 && bytes < Infinity && !guard.fits(bytes))
            for (;;) {}
    }
    function count(v) { v = Number(v); return v > 0 ? v : 0; }
    function chars(v) { return typeof v === 'string' ? v.length : 0; }
    function wrap(owner, name, bytes) {
        var original = owner[name];
        if (typeof original !== 'function')
            return;
        Object.defineProperty(owner, name, {
            value: function () { fits(bytes.apply(this, arguments)); return original.apply(this, arguments); },
            writable: true, configurable: true, enumerable: false
        });
    }
    var S = String.prototype;
    wrap(S, 'repeat', function (n) { return chars(this) * count(n) * 2; });
    wrap(S, 'padStart', function (n) { return count(n) * 2; });
    wrap(S, 'padEnd', function (n) { return count(n) * 2; });
    wrap(S, 'concat', function () {
        var n = chars(this);
        for (var i = 0; i < arguments.length; ++i)
            n += chars(arguments[i]);
        return n * 2;
    });
    wrap(S, 'split', function (separator) { return separator === '' ? chars(this) * 64 : 0; });
    var A = Array.prototype;
    wrap(A, 'fill', function () { return count(this.length) * 16; });
    wrap(A, 'join', function (separator) {
        var n = count(this.length);
        var bytes = n > 0 ? (n - 1) * (separator === undefined ? 1 : chars(separator)) * 2 : 0;
        if (Array.isArray(this) && n <= 65536)
            for (var i = 0; i < n; ++i)
                bytes += chars(this[i]) * 2;
        return bytes;
    });
    wrap(Array, 'from', function (items) { return items !== null && typeof items === 'object' ? count(items.length) * 16 : 0; });
    wrap(Object.getPrototypeOf(Int8Array.prototype), 'fill', function () { return count(this.byteLength); });
    ['ArrayBuffer', 'SharedArrayBuffer', 'Int8Array', 'Uint8Array', 'Uint8ClampedArray', 'Int16Array', 'Uint16Array',
     'Int32Array', 'Uint32Array', 'Float32Array', 'Float64Array'].forEach(function (name) {
        var type = global[name];
        if (typeof type !== 'function')
            return;
        var width = type.BYTES_PER_ELEMENT || 1;
        global[name] = new Proxy(type, {
            construct: function (target, args, newTarget) {
                var a = args[0];
                fits((typeof a === 'number' ? count(a)
                      : a !== null && typeof a === 'object' ? count(a.length !== undefined ? a.length : a.byteLength)
                      : 0) * width);
                return Reflect.construct(target, args, newTarget);
            }
        });
    });
})(__zvMemoryGuard, this);
delete this.__zvMemoryGuard;
)";

// A piece that reaches the end of its line uses writeln, which puts back the line break removed by
// the split: <p class="a"> becomes document.writeln("<p class=\"a\">");.
QString pageStatement(const QString &piece, bool lineBreak)
{
    return (lineBreak ? QStringLiteral("document.writeln(\"") : QStringLiteral("document.write(\"")) +
           HtmlTemplate::escapeString(piece) + QStringLiteral("\");");
}

} // namespace

// Zero or a negative value restores the built-in maximum, so a run cannot be left without a limit;
// setMemoryLimit() does the same.
void HtmlTemplate::setRunLimit(int milliseconds) { runLimitMs = milliseconds > 0 ? milliseconds : maxRunMilliseconds; }

void HtmlTemplate::setMemoryLimit(qint64 bytes) { memoryLimitBytes = bytes > 0 ? bytes : maxMemoryGrowthBytes; }

int HtmlTemplate::runLimit() { return runLimitMs; }

// Suspends only the deadline; memory is still watched until endWait().
void HtmlTemplate::beginWait() { waiting = true; }

void HtmlTemplate::endWait(qint64 excusedMilliseconds)
{
    // Added before the flag drops, so a watchdog round that begins after the drop already counts
    // it. With zero or less, the wait is charged to the script.
    if (excusedMilliseconds > 0)
        excusedMs += excusedMilliseconds;
    waiting = false;
}

qint64 HtmlTemplate::memoryLimit() { return memoryLimitBytes; }

QString HtmlTemplate::memoryStopReason()
{
    // The shift gives whole megabytes, rounded down: 536870912 bytes read as 512.
    return QStringLiteral("used more than %1 MB of memory").arg(memoryLimitBytes >> 20);
}

QString HtmlTemplate::endedReason() { return QStringLiteral("was running as the application ended"); }

QString HtmlTemplate::timeStopReason() { return QStringLiteral("ran longer than %1 s").arg(runLimitMs / 1000.0); }

void HtmlTemplate::stopRuns() { HtmlTemplateProcess::stopAll(); }

void HtmlTemplate::resumeRuns() { HtmlTemplateProcess::resumeForTesting(); }

ZvError HtmlTemplate::stopError(const QString &templateName, const QString &why)
{
    // The name brings its own leading space, so an unnamed template leaves no gap. For 'a.html'
    // the message reads: The template 'a.html' ran longer than 5 s and was stopped.
    const QString name = templateName.isEmpty() ? QString() : QStringLiteral(" '%1'").arg(templateName);
    return ZvError(QStringLiteral("Template script:\nException: The template%1 %2 and was stopped.").arg(name, why));
}

ZvResult<> HtmlTemplate::load(const QString &fileName)
{
    // Set even when the file cannot be opened, in which case the sources of an earlier load stay;
    // eval() passes it on as the name used in messages.
    filename = fileName;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return ZvError(QCoreApplication::translate("ZvExport", "Cannot read the page template '%1'").arg(fileName));
    QByteArray bytes = file.readAll();
    // The template ends at its first zero byte; what follows is ignored.
    const qsizetype zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    prepareSrc(QString::fromUtf8(bytes));
    return {};
}

QString HtmlTemplate::escapeString(QString text)
{
    // Backslashes go first, or those added before the quotes would be doubled. Line breaks are not
    // escaped, so the text must be a single line, as the pieces from prepareSrc() are.
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    text.replace(QLatin1Char('"'), QLatin1String("\\\""));
    text.replace(QLatin1Char('\''), QLatin1String("\\'"));
    return text;
}

void HtmlTemplate::prepareSrc(QString text)
{
    // Pairs are reduced before single carriage returns, or one break would count as two.
    // "a\r\n\r\nb" becomes "a\r\n\nb" here and "a\n\nb" in the next step, still two breaks.
    text.replace(QLatin1String("\n\r"), QLatin1String("\n"));
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));

    static const QString blockStart = QStringLiteral("<?zv");
    static const QString blockEnd = QStringLiteral("?>");
    QStringList output;
    QStringList form;
    // Kept outside the loop over lines, together with kind, so that a block can span several
    // lines.
    bool inBlock = false;
    QChar kind;

    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        qsizetype p = 0;
        while (true) {
            if (inBlock) {
                const qsizetype found = line.indexOf(blockEnd, p);
                // Without an end marker the block takes the rest of the line and goes on in the
                // next one.
                const qsizetype e = found < 0 ? line.size() : found;
                if (e > p) {
                    const QString piece = line.mid(p, e - p);
                    // Form code and page code are kept apart; a block of any other kind is
                    // dropped.
                    if (kind == QLatin1Char('f'))
                        form << piece;
                    else if (kind == QLatin1Char('s'))
                        output << piece;
                }
                if (found < 0)
                    break;
                inBlock = false;
                p = e + 2;
                continue;
            }
            const qsizetype i = line.indexOf(blockStart, p);
            if (i < 0) {
                // Nothing is written when no text is left, so an empty template line, or the end
                // of a line right after a block, adds no line to the page.
                if (p < line.size())
                    output << pageStatement(line.mid(p), true);
                break;
            }
            // The letter right after the marker selects the kind. <b><?zvs x(); ?></b> yields a
            // write of <b>, the code x(); and a writeln of </b>. If the line ends at the marker,
            // kind is null and the block's content is discarded.
            kind = i + 4 < line.size() ? line.at(i + 4) : QChar();
            if (i > p)
                output << pageStatement(line.mid(p, i - p), false);
            inBlock = true;
            p = i + 5;
        }
    }
    // Every piece gets its own line, so line numbers reported by the engine count lines of this
    // source, not of the template.
    outputSrc = output.join(QLatin1Char('\n'));
    formSrc = form.join(QLatin1Char('\n'));
}

ZvResult<std::unique_ptr<HtmlTemplateDocument>> HtmlTemplate::eval(const QMap<QString, QVariant> &values,
                                                                   QSharedPointer<ZvProject> project,
                                                                   ZvConfigNode *config, ZvConfigNode *output,
                                                                   const QString &htmlFile) const
{
    // Owned here while the script works on it through a plain pointer, so it must outlive the run;
    // after a failed run it is discarded with whatever it collected.
    auto document = std::make_unique<HtmlTemplateDocument>(project, htmlFile);
    document->previewBackground = QColor(values.value(QStringLiteral("_zv_preview_background")).toString());

    QString outputFile;
    if (output) {
        QString name = output->readValueString("filename", QString());
        if (project)
            name = project->expandFilename(name, true);
        // The script sees the path relative to the page's folder: for a page /out/index.html,
        // /out/data/a.xml becomes data/a.xml and outputbase is data. Without an output node the
        // path stays empty.
        outputFile = QFileInfo(htmlFile).absoluteDir().relativeFilePath(name);
    }
    HtmlTemplateProcess::Script script;
    script.source = outputSrc;
    script.templateName = filename;
    script.globals = { { QStringLiteral("formvalue"), QVariant(values) },
                       { QStringLiteral("outputfile"), outputFile },
                       { QStringLiteral("outputvrskinfile"), false },
                       { QStringLiteral("outputbase"), QFileInfo(outputFile).path() } };
    script.objects = scriptObjects(QStringLiteral("document"), document.get(), config, output);
    script.stopReason = &document->stopReason;
    script.maxArgumentBytes = HtmlTemplateDocument::maxOutputBytes();
    script.maxSentBytes = HtmlTemplateDocument::maxOutputBytes();
    script.oversizedReason = HtmlTemplateDocument::outputStopReason();
    if (ZvResult<> ran = HtmlTemplateProcess::run(script); !ran)
        return ZvError(ran.error());
    return document;
}

QList<HtmlTemplateProcess::Object> HtmlTemplate::scriptObjects(const QString &name, QObject *scriptObject,
                                                               ZvConfigNode *config, ZvConfigNode *output)
{
    QList<HtmlTemplateProcess::Object> objects{ { name, scriptObject } };
    // A null node gets no entry, so its name is not offered to the script.
    if (config)
        objects.append({ QStringLiteral("config"), config });
    if (output)
        objects.append({ QStringLiteral("output"), output });
    return objects;
}

ZvResult<> HtmlTemplate::runScript(QJSEngine &engine, const QString &source, const QString &templateName)
{
    QJSValue result;
    RunWatchdog::Reason watched = RunWatchdog::Reason::None;
    bool outOfMemory = false;
    // One guard per engine: running the guard script again would wrap the already wrapped
    // functions a second time.
    MemoryGuard *guard = engine.findChild<MemoryGuard *>(QString(), Qt::FindDirectChildrenOnly);
    if (!guard) {
        guard = new MemoryGuard(&engine);
        // The guard belongs to the engine as its child; the garbage collector must not delete it.
        QJSEngine::setObjectOwnership(guard, QJSEngine::CppOwnership);
        // Only a way in for the guard script, whose last statement deletes this global; the
        // wrappers keep the guard through their closure.
        engine.globalObject().setProperty(QStringLiteral("__zvMemoryGuard"), engine.newQObject(guard));
        engine.evaluate(QString::fromLatin1(guardScript));
    }
    {
        RunWatchdog watchdog(&engine, runLimitMs);
        guard->watchdog = &watchdog;
        // Declared after the watchdog and so run before its destructor, also when evaluate()
        // throws, leaving no dangling pointer in the guard.
        const auto unwatched = qScopeGuard([guard] { guard->watchdog = nullptr; });
        try {
            result = engine.evaluate(source, QString(), 1);
        } catch (const std::bad_alloc &) {
            // Never into the application: the script is what ran out.
            outOfMemory = true;
        }
        // Has to be read inside this block, as the watchdog ends with it.
        watched = watchdog.reason();
    }
    // In the template's process memory runs out at the bound.
    if (outOfMemory || watched == RunWatchdog::Reason::Memory)
        return stopError(templateName, memoryStopReason());
    if (watched == RunWatchdog::Reason::Time)
        return stopError(templateName, timeStopReason());
    // Tested after the stop reasons because an interrupted evaluation also returns an error, which
    // would hide why the script was stopped.
    if (result.isError()) {
        const int line = result.property(QStringLiteral("lineNumber")).toInt();
        QString message = QStringLiteral("Template script:\nException: ") + result.toString();
        const QStringList lines = source.split(QLatin1Char('\n'));
        // The source is evaluated with its first line numbered 1, hence the subtraction. An error
        // without a line number gives 0 and adds no source line.
        if (line >= 1 && line <= lines.size())
            message += QStringLiteral("\n@\n") + lines.at(line - 1);
        qCWarning(zvExportLog) << "Uncaught exception at line" << line << ":" << result.toString();
        return ZvError(message);
    }
    return {};
}

QDir HtmlTemplate::defaultDirectory(const QString &kind)
{
    zvExportInitResources();
    // One folder for the web libraries, whatever the caller's spelling.
    const QString sub =
        kind.compare(QLatin1String("3rdparty"), Qt::CaseInsensitive) == 0 ? QStringLiteral("3rdparty") : kind;

    const QString configured = zvGeneralSetting(QStringLiteral("html/dir%1").arg(4)).toString();
    if (!configured.isEmpty()) {
        // A configured folder takes precedence over the application data folder. If it lacks the
        // requested subfolder, the configured folder itself is returned.
        QDir dir(configured);
        if (!sub.isEmpty() && dir.exists(sub))
            dir.cd(sub);
        return dir;
    }

    // Without a setting, an empty kind gives the HtmlTemplates folder itself, and "3rdParty" in
    // any letter case gives HtmlTemplates/3rdparty.
    const QString root = QStringLiteral("ZevrinSoftware/Rundivo4/HtmlTemplates");
    return getAppDataSubDirectory(sub.isEmpty() ? root : root + QLatin1Char('/') + sub);
}

#include "htmltemplate.moc"
