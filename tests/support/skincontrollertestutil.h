/*
 * Creates empty documents, adds typed elements to them and captures undo log messages. The
 * configuration maps are set up before a document is constructed, and elements are added to that
 * document afterwards.
 */
#pragma once

#include "support/loglines.h"
#include "support/skintestutil.h"

#include "skin/model/skinmodel2.h"

#include <QList>
#include <QMessageLogContext>
#include <QSharedPointer>
#include <QStringList>

// An empty editor document, held the way the editor window holds it.
inline QSharedPointer<SkinModel2> newModel()
{
    initConfigMaps();
    QSharedPointer<SkinModel2> model(new SkinModel2());
    // The document receives its own shared pointer, which it could not work out from a bare this.
    model->setSkinWPtr(model);
    return model;
}

template <typename T>
QSharedPointer<SkinElement> add(const QSharedPointer<SkinModel2> &model, const QSharedPointer<SkinElement> &parent,
                                const QString &id = QString())
{
    return addNew<T>(model.staticCast<Skin>(), parent, id);
}

// Collects the "SkinUndoLog: " lines while it lives.
class UndoLogCatcher
{
public:
    UndoLogCatcher()
    {
        // The store is static because a message handler is a plain function without an object.
        // Clearing it starts each catcher empty, so catchers should not overlap. Messages without
        // the prefix are dropped, not passed on.
        collected().clear();
        m_previous = qInstallMessageHandler(&UndoLogCatcher::handler);
    }
    ~UndoLogCatcher() { qInstallMessageHandler(m_previous); }
    static QStringList lines() { return collected().lines(); }

private:
    static void handler(QtMsgType, const QMessageLogContext &, const QString &message)
    {
        if (message.startsWith(QLatin1String("SkinUndoLog: ")))
            collected().append(message);
    }
    static ZvLogLines &collected()
    {
        static ZvLogLines kept;
        return kept;
    }
    QtMessageHandler m_previous = nullptr;
};
