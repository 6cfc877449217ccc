/*
 * Builds script objects from described objects and turns what a script does with them into
 * protocol entries. A method call passes from the script function through call4 or call into
 * dispatch, which picks an overload, converts the arguments and then runs the method on a local
 * instance, queues it, or sends it and waits. Queued entries gather in m_pending, and answer
 * flushes them before sending its own, so the application sees the script's actions in the order
 * they happened. Local instances must be set before install, since wrap binds them while it makes
 * each object. After the script has ended flush has to be called once more, or the last partial
 * batch stays unsent.
 */
#include "export/templates/htmltemplatebridge.h"

#include <QJSEngine>
#include <QJSValue>
#include <QJSValueIterator>
#include <QMap>
#include <QMetaMethod>

#include <cstdlib>
#include <vector>

#include "export/templates/htmltemplate.h"
#include "export/templates/htmltemplatechannel.h"

namespace {

// Calls that answer nothing go in batches of about this size.
constexpr qsizetype batchBytes = qsizetype(1) << 20;

// Makes one script object; the bridge itself stays out of the script's reach.
const char *const bridgeScript = R"(
(function (bridge) {
    'use strict';
    // Looked up once: the engine makes a new function object for each lookup of a method.
    var call4 = bridge.call4, callAll = bridge.call, get = bridge.get, set = bridge.set;
    function method(name, widest) {
        if (widest <= 4)
            return function (a, b, c, d) { return call4(name, arguments.length, a, b, c, d); };
        return function () { return callAll(name, Array.prototype.slice.call(arguments)); };
    }
    return function (handle, methods, properties) {
        var target = {};
        methods.forEach(function (m) { target[m.name] = method(m.id, m.widest); });
        properties.forEach(function (p) {
            Object.defineProperty(target, p.name, {
                get: function () { return get(handle, p.index); },
                set: p.writable ? function (v) { set(handle, p.index, v); } : undefined,
                enumerable: true
            });
        });
        return target;
    };
})
)";

// Ends the process at once, with no destructors or exit handlers. Without the other end no answer
// can arrive, so the script has nothing to continue with.
[[noreturn]] void applicationGone() { std::_Exit(1); }

// A script value made into a list or map: an array, or an object that is no function, object of
// the application's or date.
bool isListOrMap(const QJSValue &value)
{
    return value.isArray() || (value.isObject() && !value.isCallable() && !value.isQObject() && !value.isDate());
}

// What a script's list or map carries as HtmlTemplateProtocol::carriedBytes counts it, counted no
// further than past limit, without making its items; -1 when it nests deeper than lists and maps
// may.
qint64 scriptBytes(const QJSValue &value, qint64 limit, int depth)
{
    using HtmlTemplateProtocol::itemBytes;
    // Two bytes for each UTF-16 unit, so "abc" counts 6.
    if (value.isString())
        return 2 * qint64(value.toString().size());
    // Numbers, booleans, null, undefined, functions and dates count a flat 8, whatever they hold.
    if (!isListOrMap(value))
        return 8;
    // Tested after the plain values, so a number or text may still sit at the deepest level, while
    // a further list or map there is refused, even an empty one. This also ends the recursion for
    // an object that contains itself.
    if (depth >= HtmlTemplateProtocol::maxDepth)
        return -1;
    qint64 bytes = 0;
    // A nested value gets just the budget that is left, so the walk stops soon after the total
    // passes limit, however large the rest is.
    const auto add = [&](const QJSValue &item, qint64 keyBytes) {
        const qint64 held = scriptBytes(item, limit - bytes, depth + 1);
        if (held < 0)
            return false;
        bytes += itemBytes + keyBytes + held;
        return true;
    };
    if (value.isArray()) {
        // Counted before any item is looked at: an array of millions of empty texts is refused
        // at once.
        const quint32 length = value.property(QStringLiteral("length")).toUInt();
        if (qint64(length) * itemBytes > limit)
            return qint64(length) * itemBytes;
        for (quint32 i = 0; i < length && bytes <= limit; ++i)
            if (!add(value.property(i), 0))
                return -1;
        return bytes;
    }
    // A map entry also pays for its key: { ab: 1 } costs itemBytes + 4 + 8.
    QJSValueIterator it(value);
    while (bytes <= limit && it.hasNext()) {
        it.next();
        if (!add(it.value(), 2 * qint64(it.name().size())))
            return -1;
    }
    // May lie somewhat above limit, as the item that crossed it is counted; callers may compare it
    // with the limit but not take it as the full size.
    return bytes;
}

// A list or map that is not content goes only while it stays within the plain bound; one past
// it is not made at all, nor one nested too deep (tooDeep).
QVariant plainValue(const QJSValue &value, qint64 *oversized, bool *tooDeep)
{
    // Measured on the script value first, because toVariant would copy the whole structure into
    // this process's memory before its size was known.
    const qint64 measured = scriptBytes(value, HtmlTemplateProtocol::maxPlainBytes, 0);
    if (measured < 0) {
        *tooDeep = true;
        return QVariant();
    }
    if (measured <= HtmlTemplateProtocol::maxPlainBytes) {
        // The converted value is tested once more by the protocol's own rule. If that refuses it
        // although the measure was within the bound, oversized still grows by at least
        // maxPlainBytes + 1, so the caller can tell a refused value from one that was sent empty.
        const QVariant made = value.toVariant();
        if (HtmlTemplateProtocol::isPlainList(made))
            return made;
    }
    *oversized += qMax(measured, HtmlTemplateProtocol::maxPlainBytes + 1);
    return QVariant();
}

// The way back from convert, for methods run in this process that take a QJSValue: an invalid
// QVariant stands for undefined, and a type without its own case is passed as text.
QJSValue scriptArgument(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool: return QJSValue(value.toBool());
    case QMetaType::Int: return QJSValue(value.toInt());
    case QMetaType::Double: return QJSValue(value.toDouble());
    case QMetaType::UnknownType: return QJSValue(QJSValue::UndefinedValue);
    default: return QJSValue(value.toString());
    }
}

} // namespace

HtmlTemplateBridge::HtmlTemplateBridge(HtmlTemplateChannel *channel, qint64 maxArgumentBytes)
    : m_channel(channel)
    , m_maxArgumentBytes(maxArgumentBytes)
{
    // An entry is appended before the size is compared with batchBytes, so a batch can end a
    // little above it; the extra room spares most batches a reallocation.
    m_pending.reserve(batchBytes + 4096);
}

bool HtmlTemplateBridge::invokeMethod(QObject *object, int index, const QVariantList &args, QVariant *result)
{
    const QMetaMethod method = object->metaObject()->method(index);
    if (!method.isValid() || args.size() != method.parameterCount())
        return false;
    // Both vectors get their full size here and never grow, because argv keeps pointers into them
    // until the call is done. Slot 0 of argv is for the return value, so parameter p goes to slot
    // p + 1.
    std::vector<QVariant> values(size_t(args.size()));
    std::vector<QJSValue> scriptValues(size_t(args.size()));
    std::vector<void *> argv(size_t(args.size()) + 1, nullptr);
    for (int p = 0; p < args.size(); ++p) {
        const QMetaType type = method.parameterMetaType(p);
        if (type == QMetaType::fromType<QJSValue>()) {
            scriptValues[size_t(p)] = scriptArgument(args.at(p));
            argv[size_t(p) + 1] = &scriptValues[size_t(p)];
            continue;
        }
        values[size_t(p)] = args.at(p);
        // A value that does not convert is replaced by a default one of the parameter's type: the
        // method reads the slot as that type without any check, so it must never point at
        // something else.
        if (!values[size_t(p)].convert(type))
            values[size_t(p)] = QVariant(type);
        argv[size_t(p) + 1] = values[size_t(p)].data();
    }
    // For a void method slot 0 stays null and the caller's result is left untouched.
    if (method.returnMetaType().isValid() && method.returnType() != QMetaType::Void) {
        *result = QVariant(method.returnMetaType());
        argv[0] = result->data();
    }
    // Runs the method directly in the calling thread. The index counts from the topmost base
    // class, as QMetaObject::method does.
    QMetaObject::metacall(object, QMetaObject::InvokeMetaMethod, index, argv.data());
    return true;
}

void HtmlTemplateBridge::setLocal(QObject *instance)
{
    // Keyed by class name, so a second instance of the same class replaces the first. Objects
    // already wrapped keep the instance they were bound to.
    m_local.insert(QString::fromLatin1(instance->metaObject()->className()), instance);
}

void HtmlTemplateBridge::install(QJSEngine &engine, const QList<HtmlTemplateProtocol::NamedObject> &objects)
{
    // Without this the engine could take ownership of the parentless bridge and delete it during
    // garbage collection.
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    // The script text evaluates to a function; calling it with the bridge gives the inner function
    // that makes objects, which wrap then uses for each new handle.
    m_make = engine.evaluate(QString::fromLatin1(bridgeScript)).call({ engine.newQObject(this) });
    // The position in the list is the handle, so objects must have the order in which the
    // application numbered them.
    for (int handle = 0; handle < objects.size(); ++handle)
        engine.globalObject().setProperty(objects.at(handle).name, wrap(handle, objects.at(handle).description));
}

// Makes the script object on first use and keeps it by handle, so reading the same child object
// twice gives the same script object and comparing the two with === is true. Overloads sharing a
// name are gathered under one number, and the script gets one function per name.
QJSValue HtmlTemplateBridge::wrap(int handle, const HtmlTemplateProtocol::Description &description)
{
    const auto known = m_wrapped.constFind(handle);
    if (known != m_wrapped.cend())
        return *known;
    // A parameter type that is not listed here is handled as Variant, that is, sent as whatever
    // the script value converts to.
    static const QHash<QString, Param> types{
        { QStringLiteral("QString"), Param::Text },        { QStringLiteral("QJSValue"), Param::ScriptValue },
        { QStringLiteral("bool"), Param::Bool },           { QStringLiteral("int"), Param::Int },
        { QStringLiteral("double"), Param::Double },       { QStringLiteral("QByteArray"), Param::Bytes },
        { QStringLiteral("QVariantMap"), Param::Variant }, { QStringLiteral("QVariantList"), Param::Variant },
        { QStringLiteral("QStringList"), Param::Variant },
    };
    QObject *local = m_local.value(description.className);
    QMap<QString, int> names;
    QMap<QString, int> widest;
    for (const HtmlTemplateProtocol::Description::Method &method : description.methods) {
        Variant variant;
        variant.handle = handle;
        variant.index = method.index;
        for (const QString &type : method.params)
            variant.params << types.value(type, Param::Variant);
        variant.textParams = int(variant.params.count(Param::Text));
        variant.returns = method.returns;
        // Needs both an instance set for this class and the method's own mark; otherwise the call
        // goes to the application.
        variant.local = local && method.local ? local : nullptr;
        variant.waits = method.waits;
        variant.cuts = method.cuts;
        const QString &name = method.name;
        if (!names.contains(name)) {
            // The number is the index of the list appended next. m_names grows over all wrapped
            // objects, so a number stands for a name on one particular object, and the script need
            // not pass a handle with a method call.
            names.insert(name, int(m_names.size()));
            m_names.append(QList<int>());
        }
        m_names[names.value(name)] << int(m_variants.size());
        // The largest parameter count among the overloads decides whether the script function
        // passes four fixed arguments or builds an array.
        widest[name] = qMax(widest.value(name), int(variant.params.size()));
        m_variants << variant;
    }
    QVariantList methods;
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        methods << QVariantMap{ { QStringLiteral("name"), it.key() },
                                { QStringLiteral("id"), it.value() },
                                { QStringLiteral("widest"), widest.value(it.key()) } };
    QVariantList properties;
    for (const HtmlTemplateProtocol::Description::Property &property : description.properties)
        properties << QVariantMap{ { QStringLiteral("name"), property.name },
                                   { QStringLiteral("index"), property.index },
                                   { QStringLiteral("writable"), property.writable } };
    QJSEngine *engine = qjsEngine(this);
    const QJSValue made = m_make.call({ handle, engine->toScriptValue(methods), engine->toScriptValue(properties) });
    m_wrapped.insert(handle, made);
    return made;
}

// With overloads f(QString) and f(QString, int), one argument picks the first, two or three pick
// the second and none gives null. Between overloads of equal length the one with more text
// parameters wins, and on a tie the one described first.
const HtmlTemplateBridge::Variant *HtmlTemplateBridge::choose(int name, int count) const
{
    if (name < 0 || name >= m_names.size())
        return nullptr;
    const Variant *exact = nullptr;
    const Variant *widest = nullptr;
    for (const int id : m_names.at(name)) {
        const Variant &variant = m_variants.at(id);
        if (variant.params.size() == count && (!exact || variant.textParams > exact->textParams))
            exact = &variant;
        if (!widest || variant.params.size() > widest->params.size())
            widest = &variant;
    }
    if (exact)
        return exact;
    // A count between two overloads is refused as well: with f(a) and f(a, b, c), two arguments
    // find no match.
    return widest && count > widest->params.size() ? widest : nullptr;
}

QVariant HtmlTemplateBridge::convert(const QJSValue &value, Param type, qint64 *oversized, Bound bound,
                                     bool *tooDeep) const
{
    switch (type) {
    case Param::Bool: return value.toBool();
    case Param::Int: return value.toInt();
    case Param::Double: return value.toNumber();
    // For a method run in this process the list or map does not travel, so it is converted without
    // being measured.
    case Param::Variant: return bound == Bound::Output ? value.toVariant() : plainValue(value, oversized, tooDeep);
    case Param::ScriptValue:
        // Booleans and numbers keep their type for a QJSValue parameter, and undefined becomes an
        // invalid QVariant. Anything else, null included, goes on as its text.
        if (value.isBool() || value.isNumber())
            return value.toVariant();
        if (value.isUndefined())
            return QVariant();
        break;
    case Param::Text:
    case Param::Bytes: break;
    }
    // A text too large for this process's memory ends it at its bound.
    QString text = value.toString();
    const qint64 bytes = 2 * qint64(text.size());
    // QJSValue parameters carry page content and are held to the output bound alone; text and byte
    // parameters get the tighter character bound too, unless the method runs here.
    const bool plain = type != Param::ScriptValue && bound != Bound::Output;
    // A text past its bound is either left out, with its full size added to oversized, or cut.
    // When cut, just the missing part is added: 10 characters too many add 20. A nonzero oversized
    // makes dispatch and set wait for an answer instead of queuing the entry.
    if (bytes > m_maxArgumentBytes || (plain && text.size() > HtmlTemplateProtocol::maxPlainChars)) {
        if (!plain || bound != Bound::PlainCut) {
            *oversized += bytes;
            return QVariant();
        }
        *oversized += bytes - 2 * qint64(HtmlTemplateProtocol::maxPlainChars);
        text.truncate(HtmlTemplateProtocol::maxPlainChars);
    }
    if (type == Param::Bytes)
        return text.toUtf8();
    return text;
}

// Sends the gathered entries as one frame. With nothing gathered it sends nothing and returns
// true, so that result does not show that the application is still there.
bool HtmlTemplateBridge::flush()
{
    if (m_pending.isEmpty())
        return true;
    const bool sent = m_channel->send(HtmlTemplateProtocol::Kind::Calls, m_pending);
    // resize(0) keeps the reserved memory for the next batch, which clear() would free.
    m_pending.resize(0);
    return sent;
}

void HtmlTemplateBridge::post(const HtmlTemplateProtocol::Entry &entry)
{
    entry.append(m_pending);
    if (m_pending.size() >= batchBytes && !flush())
        applicationGone();
}

QJSValue HtmlTemplateBridge::answer(const HtmlTemplateProtocol::Entry &entry, bool waitsForAPerson)
{
    // The same buffer carries the call out and then receives the reply.
    QByteArray body;
    entry.append(body);
    // The queue goes first: the application must have carried out earlier writes and void calls
    // before it handles this one, or a read could return a value from before the script's own
    // write.
    if (!flush() || !m_channel->send(HtmlTemplateProtocol::Kind::Call, body))
        applicationGone();
    HtmlTemplateChannel::Kind kind{};
    HtmlTemplateProtocol::Reply reply;
    if (waitsForAPerson)
        HtmlTemplate::beginWait();
    // The application bounds the run; it answers or ends this process.
    const auto noDeadline = HtmlTemplateChannel::Clock::now() + std::chrono::hours(24);
    // A reply is at most 1 GiB. A broken channel, a frame of another kind or an unreadable body
    // all end the process, as the script cannot go on without the answer.
    if (m_channel->receive(&kind, &body, qint64(1) << 30, noDeadline) != HtmlTemplateChannel::Got::Frame ||
        kind != HtmlTemplateProtocol::Kind::Reply || !reply.read(body))
        applicationGone();
    if (waitsForAPerson)
        HtmlTemplate::endWait(reply.waitedMs);
    switch (reply.answer) {
    case HtmlTemplateProtocol::Reply::Answer::Object: return wrap(reply.handle, reply.description);
    case HtmlTemplateProtocol::Reply::Answer::NoObject: return QJSValue(QJSValue::NullValue);
    case HtmlTemplateProtocol::Reply::Answer::Value: break;
    }
    return qjsEngine(this)->toScriptValue(reply.value);
}

QJSValue HtmlTemplateBridge::refuseTooDeep()
{
    // Cut silently, the application would keep less than the script gave.
    qjsEngine(this)->throwError(QJSValue::RangeError,
                                QStringLiteral("A list or map nested more than %1 deep cannot be passed on")
                                    .arg(HtmlTemplateProtocol::maxDepth));
    return QJSValue();
}

// Common path of call4 and call, which differ just in how arg fetches an argument by position.
// Arguments beyond the chosen overload's parameters are ignored, because the loop follows the
// parameters and not the count.
template <typename Arg> QJSValue HtmlTemplateBridge::dispatch(int name, int count, Arg arg)
{
    const Variant *variant = choose(name, count);
    if (!variant) {
        qjsEngine(this)->throwError(QJSValue::TypeError, QStringLiteral("Insufficient arguments"));
        return QJSValue();
    }
    HtmlTemplateProtocol::Entry entry{
        HtmlTemplateProtocol::Operation::CallMethod, variant->handle, variant->index, 0, {}
    };
    entry.args.reserve(variant->params.size());
    bool tooDeep = false;
    for (int i = 0; i < variant->params.size(); ++i)
        entry.args << convert(arg(i), variant->params.at(i), &entry.oversized,
                              variant->local  ? Bound::Output
                              : variant->cuts ? Bound::PlainCut
                                              : Bound::Plain,
                              &tooDeep);
    // Tested before anything is run or sent, so a refused call has no effect besides the error in
    // the script.
    if (tooDeep)
        return refuseTooDeep();
    // What needs nothing of the object's state runs here, without a trip to the application.
    QVariant result;
    // An oversized argument keeps even a local method from running here; the call then goes to the
    // application with the size noted in the entry.
    if (variant->local && entry.oversized == 0 && invokeMethod(variant->local, variant->index, entry.args, &result))
        return variant->returns ? qjsEngine(this)->toScriptValue(result) : QJSValue(QJSValue::UndefinedValue);
    // Queued without waiting when nothing comes back. With an oversized argument the entry is
    // answered first, so the application learns of it before the script does more.
    if (!variant->returns && !variant->waits && entry.oversized == 0) {
        post(entry);
        return QJSValue(QJSValue::UndefinedValue);
    }
    const QJSValue answered = answer(entry, variant->waits);
    // The reply to a void method is dropped; for such a method the waiting was the point.
    return variant->returns ? answered : QJSValue(QJSValue::UndefinedValue);
}

QJSValue HtmlTemplateBridge::call4(int name, int count, const QJSValue &a, const QJSValue &b, const QJSValue &c,
                                   const QJSValue &d)
{
    // The count is the script's real argument count and may be above 4, so f(1, 2, 3, 4, 5) still
    // reaches choose as 5, but positions from 4 on read as undefined.
    const QJSValue *args[] = { &a, &b, &c, &d };
    return dispatch(name, count, [&args](int i) { return i < 4 ? *args[i] : QJSValue(); });
}

QJSValue HtmlTemplateBridge::call(int name, const QJSValue &args)
{
    return dispatch(name, args.property(QStringLiteral("length")).toInt(),
                    [&args](int i) { return args.property(quint32(i)); });
}

// Each read is a round trip that also flushes the queue; a script reading a property in a loop
// pays for it every time.
QJSValue HtmlTemplateBridge::get(int handle, int property)
{
    return answer({ HtmlTemplateProtocol::Operation::ReadProperty, handle, property, 0, {} });
}

// A write is queued like a void call. It waits for an answer when the value was too large to be
// sent, and sends nothing at all when it was nested too deep.
void HtmlTemplateBridge::set(int handle, int property, const QJSValue &value)
{
    HtmlTemplateProtocol::Entry entry{ HtmlTemplateProtocol::Operation::WriteProperty, handle, property, 0, {} };
    // Lists and maps go as they are, for the application to check against the property.
    bool tooDeep = false;
    if (value.isArray() || (value.isObject() && !value.isCallable() && !value.isQObject()))
        entry.args << plainValue(value, &entry.oversized, &tooDeep);
    else if (value.isString() || value.isObject())
        entry.args << convert(value, Param::Text, &entry.oversized, Bound::Plain, &tooDeep);
    else
        entry.args << value.toVariant();
    if (tooDeep) {
        refuseTooDeep();
        return;
    }
    if (entry.oversized > 0)
        answer(entry);
    else
        post(entry);
}
