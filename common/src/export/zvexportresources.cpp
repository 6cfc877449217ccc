#include "export/zvexportresources.h"

#include <QtGlobal>

static int registerZvExportResources()
{
    Q_INIT_RESOURCE(templates);
    Q_INIT_RESOURCE(zvthirdparty);
    return 0;
}

void zvExportInitResources()
{
    static const int done = registerZvExportResources();
    Q_UNUSED(done);
}
