/*
 * Fixes the numbers of four enumerations: action types, the events that set actions off, modifier
 * types and the quantities that drive modifiers. The extern maps connect these numbers with texts,
 * and actionTypeMap alone can hold more than one text for a number. Action types fall into two
 * ranges: 0 to 95 for current ones and 1000 to 1014 for legacy ones. A legacy type has to pass
 * through legacyActionModifier(), which splits it into a modifier type and a modifier source. The
 * maps have content only once initConfigMaps() has run, so text lookups must come after it.
 */
#pragma once

#include <QMap>
#include <QMultiMap>
#include <QString>

// Actions and modifiers of skin elements. The numbers are stored in skins:
// never renumber.

enum SkinElementActionType : int {
    // Zero is the neutral value in all four enumerations, so a value-initialised variable means
    // none. The fixed underlying type int also makes it well defined to hold a number without an
    // enumerator, so a switch over the type needs a path for unlisted values.
    ActionTypeNone = 0,
    ActionTypePanLeft = 1,
    ActionTypePanRight = 2,
    ActionTypeTiltUp = 3,
    ActionTypeTiltDown = 4,
    ActionTypeZoomIn = 5,
    ActionTypeZoomOut = 6,
    ActionTypeGotoUrl = 7,
    ActionTypeGotoNext = 8,
    ActionTypeHome = 9,
    ActionTypeMoveHome = 10,
    ActionTypeSetView = 11,
    ActionTypeMoveTo = 12,
    ActionTypeToggleFullscreen = 13,
    ActionTypeEnterFullscreen = 14,
    ActionTypeExitFullscreen = 15,
    ActionTypeSetPosition = 16,
    ActionTypeChangePosition = 17,
    ActionTypeTogglePosition = 18,
    ActionTypeSetRelativePosition = 19,
    ActionTypeChangeRelativePosition = 20,
    ActionTypeScrollIntoView = 21,
    ActionTypeSetRotation = 22,
    ActionTypeChangeRotation = 23,
    ActionTypeToggleRotation = 24,
    ActionTypeStartAutorotate = 25,
    ActionTypeStopAutorotate = 26,
    ActionTypeToggleAutorotate = 27,
    ActionTypeSetScale = 28,
    ActionTypeChangeScale = 29,
    ActionTypeToggleScale = 30,
    ActionTypeSetAlpha = 31,
    ActionTypeChangeAlpha = 32,
    ActionTypeToggleAlpha = 33,
    ActionTypeHide = 34,
    ActionTypeShow = 35,
    ActionTypePlay = 36,
    ActionTypeStop = 37,
    ActionTypePause = 38,
    ActionTypeForward = 39,
    ActionTypeRewind = 40,
    ActionTypeStepForward = 41,
    ActionTypeStepBackward = 42,
    ActionTypeToggleVisible = 43,
    ActionTypeTriggerClick = 44,
    ActionTypeSetText = 45,
    ActionTypePlaySound = 46,
    ActionTypeStopSound = 47,
    ActionTypePauseSound = 48,
    ActionTypePlayPauseSound = 49,
    ActionTypeActivateSound = 50,
    ActionTypeSeekSound = 51,
    ActionTypeMediaVisibility = 52,
    ActionTypeMediaSpeed = 53,
    ActionTypeSetVolume = 54,
    ActionTypeChangeVolume = 55,
    ActionTypeMute = 56,
    ActionTypeUnmute = 57,
    ActionTypeToggleMuted = 58,
    ActionTypeChangeViewState = 59,
    ActionTypeChangeViewerMode = 60,
    ActionTypeChangePolygonMode = 61,
    ActionTypeSetVariableValue = 62,
    // Numbers do not follow subject groups: this sound action is 63 while the other sound actions
    // are 46 to 51. Compare with the enumerators one by one, not with a range.
    ActionTypePlayStopSound = 63,
    ActionTypeChangeProjection = 64,
    ActionTypeStartAnimation = 65,
    ActionTypeLensflares = 66,
    ActionTypeChangePolygonColor = 67,
    ActionTypeChangeMap = 68,
    ActionTypeMapZoomIn = 69,
    ActionTypeMapZoomOut = 70,
    ActionTypeMapZoomBounds = 71,
    ActionTypeCenterNode = 72,
    ActionTypeMapSetFilter = 73,
    ActionTypeMapSetLayer = 74,
    ActionTypeTransition = 75,
    ActionTypeGyro = 76,
    ActionTypeScrollBy = 77,
    ActionTypeEnterVr = 78,
    ActionTypeExitVr = 79,
    ActionTypeToggleVr = 80,
    ActionTypeAdd = 81,
    ActionTypeRemove = 82,
    ActionTypeSetSize = 83,
    ActionTypeChangeSize = 84,
    ActionTypeChangeLanguage = 85,
    ActionTypeSetAutorotateFilter = 86,
    ActionTypeSetZIndex = 87,
    ActionTypeMapSetZoom = 88,
    ActionTypeResumeAnimation = 89,
    ActionTypePauseAutorotate = 90,
    ActionTypeResumeAutorotate = 91,
    ActionTypeStartAutoplay = 92,
    ActionTypeVrSkinVisibility = 93,
    ActionTypeMargin = 94,
    // Highest current number. A further type takes 96 or above and has to stay below 1000, where
    // the legacy range starts.
    ActionTypeSetZoom = 95,

    // Legacy types of older skins: read, turned into modifiers, never written.
    ActionTypeLegacyFirst = 1000,
    // Shares 1000 with ActionTypeLegacyFirst, as ActionTypeMoveYFov shares 1014 with
    // ActionTypeLegacyLast. The two bounds serve range tests; using a bound and its twin as case
    // labels in one switch does not compile.
    ActionTypeRotatePan = 1000,
    ActionTypeRotateTilt = 1001,
    ActionTypeRotateFov = 1002,
    // From here X and Y alternate within pan, tilt and fov. ActionTypeScaleYTilt, for example, is
    // 1003 + 2 * 1 + 1 = 1006, and the move types repeat the pattern from 1009.
    ActionTypeScaleXPan = 1003,
    ActionTypeScaleYPan = 1004,
    ActionTypeScaleXTilt = 1005,
    ActionTypeScaleYTilt = 1006,
    ActionTypeScaleXFov = 1007,
    ActionTypeScaleYFov = 1008,
    ActionTypeMoveXPan = 1009,
    ActionTypeMoveYPan = 1010,
    ActionTypeMoveXTilt = 1011,
    ActionTypeMoveYTilt = 1012,
    ActionTypeMoveXFov = 1013,
    ActionTypeMoveYFov = 1014,
    ActionTypeLegacyLast = 1014
};

// These numbers overlap with those of the action types: 15 is ActionSourceEnterFullscreen here but
// ActionTypeExitFullscreen there. The enumerations are unscoped and convert to int silently, so
// keep the two apart when passing plain numbers.
enum SkinElementActionSource : int {
    ActionSourceNone = 0,
    ActionSourceInit = 1,
    ActionSourceViewerInit = 2,
    ActionSourceClick = 3,
    ActionSourceDoubleClick = 4,
    ActionSourcePressed = 5,
    ActionSourceMouseDown = 6,
    ActionSourceMouseUp = 7,
    ActionSourceEnter = 8,
    ActionSourceLeave = 9,
    ActionSourceOver = 10,
    ActionSourceLoaded = 11,
    ActionSourceReload = 12,
    ActionSourceLoadedLevels = 13,
    ActionSourceReloadLevels = 14,
    ActionSourceEnterFullscreen = 15,
    ActionSourceExitFullscreen = 16,
    ActionSourceActivate = 17,
    ActionSourceDeactivate = 18,
    ActionSourceVariableChanged = 19,
    ActionSourceNodeChanged = 20,
    ActionSourceMediaEnded = 21,
    ActionSourcePlayerStateChanged = 22,
    ActionSourceEnterVr = 23,
    ActionSourceExitVr = 24,
    ActionSourcePlayerClick = 25,
    ActionSourcePlayerDoubleClick = 26,
    ActionSourcePlayerDown = 27,
    ActionSourcePlayerUp = 28
};

// Scaling has a joint form and one form for each axis, three distinct types. The legacy actions
// name an axis in each scale type, so none of them is called plain scale.
enum SkinElementModifierType : int {
    ModifierTypeNone = 0,
    ModifierTypeRotate = 1,
    ModifierTypeScale = 2,
    ModifierTypeScaleX = 3,
    ModifierTypeScaleY = 4,
    ModifierTypeMoveX = 5,
    ModifierTypeMoveY = 6
};

// Some inputs come both plain and as a function of the same quantity, such as pan and its cosine,
// and each form has its own number.
enum SkinElementModifierSource : int {
    ModifierSourceNone = 0,
    ModifierSourcePan = 1,
    ModifierSourcePanNorth = 2,
    ModifierSourceCosPan = 3,
    ModifierSourceTilt = 4,
    ModifierSourceCosTilt = 5,
    ModifierSourceFov = 6,
    ModifierSourceTanFov = 7,
    ModifierSourceInvTanFov = 8,
    ModifierSourceMouseX = 9,
    ModifierSourceMouseY = 10,
    ModifierSourceLoading = 11,
    ModifierSourceRoll = 12
};

// Filled by initConfigMaps() at start-up, read-only afterwards (see zvconfigmaps.h).
// Several keywords for some action types: lookups go through zvMapText/zvMapValue.
extern const QMultiMap<SkinElementActionType, QString> &actionTypeMap;
// A QMap, so one text for each type, unlike the multimap above: a display name needs no choice
// between several entries.
extern const QMap<SkinElementActionType, QString> &actionTypeName;
extern const QMap<SkinElementActionSource, QString> &actionSourceMap;
extern const QMap<SkinElementActionSource, QString> &actionSourceName;
// Modifier types and sources have just this one map each here, without a companion map of names as
// the actions have.
extern const QMap<SkinElementModifierType, QString> &modifierTypeMap;
extern const QMap<SkinElementModifierSource, QString> &modifierSourceMap;

// The modifier that replaces an action of a legacy type (1000 to 1014); false
// for any other type.
bool legacyActionModifier(SkinElementActionType type, SkinElementModifierType *modifierType,
                          SkinElementModifierSource *modifierSource);
