/*
 * Registers the zvskincomponents Qt resource on the first call; further calls do nothing.
 */
#include "toolbox/builtin/zvbuiltincomponents.h"

#include <QtGlobal>

static int registerZvBuiltInComponents()
{
    Q_INIT_RESOURCE(zvskincomponents);
    return 0;
}

void zvBuiltInComponentsInitResources()
{
    static const int done = registerZvBuiltInComponents();
    Q_UNUSED(done);
}
