#pragma once

#include <QString>

// "Rundivo", the product's display name.
QString rundivoProductName();
// "4.0beta", the version the settings store, the update check and the title bar name.
QString rundivoProductVersion();
// "Rundivo 4.0beta": the product's name with its version.
QString getAppNameVersion();
