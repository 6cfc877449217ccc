/*
 * Registers the compiled-in turntables resource bundle on the first call.
 */
#include "capture/zvturntablescripts.h"

#include <QtGlobal>

static void initTurntableResources() { Q_INIT_RESOURCE(turntables); }

void zvTurntableScriptsInitResources()
{
    // Static initialisation runs once, even with concurrent callers.
    static const bool once = (initTurntableResources(), true);
    Q_UNUSED(once);
}
