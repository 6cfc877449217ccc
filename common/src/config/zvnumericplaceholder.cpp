/*
 * Recognizes numeric placeholders by one prefix and five exact names; other text, including an
 * empty string, gives false.
 */
#include "config/zvnumericplaceholder.h"

bool numericPlaceholder(const QString &placeholder)
{
    // Case matters: "$(hdg)" fails this test and is therefore listed below.
    if (placeholder.startsWith(QLatin1String("$(hD")))
        return true;
    return placeholder == QLatin1String("$(alt)") || placeholder == QLatin1String("$(altf)") ||
           placeholder == QLatin1String("$(hdg)") || placeholder == QLatin1String("$(hap)") ||
           placeholder == QLatin1String("$(hat)");
}
