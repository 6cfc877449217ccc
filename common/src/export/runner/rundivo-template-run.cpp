// Runs one page template script for the application, which starts it with a socket as
// descriptor 3 (see HtmlTemplateProcess). The script's memory is bounded by the kernel here, so
// the largest single step of the engine cannot take the application's memory.
#include <QCoreApplication>
#include <QJSEngine>
#include <QJSValue>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include "export/templates/htmltemplate.h"
#include "export/templates/htmltemplatebridge.h"
#include "export/templates/htmltemplatechannel.h"
#include "export/templates/htmltemplatedocument.h"

namespace {

constexpr int channelFd = 3;

QtMessageHandler previousHandler = nullptr;

// /proc/self/status, open before memory can run out.
int statusFd = -1;
// What is sent when memory runs out, made while there still is some; the peak is filled in then.
char *outOfMemoryFrame = nullptr;
qsizetype outOfMemoryFrameSize = 0;

// A field of /proc/self/status in bytes, read without allocating (also in a signal handler);
// -1 when unknown.
qint64 statusField(const char *name)
{
    static char text[8192];
    const ssize_t got = statusFd >= 0 ? pread(statusFd, text, sizeof text - 1, 0) : -1;
    if (got <= 0)
        return -1;
    text[got] = '\0';
    const char *field = std::strstr(text, name);
    if (!field)
        return -1;
    return std::strtoll(field + std::strlen(name), nullptr, 10) * 1024;
}

qint64 peakBytes() { return statusField("VmHWM:"); }

// The data size when the limit was set, and the bound above it.
qint64 dataAtStart = -1;
qint64 dataBound = 0;

[[noreturn]] void outOfMemory()
{
    if (outOfMemoryFrame) {
        HtmlTemplateProtocol::OutOfMemory::setPeak(outOfMemoryFrame, outOfMemoryFrameSize, peakBytes());
        HtmlTemplateChannel::writeAll(channelFd, outOfMemoryFrame, outOfMemoryFrameSize);
    }
    std::_Exit(HtmlTemplateProtocol::outOfMemoryExit);
}

// The engine does not always survive memory it cannot get: a crash well into the bound is the
// bound; anything else crashes as it would.
void crashed(int signal)
{
    const qint64 data = statusField("VmData:");
    if (dataAtStart >= 0 && data - dataAtStart >= dataBound / 2)
        outOfMemory();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void catchCrashes()
{
    static char stack[1 << 16];
    stack_t alternate{};
    alternate.ss_sp = stack;
    alternate.ss_size = sizeof stack;
    sigaltstack(&alternate, nullptr);
    struct sigaction action
    {};
    action.sa_handler = crashed;
    action.sa_flags = SA_ONSTACK | SA_RESETHAND;
    for (const int signal : { SIGSEGV, SIGBUS, SIGABRT })
        sigaction(signal, &action, nullptr);
}

// Qt reports an allocation it could not make as a fatal message.
void messages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtFatalMsg && message.contains(QLatin1String("Out of memory")))
        outOfMemory();
    if (previousHandler)
        previousHandler(type, context, message);
}

// From here on the kernel refuses memory past the bound (and some room for the watchdog's thread).
void limitMemory(qint64 bound)
{
    const qint64 data = statusField("VmData:");
    if (data <= 0)
        return;
    dataAtStart = data;
    dataBound = bound;
    const rlim_t limit = rlim_t(data + bound + bound / 16 + (qint64(8) << 20));
    const rlimit value{ limit, limit };
    setrlimit(RLIMIT_DATA, &value);
}

} // namespace

int main(int argc, char **argv)
{
    if (fcntl(channelFd, F_GETFD) < 0) {
        std::fputs("rundivo-template-run runs page templates for Rundivo, which starts it.\n", stderr);
        return 2;
    }
    QCoreApplication app(argc, argv);
    HtmlTemplateChannel channel(channelFd);
    HtmlTemplateChannel::Kind kind{};
    QByteArray body;
    HtmlTemplateProtocol::Start start;
    if (channel.receive(&kind, &body, qint64(1) << 30, HtmlTemplateChannel::Clock::now() + std::chrono::seconds(60)) !=
            HtmlTemplateChannel::Got::Frame ||
        kind != HtmlTemplateProtocol::Kind::Start || !start.read(body))
        return 2;
    body = QByteArray();
    HtmlTemplate::setRunLimit(start.runLimit);
    HtmlTemplate::setMemoryLimit(start.memoryLimit);

    QJSEngine engine;
    engine.installExtensions(QJSEngine::ConsoleExtension);
    HtmlTemplateBridge bridge(&channel, start.maxArgumentBytes);
    HtmlTemplateDocument localDocument(nullptr, QString());
    bridge.setLocal(&localDocument);
    bridge.install(engine, start.objects);
    for (auto it = start.globals.cbegin(); it != start.globals.cend(); ++it)
        engine.globalObject().setProperty(it.key(), engine.toScriptValue(it.value()));
    const QString source = std::move(start.source);
    const QString templateName = start.templateName;
    start = HtmlTemplateProtocol::Start();

    statusFd = open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    static QByteArray frame = HtmlTemplateChannel::frame(HtmlTemplateProtocol::Kind::OutOfMemory,
                                                         HtmlTemplateProtocol::OutOfMemory().write());
    outOfMemoryFrame = frame.data();
    outOfMemoryFrameSize = frame.size();
    previousHandler = qInstallMessageHandler(messages);
    std::set_new_handler(outOfMemory);
    catchCrashes();
    limitMemory(HtmlTemplate::memoryLimit());
    if (!channel.send(HtmlTemplateProtocol::Kind::Ready, HtmlTemplateProtocol::Ready{ statusField("VmRSS:") }.write()))
        return 1;
    const ZvResult<> ran = HtmlTemplate::runScript(engine, source, templateName);
    if (!bridge.flush())
        return 1;
    const HtmlTemplateProtocol::Done done{ ran.ok(), ran.ok() ? QString() : ran.error(), peakBytes() };
    return channel.send(HtmlTemplateProtocol::Kind::Done, done.write()) ? 0 : 1;
}
