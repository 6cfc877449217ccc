#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// Hotspot links and text placeholders: shared by the skin tools and the object
// project. Declared here, empty until the project's start-up routine
// (initObjectConfigMaps) installs them; read-only afterwards, also from the
// preview worker thread. The numbers are stored in files: never renumber.

enum HotspotLinkType : int {
    HotspotLinkUnknown = 0,
    HotspotLinkUrl = 1,
    HotspotLinkImage = 2,
    HotspotLinkInfo = 3,
    HotspotLinkVideo = 4,
    HotspotLinkPdf = 5
};

// Kind of video source of a video link.
enum HotspotLinkSubType : int {
    HotspotLinkSubUnknown = 0,
    HotspotLinkSubVideoFile = 1,
    HotspotLinkSubVideoUrl = 2,
    HotspotLinkSubVideoVimeo = 3,
    HotspotLinkSubVideoYoutube = 4
};

// Text placeholders, written "$(" keyword ")". The values have gaps.
enum Placeholder : int {
    PlaceholderBytesLoaded = 0,
    PlaceholderBytesTotal = 1,
    PlaceholderKiloBytesLoaded = 2,
    PlaceholderKiloBytesTotal = 3,
    PlaceholderPercentLoaded = 4,
    PlaceholderPan = 5,
    PlaceholderTilt = 7,
    PlaceholderFov = 8,
    PlaceholderHotspotTitle = 14,
    PlaceholderHotspotDescription = 15,
    PlaceholderHotspotUrl = 16,
    PlaceholderHotspotTarget = 17,
    PlaceholderHotspotPan = 18,
    PlaceholderHotspotTilt = 19,
    PlaceholderHotspotCustomImage = 25,
    PlaceholderHotspotId = 26,
    PlaceholderHotspotSkinId = 27,
    PlaceholderUserdataTitle = 28,
    PlaceholderUserdataDescription = 29,
    PlaceholderUserdataAuthor = 30,
    PlaceholderUserdataDateTime = 31,
    PlaceholderUserdataCopyright = 32,
    PlaceholderUserdataSource = 33,
    PlaceholderUserdataInformation = 34,
    PlaceholderUserdataComment = 35,
    PlaceholderClonerTag = 58,
    PlaceholderClonerTitle = 59,
    PlaceholderClonerDescription = 61,
    PlaceholderRow = 62,
    PlaceholderColumn = 63,
    PlaceholderState = 64,
    PlaceholderRows = 65,
    PlaceholderColumns = 66,
    PlaceholderStates = 67,
    PlaceholderZoom = 68
};

extern const QMap<Placeholder, QString> &placeholderMap; // value -> keyword
extern const QMap<QString, QString> &placeholderNameMap; // keyword -> description
extern const QMap<HotspotLinkType, QString> &hotspotLinkTypeMap;
extern const QMap<HotspotLinkType, QString> &hotspotLinkTypeName;
extern const QMap<HotspotLinkType, QString> &hotspotLinkTypeTemplateName;
extern const QMap<HotspotLinkSubType, QString> &hotspotLinkSubTypeMap;
extern const QStringList &loadingPlaceholderList;
extern const QStringList &positionPlaceholderList;
extern const QStringList &hotspotsPlaceholderList;
extern const QStringList &userdataPlaceholderList;
extern const QStringList &objectPlaceholderList;
extern const QStringList &hotspotsClonerPlaceholderList;
extern const QStringList &translationsClonerPlaceholderList;

// Everything above, as the project's start-up routine builds it.
struct ZvProjectVocabulary
{
    QMap<Placeholder, QString> placeholderMap;
    QMap<QString, QString> placeholderNameMap;
    QMap<HotspotLinkType, QString> hotspotLinkTypeMap;
    QMap<HotspotLinkType, QString> hotspotLinkTypeName;
    QMap<HotspotLinkType, QString> hotspotLinkTypeTemplateName;
    QMap<HotspotLinkSubType, QString> hotspotLinkSubTypeMap;
    QStringList loadingPlaceholderList;
    QStringList positionPlaceholderList;
    QStringList hotspotsPlaceholderList;
    QStringList userdataPlaceholderList;
    QStringList objectPlaceholderList;
    QStringList hotspotsClonerPlaceholderList;
    QStringList translationsClonerPlaceholderList;
};

// Installs the maps on the GUI thread before any worker reads them. Once they
// are filled a further call changes nothing, so no refill can race a reader.
void zvInstallProjectVocabulary(const ZvProjectVocabulary &vocabulary);
bool zvProjectVocabularyInstalled();
