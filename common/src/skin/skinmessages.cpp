/*
 * Routes messages through one process-wide hook that setHook replaces.
 */
#include "skin/skinmessages.h"

#include "skin/zvskinlog.h"

#include <QDebug>

namespace SkinMessages {

namespace {
// Built on first use, so setHook also works during static initialisation.
Hook &hook()
{
    static Hook instance;
    return instance;
}
} // namespace

void setHook(Hook newHook) { hook() = std::move(newHook); }

void show(Level level, const QString &title, const QString &text)
{
    if (hook()) {
        hook()(level, title, text);
        return;
    }
    qCWarning(zvSkinLog).noquote() << title << ":" << text;
}

} // namespace SkinMessages
