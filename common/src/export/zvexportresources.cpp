/*
 * Registers the embedded resources; a function-local static makes repeated calls register them
 * just once.
 */
#include "export/zvexportresources.h"

#include "weblibs/zvweblibs.h"

#include <QtGlobal>

static int registerZvExportResources()
{
    Q_INIT_RESOURCE(templates);
    zvWebLibsInitResources();
    return 0;
}

void zvExportInitResources()
{
    static const int done = registerZvExportResources();
    Q_UNUSED(done);
}
