#include "config/zvconfigmaps.h"

#include "config/zvconfigmapsfill_p.h"
#include "config/zvpolygonmode.h"

void initConfigMaps()
{
    // Order of the vocabularies as the file formats were grown; each family
    // builds its maps afresh, so a second run gives the same maps.
    zvFillVariableVocabulary();
    zvFillActionVocabulary();
    zvFillLogicVocabulary();
    zvFillElementVocabulary();
    zvFillPolygonModeVocabulary();
}
