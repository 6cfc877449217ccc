#pragma once

#include <QHash>
#include <QJSValue>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "export/templates/htmltemplatechannel.h"

class QJSEngine;

// The runner's side of a page template's objects: script objects whose functions and
// properties reach the application's objects. What answers nothing (calls of void methods,
// property writes) is sent in batches, in order, before anything that waits for an answer and at
// the end. An object an answer names (a property holding a child object) gets a script object
// too. Methods its class names in a "zvTemplateWaits" class info are answered before the script
// goes on.
class HtmlTemplateBridge : public QObject
{
    Q_OBJECT
public:
    HtmlTemplateBridge(HtmlTemplateChannel *channel, qint64 maxArgumentBytes);

    // Methods its class names in a "zvTemplateLocal" class info run on this instance of the class
    // (they need nothing of the application's objects), not in the application.
    void setLocal(QObject *instance);
    // Calls the method with the arguments converted to its parameter types; false when their
    // number does not fit.
    static bool invokeMethod(QObject *object, int index, const QVariantList &args, QVariant *result);

    // Makes the objects the start frame described (handles 0, 1, ...), as globals of engine.
    void install(QJSEngine &engine, const QList<HtmlTemplateProtocol::NamedObject> &objects);
    // Sends what the script gathered; false once the application is gone.
    bool flush();

    // The script side's calls: a method (by its name's number) with up to four arguments, with
    // any number, and a property read or write.
    Q_INVOKABLE QJSValue call4(int name, int count, const QJSValue &a, const QJSValue &b, const QJSValue &c,
                               const QJSValue &d);
    Q_INVOKABLE QJSValue call(int name, const QJSValue &args);
    Q_INVOKABLE QJSValue get(int handle, int property);
    Q_INVOKABLE void set(int handle, int property, const QJSValue &value);

private:
    enum class Param { Text, ScriptValue, Bool, Int, Double, Variant, Bytes };
    struct Variant
    {
        int handle = -1;
        int index = -1;
        QList<Param> params;
        int textParams = 0;
        bool returns = false;
        // It waits for a person (an alert box): always answered, and that time is not script time.
        bool waits = false;
        // A text past the plain bound is sent cut (the application's method refuses or shortens it).
        bool cuts = false;
        QObject *local = nullptr;
    };
    // The script object of a described object.
    QJSValue wrap(int handle, const HtmlTemplateProtocol::Description &description);
    // As the engine picks among overloads and defaults: the exact count (text parameters first),
    // else the widest when there are more arguments than parameters; null when there are too few.
    const Variant *choose(int name, int count) const;
    template <typename Arg> QJSValue dispatch(int name, int count, Arg arg);
    // How far a text argument may go: to the output bound (content, and whatever runs here), or
    // to the plain bound, past which it is not sent or, for a method that cuts, only its start.
    enum class Bound { Output, Plain, PlainCut };
    // The value as the parameter wants it; the size of a text past its bound goes into oversized,
    // and a list or map nested deeper than the protocol carries sets tooDeep.
    QVariant convert(const QJSValue &value, Param type, qint64 *oversized, Bound bound, bool *tooDeep) const;
    // Throws the script's error for a list or map nested too deep.
    QJSValue refuseTooDeep();
    void post(const HtmlTemplateProtocol::Entry &entry);
    QJSValue answer(const HtmlTemplateProtocol::Entry &entry, bool waitsForAPerson = false);

    HtmlTemplateChannel *m_channel;
    qint64 m_maxArgumentBytes;
    QList<Variant> m_variants;
    QList<QList<int>> m_names;
    QHash<int, QJSValue> m_wrapped;
    QJSValue m_make;
    QHash<QString, QObject *> m_local;
    QByteArray m_pending;
};
