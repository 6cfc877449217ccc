/*
 * Numbers the choices a skin element can hold and the player environments that logic can test, and
 * declares the maps that turn such a number into text. Code holding an enum value looks it up in a
 * map keyed by that enum; zvMapText() and zvMapValue() cover the two directions. Until
 * initConfigMaps() has run the maps have nothing to offer, so lookups give an empty string or the
 * fallback. A new value needs a new number and an entry in each map keyed by its enum, or its text
 * stays empty.
 */
#pragma once

#include <QMap>
#include <QString>

// Settings of skin elements and the player environment that skin logic can
// test. The numbers are stored in skins: never renumber.

enum SkinElementType : int {
    // Zero is also what a value-initialized SkinElementType holds. The fixed int type keeps a cast
    // of an unlisted number well defined: SkinElementType(23) equals none of these names, and
    // value() returns an empty string for it if the map has no such key.
    ElementTypeNone = 0,
    ElementTypeElement = 1,
    ElementTypeResizeable = 2,
    ElementTypeImage = 3,
    ElementTypeButton = 4,
    ElementTypeNodeImage = 5,
    ElementTypeMap = 6,
    ElementTypeRectangle = 7,
    ElementTypeText = 8,
    ElementTypeContainer = 9,
    ElementTypeScrollArea = 10,
    ElementTypeTimer = 11,
    ElementTypeHotspot = 12,
    ElementTypeSvg = 13,
    ElementTypeSwf = 14,
    ElementTypeExternal = 15,
    ElementTypeMark = 16,
    ElementTypeCloner = 17,
    ElementTypeVideo = 18,
    ElementTypeSeekbar = 19,
    ElementTypePdf = 20,
    ElementTypeLottie = 21,
    ElementTypeCode = 22
};

enum SkinElementUnit : int {
    ElementUnitPixels = 0,
    ElementUnitPercent = 1,
    ElementUnitRows = 2,
    ElementUnitColumns = 3,
    ElementUnitRawCss = 4,
    ElementUnitAuto = 5
};

// Three states, so a bool cannot carry this setting: converting Auto (2) to bool and back would
// give Yes (1).
enum SkinElementScrollbar : int { ElementScrollbarNo = 0, ElementScrollbarYes = 1, ElementScrollbarAuto = 2 };

enum SkinElementScaling : int {
    ElementScalingNone = 0,
    ElementScalingMin = 1,
    ElementScalingMax = 2,
    ElementScalingHorizontal = 3,
    ElementScalingVertical = 4,
    ElementScalingFill = 5
};

enum SkinElementDirection : int {
    ElementDirectionHorizontal = 0,
    ElementDirectionVertical = 1,
    ElementDirectionSingleRow = 2,
    ElementDirectionSingleColumn = 3
};

enum SkinElementTimerType : int {
    ElementTimerTypeLoaded = 0,
    ElementTimerTypeInit = 1,
    ElementTimerTypeInactivePlayer = 2,
    ElementTimerTypeManual = 3
};

enum SkinElementTextWeight : int {
    ElementTextWeightNormal = 0,
    ElementTextWeightBold = 1,
    ElementTextWeightBolder = 2,
    ElementTextWeightLighter = 3,
    // From here to 900 the number is weight / 100 + 3, not the weight itself: 400 is stored as 4 +
    // 3 = 7. Normal (0) and 400 (7) compare unequal although CSS treats them as the same weight;
    // the same holds for Bold (1) and 700 (10).
    ElementTextWeight100 = 4,
    ElementTextWeight200 = 5,
    ElementTextWeight300 = 6,
    ElementTextWeight400 = 7,
    ElementTextWeight500 = 8,
    ElementTextWeight600 = 9,
    ElementTextWeight700 = 10,
    ElementTextWeight800 = 11,
    ElementTextWeight900 = 12,
    ElementTextWeightInherit = 13
};

enum SkinElementTimerRepeat : int { ElementTimerRepeatOneShot = 0, ElementTimerRepeatToggle = 1 };

enum SkinElementVideoType : int {
    ElementVideoTypeFile = 0,
    ElementVideoTypeUrl = 1,
    ElementVideoTypeYoutube = 2,
    ElementVideoTypeVimeo = 3
};

enum SkinElementClonerSource : int {
    ElementClonerSourceNodes = 0,
    ElementClonerSourceTable = 1,
    ElementClonerSourceTranslations = 2,
    ElementClonerSourceHotspots = 3,
    ElementClonerSourceFloorplans = 4
};

enum SkinElementMapPinOrder : int {
    ElementMapPinOrderTourBrowser = 0,
    ElementMapPinOrderTopBottom = 1,
    ElementMapPinOrderBottomTop = 2,
    ElementMapPinOrderLeftRight = 3,
    ElementMapPinOrderRightLeft = 4
};

enum SkinElementNodeImageView : int {
    ElementNodeImageViewDefault = 0,
    ElementNodeImageViewTarget = 1,
    ElementNodeImageViewSpecific = 2
};

enum SkinElementLottieHoverAction : int {
    ElementLottieHoverNone = 0,
    ElementLottieHoverPlayOnce = 1,
    ElementLottieHoverPlayLoop = 2,
    ElementLottieHoverPlayOnceAndBack = 3
};

enum AnimationTimingFunction : int {
    AnimationTimingEaseOut = 0,
    AnimationTimingEaseInOut = 1,
    AnimationTimingEaseOutBack = 2,
    AnimationTimingLinear = 3
};

enum MapGoogleDefault : int {
    MapGoogleDefaultRoadmap = 0,
    MapGoogleDefaultHybrid = 1,
    MapGoogleDefaultSatellite = 2,
    MapGoogleDefaultTerrain = 3
};

// Auto sits apart at 99, so code that counts upward from 0 does not reach it; its map entries have
// to be inserted by explicit value.
enum MapApi : int { MapApiGoogle = 0, MapApiLeaflet = 1, MapApiAuto = 99 };

// The iPad has a number of its own, so a comparison with OperatingSystemIos (4) is false for
// OperatingSystemIpad (6).
enum OperatingSystem : int {
    OperatingSystemUnknown = 0,
    OperatingSystemWindows = 1,
    OperatingSystemMacOs = 2,
    OperatingSystemLinux = 3,
    OperatingSystemIos = 4,
    OperatingSystemAndroid = 5,
    OperatingSystemIpad = 6
};

enum Browser : int {
    BrowserUnknown = 0,
    BrowserChrome = 1,
    BrowserFirefox = 2,
    BrowserSafari = 3,
    BrowserEdge = 4,
    BrowserIe = 5,
    BrowserOculus = 6
};

// There is no "unknown" here, unlike in Browser and OperatingSystem: a zeroed value reads as the
// light theme.
enum BrowserTheme : int { BrowserThemeLight = 0, BrowserThemeDark = 1 };

// Zero is a real warning (ID not unique), so "no warning" cannot be expressed as 0 or as a
// default-constructed value.
enum SkinElementWarning : int {
    ElementWarningIdNotUnique = 0,
    ElementWarningInvalidActionTarget = 1,
    ElementWarningInvalidSetVariable = 2,
    ElementWarningInvalidActionVariable = 3,
    ElementWarningInvalidActionFilterVariable = 4,
    ElementWarningInvalidLogicVariable = 5,
    ElementWarningInvalidCloneNormal = 6,
    ElementWarningInvalidCloneActive = 7,
    ElementWarningInvalidCloneMarker = 8,
    ElementWarningMissingVideoFile = 9,
    ElementWarningMissingPosterframeFile = 10,
    ElementWarningMissingPdfFile = 11
};

enum SkinElementCursor : int {
    ElementCursorNone = 0,
    ElementCursorDefault = 1,
    ElementCursorPointer = 2,
    ElementCursorInherit = 3
};

// Filled by initConfigMaps() at start-up, read-only afterwards (see zvconfigmaps.h).
extern const QMap<SkinElementType, QString> &elementTypeMap;
// Being a const reference, it offers no insert(), and operator[] picks the const overload, which
// returns an empty string for a missing key instead of adding one.
extern const QMap<SkinElementUnit, QString> &elementUnitMap;
extern const QMap<SkinElementScrollbar, QString> &elementScrollbarMap;
extern const QMap<SkinElementScaling, QString> &elementScalingMap;
extern const QMap<SkinElementDirection, QString> &elementDirectionMap;
extern const QMap<SkinElementTimerType, QString> &elementTimerTypeMap;
extern const QMap<SkinElementTextWeight, QString> &elementTextWeightMap;
extern const QMap<SkinElementTimerRepeat, QString> &elementTimerRepeatMap;
extern const QMap<SkinElementVideoType, QString> &elementVideoTypeMap;
extern const QMap<SkinElementVideoType, QString> &elementVideoTypeName;
// Third map with the video type as key, so a new type needs entries here as well as in the two
// maps above.
extern const QMap<SkinElementVideoType, QString> &videoTypeSkinId;
extern const QMap<SkinElementClonerSource, QString> &elementClonerSourceMap;
extern const QMap<SkinElementClonerSource, QString> &elementClonerSourceName;
extern const QMap<SkinElementMapPinOrder, QString> &elementMapPinOrderMap;
extern const QMap<SkinElementMapPinOrder, QString> &elementMapPinOrderName;
extern const QMap<SkinElementNodeImageView, QString> &elementNodeImageViewMap;
extern const QMap<SkinElementNodeImageView, QString> &elementNodeImageViewName;
extern const QMap<SkinElementLottieHoverAction, QString> &elementLottieHoverActionMap;
extern const QMap<SkinElementLottieHoverAction, QString> &elementLottieHoverActionName;
extern const QMap<AnimationTimingFunction, QString> &animationTimingFunctionName;
extern const QMap<MapGoogleDefault, QString> &mapGoogleDefaultMap;
extern const QMap<MapGoogleDefault, QString> &mapGoogleDefaultName;
extern const QMap<MapApi, QString> &mapApiMap;
extern const QMap<MapApi, QString> &mapApiName;
extern const QMap<OperatingSystem, QString> &operatingSystemMap;
extern const QMap<OperatingSystem, QString> &operatingSystemName;
extern const QMap<Browser, QString> &browserMap;
extern const QMap<Browser, QString> &browserName;
extern const QMap<BrowserTheme, QString> &browserThemeMap;
extern const QMap<BrowserTheme, QString> &browserThemeName;
// value() returns 0 for a key that is not listed, so 0 has to be read as "no mapping".
extern const QMap<int, int> &mapKeyCode;     // Qt key code -> browser key code
extern const QMap<int, QString> &mapKeyText; // Qt key code -> browser key name
extern const QMap<SkinElementWarning, QString> &elementWarningName;
// Second set of texts for the same warning numbers; the caller has to choose between this map and
// elementWarningName.
extern const QMap<SkinElementWarning, QString> &variableWarningName;
extern const QMap<SkinElementCursor, QString> &elementCursorMap;
extern const QMap<SkinElementCursor, QString> &elementCursorName;
