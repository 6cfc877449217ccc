/*
 * Gives every kind of project edit an integer code, and joins that code to a command class to form
 * one id for merging undo commands. The property enums number the settings within one class, so
 * the same number recurs from enum to enum. ProjectUndoClass tells those apart, and
 * zvProjectMergeId combines the two. The shared-pointer aliases name the project types without
 * needing their definitions.
 */
#pragma once

#include <QList>
#include <QSharedPointer>

// Forward declarations are enough for the aliases below; code that creates or dereferences one of
// these objects needs its full definition.
class ZvObjectElement;
class ZvObjectImage;
class ZvObjectProject;

using ZvObjectProjectSPtr = QSharedPointer<ZvObjectProject>;
using ZvObjectImageSPtr = QSharedPointer<ZvObjectImage>;
using ZvObjectImages = QList<ZvObjectImageSPtr>;
using ZvObjectElementSPtr = QSharedPointer<ZvObjectElement>;

// The one setting an edit changed. 0: nothing changed, never pushed. A command
// that merges forms its merge id from its class and this code.
enum InputProperty : int {
    InputNone = 0,
    InputDimensions = 1,
    InputColumns = 2,
    InputRows = 3,
    InputStates = 4,
    InputUnused = 5,
    InputType = 6,
    InputBasePath = 7,
    InputSequencePattern = 8,
    InputModelFile = 9
};

// Width and height have codes of their own, so their ids differ: 2006 for CropWidth and 2007 for
// CropHeight.
enum CropProperty : int {
    CropNone = 0,
    CropEnable = 1,
    CropKeyboard = 2,
    CropMouse = 3,
    CropX = 4,
    CropY = 5,
    CropWidth = 6,
    CropHeight = 7,
    CropOrientation = 8,
    CropBackgroundColor = 9,
    CropBackgroundTransparent = 10,
    CropReset = 11,
    CropAuto = 12
};

// These numbers overlap those of CropProperty; only the class separates them, as LevelsEnable
// gives 3001 where CropEnable gives 2001.
enum LevelsProperty : int {
    LevelsNone = 0,
    LevelsEnable = 1,
    LevelsBlackPoint = 2,
    LevelsGamma = 3,
    LevelsWhitePoint = 4,
    LevelsTemperature = 5,
    LevelsTint = 6,
    LevelsNeutralColor = 7,
    LevelsReset = 8
};

enum SharpenProperty : int {
    SharpenNone = 0,
    SharpenEnable = 1,
    SharpenAmount = 2,
    SharpenRadius = 3,
    SharpenThreshold = 4,
    SharpenReset = 5
};

enum MasksProperty : int {
    MasksNone = 0,
    MasksEnable = 1,
    MasksFeather = 2,
    MasksColor = 3,
    MasksTop = 4,
    MasksBottom = 5,
    MasksLeft = 6,
    MasksRight = 7
};

// Each axis counts as a separate setting: a move along X gives 8001 and one along Y gives 8002, so
// the two ids never match.
enum Transform3DProperty : int {
    Transform3DNone = 0,
    Transform3DTranslationX = 1,
    Transform3DTranslationY = 2,
    Transform3DTranslationZ = 3,
    Transform3DRotationX = 4,
    Transform3DRotationY = 5,
    Transform3DRotationZ = 6,
    Transform3DScale = 7
};

enum ViewingParametersProperty : int {
    VpNone = 0,
    VpDefaultView = 1,
    VpStartColumn = 2,
    VpStartRow = 3,
    VpStartState = 4,
    VpAllowZoom = 5,
    VpZoomDefault = 6,
    VpZoomMaxUnit = 7,
    VpZoomMax = 8,
    VpCenterX = 9,
    VpCenterY = 10,
    VpAutoMoveMode = 11,
    VpPanMin = 12,
    VpPanMax = 13,
    VpTiltMin = 14,
    VpTiltMax = 15,
    VpControlType = 16,
    VpWrapHorizontal = 17,
    VpReverseHorizontal = 18,
    VpWrapVertical = 19,
    VpReverseVertical = 20,
    VpSwapVerticalHorizontal = 21
};

// The numbering has gaps, and every value is written out, so adding or removing a name does not
// shift the others. Adding a polygon (10017) and changing one (10018) give different ids.
enum ObjectElementProperty : int {
    ElementNone = 0,
    ElementId = 3,
    ElementSkinId = 4,
    ElementTitle = 5,
    ElementDescription = 6,
    ElementLinkType = 7,
    ElementUrl = 8,
    ElementTarget = 9,
    ElementReuseColumn = 10,
    ElementReuseRow = 11,
    ElementReuseState = 12,
    ElementCustomImage = 13,
    ElementWidth = 14,
    ElementHeight = 15,
    ElementPolygons = 16,
    ElementPolygonAdded = 17,
    ElementPolygonChanged = 18,
    ElementPosition = 19,
    ElementUseDefaultColor = 20,
    ElementBackgroundColor = 21,
    ElementBorderColor = 22,
    ElementCustomProperty = 23,
    ElementMaskReuseColumn = 28,
    ElementMaskReuseRow = 29,
    ElementMaskReuseState = 30,
    ElementMaskPoints = 32
};

// Codes 0 to 76; the names cover the ones edits send.
enum ObjectOutputProperty : int {
    OutputNone = 0,
    OutputFilenames = 1,
    OutputQuality = 2,
    OutputTileWidth = 3,
    OutputTileWidthAuto = 4,
    OutputImageFormat = 5,
    OutputImagePath = 6,
    OutputPreloadImages = 7,
    OutputSkinFile = 8,
    OutputSkinConfiguration = 9,
    OutputTileLevels = 12,
    OutputLevelTileEnabled = 13,
    OutputLevelTileSize = 14,
    OutputLevelTileFilename = 15,
    OutputMenuLinks = 19,
    OutputAutoplay = 21,
    OutputAutoplaySpeed = 22,
    OutputAutoplayDelay = 23,
    OutputHotspotTextEnabled = 24,
    OutputHotspotTextBorderRadius = 34,
    OutputHotspotStyleViewMode = 35,
    OutputHotspotStyleBorderColor = 37,
    OutputSensitivity = 38,
    OutputFullscreenContext = 47,
    OutputHtmlEnabled = 48,
    OutputWindowWidth = 49,
    OutputWindowHeight = 50,
    OutputHtmlTemplate = 51,
    OutputHtmlValues = 52,
    OutputHtmlFilename = 53,
    OutputSkinSvgToPng = 54,
    OutputSkinImagePath = 55,
    OutputAssets = 56,
    OutputLevelTileOverlap = 57,
    OutputKeepWindowAspectRatio = 73,
    OutputBackground = 74,
    OutputBackgroundColor = 75,
    OutputImageScaling = 76
};

// Each command class owns a block of merge ids, so two classes never merge.
enum ProjectUndoClass : int {
    // Numbering starts at 1, so ids below 1000 belong to no class. Changing a value here moves
    // that class's whole block of ids.
    UndoClassObjectInput = 1,
    UndoClassCrop = 2,
    UndoClassLevels = 3,
    UndoClassSharpen = 4,
    UndoClassMasks = 5,
    UndoClassIndividualTransform = 6,
    UndoClassDewobble = 7,
    UndoClassTransform3d = 8,
    UndoClassViewingParameters = 9,
    UndoClassObjectElement = 10,
    UndoClassOutput = 11
};

// Each class gets 1000 ids, so code must stay within 0 to 999: UndoClassCrop with CropWidth gives
// 2 * 1000 + 6 = 2006, but code 1000 in class 1 would give 2000, the first id of class 2. The
// highest code listed, OutputImageScaling, gives 11076. With code left out, the id is the start of
// the block, such as 7000 for UndoClassDewobble.
constexpr int zvProjectMergeId(ProjectUndoClass undoClass, int code = 0) { return int(undoClass) * 1000 + code; }
