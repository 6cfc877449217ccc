#pragma once

#include <QMap>
#include <QString>

// How an output shows its polygon hotspots. Stored in project files and compared by skin
// conditions ("Poly Mode"): never renumber.
enum PolygonViewMode : int {
    PolygonModeDisabled = -1,
    PolygonModeHidden = 0,
    PolygonModeVisible = 1,
    PolygonModeShowOne = 2,
    PolygonModeShowAll = 3
};

extern const QMap<PolygonViewMode, QString> &polygonModeMap;  // value -> word in the project file
extern const QMap<PolygonViewMode, QString> &polygonModeName; // value -> display name

// Fills both maps once, translated at that moment; a further call changes nothing, so readers
// on worker threads never see a refill. initConfigMaps() and initObjectConfigMaps() call it.
void zvFillPolygonModeVocabulary();
