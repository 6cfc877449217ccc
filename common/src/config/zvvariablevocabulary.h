/*
 * Declares the numbered vocabularies and the read-only maps that turn a number or keyword into
 * text. The enumerators are the map keys; where a vocabulary has several maps, they share their
 * keys, so one value leads to its keyword, its display name and, for timing functions, its CSS
 * text. The maps are references to objects that zvFillVariableVocabulary() fills, and a lookup
 * before that finds nothing.
 */
#pragma once

#include <QMap>
#include <QString>

// Tag colours, skin variables, external files, colour categories and timing
// functions. The numbers are stored in projects and skins: never renumber.

enum SkinVariableType : int {
    VariableTypeText = 0,
    VariableTypeNumber = 1,
    VariableTypeBoolean = 2,
    VariableTypeHotspot = 3
};

// Has keywords but no display names. Zero is UserData, so a zero-initialised value does not mean
// None.
enum SkinVariablePropertyType : int {
    VariablePropertyTypeUserData = 0,
    VariablePropertyTypeHotspot = 1,
    VariablePropertyTypeAnimation = 2,
    VariablePropertyTypeNone = 3
};

// Has display names but no keyword map, so the number is the only key these maps offer for an
// operation.
enum SkinVariableOperation : int {
    VariableOperationSet = 0,
    VariableOperationAdd = 1,
    VariableOperationSub = 2,
    VariableOperationMul = 3,
    VariableOperationDiv = 4,
    VariableOperationMod = 5,
    VariableOperationMax = 6,
    VariableOperationMin = 7,
    VariableOperationAnd = 8,
    VariableOperationOr = 9,
    VariableOperationNot = 10
};

enum SkinExternalFileType : int { ExternalFileTypeJs = 0, ExternalFileTypeCss = 1 };

// Each number is also the position of the keyword in the colorCategories array, so both must grow
// together and only at the end. ScrollAreaBorderLb is 17 and not next to ScrollAreaBorder, 13, for
// that reason: moving it would renumber the scroll-bar categories.
enum SkinColorCategory : int {
    ColorCategoryMaster = 0,
    ColorCategoryRectangleBackground = 1,
    ColorCategoryRectangleBackgroundLb = 2,
    ColorCategoryRectangleBorder = 3,
    ColorCategoryRectangleBorderLb = 4,
    ColorCategoryTextBackground = 5,
    ColorCategoryTextBackgroundLb = 6,
    ColorCategoryTextBorder = 7,
    ColorCategoryTextBorderLb = 8,
    ColorCategoryTextText = 9,
    ColorCategoryTextTextLb = 10,
    ColorCategoryScrollAreaBackground = 11,
    ColorCategoryScrollAreaBackgroundLb = 12,
    ColorCategoryScrollAreaBorder = 13,
    ColorCategoryScrollAreaScrollbarsBackground = 14,
    ColorCategoryScrollAreaScrollbarsForeground = 15,
    ColorCategoryScrollAreaScrollbarsCorner = 16,
    ColorCategoryScrollAreaBorderLb = 17,
    ColorCategoryExternalImageBackground = 18,
    ColorCategoryExternalImageBackgroundLb = 19,
    ColorCategoryExternalImageBorder = 20,
    ColorCategoryExternalImageBorderLb = 21,
    ColorCategoryMapBorder = 22,
    ColorCategoryMapBorderLb = 23,
    ColorCategoryMapRadar = 24,
    ColorCategorySeekbarBackground = 25,
    ColorCategorySeekbarBorder = 26,
    ColorCategorySeekbarPlayback = 27,
    ColorCategorySeekbarDownload = 28,
    ColorCategorySeekbarPlayhead = 29,
    ColorCategorySvgFill = 30,
    ColorCategorySvgStroke = 31,
    ColorCategorySvgStopColor = 32,
    ColorCategorySvgFloodColor = 33,
    ColorCategorySvgLightingColor = 34
};

// The fixed int type makes a cast from any stored int well defined; a number without an
// enumerator, such as 6, is simply not in the maps.
enum SkinElementTimingFunction : int {
    TimingFunctionEase = 0,
    TimingFunctionLinear = 1,
    TimingFunctionEaseIn = 2,
    TimingFunctionEaseOut = 3,
    TimingFunctionEaseInOut = 4,
    TimingFunctionStep = 5
};

// Filled by initConfigMaps() at start-up, read-only afterwards (see zvconfigmaps.h).
extern const QMap<QString, QString> &tagColorMap;  // keyword -> colour text
extern const QMap<QString, QString> &tagColorName; // keyword -> display name
// Needed because a QMap iterates by sorted key: walking tagColorMap gives the keywords by
// alphabet, walking this one gives them from place 0 upwards.
extern const QMap<int, QString> &tagColorOrder;    // menu position -> keyword
extern const QMap<SkinVariableType, QString> &variableTypeMap;
extern const QMap<SkinVariableType, QString> &variableTypeName;
extern const QMap<SkinVariablePropertyType, QString> &variablePropertyTypeMap;
extern const QMap<SkinVariableOperation, QString> &variableOperationName;
extern const QMap<SkinExternalFileType, QString> &externalFileTypeMap;
extern const QMap<SkinExternalFileType, QString> &externalFileTypeName;
extern const QMap<SkinColorCategory, QString> &skinColorCategoryMap;
extern const QMap<SkinElementTimingFunction, QString> &timingFunctionMap;
extern const QMap<SkinElementTimingFunction, QString> &timingFunctionCss;
extern const QMap<SkinElementTimingFunction, QString> &timingFunctionName;
