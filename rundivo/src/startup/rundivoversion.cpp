/*
 * Holds the product's name and version as fixed strings and joins them.
 */
#include "startup/rundivoversion.h"

QString rundivoProductName() { return QStringLiteral("Rundivo"); }

QString rundivoProductVersion() { return QStringLiteral("4.0beta"); }

QString getAppNameVersion() { return QStringLiteral("%1 %2").arg(rundivoProductName(), rundivoProductVersion()); }
