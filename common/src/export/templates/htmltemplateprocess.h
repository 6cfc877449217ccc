#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QSharedPointer>
#include <QString>
#include <QVariantMap>

#include "export/templates/htmltemplateprotocol.h"
#include "system/zvresult.h"

class HtmlTemplateChannel;
class QObject;
class ZvConfigNode;

// Runs a page template's script in a process of its own ("rundivo-template-run") under an
// operating-system limit on its memory: no step of the script engine, however large, can take
// the application's memory. The script's objects stay here; their public methods are called on
// the caller's thread as the script calls them, and the process is ended when a call sets the
// stop reason.
class HtmlTemplateProcess
{
public:
    struct Object
    {
        QString name;
        QObject *object = nullptr;
    };
    struct Script
    {
        QString source;
        QString templateName;
        // Values the script finds as globals.
        QVariantMap globals;
        QList<Object> objects;
        // Set by the objects when the script went beyond its output; ends the run.
        QString *stopReason = nullptr;
        // The longest one argument of content may be, in bytes of text (any other stops at
        // HtmlTemplateProtocol::maxPlainChars); a longer one stops the run with oversizedReason.
        qint64 maxArgumentBytes = qint64(16) << 20;
        // The most the script may send in all (texts, names, alerts, every argument); more stops
        // the run with oversizedReason too.
        qint64 maxSentBytes = qint64(16) << 20;
        QString oversizedReason;
    };

    // Fails with the script's error, or naming the template and the bound it went past.
    static ZvResult<> run(const Script &script);

    // How a conversation with a runner ended: it said it was done (with the script's result), the
    // application stopped it (why, in result), or the channel ended before either.
    struct Ending
    {
        enum class How { Done, Stopped, Closed };
        How how = How::Closed;
        ZvResult<> result;
    };
    // The application's side of a run over channel: sends the start, performs what the runner
    // asks of the objects and answers it, within the script's bounds. The runner's process is the
    // caller's to end (run), or there is none (fuzzing feeds it a runner's bytes).
    static Ending converse(const Script &script, HtmlTemplateChannel &channel);
    // The runner program: beside the installed application, else the one of this build.
    static QString runnerPath();
    // Tests: the runner is looked for at path alone; empty for the usual places.
    static void setRunnerPathForTesting(const QString &path);
    // The application ends: every runner under way is killed at once (its run fails saying the
    // application ended) and none starts any more. Safe in a signal handler: it reads atomics and
    // sends signals, and waits for nothing.
    static void stopAll();
    // Tests: runners start again after stopAll.
    static void resumeForTesting();
    // How far the last run's process grew past its size before the script; -1 when unknown (tests).
    static qint64 lastRunGrowthBytes();
};

// The application's side of a run's objects: what the script reaches by handle (the objects it was
// given, then those answers named) and what the run wrote to their properties. The script reads
// its own writes back, through the properties and a node's own methods alike; nothing reaches the
// objects themselves (another output, what Save writes).
class HtmlTemplateObjects
{
public:
    explicit HtmlTemplateObjects(const QList<HtmlTemplateProcess::Object> &objects);
    // The given objects as the start frame describes them.
    QList<HtmlTemplateProtocol::NamedObject> described() const;
    QObject *object(int handle) const;
    // Whether the entry calls a method that waits for a person (an alert box).
    bool waitsForAPerson(const HtmlTemplateProtocol::Entry &entry) const;
    // Whether the entry calls a method that takes the start of a text too long to send whole.
    bool takesCutTexts(const HtmlTemplateProtocol::Entry &entry) const;
    // Does what one entry of the runner asks; false for what it may not ask, with why in refusal
    // when the script should be told (a list or map a property cannot hold). Fills the reply of
    // an entry that is waited for.
    bool perform(const HtmlTemplateProtocol::Entry &entry, HtmlTemplateProtocol::Reply *reply, QString *refusal);

private:
    // Whether the entry calls a method its object's class names in the class info.
    bool named(const HtmlTemplateProtocol::Entry &entry, const char *info) const;
    // The reply that names object: its handle and, the first time, its description.
    void reply(QObject *object, HtmlTemplateProtocol::Reply *reply);
    int add(QObject *object);
    // The run's copy of a node's element, which its writes go into and its own methods read;
    // made at the first write. Null for what is no node over a document.
    ZvConfigNode *ownCopy(QObject *object);

    QList<HtmlTemplateProcess::Object> m_given;
    QList<QObject *> m_objects;
    QHash<QObject *, int> m_handles;
    QHash<QPair<const QObject *, int>, QVariant> m_written;
    QHash<const QObject *, QSharedPointer<ZvConfigNode>> m_copies;
};
