/*
 * Holds the one language code shared by the whole program. Being a global QString, it must not be
 * read from the constructors of globals in other files.
 */
#include "app/core/zvlanguage.h"

QString currentLanguage = QStringLiteral("en");
