#pragma once

#include "config/zvkeywordlookup.h"
#include "config/zvpolygonmode.h"
#include "config/zvprojectvocabulary.h"

#include <QMap>
#include <QString>
#include <QStringList>

// Keyword maps of the project file's enumerations: each value's word in the
// file and, where the interface offers a choice, its translated display name.
// initObjectConfigMaps() fills them once at start-up, after initConfigMaps();
// afterwards they are only read (lookups in zvkeywordlookup.h never insert).
// The numbers and words are stored in project files: never change them.

enum ObjectInputType : int {
    InputTypeImages = 0,
    InputTypeStrip = 1,
    InputTypeQtvr = 2,
    InputTypeSequence = 3,
    InputType3dModel = 4
};

enum ObjectControlType : int { ControlTypeGrabber = 0, ControlTypeAbsolute = 1, ControlTypeJoystick = 2 };

enum ZoomMaxUnit : int { ZoomMaxUnitFactor = 0, ZoomMaxUnitPixels = 1 };

enum QtvrAutoPlayType : int { AutoPlayOff = 0, AutoPlayRotate = 1, AutoPlayPingPong = 2, AutoPlayRotateOnce = 3 };

enum HotspotItemType : int { HotspotItemArea = 0, HotspotItemPoint = 1, HotspotItemPoly = 2 };

enum FlashScalingType : int {
    FlashScalingNo = 0,
    FlashScalingStage = 1,
    FlashScalingNoBorder = 2,
    FlashScalingExact = 3,
    FlashScalingShowAll = 4
};

enum HtmlScalingType : int {
    HtmlScalingNo = 0,
    HtmlScalingMin = 1,
    HtmlScalingMax = 2,
    HtmlScalingHorizontal = 3,
    HtmlScalingVertical = 4
};

enum ObjectGuideUnit : int { GuideUnitPixels = 0, GuideUnitPercent = 1 };

// Preview picture of an output while its images load; also the key of the
// export cache. Its words have their own rule and no map (previewTypeFromWord).
enum PreviewType : int { PreviewNone = 0, PreviewGrayscale = 1, PreviewColor = 2, PreviewSepia = 3 };

extern const QMap<ObjectInputType, QString> &objectInputTypeMap;
extern const QMap<ObjectInputType, QString> &objectInputTypeName;
extern const QMap<ObjectControlType, QString> &objectControlTypeMap;
extern const QMap<ObjectControlType, QString> &objectControlTypeName;
extern const QMap<ZoomMaxUnit, QString> &zoomMaxUnitMap;
extern const QMap<QtvrAutoPlayType, QString> &qtvrAutoPlayTypeMap;
extern const QMap<QtvrAutoPlayType, QString> &qtvrAutoPlayTypeName;
extern const QMap<HotspotItemType, QString> &hotspotItemTypeMap;
extern const QMap<FlashScalingType, QString> &flashScalingTypeMap;
extern const QMap<HtmlScalingType, QString> &htmlScalingTypeMap;
extern const QMap<HtmlScalingType, QString> &htmlScalingTypeName;
extern const QMap<ObjectGuideUnit, QString> &objectGuideUnitMap;
extern const QMap<ObjectGuideUnit, QString> &objectGuideUnitName;

// Fills every map above and the hotspot-link and placeholder maps of
// zvprojectvocabulary.h. Once filled, a further call changes nothing.
void initObjectConfigMaps();

// "none", "grayscale", "color", "sepia"; empty for any other value.
QString previewTypeWord(PreviewType type);
// Exactly one of the four words gives its value; empty text grayscale; anything else none.
PreviewType previewTypeFromWord(const QString &word);
