#pragma once

// The keyword maps of the skin vocabulary: every enumeration's file keyword,
// display name and, for some, CSS or script text.
//
// initConfigMaps() fills them on the GUI thread during start-up, after the
// translators are installed (display names are translated once, then). Later
// they are only read, also from the preview worker thread, without a lock.
// That is safe only because nothing writes them afterwards: the maps are
// exposed as const references, and lookups (zvkeywordlookup.h) never insert.

#include "config/zvactionvocabulary.h"
#include "config/zvelementvocabulary.h"
#include "config/zvkeywordlookup.h"
#include "config/zvlogicvocabulary.h"
#include "config/zvprojectvocabulary.h"
#include "config/zvvariablevocabulary.h"

// Fills all maps. Running it again yields the same maps.
void initConfigMaps();
