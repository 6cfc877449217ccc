#include "export/templates/htmltemplateprocess.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJSValue>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QObject>
#include <QPair>
#include <QScopeGuard>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <thread>

#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "config/zvconfignode.h"
#include "export/templates/htmltemplate.h"
#include "export/templates/htmltemplatebridge.h"
#include "export/templates/htmltemplatechannel.h"
#include "export/templates/htmltemplateprotocol.h"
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

// Methods a class names in a class info: "zvTemplateLocal" for those that need nothing of the
// object's state (the runner runs them itself), "zvTemplateWaits" for those that wait for a person,
// "zvTemplateCuts" for those that take the start of a text too long to send.
QStringList namedMethods(const QMetaObject *meta, const char *name)
{
    const int info = meta->indexOfClassInfo(name);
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

HtmlTemplateProtocol::Description describe(const QObject *object)
{
    HtmlTemplateProtocol::Description description;
    description.className = QString::fromLatin1(object->metaObject()->className());
    const QStringList local = namedMethods(object->metaObject(), "zvTemplateLocal");
    const QStringList waits = namedMethods(object->metaObject(), "zvTemplateWaits");
    const QStringList cuts = namedMethods(object->metaObject(), "zvTemplateCuts");
    for (const QMetaMethod &method : callableMethods(object)) {
        HtmlTemplateProtocol::Description::Method described;
        described.name = QString::fromLatin1(method.name());
        described.index = method.methodIndex();
        for (int p = 0; p < method.parameterCount(); ++p)
            described.params << QString::fromLatin1(method.parameterMetaType(p).name());
        described.returns = method.returnType() != QMetaType::Void;
        described.local = local.contains(described.name);
        described.waits = waits.contains(described.name);
        described.cuts = cuts.contains(described.name);
        description.methods << described;
    }
    for (const QMetaProperty &property : scriptProperties(object))
        description.properties << HtmlTemplateProtocol::Description::Property{ QString::fromLatin1(property.name()),
                                                                               property.propertyIndex(),
                                                                               property.isWritable() };
    return description;
}

// Whether a text, bytes, list or map stays within the bound of what is not content.
bool isPlain(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QString: return value.toString().size() <= HtmlTemplateProtocol::maxPlainChars;
    case QMetaType::QByteArray: return value.toByteArray().size() <= HtmlTemplateProtocol::maxPlainChars;
    case QMetaType::QVariantList:
    case QMetaType::QVariantMap: return HtmlTemplateProtocol::isPlainList(value);
    default: return true;
    }
}

// The value as the property holds it; a null variant, with why in refusal, when it cannot take it.
QVariant propertyValue(const QMetaProperty &property, const QVariant &value, QString *refusal)
{
    const QMetaType type = property.metaType();
    const auto refuse = [&](const QString &what) {
        *refusal = QStringLiteral("wrote %1 to the property '%2', which cannot hold it")
                       .arg(what, QString::fromLatin1(property.name()));
        return QVariant();
    };
    const int kind = value.typeId();
    if (!value.isValid())
        return QVariant(type);
    if (type.flags().testFlag(QMetaType::PointerToQObject))
        return refuse(QStringLiteral("a value"));
    if (kind == QMetaType::QVariantList) {
        if (type.id() == QMetaType::QVariantList)
            return value;
        if (type.id() != QMetaType::QStringList)
            return refuse(QStringLiteral("a list"));
        QStringList texts;
        for (const QVariant &item : value.toList()) {
            if (item.typeId() == QMetaType::QVariantList || item.typeId() == QMetaType::QVariantMap)
                return refuse(QStringLiteral("a list of lists or maps"));
            texts << item.toString();
        }
        return texts;
    }
    if (kind == QMetaType::QVariantMap) {
        if (type.id() == QMetaType::QVariantMap)
            return value;
        if (type.id() == QMetaType::QVariantHash)
            return value.toHash();
        return refuse(QStringLiteral("a map"));
    }
    if (type.id() == QMetaType::QVariant)
        return value;
    QVariant converted = value;
    if (!converted.convert(type))
        return refuse(QStringLiteral("'%1'").arg(value.toString().left(40)));
    return converted;
}

// The stored key of a node's property: its key element's tag when the node has one of the name
// in any case, else the name in lower case, as the node classes name their keys.
QByteArray storedKey(const ZvConfigNode &node, const QByteArray &name)
{
    for (QDomElement child = node.node.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        if (child.tagName().compare(QString::fromLatin1(name), Qt::CaseInsensitive) == 0)
            return child.tagName().toUtf8();
    return name.toLower();
}

// Writes value under key as the node classes store a value of its type.
void writeStored(ZvConfigNode *node, const QByteArray &key, const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool: node->writeValueInteger(key, value.toBool() ? 1 : 0); break;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Char: node->writeValueInteger(key, value.toInt()); break;
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::UChar: node->writeValueUInteger(key, value.toUInt()); break;
    case QMetaType::Double:
    case QMetaType::Float: node->writeValueFloat(key, value.toDouble()); break;
    case QMetaType::QStringList: node->writeValueStringList(key, value.toStringList()); break;
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: node->writeValueMap(key, value.toMap()); break;
    case QMetaType::QByteArray: node->writeValueByteArray(key, value.toByteArray()); break;
    case QMetaType::QDate: node->writeValueDate(key, value.toDate()); break;
    case QMetaType::QDateTime: node->writeValueDateTime(key, value.toDateTime()); break;
    default: node->writeValueString(key, value.toString()); break;
    }
}

} // namespace

HtmlTemplateObjects::HtmlTemplateObjects(const QList<HtmlTemplateProcess::Object> &objects)
    : m_given(objects)
{
    for (const HtmlTemplateProcess::Object &object : objects)
        add(object.object);
}

QList<HtmlTemplateProtocol::NamedObject> HtmlTemplateObjects::described() const
{
    QList<HtmlTemplateProtocol::NamedObject> list;
    for (const HtmlTemplateProcess::Object &object : m_given)
        list << HtmlTemplateProtocol::NamedObject{ object.name, describe(object.object) };
    return list;
}

QObject *HtmlTemplateObjects::object(int handle) const
{
    return handle >= 0 && handle < m_objects.size() ? m_objects.at(handle) : nullptr;
}

bool HtmlTemplateObjects::named(const HtmlTemplateProtocol::Entry &entry, const char *info) const
{
    const QObject *target = object(entry.handle);
    return entry.operation == HtmlTemplateProtocol::Operation::CallMethod && target &&
           namedMethods(target->metaObject(), info)
               .contains(QString::fromLatin1(target->metaObject()->method(entry.index).name()));
}

bool HtmlTemplateObjects::waitsForAPerson(const HtmlTemplateProtocol::Entry &entry) const
{
    return named(entry, "zvTemplateWaits");
}

bool HtmlTemplateObjects::takesCutTexts(const HtmlTemplateProtocol::Entry &entry) const
{
    return named(entry, "zvTemplateCuts");
}

void HtmlTemplateObjects::reply(QObject *object, HtmlTemplateProtocol::Reply *reply)
{
    if (!object) {
        reply->answer = HtmlTemplateProtocol::Reply::Answer::NoObject;
        return;
    }
    reply->answer = HtmlTemplateProtocol::Reply::Answer::Object;
    if (!m_handles.contains(object))
        reply->description = describe(object);
    reply->handle = add(object);
}

ZvConfigNode *HtmlTemplateObjects::ownCopy(QObject *object)
{
    const auto *node = qobject_cast<const ZvConfigNode *>(object);
    if (!node || node->xml || !node->node.isElement())
        return nullptr;
    QSharedPointer<ZvConfigNode> &copy = m_copies[object];
    if (!copy)
        copy.reset(node->clone());
    return copy.get();
}

int HtmlTemplateObjects::add(QObject *object)
{
    const auto found = m_handles.constFind(object);
    if (found != m_handles.cend())
        return *found;
    m_objects << object;
    m_handles.insert(object, int(m_objects.size() - 1));
    return int(m_objects.size() - 1);
}

bool HtmlTemplateObjects::perform(const HtmlTemplateProtocol::Entry &entry, HtmlTemplateProtocol::Reply *reply,
                                  QString *refusal)
{
    using HtmlTemplateProtocol::Operation;
    QObject *object = this->object(entry.handle);
    const int index = entry.index;
    const QVariantList &args = entry.args;
    if (!object)
        return false;
    QVariant value;
    switch (entry.operation) {
    case Operation::CallMethod: {
        const QMetaMethod method = object->metaObject()->method(index);
        if (!isCallable(method))
            return false;
        // Only file and page content (script values) may be longer than the plain bound.
        for (int p = 0; p < args.size() && p < method.parameterCount(); ++p)
            if (method.parameterMetaType(p) != QMetaType::fromType<QJSValue>() && !isPlain(args.at(p)))
                return false;
        // A node's own methods (value) read its copy of the run, where the run's writes are.
        QObject *target = object;
        if (index < ZvConfigNode::staticMetaObject.methodCount())
            if (const QSharedPointer<ZvConfigNode> copy = m_copies.value(object))
                target = copy.get();
        if (!HtmlTemplateBridge::invokeMethod(target, index, args, &value))
            return false;
        break;
    }
    case Operation::ReadProperty:
    case Operation::WriteProperty: {
        const QMetaProperty property = object->metaObject()->property(index);
        if (!isScriptProperty(property))
            return false;
        const auto key = qMakePair(static_cast<const QObject *>(object), index);
        if (entry.operation == Operation::WriteProperty) {
            if (!property.isWritable() || args.size() != 1)
                return true;
            if (!isPlain(args.first()))
                return false;
            const QVariant held = propertyValue(property, args.first(), refusal);
            if (!refusal->isEmpty())
                return false;
            m_written.insert(key, held);
            if (ZvConfigNode *copy = ownCopy(object))
                writeStored(copy, storedKey(*copy, property.name()), held);
            return true;
        }
        const auto own = m_written.constFind(key);
        value = own != m_written.cend() ? *own : property.read(object);
        break;
    }
    }
    if (value.metaType().flags().testFlag(QMetaType::PointerToQObject))
        this->reply(value.value<QObject *>(), reply);
    else
        reply->value = value;
    return true;
}

namespace {

// The runners under way, by process id, so that the application's end can kill them from a
// signal handler: fixed slots and atomics, no lock and no allocation. 0 is a free slot, -1 one
// taken for a runner being started.
constexpr int runnerSlotCount = 64;
std::atomic<pid_t> runnerSlots[runnerSlotCount];
std::atomic<bool> runnersStopped{ false };
// stopAll calls under way: a runner is not reaped (which frees its id for another process) while
// one of them may still hold the id it read from the slot.
std::atomic<int> stopsUnderway{ 0 };
static_assert(std::atomic<pid_t>::is_always_lock_free && std::atomic<bool>::is_always_lock_free &&
              std::atomic<int>::is_always_lock_free);

struct Child
{
    pid_t pid = -1;
    int fd = -1;
    int slot = -1;
};

int takeSlot()
{
    for (int i = 0; i < runnerSlotCount; ++i) {
        pid_t free = 0;
        if (runnerSlots[i].compare_exchange_strong(free, -1))
            return i;
    }
    return -1;
}

ZvResult<Child> spawnRunner()
{
    const QString program = HtmlTemplateProcess::runnerPath();
    if (program.isEmpty())
        return ZvError(QStringLiteral("the program that runs page templates (rundivo-template-run) is missing"));
    if (runnersStopped)
        return ZvError(QStringLiteral("the application is ending"));
    const int slot = takeSlot();
    if (slot < 0)
        return ZvError(QStringLiteral("too many page templates run at once"));
    auto freed = qScopeGuard([slot] { runnerSlots[slot] = 0; });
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
    freed.dismiss();
    runnerSlots[slot] = pid;
    // A stopAll that looked at the slots before this one was filled has set the flag first.
    if (runnersStopped)
        ::kill(pid, SIGKILL);
    return Child{ pid, fds[0], slot };
}

// Ends the runner (at once unless it said it was done) and tells how it ended.
int reap(const Child &child, bool kill)
{
    runnerSlots[child.slot] = 0;
    // A stopAll under way may have read the id before the slot was freed: it must send its signal
    // before the id can go to another process. A signal handler that calls stopAll on this thread
    // ends before this loop goes on, so it never waits for itself.
    while (stopsUnderway != 0)
        std::this_thread::yield();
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

void HtmlTemplateProcess::stopAll()
{
    const int savedErrno = errno;
    ++stopsUnderway;
    // Set before the slots are read: a runner registered after this reading sees it and ends.
    runnersStopped = true;
    for (std::atomic<pid_t> &slot : runnerSlots)
        if (const pid_t pid = slot; pid > 0)
            ::kill(pid, SIGKILL);
    --stopsUnderway;
    errno = savedErrno;
}

void HtmlTemplateProcess::resumeForTesting() { runnersStopped = false; }

ZvResult<> HtmlTemplateProcess::run(const Script &script)
{
    const ZvResult<Child> spawned = spawnRunner();
    if (!spawned) {
        // It never ran, so nothing was stopped: the reason it could not start, once.
        const QString name =
            script.templateName.isEmpty() ? QString() : QStringLiteral(" '%1'").arg(script.templateName);
        if (runnersStopped)
            return ZvError(QStringLiteral("Template script:\nException: The template%1 was not run: the application is "
                                          "ending.")
                               .arg(name));
        return ZvError(QStringLiteral("Template script:\nException: The template%1 could not run: %2.")
                           .arg(name, spawned.error()));
    }
    const Child child = *spawned;
    auto reaped = qScopeGuard([&] { reap(child, true); });
    HtmlTemplateChannel channel(child.fd);
    const Ending ending = converse(script, channel);
    reaped.dismiss();
    if (ending.how != Ending::How::Closed) {
        // A runner that was stopped may still run; one that said it was done ends by itself.
        reap(child, ending.how == Ending::How::Stopped);
        return ending.result;
    }
    // The runner ended without saying it was done.
    const int status = reap(child, false);
    if (runnersStopped && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        return HtmlTemplate::stopError(script.templateName, HtmlTemplate::endedReason());
    if (WIFEXITED(status) && WEXITSTATUS(status) == HtmlTemplateProtocol::outOfMemoryExit)
        return HtmlTemplate::stopError(script.templateName, HtmlTemplate::memoryStopReason());
    qCWarning(zvExportLog) << "The page template's process ended with status" << status;
    if (WIFSIGNALED(status))
        return HtmlTemplate::stopError(script.templateName,
                                       QStringLiteral("ended unexpectedly (signal %1)").arg(WTERMSIG(status)));
    return HtmlTemplate::stopError(script.templateName,
                                   QStringLiteral("ended unexpectedly (exit code %1)").arg(WEXITSTATUS(status)));
}

HtmlTemplateProcess::Ending HtmlTemplateProcess::converse(const Script &script, HtmlTemplateChannel &channel)
{
    using namespace HtmlTemplateProtocol;
    HtmlTemplateObjects handles(script.objects);
    qint64 baseline = -1;
    lastGrowth = -1;
    // The runner's peak as it reports it (a child's own usage counts what it was before exec too).
    const auto peaked = [&](qint64 peak) {
        if (baseline >= 0 && peak > 0)
            lastGrowth = peak - baseline;
    };

    const QString memoryStop = HtmlTemplate::memoryStopReason();
    const auto stop = [&](const QString &why) {
        return Ending{ Ending::How::Stopped, HtmlTemplate::stopError(script.templateName, why) };
    };
    const auto oversized = [&] {
        if (script.stopReason)
            *script.stopReason = script.oversizedReason;
        return stop(script.oversizedReason);
    };
    const auto stoppedByObjects = [&] { return script.stopReason && !script.stopReason->isEmpty(); };
    const QString unreadable = QStringLiteral("sent the application what no call of its objects carries");

    Start start;
    start.source = script.source;
    start.templateName = script.templateName;
    start.globals = script.globals;
    start.objects = handles.described();
    start.runLimit = HtmlTemplate::runLimit();
    start.memoryLimit = HtmlTemplate::memoryLimit();
    start.maxArgumentBytes = script.maxArgumentBytes;
    // Everything the script sends counts: texts, names, alerts, what was too long to send whole.
    // Each entry adds at most the frame it came in and the argument bound, and the sum stops at
    // the first entry past maxSentBytes: it cannot overflow.
    qint64 sent = 0;
    channel.send(Kind::Start, start.write());
    // The runner's own watchdog stops a long run; this one is for a runner that no longer answers.
    // Time spent waiting for a person moves both on.
    auto deadline = HtmlTemplateChannel::Clock::now() + std::chrono::milliseconds(HtmlTemplate::runLimit()) +
                    std::min<std::chrono::milliseconds>(std::chrono::seconds(5),
                                                        std::chrono::milliseconds(HtmlTemplate::runLimit()));
    // A batch holds at most one argument at its bound and the small calls before it; no frame is
    // read that would take the run past what it may still send.
    const auto maxFrame = [&] {
        return qMin(script.maxArgumentBytes, qMax<qint64>(0, script.maxSentBytes - sent)) + (qint64(4) << 20);
    };
    for (;;) {
        Kind kind{};
        QByteArray body;
        const HtmlTemplateChannel::Got got = channel.receive(&kind, &body, maxFrame(), deadline);
        if (got == HtmlTemplateChannel::Got::TimedOut)
            return stop(HtmlTemplate::timeStopReason());
        if (got == HtmlTemplateChannel::Got::Oversized)
            return oversized();
        if (got != HtmlTemplateChannel::Got::Frame)
            return Ending{};
        switch (kind) {
        case Kind::Ready: {
            Ready ready;
            if (!ready.read(body))
                return stop(unreadable);
            baseline = ready.residentBytes;
            break;
        }
        case Kind::Calls:
        case Kind::Call: {
            Reader in(body);
            while (!in.atEnd()) {
                Entry entry;
                if (!entry.take(in))
                    return stop(unreadable);
                // The last entry holds its own copy: a file's content is not held twice while it is
                // written. The reader is at its end either way.
                if (in.atEnd())
                    body = QByteArray();
                // Only a method that takes the start of a long name or alert gets a cut text.
                if (entry.oversized > script.maxArgumentBytes || (entry.oversized > 0 && !handles.takesCutTexts(entry)))
                    return oversized();
                sent += entry.oversized;
                for (const QVariant &arg : qAsConst(entry.args))
                    sent += carriedBytes(arg);
                if (sent > script.maxSentBytes)
                    return oversized();
                Reply reply;
                QString refusal;
                QElapsedTimer waited;
                const bool waits = handles.waitsForAPerson(entry);
                waited.start();
                if (!handles.perform(entry, &reply, &refusal))
                    return stop(refusal.isEmpty() ? QStringLiteral("asked for what it may not use") : refusal);
                if (stoppedByObjects())
                    return stop(*script.stopReason);
                if (waits) {
                    reply.waitedMs = waited.elapsed();
                    deadline += std::chrono::milliseconds(reply.waitedMs);
                }
                if (kind == Kind::Call) {
                    channel.send(Kind::Reply, reply.write());
                    break;
                }
            }
            break;
        }
        case Kind::Done: {
            Done finished;
            if (!finished.read(body))
                return stop(unreadable);
            peaked(finished.peakBytes);
            return Ending{ Ending::How::Done, finished.ran ? ZvResult<>() : ZvResult<>(ZvError(finished.error)) };
        }
        case Kind::OutOfMemory: {
            OutOfMemory out;
            if (!out.read(body))
                return stop(unreadable);
            peaked(out.peakBytes);
            return stop(memoryStop);
        }
        default: return stop(unreadable);
        }
    }
}
