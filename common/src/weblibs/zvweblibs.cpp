/*
 * Registers the zvthirdparty resource once, however often the function is called.
 */
#include "weblibs/zvweblibs.h"

#include <QtGlobal>

static int registerZvWebLibsResources()
{
    Q_INIT_RESOURCE(zvthirdparty);
    return 0;
}

void zvWebLibsInitResources()
{
    static const int done = registerZvWebLibsResources();
    Q_UNUSED(done);
}
