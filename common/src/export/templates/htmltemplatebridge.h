#pragma once

#include <QHash>
#include <QJSValue>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

class HtmlTemplateChannel;
class QJSEngine;

// The runner's side of a page template's objects: script objects whose functions and
// properties reach the application's objects. What answers nothing (calls of void methods,
// property writes) goes in batches, in order, before anything that waits for an answer and at the
// end. An object an answer names (a property holding a child object) gets a script object too.
class HtmlTemplateBridge : public QObject
{
    Q_OBJECT
public:
    // What an entry of a Calls or Call frame asks.
    enum Operation { CallMethod = 0, ReadProperty = 1, WriteProperty = 2 };

    HtmlTemplateBridge(HtmlTemplateChannel *channel, qint64 maxArgumentBytes);

    // Makes the objects the start frame described (handles 0, 1, ...), as globals of engine.
    void install(QJSEngine &engine, const QVariantList &objects);
    // Sends what was not sent yet; false once the application is gone.
    bool flush();

    Q_INVOKABLE QJSValue call(int handle, const QString &name, const QJSValue &args);
    Q_INVOKABLE QJSValue get(int handle, const QString &name);
    Q_INVOKABLE void set(int handle, const QString &name, const QJSValue &value);

private:
    struct Method
    {
        int index = -1;
        QStringList params;
        bool returns = false;
    };
    struct Described
    {
        QMap<QString, QList<Method>> methods;
        QHash<QString, int> properties;
        QJSValue script;
    };
    // The script object of a described object.
    QJSValue wrap(int handle, const QVariantMap &description);
    // The method of that name the script's arguments fit, as the engine picks among overloads
    // and defaults; null when none has enough parameters.
    const Method *choose(int handle, const QString &name, int argumentCount) const;
    // The value as the parameter type's text, or its length past the bound (oversized).
    QVariant argument(const QJSValue &value, const QString &type, qint64 *oversized);
    void post(const QVariantList &entry, qint64 bytes);
    QJSValue ask(const QVariantList &entry);

    HtmlTemplateChannel *m_channel;
    qint64 m_maxArgumentBytes;
    QHash<int, Described> m_objects;
    QJSValue m_make;
    QVariantList m_pending;
    qint64 m_pendingBytes = 0;
};
