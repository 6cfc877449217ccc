/*
 * Passes export messages to the installed handler, or to the export log when there is none or the
 * application is ending. One mutex guards both the handler and the ending flag.
 */
#include "export/zvexportmessages.h"

#include "export/zvexportlog.h"

#include <QDebug>
#include <QMutex>

namespace {
QMutex handlerMutex;
bool applicationEnding = false; // under handlerMutex
ZvExportMessages::Handler &handler()
{
    static ZvExportMessages::Handler h;
    return h;
}
} // namespace

void ZvExportMessages::setHandler(Handler h)
{
    QMutexLocker lock(&handlerMutex);
    handler() = std::move(h);
}

bool ZvExportMessages::hasHandler()
{
    QMutexLocker lock(&handlerMutex);
    return bool(handler());
}

void ZvExportMessages::setEnding(bool ending)
{
    QMutexLocker lock(&handlerMutex);
    applicationEnding = ending;
}

void ZvExportMessages::show(Kind kind, const QString &title, const QString &text)
{
    // A copy is called after the lock is released, so a handler that calls back into this class
    // does not deadlock.
    Handler h;
    {
        QMutexLocker lock(&handlerMutex);
        if (!applicationEnding)
            h = handler();
    }
    if (h) {
        h(kind, title, text);
        return;
    }
    if (kind == Kind::Warning)
        qCWarning(zvExportLog).noquote() << title + QStringLiteral(": ") + text;
    else
        qCInfo(zvExportLog).noquote() << title + QStringLiteral(": ") + text;
}
