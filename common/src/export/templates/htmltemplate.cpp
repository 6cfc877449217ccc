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
#include <QThread>
#include <QTimer>
#include <memory>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <unistd.h>

#include "app/core/zvproject.h"
#include "config/zvconfignode.h"
#include "export/templates/htmltemplatedocument.h"
#include "export/zvexportresources.h"
#include "system/zvsystemtools.h"

namespace {

std::atomic<int> runLimitMs{ HtmlTemplate::maxRunMilliseconds };

std::atomic<qint64> memoryLimitBytes{ HtmlTemplate::maxMemoryGrowthBytes };

// Resident memory of the process in bytes; -1 when it cannot be read.
qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    bool ok = false;
    const qint64 pages = fields.value(1).toLongLong(&ok);
    static const qint64 pageSize = sysconf(_SC_PAGESIZE);
    return ok ? pages * pageSize : -1;
}

// Interrupts the engine from its own thread when a run takes too long or makes
// the process grow by more than the memory limit (the engine has no limit of
// its own; it is watched from outside, a few times a second).
class RunWatchdog
{
public:
    enum class Reason { None, Time, Memory };

    RunWatchdog(QJSEngine *engine, int milliseconds)
    {
        const qint64 start = residentBytes();
        const qint64 limit = memoryLimitBytes;
        // zv-thread: It must run while the script holds its own thread and the pool's may all be busy.
        m_thread = std::thread([this, engine, milliseconds, start, limit] {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
            std::unique_lock<std::mutex> lock(m_mutex);
            while (!m_finished) {
                const auto now = std::chrono::steady_clock::now();
                if (now >= deadline) {
                    m_reason = Reason::Time;
                    break;
                }
                m_done.wait_for(
                    lock, std::min<std::chrono::steady_clock::duration>(deadline - now, std::chrono::milliseconds(20)));
                const qint64 resident = residentBytes();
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
            std::lock_guard<std::mutex> lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_all();
        m_thread.join();
    }
    Reason reason()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_reason;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    Reason m_reason = Reason::None;
    std::thread m_thread;
};

QString pageStatement(const QString &piece, bool lineBreak)
{
    return (lineBreak ? QStringLiteral("document.writeln(\"") : QStringLiteral("document.write(\"")) +
           HtmlTemplate::escapeString(piece) + QStringLiteral("\");");
}

} // namespace

void HtmlTemplate::setRunLimitForTesting(int milliseconds)
{
    runLimitMs = milliseconds > 0 ? milliseconds : maxRunMilliseconds;
}

void HtmlTemplate::setMemoryLimitForTesting(qint64 bytes)
{
    memoryLimitBytes = bytes > 0 ? bytes : maxMemoryGrowthBytes;
}

ZvResult<> HtmlTemplate::load(const QString &fileName)
{
    filename = fileName;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return ZvError(QCoreApplication::translate("ZvExport", "Cannot read the page template '%1'").arg(fileName));
    QByteArray bytes = file.readAll();
    const qsizetype zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    prepareSrc(QString::fromUtf8(bytes));
    return {};
}

QString HtmlTemplate::escapeString(QString text)
{
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    text.replace(QLatin1Char('"'), QLatin1String("\\\""));
    text.replace(QLatin1Char('\''), QLatin1String("\\'"));
    return text;
}

void HtmlTemplate::prepareSrc(QString text)
{
    text.replace(QLatin1String("\n\r"), QLatin1String("\n"));
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));

    static const QString blockStart = QStringLiteral("<?zv");
    static const QString blockEnd = QStringLiteral("?>");
    QStringList output;
    QStringList form;
    bool inBlock = false;
    QChar kind;

    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        qsizetype p = 0;
        while (true) {
            if (inBlock) {
                const qsizetype found = line.indexOf(blockEnd, p);
                const qsizetype e = found < 0 ? line.size() : found;
                if (e > p) {
                    const QString piece = line.mid(p, e - p);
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
                if (p < line.size())
                    output << pageStatement(line.mid(p), true);
                break;
            }
            kind = i + 4 < line.size() ? line.at(i + 4) : QChar();
            if (i > p)
                output << pageStatement(line.mid(p, i - p), false);
            inBlock = true;
            p = i + 5;
        }
    }
    outputSrc = output.join(QLatin1Char('\n'));
    formSrc = form.join(QLatin1Char('\n'));
}

ZvResult<std::unique_ptr<HtmlTemplateDocument>> HtmlTemplate::eval(const QMap<QString, QVariant> &values,
                                                                   QSharedPointer<ZvProject> project,
                                                                   ZvConfigNode *config, ZvConfigNode *output,
                                                                   const QString &htmlFile) const
{
    auto document = std::make_unique<HtmlTemplateDocument>(project, htmlFile);
    document->previewBackground = QColor(values.value(QStringLiteral("_zv_preview_background")).toString());
    QJSEngine engine;
    QJSValue global = prepareEngine(engine, QStringLiteral("document"), document.get(), config, output);
    global.setProperty(QStringLiteral("formvalue"), engine.toScriptValue(QVariant(values)));

    QString outputFile;
    if (output) {
        QString name = output->readValueString("filename", QString());
        if (project)
            name = project->expandFilename(name, true);
        outputFile = QFileInfo(htmlFile).absoluteDir().relativeFilePath(name);
    }
    global.setProperty(QStringLiteral("outputfile"), outputFile);
    global.setProperty(QStringLiteral("outputvrskinfile"), false);
    global.setProperty(QStringLiteral("outputbase"), QFileInfo(outputFile).path());

    if (ZvResult<> ran = runScript(engine, outputSrc, filename, &document->stopReason); !ran)
        return ZvError(ran.error());
    return document;
}

QJSValue HtmlTemplate::prepareEngine(QJSEngine &engine, const QString &name, QObject *scriptObject,
                                     ZvConfigNode *config, ZvConfigNode *output)
{
    engine.installExtensions(QJSEngine::ConsoleExtension);
    QJSValue global = engine.globalObject();
    const auto expose = [&](const QString &key, QObject *object) {
        if (!object)
            return;
        QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
        global.setProperty(key, engine.newQObject(object));
    };
    expose(name, scriptObject);
    expose(QStringLiteral("config"), config);
    expose(QStringLiteral("output"), output);
    return global;
}

ZvResult<> HtmlTemplate::runScript(QJSEngine &engine, const QString &source, const QString &templateName,
                                   const QString *stopReason)
{
    QJSValue result;
    RunWatchdog::Reason watched = RunWatchdog::Reason::None;
    bool outOfMemory = false;
    {
        RunWatchdog watchdog(&engine, runLimitMs);
        try {
            result = engine.evaluate(source, QString(), 1);
        } catch (const std::bad_alloc &) {
            // Never into the application: the script is what ran out.
            outOfMemory = true;
        }
        watched = watchdog.reason();
    }
    const auto stopped = [&templateName](const QString &why) {
        const QString name = templateName.isEmpty() ? QString() : QStringLiteral(" '%1'").arg(templateName);
        return ZvError(
            QStringLiteral("Template script:\nException: The template%1 %2 and was stopped.").arg(name, why));
    };
    if (stopReason && !stopReason->isEmpty())
        return stopped(*stopReason);
    if (outOfMemory)
        return stopped(QStringLiteral("ran out of memory"));
    if (watched == RunWatchdog::Reason::Memory)
        return stopped(QStringLiteral("used more than %1 MB of memory").arg(memoryLimitBytes >> 20));
    if (watched == RunWatchdog::Reason::Time)
        return stopped(QStringLiteral("ran longer than %1 s").arg(runLimitMs / 1000.0));
    if (result.isError()) {
        const int line = result.property(QStringLiteral("lineNumber")).toInt();
        QString message = QStringLiteral("Template script:\nException: ") + result.toString();
        const QStringList lines = source.split(QLatin1Char('\n'));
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
        QDir dir(configured);
        if (!sub.isEmpty() && dir.exists(sub))
            dir.cd(sub);
        return dir;
    }

    const QString root = QStringLiteral("ZevrinSoftware/Rundivo4/HtmlTemplates");
    return getAppDataSubDirectory(sub.isEmpty() ? root : root + QLatin1Char('/') + sub);
}
