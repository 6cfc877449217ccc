#include "export/templates/htmltemplateprocess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJSValue>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QObject>
#include <QScopeGuard>

#include <atomic>
#include <cerrno>
#include <csignal>

#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "export/templates/htmltemplate.h"
#include "export/templates/htmltemplatebridge.h"
#include "export/templates/htmltemplatechannel.h"
#include "export/zvexportlog.h"

extern char **environ;

namespace {

std::atomic<qint64> lastGrowth{ 0 };
QString runnerForTesting;

// The public methods and slots the object's own classes declare: what a script may call.
// QObject's own (deleteLater, destroyed, ...) stay out of reach.
bool isCallable(const QMetaMethod &method)
{
    return method.isValid() && method.methodIndex() >= QObject::staticMetaObject.methodCount() &&
           method.access() == QMetaMethod::Public &&
           (method.methodType() == QMetaMethod::Method || method.methodType() == QMetaMethod::Slot);
}

QList<QMetaMethod> callableMethods(const QObject *object)
{
    QList<QMetaMethod> methods;
    const QMetaObject *meta = object->metaObject();
    for (int i = QObject::staticMetaObject.methodCount(); i < meta->methodCount(); ++i)
        if (isCallable(meta->method(i)))
            methods << meta->method(i);
    return methods;
}

// Methods a class names as needing nothing of the object's state: the runner runs them itself.
QStringList localMethods(const QMetaObject *meta)
{
    const int info = meta->indexOfClassInfo("zvTemplateLocal");
    return info < 0 ? QStringList() : QString::fromLatin1(meta->classInfo(info).value()).split(QLatin1Char(','));
}

// The properties the object's own classes declare; QObject's objectName stays out of reach.
bool isScriptProperty(const QMetaProperty &property)
{
    return property.isValid() && property.propertyIndex() >= QObject::staticMetaObject.propertyCount() &&
           property.isReadable() && property.isScriptable();
}

QList<QMetaProperty> scriptProperties(const QObject *object)
{
    QList<QMetaProperty> properties;
    const QMetaObject *meta = object->metaObject();
    for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i)
        if (isScriptProperty(meta->property(i)))
            properties << meta->property(i);
    return properties;
}

QVariantMap describe(const QObject *object)
{
    QVariantList methods;
    const QStringList local = localMethods(object->metaObject());
    for (const QMetaMethod &method : callableMethods(object)) {
        QStringList params;
        for (int p = 0; p < method.parameterCount(); ++p)
            params << QString::fromLatin1(method.parameterMetaType(p).name());
        methods << QVariantMap{ { QStringLiteral("name"), QString::fromLatin1(method.name()) },
                                { QStringLiteral("index"), method.methodIndex() },
                                { QStringLiteral("params"), params },
                                { QStringLiteral("returns"), method.returnType() != QMetaType::Void },
                                { QStringLiteral("local"), local.contains(QString::fromLatin1(method.name())) } };
    }
    QVariantList properties;
    for (const QMetaProperty &property : scriptProperties(object))
        properties << QVariantMap{ { QStringLiteral("name"), QString::fromLatin1(property.name()) },
                                   { QStringLiteral("index"), property.propertyIndex() },
                                   { QStringLiteral("writable"), property.isWritable() } };
    return { { QStringLiteral("class"), QString::fromLatin1(object->metaObject()->className()) },
             { QStringLiteral("methods"), methods },
             { QStringLiteral("properties"), properties } };
}

// The objects the script can reach by handle: the ones it was given, then those answers named.
class Handles
{
public:
    explicit Handles(const QList<HtmlTemplateProcess::Object> &objects)
    {
        for (const HtmlTemplateProcess::Object &object : objects)
            add(object.object);
    }
    QVariantList described(const QList<HtmlTemplateProcess::Object> &objects) const
    {
        QVariantList list;
        for (const HtmlTemplateProcess::Object &object : objects)
            list << QVariantMap{ { QStringLiteral("name"), object.name },
                                 { QStringLiteral("description"), describe(object.object) } };
        return list;
    }
    QObject *object(int handle) const
    {
        return handle >= 0 && handle < m_objects.size() ? m_objects.at(handle) : nullptr;
    }
    // The reply that names object: [1, _, handle, description the first time] or [2] for none.
    QVariantList reply(QObject *object)
    {
        if (!object)
            return { 2 };
        const bool known = m_handles.contains(object);
        const int handle = add(object);
        return { 1, QVariant(), handle, known ? QVariantMap() : describe(object) };
    }

private:
    int add(QObject *object)
    {
        const auto found = m_handles.constFind(object);
        if (found != m_handles.cend())
            return *found;
        m_objects << object;
        m_handles.insert(object, int(m_objects.size() - 1));
        return int(m_objects.size() - 1);
    }
    QList<QObject *> m_objects;
    QHash<QObject *, int> m_handles;
};

// Does what one entry of the runner asks; false for what it may not ask. Fills the reply of an
// entry that is waited for.
bool perform(Handles &handles, const HtmlTemplateChannel::Entry &entry, QVariantList *reply)
{
    QObject *object = handles.object(entry.handle);
    const int index = entry.index;
    const QVariantList &args = entry.args;
    if (!object)
        return false;
    QVariant value;
    switch (entry.operation) {
    case HtmlTemplateBridge::CallMethod:
        if (!isCallable(object->metaObject()->method(index)) ||
            !HtmlTemplateBridge::invokeMethod(object, index, args, &value))
            return false;
        break;
    case HtmlTemplateBridge::ReadProperty:
    case HtmlTemplateBridge::WriteProperty: {
        const QMetaProperty property = object->metaObject()->property(index);
        if (!isScriptProperty(property))
            return false;
        if (entry.operation == HtmlTemplateBridge::WriteProperty) {
            if (property.isWritable() && !args.isEmpty())
                property.write(object, args.first());
            return true;
        }
        value = property.read(object);
        break;
    }
    default: return false;
    }
    if (value.metaType().flags().testFlag(QMetaType::PointerToQObject))
        *reply = handles.reply(value.value<QObject *>());
    else
        *reply = { 0, value };
    return true;
}

struct Child
{
    pid_t pid = -1;
    int fd = -1;
};

ZvResult<Child> spawnRunner()
{
    const QString program = HtmlTemplateProcess::runnerPath();
    if (program.isEmpty())
        return ZvError(QStringLiteral("the program that runs page templates (rundivo-template-run) is missing"));
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
        return ZvError(QStringLiteral("cannot start the page template's process: %1").arg(qt_error_string(errno)));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The runner talks on descriptor 3 and gets no other of ours.
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
    posix_spawn_file_actions_addclosefrom_np(&actions, 4);
    const QByteArray path = QFile::encodeName(program);
    char *argv[] = { const_cast<char *>(path.constData()), nullptr };
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, path.constData(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (failed != 0) {
        close(fds[0]);
        return ZvError(QStringLiteral("cannot start %1: %2").arg(program, qt_error_string(failed)));
    }
    return Child{ pid, fds[0] };
}

// Ends the runner (at once unless it said it was done) and tells how it ended.
int reap(const Child &child, bool kill)
{
    if (kill)
        ::kill(child.pid, SIGKILL);
    close(child.fd);
    int status = 0;
    while (waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

} // namespace

qint64 HtmlTemplateProcess::lastRunGrowthBytes() { return lastGrowth; }

QString HtmlTemplateProcess::runnerPath()
{
    QStringList candidates;
    if (!runnerForTesting.isEmpty())
        candidates << runnerForTesting;
    else if (QCoreApplication::instance())
        candidates
            << QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(ZV_TEMPLATE_RUNNER_RELATIVE));
    if (runnerForTesting.isEmpty())
        candidates << QStringLiteral(ZV_TEMPLATE_RUNNER_BUILD);
    for (const QString &candidate : candidates) {
        const QFileInfo info(candidate);
        if (info.isFile() && info.isExecutable())
            return info.canonicalFilePath();
    }
    return QString();
}

void HtmlTemplateProcess::setRunnerPathForTesting(const QString &path) { runnerForTesting = path; }

ZvResult<> HtmlTemplateProcess::run(const Script &script)
{
    const ZvResult<Child> spawned = spawnRunner();
    if (!spawned) {
        // It never ran, so nothing was stopped: the reason it could not start, once.
        const QString name =
            script.templateName.isEmpty() ? QString() : QStringLiteral(" '%1'").arg(script.templateName);
        return ZvError(QStringLiteral("Template script:\nException: The template%1 could not run: %2.")
                           .arg(name, spawned.error()));
    }
    const Child child = *spawned;
    HtmlTemplateChannel channel(child.fd);
    Handles handles(script.objects);
    qint64 baseline = -1;
    bool done = false;
    auto reaped = qScopeGuard([&] { reap(child, !done); });
    lastGrowth = -1;
    // The runner's peak as it reports it (a child's own usage counts what it was before exec too).
    const auto peaked = [&](const QVariant &peak) {
        if (baseline >= 0 && peak.toLongLong() > 0)
            lastGrowth = peak.toLongLong() - baseline;
    };

    const QString memoryStop = HtmlTemplate::memoryStopReason();
    const auto stop = [&](const QString &why) {
        reaped.dismiss();
        reap(child, true);
        return HtmlTemplate::stopError(script.templateName, why);
    };
    const auto oversized = [&] {
        if (script.stopReason)
            *script.stopReason = script.oversizedReason;
        return stop(script.oversizedReason);
    };
    const auto stoppedByObjects = [&] { return script.stopReason && !script.stopReason->isEmpty(); };

    channel.send(HtmlTemplateChannel::Start,
                 { HtmlTemplateChannel::version, script.source, script.templateName, script.globals,
                   handles.described(script.objects), HtmlTemplate::runLimit(), HtmlTemplate::memoryLimit(),
                   script.maxArgumentBytes });
    // The runner's own watchdog stops a long run; this one is for a runner that no longer answers.
    const auto deadline = HtmlTemplateChannel::Clock::now() + std::chrono::milliseconds(HtmlTemplate::runLimit()) +
                          std::chrono::seconds(5);
    // A batch holds at most one argument at its bound and the small calls before it.
    const qint64 maxFrame = script.maxArgumentBytes + (qint64(4) << 20);
    for (;;) {
        HtmlTemplateChannel::Kind kind{};
        QByteArray body;
        QVariantList items;
        const HtmlTemplateChannel::Got got = channel.receiveRaw(&kind, &body, maxFrame, deadline);
        if (got == HtmlTemplateChannel::Got::TimedOut)
            return stop(HtmlTemplate::timeStopReason());
        if (got == HtmlTemplateChannel::Got::Oversized)
            return oversized();
        if (got != HtmlTemplateChannel::Got::Frame)
            break;
        const bool entries = kind == HtmlTemplateChannel::Calls || kind == HtmlTemplateChannel::Call;
        if (!entries && !HtmlTemplateChannel::decode(body, &items))
            return stop(QStringLiteral("sent what it may not send"));
        switch (kind) {
        case HtmlTemplateChannel::Ready: baseline = items.value(0).toLongLong(); break;
        case HtmlTemplateChannel::Calls:
        case HtmlTemplateChannel::Call:
            for (qsizetype pos = 0; pos < body.size();) {
                HtmlTemplateChannel::Entry entry;
                if (!HtmlTemplateChannel::takeEntry(body, &pos, &entry))
                    return stop(QStringLiteral("sent what it may not send"));
                if (entry.oversized > 0)
                    return oversized();
                QVariantList reply;
                if (!perform(handles, entry, &reply))
                    return stop(QStringLiteral("asked for what it may not use"));
                if (stoppedByObjects())
                    return stop(*script.stopReason);
                if (kind == HtmlTemplateChannel::Call) {
                    channel.send(HtmlTemplateChannel::Reply, reply);
                    break;
                }
            }
            break;
        case HtmlTemplateChannel::Done:
            done = true;
            peaked(items.value(2));
            if (!items.value(0).toBool())
                return ZvError(items.value(1).toString());
            return {};
        case HtmlTemplateChannel::OutOfMemory: peaked(items.value(0)); return stop(memoryStop);
        default: return stop(QStringLiteral("sent what it may not send"));
        }
    }
    // The runner ended without saying it was done.
    reaped.dismiss();
    const int status = reap(child, false);
    if (WIFEXITED(status) && WEXITSTATUS(status) == HtmlTemplateChannel::outOfMemoryExit)
        return HtmlTemplate::stopError(script.templateName, memoryStop);
    qCWarning(zvExportLog) << "The page template's process ended with status" << status;
    if (WIFSIGNALED(status))
        return HtmlTemplate::stopError(script.templateName,
                                       QStringLiteral("ended unexpectedly (signal %1)").arg(WTERMSIG(status)));
    return HtmlTemplate::stopError(script.templateName,
                                   QStringLiteral("ended unexpectedly (exit code %1)").arg(WEXITSTATUS(status)));
}
