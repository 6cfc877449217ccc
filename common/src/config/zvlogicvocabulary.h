/*
 * Numbers the parts of a logic condition and the player events that skin scripts react to, and
 * declares the maps from these numbers to text. The numbers double as row positions in the tables
 * of zvlogicvocabulary.cpp, so an enum and its table have to grow together, at the end. For most
 * enums one map gives the keyword and another the display name; comparisons add script text, while
 * events have script names only. playerEventFunctionSuffix() builds on the event map and therefore
 * needs it filled.
 */
#pragma once

#include <QMap>
#include <QString>

// Logic blocks (properties, triggers, comparisons, operators) and the player
// events of the skin script. The numbers are stored in skins: never renumber.

enum SkinElementLogicProperty : int {
    // Zero is a real property, not a "none" value, so an unset property needs a marker outside
    // this enum.
    LogicPropertyPosition = 0,
    LogicPropertySize = 1,
    LogicPropertyScaling = 2,
    LogicPropertyAngle = 3,
    LogicPropertyVisible = 4,
    LogicPropertyAlpha = 5,
    LogicPropertyBackgroundColor = 6,
    LogicPropertyBorderColor = 7,
    LogicPropertyBorderRadius = 8,
    LogicPropertyImageBorderRadius = 9,
    LogicPropertyText = 10,
    LogicPropertyTextColor = 11,
    LogicPropertyClonerRepeat = 12,
    LogicPropertyExternalUrl = 13,
    // Shares the keyword "variable" with LogicTriggerVariable (18). Properties and triggers live
    // in separate maps, so each lookup must use the map of its own kind.
    LogicPropertyVariable = 14,
    LogicPropertyPdfFile = 15,
    LogicPropertyTabIndex = 16,
    LogicPropertyCssClasses = 17
};

// Covers 0 to 59 without a gap. A further trigger takes 60 and needs a row at the end of
// logicTriggers; a number without a row has neither keyword nor name.
enum SkinElementLogicTrigger : int {
    LogicTriggerPlayerWidth = 0,
    LogicTriggerPlayerHeight = 1,
    LogicTriggerFullscreen = 2,
    LogicTriggerMouseOver = 3,
    LogicTriggerMouseDown = 4,
    LogicTriggerMouseOverParent = 5,
    LogicTriggerMouseDownParent = 6,
    LogicTriggerPan = 7,
    LogicTriggerTilt = 8,
    LogicTriggerFov = 9,
    LogicTriggerActive = 10,
    LogicTriggerLoading = 11,
    LogicTriggerLoadingTiles = 12,
    LogicTriggerVisited = 13,
    LogicTriggerTags = 14,
    LogicTriggerViewMode = 15,
    LogicTriggerViewState = 16,
    LogicTriggerPolyMode = 17,
    LogicTriggerVariable = 18,
    LogicTriggerIsMobile = 19,
    LogicTriggerAutorotating = 20,
    LogicTriggerProjection = 21,
    LogicTriggerPlayerAspectRatio = 22,
    LogicTriggerHost = 23,
    LogicTriggerIsTour = 24,
    LogicTriggerGyroAvailable = 25,
    LogicTriggerGyro = 26,
    LogicTriggerOs = 27,
    LogicTriggerBrowser = 28,
    LogicTriggerNodeId = 29,
    LogicTriggerPlaceholder = 30,
    LogicTriggerClonerCount = 31,
    LogicTriggerClonerTag = 32,
    LogicTriggerClonerTitle = 33,
    LogicTriggerClonerIndex = 34,
    LogicTriggerVrAvailable = 35,
    LogicTriggerVrActive = 36,
    LogicTriggerHasTouch = 37,
    LogicTriggerHotspotXPos = 38,
    LogicTriggerHotspotYPos = 39,
    LogicTriggerHotspotMargin = 40,
    LogicTriggerHasMap = 41,
    LogicTriggerHasFloorplan = 42,
    LogicTriggerNodeOnFloorplan = 43,
    LogicTriggerLanguage = 44,
    LogicTriggerNodesCount = 45,
    LogicTriggerHasSounds = 46,
    LogicTriggerClonerDescription = 47,
    LogicTriggerBrowserTheme = 48,
    LogicTriggerSoundsPermitted = 49,
    // The keyword of this trigger is "numpoinths", so it cannot be derived from the enumerator's
    // name; take it from logicTriggerMap.
    LogicTriggerNumPointHotspots = 50,
    LogicTriggerNumTranslations = 51,
    LogicTriggerColumn = 52,
    LogicTriggerRow = 53,
    LogicTriggerState = 54,
    LogicTriggerNumColumns = 55,
    LogicTriggerNumRows = 56,
    LogicTriggerNumStates = 57,
    LogicTriggerZoom = 58,
    LogicTriggerHasZoom = 59
};

// Values 0 to 5 have operator signs as script text; from 6 on the script text is a word that needs
// expanding. The order does not pair opposites by a fixed rule: 8 and 9 are end and start, not a
// test and its negation.
enum SkinElementLogicComparison : int {
    LogicComparisonEqual = 0,
    LogicComparisonNotEqual = 1,
    LogicComparisonGreater = 2,
    LogicComparisonGreaterEqual = 3,
    LogicComparisonLower = 4,
    LogicComparisonLowerEqual = 5,
    LogicComparisonContain = 6,
    LogicComparisonNotContain = 7,
    LogicComparisonEndWith = 8,
    LogicComparisonStartWith = 9,
    LogicComparisonRegExp = 10
};

enum SkinElementLogicOperator : int { LogicOperatorAnd = 0, LogicOperatorOr = 1 };

// Numbers from 100 upward are not player events: the script generators use
// them for changes of skin variables.
enum PlayerEvent : int {
    PlayerEventSizeChanged = 0,
    PlayerEventImagesReady = 1,
    PlayerEventTilesReady = 2,
    PlayerEventTilesRequested = 3,
    PlayerEventNodeChanged = 4,
    PlayerEventTimer = 5,
    PlayerEventRepaint = 6,
    PlayerEventFullscreenEnter = 7,
    PlayerEventFullscreenExit = 8,
    PlayerEventBeforeChangeNode = 9,
    PlayerEventChangeNode = 10,
    PlayerEventConfigLoaded = 11,
    PlayerEventPositionChanged = 12,
    PlayerEventProjectionChanged = 13,
    PlayerEventViewModeChanged = 14,
    PlayerEventViewStateChanged = 15,
    PlayerEventPolyModeChanged = 16,
    PlayerEventAutorotateChanged = 17,
    // Has the same script name, "mouseover", as the parent variant 20; 19 and 21 share
    // "mousedown". Only the number tells them apart.
    PlayerEventMouseOver = 18,
    PlayerEventMouseDown = 19,
    PlayerEventMouseOverParent = 20,
    PlayerEventMouseDownParent = 21,
    // Has the same text as PlayerEventChangeNode in playerEventMap. Where the two must differ, use
    // playerEventFunctionSuffix(), which returns "active" for this one.
    PlayerEventActive = 22,
    PlayerEventVideoStarted = 23,
    PlayerEventVideoPaused = 24,
    PlayerEventVideoEnded = 25,
    PlayerEventGyroAvailable = 26,
    PlayerEventGyroChanged = 27,
    PlayerEventClonerChanged = 28,
    PlayerEventDownloadProgress = 29,
    PlayerEventVrChanged = 30,
    PlayerEventChangeVisitedNodes = 31,
    PlayerEventHasTouch = 32,
    PlayerEventActiveHotspotChanged = 33,
    PlayerEventHotspotsUpdated = 34,
    PlayerEventLanguageChanged = 35,
    PlayerEventSoundsPermittedChanged = 36,
    // Start of an open range, not a single event: 101 and higher are used through casts, which the
    // fixed int type allows. New player events must stay below 100.
    PlayerEventVariableFirst = 100
};

// Filled by initConfigMaps() at start-up, read-only afterwards (see zvconfigmaps.h).
extern const QMap<SkinElementLogicProperty, QString> &logicPropertyMap;
// Holds text translated at fill time, so it is for display; comparisons and storage need the
// language-independent keyword from logicPropertyMap.
extern const QMap<SkinElementLogicProperty, QString> &logicPropertyName;
extern const QMap<SkinElementLogicTrigger, QString> &logicTriggerMap;
extern const QMap<SkinElementLogicTrigger, QString> &logicTriggerName;
extern const QMap<PlayerEvent, QString> &playerEventMap;
extern const QMap<SkinElementLogicComparison, QString> &logicComparisonMap;
extern const QMap<SkinElementLogicComparison, QString> &logicComparisonName;
// Text for the generated script. For value 1 it holds "!=", while logicComparisonMap has
// "notequal" and logicComparisonName the not-equal sign.
extern const QMap<SkinElementLogicComparison, QString> &logicComparisonString;
extern const QMap<SkinElementLogicOperator, QString> &logicOperatorMap;
extern const QMap<SkinElementLogicOperator, QString> &logicOperatorName;

// Name suffix of the script function of an event: the event name, except
// "active" for event 22, which shares "changenode" with event 10.
QString playerEventFunctionSuffix(PlayerEvent event);
