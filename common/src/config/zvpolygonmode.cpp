/*
 * Fills two maps from one table, for the project-file word and the translated name of each polygon
 * mode, and exposes them read-only.
 */
#include "config/zvpolygonmode.h"

#include <QCoreApplication>

namespace {

QMap<PolygonViewMode, QString> s_polygonModeMap;
QMap<PolygonViewMode, QString> s_polygonModeName;

struct Entry
{
    // Stored explicitly because the modes start at -1, so a row's position is not its value:
    // "hidden" is row 1 but value 0.
    PolygonViewMode value;
    const char *word;
    const char *name;
};

const Entry polygonModes[] = {
    { PolygonModeDisabled, "disabled", QT_TRANSLATE_NOOP("PolygonViewMode", "Disabled") },
    { PolygonModeHidden, "hidden", QT_TRANSLATE_NOOP("PolygonViewMode", "Always Hidden") },
    { PolygonModeVisible, "visible", QT_TRANSLATE_NOOP("PolygonViewMode", "Always Visible") },
    { PolygonModeShowOne, "showone", QT_TRANSLATE_NOOP("PolygonViewMode", "Show Current") },
    { PolygonModeShowAll, "showall", QT_TRANSLATE_NOOP("PolygonViewMode", "Show All") },
};

} // namespace

const QMap<PolygonViewMode, QString> &polygonModeMap = s_polygonModeMap;
const QMap<PolygonViewMode, QString> &polygonModeName = s_polygonModeName;

void zvFillPolygonModeVocabulary()
{
    // Testing one map is enough, since both are filled together in the loop below.
    if (!s_polygonModeMap.isEmpty())
        return;
    for (const Entry &entry : polygonModes) {
        s_polygonModeMap.insert(entry.value, QString::fromLatin1(entry.word));
        // The context must match the one in the table, or the lookup finds no translation and
        // returns the source text.
        s_polygonModeName.insert(entry.value, QCoreApplication::translate("PolygonViewMode", entry.name));
    }
}
