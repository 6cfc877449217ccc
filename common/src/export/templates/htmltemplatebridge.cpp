#include "export/templates/htmltemplatebridge.h"

#include <QJSEngine>
#include <QJSManagedValue>
#include <QJSValue>

#include <cstdlib>

#include "export/templates/htmltemplatechannel.h"

namespace {

// Calls that answer nothing go in batches of about this size.
constexpr qint64 batchBytes = qint64(1) << 20;
constexpr int batchCalls = 4096;

// Makes one script object; the bridge itself stays out of the script's reach.
const char *const makerScript = R"(
(function (bridge) {
    'use strict';
    return function (handle, methods, properties) {
        var target = {};
        methods.forEach(function (name) {
            target[name] = function () { return bridge.call(handle, name, Array.prototype.slice.call(arguments)); };
        });
        properties.forEach(function (p) {
            Object.defineProperty(target, p.name, {
                get: function () { return bridge.get(handle, p.name); },
                set: p.writable ? function (v) { bridge.set(handle, p.name, v); } : undefined,
                enumerable: true
            });
        });
        return target;
    };
})
)";

[[noreturn]] void applicationGone() { std::_Exit(1); }

} // namespace

HtmlTemplateBridge::HtmlTemplateBridge(HtmlTemplateChannel *channel, qint64 maxArgumentBytes)
    : m_channel(channel)
    , m_maxArgumentBytes(maxArgumentBytes)
{
}

void HtmlTemplateBridge::install(QJSEngine &engine, const QVariantList &objects)
{
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    m_make = engine.evaluate(QString::fromLatin1(makerScript)).call({ engine.newQObject(this) });
    for (int handle = 0; handle < objects.size(); ++handle) {
        const QVariantMap object = objects.at(handle).toMap();
        engine.globalObject().setProperty(object.value(QStringLiteral("name")).toString(),
                                          wrap(handle, object.value(QStringLiteral("description")).toMap()));
    }
}

QJSValue HtmlTemplateBridge::wrap(int handle, const QVariantMap &description)
{
    Described &described = m_objects[handle];
    if (!described.script.isUndefined())
        return described.script;
    for (const QVariant &m : description.value(QStringLiteral("methods")).toList()) {
        const QVariantMap method = m.toMap();
        described.methods[method.value(QStringLiteral("name")).toString()].append(
            { method.value(QStringLiteral("index")).toInt(), method.value(QStringLiteral("params")).toStringList(),
              method.value(QStringLiteral("returns")).toBool() });
    }
    QVariantList properties;
    for (const QVariant &p : description.value(QStringLiteral("properties")).toList()) {
        const QVariantMap property = p.toMap();
        described.properties.insert(property.value(QStringLiteral("name")).toString(),
                                    property.value(QStringLiteral("index")).toInt());
        properties << property;
    }
    QJSEngine *engine = qjsEngine(this);
    described.script = m_make.call(
        { handle, engine->toScriptValue(QStringList(described.methods.keys())), engine->toScriptValue(properties) });
    return described.script;
}

const HtmlTemplateBridge::Method *HtmlTemplateBridge::choose(int handle, const QString &name, int argumentCount) const
{
    const auto described = m_objects.constFind(handle);
    if (described == m_objects.cend())
        return nullptr;
    const auto found = described->methods.constFind(name);
    if (found == described->methods.cend())
        return nullptr;
    const QList<Method> &methods = *found;
    const auto textParams = [](const Method &m) { return m.params.count(QStringLiteral("QString")); };
    const Method *exact = nullptr;
    const Method *widest = nullptr;
    for (const Method &method : methods) {
        // Between overloads of one length, text parameters win, as the engine picks them for strings.
        if (method.params.size() == argumentCount && (!exact || textParams(method) > textParams(*exact)))
            exact = &method;
        if (!widest || method.params.size() > widest->params.size())
            widest = &method;
    }
    if (exact)
        return exact;
    // Arguments beyond the parameters are dropped; too few is an error.
    return widest && argumentCount > widest->params.size() ? widest : nullptr;
}

QVariant HtmlTemplateBridge::argument(const QJSValue &value, const QString &type, qint64 *oversized)
{
    if (type == QLatin1String("bool"))
        return value.toBool();
    if (type == QLatin1String("int"))
        return value.toInt();
    if (type == QLatin1String("double"))
        return value.toNumber();
    if (type == QLatin1String("QVariantMap") || type == QLatin1String("QVariantList") ||
        type == QLatin1String("QStringList"))
        return value.toVariant();
    if (type == QLatin1String("QJSValue") && (value.isBool() || value.isNumber()))
        return value.toVariant();
    if (type == QLatin1String("QJSValue") && value.isUndefined())
        return QVariant();
    // A string's length is read before its text is made: one built by doubling can claim a
    // length no text can have (negative once it wraps).
    if (value.isString()) {
        const double length = QJSManagedValue(value, qjsEngine(this)).property(QStringLiteral("length")).toNumber();
        if (!(length >= 0) || length * 2 > double(m_maxArgumentBytes)) {
            *oversized = length >= 0 ? qint64(qMin(length * 2, 1e15)) : m_maxArgumentBytes + 1;
            return QVariant();
        }
    }
    const QString text = value.toString();
    if (2 * qint64(text.size()) > m_maxArgumentBytes) {
        *oversized = 2 * qint64(text.size());
        return QVariant();
    }
    if (type == QLatin1String("QByteArray"))
        return text.toUtf8();
    return text;
}

bool HtmlTemplateBridge::flush()
{
    if (m_pending.isEmpty())
        return true;
    const bool sent = m_channel->send(HtmlTemplateChannel::Calls, m_pending);
    m_pending.clear();
    m_pendingBytes = 0;
    return sent;
}

void HtmlTemplateBridge::post(const QVariantList &entry, qint64 bytes)
{
    if (m_pendingBytes + bytes > batchBytes && !flush())
        applicationGone();
    m_pending << QVariant(entry);
    m_pendingBytes += bytes;
    if ((m_pendingBytes >= batchBytes || m_pending.size() >= batchCalls) && !flush())
        applicationGone();
}

QJSValue HtmlTemplateBridge::ask(const QVariantList &entry)
{
    if (!flush() || !m_channel->send(HtmlTemplateChannel::Call, entry))
        applicationGone();
    HtmlTemplateChannel::Kind kind{};
    QVariantList reply;
    // The application bounds the run; it answers or ends this process.
    const auto noDeadline = HtmlTemplateChannel::Clock::now() + std::chrono::hours(24);
    if (m_channel->receive(&kind, &reply, qint64(1) << 30, noDeadline) != HtmlTemplateChannel::Got::Frame ||
        kind != HtmlTemplateChannel::Reply)
        applicationGone();
    // A value, an object (its handle and, the first time, its description) or a null object.
    switch (reply.value(0).toInt()) {
    case 1: return wrap(reply.value(2).toInt(), reply.value(3).toMap());
    case 2: return QJSValue(QJSValue::NullValue);
    default: return qjsEngine(this)->toScriptValue(reply.value(1));
    }
}

QJSValue HtmlTemplateBridge::call(int handle, const QString &name, const QJSValue &args)
{
    const Method *method = choose(handle, name, args.property(QStringLiteral("length")).toInt());
    if (!method) {
        qjsEngine(this)->throwError(QJSValue::TypeError, QStringLiteral("Insufficient arguments"));
        return QJSValue();
    }
    QVariantList values;
    qint64 oversized = 0;
    qint64 bytes = 64;
    for (int i = 0; i < method->params.size(); ++i) {
        values << argument(args.property(quint32(i)), method->params.at(i), &oversized);
        if (values.constLast().typeId() == QMetaType::QString)
            bytes += 2 * qint64(values.constLast().toString().size());
    }
    const QVariantList entry{ CallMethod, handle, method->index, values, oversized };
    if (!method->returns && oversized == 0) {
        post(entry, bytes);
        return QJSValue(QJSValue::UndefinedValue);
    }
    const QJSValue answer = ask(entry);
    return method->returns ? answer : QJSValue(QJSValue::UndefinedValue);
}

QJSValue HtmlTemplateBridge::get(int handle, const QString &name)
{
    const int index = m_objects.value(handle).properties.value(name, -1);
    return ask({ ReadProperty, handle, index, QVariantList(), 0 });
}

void HtmlTemplateBridge::set(int handle, const QString &name, const QJSValue &value)
{
    const int index = m_objects.value(handle).properties.value(name, -1);
    qint64 oversized = 0;
    const QVariant sent = value.isString() || value.isObject() ? argument(value, QStringLiteral("QString"), &oversized)
                                                               : value.toVariant();
    const QVariantList entry{ WriteProperty, handle, index, QVariantList{ sent }, oversized };
    if (oversized > 0)
        ask(entry);
    else
        post(entry, 64 + (sent.typeId() == QMetaType::QString ? 2 * qint64(sent.toString().size()) : 0));
}
