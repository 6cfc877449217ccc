/*
 * Checks the global lookup maps that initConfigMaps() fills: sizes, texts both ways, translated
 * names, repeated filling and reading from several threads. The maps are shared by the whole run,
 * so the order matters: initTestCase() sees them empty, then fills them for the slots after it.
 * allMaps() turns the 65 maps into text snapshots, which tests compare before and after an action.
 * Tests that install a MarkingTranslator fill the maps again with it, remove it and fill them once
 * more, so the next test finds the English names.
 */
#include "config/zvconfigmaps.h"

#include <QColor>
#include <QCoreApplication>
#include <QSet>
#include <QTranslator>
#include <QtTest>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

// Every map under its name, flattened to "key=value" lines in iteration order,
// so that whole maps can be compared and counted.
namespace {
template <typename M> QStringList flatten(const M &map)
{
    QStringList lines;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        QString key, value;
        // The branch that does not fit the key type is dropped at compile time. A plain if would
        // also have to compile the conversion of a QString key to int, which does not exist.
        if constexpr (std::is_same_v<typename M::key_type, QString>)
            key = it.key();
        else
            key = QString::number(int(it.key()));
        // An int value, as in mapKeyCode, is written in digits; the other maps already hold text.
        if constexpr (std::is_same_v<typename M::mapped_type, int>)
            value = QString::number(it.value());
        else
            value = it.value();
        lines << key + QLatin1Char('=') + value;
    }
    return lines;
}

// The map's variable name becomes its label through the # operator, so label and map cannot drift
// apart. The braces make the pair that allMaps() collects.
#define MAP(m)                                                                                                         \
    {                                                                                                                  \
        QStringLiteral(#m), flatten(m)                                                                                 \
    }

// Returns text copies, so a snapshot taken earlier does not change when the maps are filled again.
// A map added to this list also needs its size in mapSizes_data(), where both lists are counted
// against 65.
QList<QPair<QString, QStringList>> allMaps()
{
    return { MAP(tagColorMap),
             MAP(tagColorName),
             MAP(tagColorOrder),
             MAP(variableTypeMap),
             MAP(variableTypeName),
             MAP(variablePropertyTypeMap),
             MAP(variableOperationName),
             MAP(externalFileTypeMap),
             MAP(externalFileTypeName),
             MAP(skinColorCategoryMap),
             MAP(timingFunctionMap),
             MAP(timingFunctionCss),
             MAP(timingFunctionName),
             MAP(actionTypeMap),
             MAP(actionTypeName),
             MAP(actionSourceMap),
             MAP(actionSourceName),
             MAP(modifierTypeMap),
             MAP(modifierSourceMap),
             MAP(logicPropertyMap),
             MAP(logicPropertyName),
             MAP(logicTriggerMap),
             MAP(logicTriggerName),
             MAP(playerEventMap),
             MAP(logicComparisonMap),
             MAP(logicComparisonName),
             MAP(logicComparisonString),
             MAP(logicOperatorMap),
             MAP(logicOperatorName),
             MAP(elementTypeMap),
             MAP(elementUnitMap),
             MAP(elementScrollbarMap),
             MAP(elementScalingMap),
             MAP(elementDirectionMap),
             MAP(elementTimerTypeMap),
             MAP(elementTextWeightMap),
             MAP(elementTimerRepeatMap),
             MAP(elementVideoTypeMap),
             MAP(elementVideoTypeName),
             MAP(videoTypeSkinId),
             MAP(elementClonerSourceMap),
             MAP(elementClonerSourceName),
             MAP(elementMapPinOrderMap),
             MAP(elementMapPinOrderName),
             MAP(elementNodeImageViewMap),
             MAP(elementNodeImageViewName),
             MAP(elementLottieHoverActionMap),
             MAP(elementLottieHoverActionName),
             MAP(animationTimingFunctionName),
             MAP(mapGoogleDefaultMap),
             MAP(mapGoogleDefaultName),
             MAP(mapApiMap),
             MAP(mapApiName),
             MAP(operatingSystemMap),
             MAP(operatingSystemName),
             MAP(browserMap),
             MAP(browserName),
             MAP(browserThemeMap),
             MAP(browserThemeName),
             MAP(mapKeyCode),
             MAP(mapKeyText),
             MAP(elementWarningName),
             MAP(variableWarningName),
             MAP(elementCursorMap),
             MAP(elementCursorName) };
}

// Every keyword map checked for round trips: value -> keyword -> value.
template <typename E> int roundTripFailures(const QMap<E, QString> &map)
{
    // Counts the entries whose keyword leads back to another value. With one keyword under two
    // values the reverse lookup can give just one of them, so the other is counted. The odd
    // fallback keeps a keyword that was not found from looking like a match.
    int failures = 0;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
        failures += zvMapValue(map, it.value(), E(-12345)) != it.key();
    return failures;
}

// A catalogue made in the test: marks every text with its context and records
// how it was asked. It leaves one context untranslated, like a catalogue with
// gaps.
class MarkingTranslator : public QTranslator
{
public:
    // Qt calls this for a translation request while the object is installed. It is const in
    // QTranslator, which is why the counters below are mutable. Request and context are recorded
    // before the Browser exit, so that context is counted although it gets no translation.
    QString translate(const char *context, const char *sourceText, const char *disambiguation, int n) const override
    {
        calls++;
        // Qt passes a null disambiguation and -1 when a request has no comment and no plural
        // number; other values are counted as odd.
        if (disambiguation || n != -1)
            oddCalls++;
        contexts.insert(QString::fromUtf8(context));
        // With a null result Qt goes on to the source text, so the names of this context stay
        // English.
        if (qstrcmp(context, "Browser") == 0)
            return QString();
        // For example, Set Zoom in the context Action Type becomes [Action Type]Set Zoom, which
        // shows both parts of the request.
        return QLatin1Char('[') + QString::fromUtf8(context) + QLatin1Char(']') + QString::fromUtf8(sourceText);
    }
    // QTranslator calls itself empty while no catalogue is loaded, and installTranslator() returns
    // false for an empty one, which the tests would take as a failure.
    bool isEmpty() const override { return false; }

    // Counts from the making of the object, so a test that wants the number for one fill needs a
    // new translator.
    mutable int calls = 0;
    mutable int oddCalls = 0;
    mutable QSet<QString> contexts;
};
} // namespace

using Lookup = std::function<QString()>;
// Lets a test row carry a function. The lookup then runs when the test calls it, after the maps
// have been filled anew, and not while the rows are built.
Q_DECLARE_METATYPE(Lookup)

class TstKeywordMaps : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before the other slots, which read the maps that it has filled.
    void initTestCase();
    void mapSizes_data();
    void mapSizes();
    void valueToText_data();
    void valueToText();
    void textToValue_data();
    void textToValue();
    void keywordsRoundTrip();
    void toggleActionSpellings();
    void lookupsNeverInsert();
    void legacyActions_data();
    void legacyActions();
    void playerEventSuffix();
    void highlightColourMenu();
    void displayNamesTranslated_data();
    void displayNamesTranslated();
    void translationRequests();
    void initTwiceGivesSameMaps();
    void concurrentReads();
};

// The maps are global and stay filled afterwards, so this is the one place where the state before
// the first fill can be checked.
void TstKeywordMaps::initTestCase()
{
    // Before the first run every map is empty and lookups give the defaults.
    for (const auto &m : allMaps())
        QVERIFY2(m.second.isEmpty(), qPrintable(m.first));
    QCOMPARE(zvMapText(elementTypeMap, ElementTypeText), QString());
    // A missing keyword gives the caller's own fallback, here ElementTypeImage, and not a fixed
    // value such as 0.
    QCOMPARE(zvMapValue(elementTypeMap, QStringLiteral("text"), ElementTypeImage), ElementTypeImage);
    // The two lookups above must not have added an entry.
    QVERIFY(elementTypeMap.isEmpty());

    initConfigMaps();
}

// Makes one row per map, so a wrong size is reported under the name of the map. The sizes are read
// here, after initTestCase() has filled the maps.
void TstKeywordMaps::mapSizes_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("expected");
    // Sizes by variable name, spelled as MAP writes it. The action figures belong together: 111
    // values with one keyword plus 4 second spellings give 115 entries. With 94 names at least 17
    // of the values have none, the legacy types and the two step actions among them.
    const QMap<QString, int> expected = { { "tagColorMap", 9 },
                                          { "tagColorName", 9 },
                                          { "tagColorOrder", 9 },
                                          { "variableTypeMap", 4 },
                                          { "variableTypeName", 4 },
                                          { "variablePropertyTypeMap", 4 },
                                          { "variableOperationName", 11 },
                                          { "externalFileTypeMap", 2 },
                                          { "externalFileTypeName", 2 },
                                          { "skinColorCategoryMap", 35 },
                                          { "timingFunctionMap", 6 },
                                          { "timingFunctionCss", 6 },
                                          { "timingFunctionName", 6 },
                                          { "actionTypeMap", 115 },
                                          { "actionTypeName", 94 },
                                          { "actionSourceMap", 29 },
                                          { "actionSourceName", 29 },
                                          { "modifierTypeMap", 6 },
                                          { "modifierSourceMap", 12 },
                                          { "logicPropertyMap", 18 },
                                          { "logicPropertyName", 18 },
                                          { "logicTriggerMap", 60 },
                                          { "logicTriggerName", 60 },
                                          { "playerEventMap", 37 },
                                          { "logicComparisonMap", 11 },
                                          { "logicComparisonName", 11 },
                                          { "logicComparisonString", 11 },
                                          { "logicOperatorMap", 2 },
                                          { "logicOperatorName", 2 },
                                          { "elementTypeMap", 23 },
                                          { "elementUnitMap", 6 },
                                          { "elementScrollbarMap", 3 },
                                          { "elementScalingMap", 6 },
                                          { "elementDirectionMap", 4 },
                                          { "elementTimerTypeMap", 4 },
                                          { "elementTextWeightMap", 14 },
                                          { "elementTimerRepeatMap", 2 },
                                          { "elementVideoTypeMap", 4 },
                                          { "elementVideoTypeName", 4 },
                                          { "videoTypeSkinId", 4 },
                                          { "elementClonerSourceMap", 5 },
                                          { "elementClonerSourceName", 5 },
                                          { "elementMapPinOrderMap", 5 },
                                          { "elementMapPinOrderName", 5 },
                                          { "elementNodeImageViewMap", 3 },
                                          { "elementNodeImageViewName", 3 },
                                          { "elementLottieHoverActionMap", 4 },
                                          { "elementLottieHoverActionName", 4 },
                                          { "animationTimingFunctionName", 4 },
                                          { "mapGoogleDefaultMap", 4 },
                                          { "mapGoogleDefaultName", 4 },
                                          { "mapApiMap", 3 },
                                          { "mapApiName", 3 },
                                          { "operatingSystemMap", 7 },
                                          { "operatingSystemName", 7 },
                                          { "browserMap", 7 },
                                          { "browserName", 7 },
                                          { "browserThemeMap", 2 },
                                          { "browserThemeName", 2 },
                                          { "mapKeyCode", 35 },
                                          { "mapKeyText", 30 },
                                          { "elementWarningName", 12 },
                                          { "variableWarningName", 1 },
                                          { "elementCursorMap", 4 },
                                          { "elementCursorName", 4 } };
    const auto maps = allMaps();
    // A map added to one list but not to the other shows here. Adding one means changing both
    // lists and both numbers.
    QCOMPARE(maps.size(), 65);
    QCOMPARE(expected.size(), 65);
    // A label without an expected size gets -1, which no map size can equal, so a misspelled name
    // fails in its own row.
    for (const auto &m : maps)
        QTest::newRow(qPrintable(m.first)) << int(m.second.size()) << expected.value(m.first, -1);
}

void TstKeywordMaps::mapSizes()
{
    QFETCH(int, size);
    QFETCH(int, expected);
    QCOMPARE(size, expected);
}

// The source text of the lookup becomes the row name, so a failure prints which lookup went wrong.
// The lookup itself runs while the rows are built, when the maps hold the English names.
#define ROW(expr, text) QTest::newRow(#expr) << QString(expr) << QString(text)

// Samples of keywords, CSS texts and display names for chosen values. The keywords are what gets
// written and read back, so odd spellings are expected exactly as they stand. The names are what a
// person reads, and two values may share one.
void TstKeywordMaps::valueToText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // Variables, files, colour categories, timing functions.
    ROW(variableTypeMap.value(VariableTypeText), "text");
    ROW(variableTypeMap.value(VariableTypeBoolean), "boolean");
    ROW(variableTypeName.value(VariableTypeBoolean), "True/False");
    ROW(variableTypeName.value(VariableTypeHotspot), "Hotspot");
    ROW(variablePropertyTypeMap.value(VariablePropertyTypeUserData), "userdata");
    ROW(variablePropertyTypeMap.value(VariablePropertyTypeNone), "none");
    ROW(variableOperationName.value(VariableOperationSet), "Set(=)");
    ROW(variableOperationName.value(VariableOperationMod), "Mod(%)");
    // One sign serves two operations: U+2228 stands with Max and with Or, U+2227 with Min and with
    // And. The word in front is what tells them apart.
    ROW(variableOperationName.value(VariableOperationMax), QString::fromUtf8("Max(\u2228)"));
    ROW(variableOperationName.value(VariableOperationMin), QString::fromUtf8("Min(\u2227)"));
    ROW(variableOperationName.value(VariableOperationAnd), QString::fromUtf8("And(\u2227)"));
    ROW(variableOperationName.value(VariableOperationOr), QString::fromUtf8("Or(\u2228)"));
    ROW(variableOperationName.value(VariableOperationNot), QString::fromUtf8("Not(\u00ac)"));
    // 11 and -1 lie on either side of the mapped operations and have no entry.
    ROW(variableOperationName.value(SkinVariableOperation(11)), "");
    ROW(variableOperationName.value(SkinVariableOperation(-1)), "");
    ROW(externalFileTypeMap.value(ExternalFileTypeJs), "js");
    ROW(externalFileTypeName.value(ExternalFileTypeJs), "JavaScript");
    ROW(externalFileTypeName.value(ExternalFileTypeCss), "CSS");
    ROW(skinColorCategoryMap.value(ColorCategoryMaster), "master");
    // These rows use numbers and not enumerators, so they also fix the numbering: a new category
    // put in before 14 would shift the later ones and fail here.
    ROW(skinColorCategoryMap.value(SkinColorCategory(14)), "scrollareascrollbarsbackground");
    ROW(skinColorCategoryMap.value(SkinColorCategory(17)), "scrollareaborderlb");
    ROW(skinColorCategoryMap.value(SkinColorCategory(24)), "mapradar");
    ROW(skinColorCategoryMap.value(SkinColorCategory(34)), "svglightingcolor");
    // The stored word and the CSS word differ: easein against ease-in, and step against step-end.
    // textToValue_data() checks that ease-in is not read as a stored word.
    ROW(timingFunctionMap.value(TimingFunctionEaseIn), "easein");
    ROW(timingFunctionCss.value(TimingFunctionEaseIn), "ease-in");
    ROW(timingFunctionMap.value(TimingFunctionStep), "step");
    ROW(timingFunctionCss.value(TimingFunctionStep), "step-end");
    ROW(timingFunctionCss.value(TimingFunctionEaseInOut), "ease-in-out");
    ROW(timingFunctionName.value(TimingFunctionEaseInOut), "Ease In Out");

    // Actions and modifiers.
    ROW(zvMapText(actionTypeMap, ActionTypeNone), "none");
    // Four toggles are written with the spelling toogle, while togglerotation below is written
    // with toggle. Correcting the four would change what is written. The regular spelling is
    // accepted when reading, as toggleActionSpellings() checks.
    ROW(zvMapText(actionTypeMap, ActionTypeToggleFullscreen), "tooglefullscreen");
    ROW(zvMapText(actionTypeMap, ActionTypeTogglePosition), "toogleposition");
    ROW(zvMapText(actionTypeMap, ActionTypeToggleAutorotate), "toogleautorotate");
    ROW(zvMapText(actionTypeMap, ActionTypeToggleVisible), "tooglevisible");
    ROW(zvMapText(actionTypeMap, ActionTypeToggleRotation), "togglerotation");
    ROW(zvMapText(actionTypeMap, ActionTypeSetZoom), "setzoom");
    ROW(zvMapText(actionTypeMap, ActionTypeRotatePan), "rotatepan");
    ROW(zvMapText(actionTypeMap, ActionTypeMoveYFov), "moveyfov");
    ROW(zvMapText(actionTypeMap, SkinElementActionType(96)), "");
    ROW(actionTypeName.value(ActionTypeGotoUrl), "Go to URL");
    // Both step actions exist as values but have no display name, so a list built from
    // actionTypeName leaves them out.
    ROW(actionTypeName.value(ActionTypeStepForward), "");
    ROW(actionTypeName.value(ActionTypeStepBackward), "");
    // Names can repeat: Zoom In and Set Zoom each belong to two actions. A name therefore cannot
    // be turned back into a value, which is what the keywords are for.
    ROW(actionTypeName.value(ActionTypeMapZoomIn), "Zoom In");
    ROW(actionTypeName.value(ActionTypeZoomIn), "Zoom In");
    ROW(actionTypeName.value(ActionTypeMapSetZoom), "Set Zoom");
    ROW(actionTypeName.value(ActionTypeSetZIndex), "Set Z-Index");
    ROW(actionTypeName.value(ActionTypeSetZoom), "Set Zoom");
    ROW(actionTypeName.value(ActionTypeRotateTilt), "");
    ROW(actionSourceMap.value(ActionSourceNone), "none");
    // The stored word for this source is maouseup, and textToValue_data() expects mouseup to be
    // unknown. A corrected spelling in the map would no longer read what was written with this
    // one.
    ROW(actionSourceMap.value(ActionSourceMouseUp), "maouseup");
    ROW(actionSourceName.value(ActionSourceMouseUp), "Mouse Up");
    ROW(actionSourceName.value(ActionSourceInit), "Start");
    ROW(actionSourceMap.value(ActionSourcePlayerUp), "playerup");
    ROW(actionSourceName.value(ActionSourcePlayerDoubleClick), "Player Mouse Double-Click");
    ROW(modifierTypeMap.value(ModifierTypeNone), "");
    ROW(modifierTypeMap.value(ModifierTypeRotate), "rotate");
    ROW(modifierTypeMap.value(ModifierTypeMoveY), "movey");
    ROW(modifierSourceMap.value(ModifierSourceNone), "");
    ROW(modifierSourceMap.value(ModifierSourcePan), "pan");
    ROW(modifierSourceMap.value(ModifierSourceInvTanFov), "invtanfov");
    ROW(modifierSourceMap.value(ModifierSourceRoll), "roll");

    // Logic and player events.
    ROW(logicPropertyMap.value(LogicPropertyPosition), "position");
    ROW(logicPropertyMap.value(LogicPropertyVariable), "variable");
    ROW(logicPropertyName.value(LogicPropertyExternalUrl), "External URL");
    ROW(logicPropertyMap.value(LogicPropertyCssClasses), "cssclasses");
    ROW(logicPropertyName.value(LogicPropertyCssClasses), "CSS Classes");
    ROW(logicTriggerMap.value(LogicTriggerPlayerWidth), "playerwidth");
    ROW(logicTriggerName.value(LogicTriggerPlayerWidth), "Player Width");
    ROW(logicTriggerName.value(LogicTriggerMouseOver), "Mouse Over");
    ROW(logicTriggerName.value(LogicTriggerFov), "FoV");
    ROW(logicTriggerName.value(LogicTriggerViewMode), "Viewer Mode");
    ROW(logicTriggerMap.value(LogicTriggerVariable), "variable");
    // The keyword is shortened and the name is not. They are separate texts, so the name can be
    // reworded without touching what is stored.
    ROW(logicTriggerMap.value(LogicTriggerNumPointHotspots), "numpoinths");
    ROW(logicTriggerName.value(LogicTriggerNumPointHotspots), "Point Hotspots Count");
    ROW(logicTriggerName.value(LogicTriggerHotspotMargin), "Hotspot Distance from Edges (%)");
    ROW(logicTriggerMap.value(LogicTriggerColumn), "column");
    ROW(logicTriggerName.value(LogicTriggerColumn), "Column");
    ROW(logicTriggerName.value(LogicTriggerNumStates), "States Count");
    ROW(logicTriggerMap.value(LogicTriggerHasZoom), "haszoom");
    ROW(logicTriggerName.value(LogicTriggerHasZoom), "Has Zoom");
    // The 60 triggers are numbered 0 to 59, so 60 is the first value past the end.
    ROW(logicTriggerMap.value(SkinElementLogicTrigger(60)), "");
    // A comparison has three texts: the stored keyword equal, the sign shown to people and the
    // operator string ==. They can differ in small ways: the negated contain is shown as two
    // words, but its operator string is the single word notcontain.
    ROW(logicComparisonMap.value(LogicComparisonEqual), "equal");
    ROW(logicComparisonName.value(LogicComparisonEqual), "=");
    ROW(logicComparisonString.value(LogicComparisonEqual), "==");
    // The sign is given by its code point, so the expected text does not depend on how this source
    // is encoded.
    ROW(logicComparisonName.value(LogicComparisonNotEqual), QString(QChar(0x2260)));
    ROW(logicComparisonString.value(LogicComparisonNotEqual), "!=");
    ROW(logicComparisonName.value(LogicComparisonNotContain), "not contain");
    ROW(logicComparisonString.value(LogicComparisonNotContain), "notcontain");
    ROW(logicComparisonMap.value(LogicComparisonRegExp), "regexp");
    ROW(logicComparisonName.value(LogicComparisonRegExp), "regular expression");
    ROW(logicOperatorMap.value(LogicOperatorOr), "or");
    ROW(logicOperatorName.value(LogicOperatorAnd), "And");
    ROW(playerEventMap.value(PlayerEventSizeChanged), "sizechanged");
    // ChangeNode and Active share one keyword. Reading changenode gives the single value 10, so
    // which of the two was written is lost; playerEventFunctionSuffix() is what tells them apart.
    ROW(playerEventMap.value(PlayerEventChangeNode), "changenode");
    ROW(playerEventMap.value(PlayerEventActive), "changenode");
    // The two Parent events are stored under words that do not mention the parent.
    ROW(playerEventMap.value(PlayerEventMouseOverParent), "mouseover");
    ROW(playerEventMap.value(PlayerEventMouseDownParent), "mousedown");
    ROW(playerEventMap.value(PlayerEventSoundsPermittedChanged), "soundspermittedchanged");
    ROW(playerEventMap.value(PlayerEventVariableFirst), "");

    // Elements and environment.
    ROW(elementTypeMap.value(ElementTypeNone), "none");
    ROW(elementTypeMap.value(ElementTypeResizeable), "resizeable");
    ROW(elementTypeMap.value(ElementTypeScrollArea), "scrollarea");
    ROW(elementTypeMap.value(ElementTypeCode), "code");
    ROW(elementUnitMap.value(ElementUnitRawCss), "rawcss");
    ROW(elementUnitMap.value(ElementUnitAuto), "auto");
    ROW(elementScrollbarMap.value(ElementScrollbarAuto), "auto");
    ROW(elementScalingMap.value(ElementScalingHorizontal), "horizontal");
    ROW(elementScalingMap.value(ElementScalingFill), "fill");
    ROW(elementDirectionMap.value(ElementDirectionSingleColumn), "singlecolumn");
    ROW(elementTimerTypeMap.value(ElementTimerTypeInactivePlayer), "inactiveplayer");
    ROW(elementTextWeightMap.value(ElementTextWeightLighter), "lighter");
    // The enumerators are positions and not the weights themselves: in textToValue_data() the
    // keyword 700 reads back as 10.
    ROW(elementTextWeightMap.value(ElementTextWeight100), "100");
    ROW(elementTextWeightMap.value(ElementTextWeight900), "900");
    ROW(elementTextWeightMap.value(ElementTextWeightInherit), "inherit");
    ROW(elementTimerRepeatMap.value(ElementTimerRepeatOneShot), "oneshot");
    ROW(elementVideoTypeMap.value(ElementVideoTypeYoutube), "youtube");
    ROW(elementVideoTypeName.value(ElementVideoTypeYoutube), "YouTube");
    ROW(elementVideoTypeName.value(ElementVideoTypeUrl), "URL");
    ROW(videoTypeSkinId.value(ElementVideoTypeFile), "ht_video_file");
    ROW(videoTypeSkinId.value(ElementVideoTypeVimeo), "ht_video_vimeo");
    ROW(elementClonerSourceMap.value(ElementClonerSourceFloorplans), "floorplans");
    ROW(elementClonerSourceName.value(ElementClonerSourceFloorplans), "Floor Plans");
    ROW(elementMapPinOrderMap.value(ElementMapPinOrderRightLeft), "rightleft");
    ROW(elementMapPinOrderName.value(ElementMapPinOrderTopBottom), "Top to Bottom");
    ROW(elementNodeImageViewMap.value(ElementNodeImageViewSpecific), "specific");
    ROW(elementNodeImageViewName.value(ElementNodeImageViewDefault), "Default");
    ROW(elementLottieHoverActionMap.value(ElementLottieHoverPlayOnceAndBack), "playonceandback");
    ROW(elementLottieHoverActionName.value(ElementLottieHoverPlayOnceAndBack), "Play Once and Backwards on Leave");
    ROW(animationTimingFunctionName.value(AnimationTimingEaseOut), "Ease Out");
    ROW(animationTimingFunctionName.value(AnimationTimingEaseOutBack), "Ease Out Back");
    ROW(animationTimingFunctionName.value(AnimationTimingLinear), "Linear");
    ROW(mapGoogleDefaultMap.value(MapGoogleDefaultTerrain), "googleterrain");
    ROW(mapGoogleDefaultName.value(MapGoogleDefaultHybrid), "Google Hybrid");
    // The keyword for this library is leafjsapi, while its name is Leaflet. lookupsNeverInsert()
    // shows that leaflet is not accepted as a keyword.
    ROW(mapApiMap.value(MapApiLeaflet), "leafjsapi");
    ROW(mapApiMap.value(MapApiAuto), "autoapi");
    ROW(mapApiName.value(MapApiAuto), "Auto");
    // The values have a gap: Auto is 99 and 2 has no entry. A loop that counts from 0 up to the
    // size of the map would miss Auto.
    ROW(mapApiMap.value(MapApi(2)), "");
    ROW(operatingSystemMap.value(OperatingSystemIpad), "ipad");
    ROW(operatingSystemName.value(OperatingSystemIpad), "iPadOS");
    ROW(operatingSystemName.value(OperatingSystemMacOs), "MacOS");
    ROW(browserMap.value(BrowserIe), "ie");
    ROW(browserName.value(BrowserIe), "Internet Explorer");
    ROW(browserName.value(BrowserOculus), "Oculus Browser");
    ROW(browserThemeMap.value(BrowserThemeDark), "dark");
    ROW(browserThemeName.value(BrowserThemeLight), "Light");
    ROW(mapKeyText.value(Qt::Key_Return), "Enter");
    ROW(mapKeyText.value(Qt::Key_Left), "ArrowLeft");
    ROW(mapKeyText.value(Qt::Key_CapsLock), "CapsLock");
    ROW(mapKeyText.value(Qt::Key_F1), "F1");
    ROW(mapKeyText.value(Qt::Key_F12), "F12");
    // Plus and A have no text here, unlike the named keys in the rows above.
    ROW(mapKeyText.value(Qt::Key_Plus), "");
    ROW(mapKeyText.value(Qt::Key_A), "");
    // The codes are ints and become text here, so that they fit the same column as the other rows.
    ROW(QString::number(mapKeyCode.value(Qt::Key_Escape)), "27");
    ROW(QString::number(mapKeyCode.value(Qt::Key_Control)), "17");
    ROW(QString::number(mapKeyCode.value(Qt::Key_F12)), "123");
    ROW(QString::number(mapKeyCode.value(Qt::Key_Comma)), "188");
    ROW(QString::number(mapKeyCode.value(Qt::Key_Slash)), "111");
    // CapsLock has a text above but no code, so the two key maps do not cover the same keys.
    ROW(QString::number(mapKeyCode.contains(Qt::Key_CapsLock)), "0");
    // The second argument of value() answers for keys without an entry: the Qt value of A, 65,
    // comes back unchanged.
    ROW(QString::number(mapKeyCode.value(Qt::Key_A, Qt::Key_A)), "65");
    ROW(elementWarningName.value(ElementWarningIdNotUnique), "The ID of this element is not unique.");
    // Two different warnings share this sentence, so the warning cannot be recovered from its
    // text.
    ROW(elementWarningName.value(ElementWarningInvalidSetVariable),
        "This element contains actions with invalid variables.");
    ROW(elementWarningName.value(ElementWarningInvalidActionVariable),
        "This element contains actions with invalid variables.");
    ROW(elementWarningName.value(ElementWarningInvalidCloneMarker), "The 'Clone as Marker' element is invalid.");
    ROW(elementWarningName.value(ElementWarningMissingPdfFile), "The PDF file does not exist.");
    // Variable warnings use the same enum as element warnings, but a single one has an entry here.
    // ElementWarningIdNotUnique, which has a text for elements, finds nothing in this map.
    ROW(variableWarningName.value(ElementWarningInvalidLogicVariable),
        "This variable has a logic block with invalid variables.");
    ROW(variableWarningName.value(ElementWarningIdNotUnique), "");
    ROW(elementCursorMap.value(ElementCursorPointer), "pointer");
    ROW(elementCursorName.value(ElementCursorPointer), "Hand");
    ROW(elementCursorName.value(ElementCursorInherit), "Inherit");
}

void TstKeywordMaps::valueToText()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(text, expected);
}

// Reverse lookups: a keyword gives its value, other text gives the fallback. The numbers on the
// right are the enum values themselves, so renumbering an enum fails here even when its keywords
// are unchanged.
void TstKeywordMaps::textToValue_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("expected");
    // Negative, so it cannot be confused with the value expected for a keyword that is found.
    const auto fallback = -7;
// Row names come from the expression, as with ROW. The results are turned into ints so that the
// different enum types fit one column.
#define VAL(expr, v) QTest::newRow(#expr) << int(expr) << int(v)
    VAL(zvMapValue(variableTypeMap, "boolean", SkinVariableType(fallback)), 2);
    // The match is exact: a capital, a trailing space or a shortened word makes the keyword
    // unknown.
    VAL(zvMapValue(variableTypeMap, "Boolean", SkinVariableType(fallback)), fallback);
    VAL(zvMapValue(variableTypeMap, "boolean ", SkinVariableType(fallback)), fallback);
    VAL(zvMapValue(variableTypeMap, "bool", SkinVariableType(fallback)), fallback);
    VAL(zvMapValue(variableTypeMap, "", SkinVariableType(fallback)), fallback);
    VAL(zvMapValue(variablePropertyTypeMap, "none", SkinVariablePropertyType(fallback)), 3);
    VAL(zvMapValue(variablePropertyTypeMap, "hotspot", SkinVariablePropertyType(fallback)), 1);
    VAL(zvMapValue(skinColorCategoryMap, "scrollareaborderlb", SkinColorCategory(fallback)), 17);
    VAL(zvMapValue(timingFunctionMap, "step", SkinElementTimingFunction(fallback)), 5);
    VAL(zvMapValue(timingFunctionMap, "ease-in", SkinElementTimingFunction(fallback)), fallback);
    // The written and the regular spelling both lead to 43.
    VAL(zvMapValue(actionTypeMap, "tooglevisible", SkinElementActionType(fallback)), 43);
    VAL(zvMapValue(actionTypeMap, "togglevisible", SkinElementActionType(fallback)), 43);
    VAL(zvMapValue(actionTypeMap, "togglefullscreen", SkinElementActionType(fallback)), 13);
    VAL(zvMapValue(actionTypeMap, "toggleposition", SkinElementActionType(fallback)), 18);
    VAL(zvMapValue(actionTypeMap, "toogleautorotate", SkinElementActionType(fallback)), 27);
    // A legacy type is found by its keyword like an ordinary one; 1001 is the value that
    // legacyActions_data() then splits into modifier type and source.
    VAL(zvMapValue(actionTypeMap, "rotatetilt", SkinElementActionType(fallback)), 1001);
    VAL(zvMapValue(actionTypeMap, "ToggleVisible", SkinElementActionType(fallback)), fallback);
    VAL(zvMapValue(actionSourceMap, "maouseup", SkinElementActionSource(fallback)), 7);
    VAL(zvMapValue(actionSourceMap, "mouseup", SkinElementActionSource(fallback)), fallback);
    VAL(zvMapValue(actionSourceMap, "enterfullscreen", SkinElementActionSource(fallback)), 15);
    VAL(zvMapValue(modifierTypeMap, "none", SkinElementModifierType(fallback)), fallback);
    VAL(zvMapValue(modifierTypeMap, "", SkinElementModifierType(fallback)), fallback);
    VAL(zvMapValue(modifierSourceMap, "", SkinElementModifierSource(fallback)), fallback);
    VAL(zvMapValue(modifierSourceMap, "roll", SkinElementModifierSource(fallback)), 12);
    // One word can have different values in different maps: variable is 14 as a property but 18 as
    // a trigger, and horizontal further down is 3 as a scaling but 0 as a direction. A lookup must
    // therefore go to the map that fits what is being read.
    VAL(zvMapValue(logicPropertyMap, "variable", SkinElementLogicProperty(fallback)), 14);
    VAL(zvMapValue(logicTriggerMap, "variable", SkinElementLogicTrigger(fallback)), 18);
    VAL(zvMapValue(logicTriggerMap, "numpoinths", SkinElementLogicTrigger(fallback)), 50);
    VAL(zvMapValue(logicComparisonMap, "notequal", SkinElementLogicComparison(fallback)), 1);
    VAL(zvMapValue(playerEventMap, "changenode", PlayerEvent(fallback)), 10);
    VAL(zvMapValue(playerEventMap, "mouseover", PlayerEvent(fallback)), 18);
    VAL(zvMapValue(playerEventMap, "mousedown", PlayerEvent(fallback)), 19);
    VAL(zvMapValue(elementTypeMap, "none", SkinElementType(fallback)), 0);
    // The stored word is resizeable, with an e in the middle; the shorter spelling is not
    // accepted.
    VAL(zvMapValue(elementTypeMap, "resizable", SkinElementType(fallback)), fallback);
    VAL(zvMapValue(elementUnitMap, "auto", SkinElementUnit(fallback)), 5);
    VAL(zvMapValue(elementScrollbarMap, "auto", SkinElementScrollbar(fallback)), 2);
    VAL(zvMapValue(elementScalingMap, "horizontal", SkinElementScaling(fallback)), 3);
    VAL(zvMapValue(elementDirectionMap, "horizontal", SkinElementDirection(fallback)), 0);
    VAL(zvMapValue(elementScalingMap, "none", SkinElementScaling(fallback)), 0);
    VAL(zvMapValue(elementLottieHoverActionMap, "none", SkinElementLottieHoverAction(fallback)), 0);
    VAL(zvMapValue(elementCursorMap, "none", SkinElementCursor(fallback)), 0);
    // none is 0 in the three maps above but is no direction, so here the fallback comes back.
    VAL(zvMapValue(elementDirectionMap, "none", SkinElementDirection(fallback)), fallback);
    VAL(zvMapValue(elementTextWeightMap, "700", SkinElementTextWeight(fallback)), 10);
    VAL(zvMapValue(mapApiMap, "autoapi", MapApi(fallback)), 99);
    // unknown is a real browser keyword with the value 0. A failed lookup would give -7 instead.
    VAL(zvMapValue(browserMap, "unknown", Browser(fallback)), 0);
#undef VAL
}

void TstKeywordMaps::textToValue()
{
    QFETCH(int, value);
    QFETCH(int, expected);
    QCOMPARE(value, expected);
}

// playerEventMap is not among the maps here: ChangeNode and Active share a keyword, so one of them
// could not read back. The name maps are absent too, since names may repeat.
void TstKeywordMaps::keywordsRoundTrip()
{
    // Every value written under its keyword reads back as the same value:
    // no keyword map holds one keyword twice.
    QCOMPARE(roundTripFailures(variableTypeMap), 0);
    QCOMPARE(roundTripFailures(variablePropertyTypeMap), 0);
    QCOMPARE(roundTripFailures(externalFileTypeMap), 0);
    QCOMPARE(roundTripFailures(skinColorCategoryMap), 0);
    QCOMPARE(roundTripFailures(timingFunctionMap), 0);
    QCOMPARE(roundTripFailures(actionSourceMap), 0);
    QCOMPARE(roundTripFailures(modifierTypeMap), 0);
    QCOMPARE(roundTripFailures(modifierSourceMap), 0);
    QCOMPARE(roundTripFailures(logicPropertyMap), 0);
    QCOMPARE(roundTripFailures(logicTriggerMap), 0);
    QCOMPARE(roundTripFailures(logicComparisonMap), 0);
    QCOMPARE(roundTripFailures(logicOperatorMap), 0);
    QCOMPARE(roundTripFailures(elementTypeMap), 0);
    QCOMPARE(roundTripFailures(elementUnitMap), 0);
    QCOMPARE(roundTripFailures(elementScrollbarMap), 0);
    QCOMPARE(roundTripFailures(elementScalingMap), 0);
    QCOMPARE(roundTripFailures(elementDirectionMap), 0);
    QCOMPARE(roundTripFailures(elementTimerTypeMap), 0);
    QCOMPARE(roundTripFailures(elementTextWeightMap), 0);
    QCOMPARE(roundTripFailures(elementTimerRepeatMap), 0);
    QCOMPARE(roundTripFailures(elementVideoTypeMap), 0);
    QCOMPARE(roundTripFailures(elementClonerSourceMap), 0);
    QCOMPARE(roundTripFailures(elementMapPinOrderMap), 0);
    QCOMPARE(roundTripFailures(elementNodeImageViewMap), 0);
    QCOMPARE(roundTripFailures(elementLottieHoverActionMap), 0);
    QCOMPARE(roundTripFailures(mapGoogleDefaultMap), 0);
    QCOMPARE(roundTripFailures(mapApiMap), 0);
    QCOMPARE(roundTripFailures(operatingSystemMap), 0);
    QCOMPARE(roundTripFailures(browserMap), 0);
    QCOMPARE(roundTripFailures(browserThemeMap), 0);
    QCOMPARE(roundTripFailures(elementCursorMap), 0);

    // Action types: 111 values, each written under one keyword and read back.
    const QList<SkinElementActionType> types = actionTypeMap.uniqueKeys();
    // A value with two spellings counts once, so the 115 entries come down to 111.
    QCOMPARE(types.size(), 111);
    // Goes through the values and not the entries, since the second spelling of a toggle is read
    // but not written.
    for (SkinElementActionType t : types)
        QCOMPARE(zvMapValue(actionTypeMap, zvMapText(actionTypeMap, t), ActionTypeNone), t);
}

void TstKeywordMaps::toggleActionSpellings()
{
    // stored is the spelling that is written, alternative the one that is read as well.
    const struct
    {
        SkinElementActionType type;
        const char *stored;
        const char *alternative;
    } toggles[] = { { ActionTypeToggleFullscreen, "tooglefullscreen", "togglefullscreen" },
                    { ActionTypeTogglePosition, "toogleposition", "toggleposition" },
                    { ActionTypeToggleAutorotate, "toogleautorotate", "toggleautorotate" },
                    { ActionTypeToggleVisible, "tooglevisible", "togglevisible" } };
    int multi = 0;
    // Counts the values with more than one keyword over the whole map, so a further double
    // spelling must also be entered in the table above and in the number below.
    for (SkinElementActionType t : actionTypeMap.uniqueKeys())
        multi += actionTypeMap.count(t) > 1;
    QCOMPARE(multi, 4);
    // Qt lists the values of one key with the latest insertion first, and zvMapText() has to give
    // the written spelling. The order in which the two spellings enter the map is therefore part
    // of what is checked.
    for (const auto &t : toggles) {
        // Written form first, then the one only read.
        QCOMPARE(actionTypeMap.values(t.type),
                 QStringList({ QString::fromLatin1(t.stored), QString::fromLatin1(t.alternative) }));
        // The second spelling has to lead to the same action and not to the fallback
        // ActionTypeNone.
        QCOMPARE(zvMapValue(actionTypeMap, QString::fromLatin1(t.alternative), ActionTypeNone), t.type);
    }
}

void TstKeywordMaps::lookupsNeverInsert()
{
    // Text copies of the filled maps. The comparison at the end shows an entry that a lookup has
    // added or changed.
    const auto before = allMaps();

    // Values and texts without entries, looked up every way a reader might.
    QCOMPARE(elementTypeMap.value(SkinElementType(99)), QString());
    QCOMPARE(elementTypeMap[SkinElementType(98)], QString()); // const operator[]: no insertion
    QCOMPARE(zvMapText(actionTypeMap, SkinElementActionType(500)), QString());
    QCOMPARE(actionTypeMap.values(SkinElementActionType(501)), QStringList());
    QCOMPARE(zvMapValue(actionTypeMap, "nosuchaction", ActionTypeNone), ActionTypeNone);
    QCOMPARE(playerEventMap.value(PlayerEvent(37)), QString());
    // 37 and 120 are no mapped events. The suffix function has to accept them and give an empty
    // text without making an entry.
    QCOMPARE(playerEventFunctionSuffix(PlayerEvent(37)), QString());
    QCOMPARE(playerEventFunctionSuffix(PlayerEvent(120)), QString());
    QCOMPARE(variableWarningName.value(ElementWarningIdNotUnique), QString());
    // A missing code reads as 0, the default int, so value() alone does not tell a missing key
    // from a stored 0.
    QCOMPARE(mapKeyCode.value(Qt::Key_CapsLock), 0);
    QCOMPARE(mapKeyCode[Qt::Key_A], 0);
    QCOMPARE(mapKeyText[Qt::Key_A], QString());
    QCOMPARE(tagColorMap.value(QStringLiteral("purple")), QString());
    QCOMPARE(tagColorName[QStringLiteral("purple")], QString());
    // The 9 colours have the positions 0 to 8, so 9 is the first one past the end.
    QCOMPARE(tagColorOrder.value(9), QString());
    QCOMPARE(mapApiName.value(MapApi(2)), QString());
    QCOMPARE(zvMapValue(mapApiMap, "leaflet", MapApiAuto), MapApiAuto);
    QCOMPARE(variableOperationName.value(SkinVariableOperation(11)), QString());
    QCOMPARE(timingFunctionCss.value(SkinElementTimingFunction(6)), QString());

    const auto after = allMaps();
    QCOMPARE(after.size(), before.size());
    for (int i = 0; i < before.size(); ++i)
        QCOMPARE(after.at(i).second, before.at(i).second);
    // Checked once more as a plain number: a lookup of event 37 that inserted would make it 38.
    QCOMPARE(playerEventMap.size(), 37);
}

// A legacy type packs a modifier type and its source into one value. Each row gives the pair that
// legacyActionModifier() must return for it.
void TstKeywordMaps::legacyActions_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("legacy");
    QTest::addColumn<int>("modifierType");
    QTest::addColumn<int>("modifierSource");
    QTest::newRow("rotatepan") << 1000 << true << 1 << 1;
    QTest::newRow("rotatetilt") << 1001 << true << 1 << 4;
    QTest::newRow("rotatefov") << 1002 << true << 1 << 6;
    // The word pan does not settle the source: rotatepan and movexpan give 1, but scalexpan gives
    // 3. Tilt and fov behave alike, with 4 and 6 for rotating and moving but 5 and 7 for scaling.
    QTest::newRow("scalexpan") << 1003 << true << 3 << 3;
    QTest::newRow("scaleytilt") << 1006 << true << 4 << 5;
    QTest::newRow("scaleyfov") << 1008 << true << 4 << 7;
    QTest::newRow("movexpan") << 1009 << true << 5 << 1;
    QTest::newRow("moveytilt") << 1012 << true << 6 << 4;
    QTest::newRow("moveyfov") << 1014 << true << 6 << 6;
    // From here on no legacy types: an ordinary action, then the numbers directly before and after
    // the range 1000 to 1014, which fix both of its ends.
    QTest::newRow("togglevisible") << 43 << false << 0 << 0;
    QTest::newRow("999") << 999 << false << 0 << 0;
    QTest::newRow("1015") << 1015 << false << 0 << 0;
}

void TstKeywordMaps::legacyActions()
{
    QFETCH(int, type);
    QFETCH(bool, legacy);
    QFETCH(int, modifierType);
    QFETCH(int, modifierSource);
    // Preset to None, so that for a value that is not legacy both outputs have to read 0 after the
    // call.
    SkinElementModifierType mt = ModifierTypeNone;
    SkinElementModifierSource ms = ModifierSourceNone;
    // The result says whether the value was a legacy type; the pair comes back through the two
    // pointers.
    QCOMPARE(legacyActionModifier(SkinElementActionType(type), &mt, &ms), legacy);
    QCOMPARE(int(mt), modifierType);
    QCOMPARE(int(ms), modifierSource);
    // Legacy types are read but carry no display name.
    if (legacy)
        QVERIFY(actionTypeName.value(SkinElementActionType(type)).isEmpty());
}

// The suffix follows the event and not its keyword: Active gives active, although playerEventMap
// holds changenode for it. ChangeNode keeps changenode, so the two get different suffixes.
void TstKeywordMaps::playerEventSuffix()
{
    QCOMPARE(playerEventFunctionSuffix(PlayerEventActive), QStringLiteral("active"));
    QCOMPARE(playerEventFunctionSuffix(PlayerEventChangeNode), QStringLiteral("changenode"));
    QCOMPARE(playerEventFunctionSuffix(PlayerEventSoundsPermittedChanged), QStringLiteral("soundspermittedchanged"));
    QCOMPARE(playerEventFunctionSuffix(PlayerEvent(37)), QString());
    // Asking for 37 must not have added an entry for it.
    QCOMPARE(playerEventMap.size(), 37);
}

// Follows the path from position to keyword, and from there to name and colour, through three
// maps. For position 1 tagColorOrder gives a keyword that tagColorName turns into Orange and
// tagColorMap into the colour ff c4 27.
void TstKeywordMaps::highlightColourMenu()
{
    // The menu as the editor builds it: positions 0 up, names through the order.
    QStringList names;
    QList<QColor> colours;
    // The positions must run from 0 without a gap. A missing one gives an empty keyword and with
    // it an empty name, which fails the list below.
    for (int pos = 0; pos < tagColorMap.size(); ++pos) {
        const QString keyword = tagColorOrder.value(pos);
        names << tagColorName.value(keyword);
        colours << QColor(tagColorMap.value(keyword));
    }
    QCOMPARE(names, QStringList({ "No Color", "Orange", "Light Blue", "Light Green", "Yellow", "Pink", "Khaki",
                                  "Dark Blue", "Violet" }));
    // A QColor made from text it cannot read is invalid, so this catches a bad colour string in
    // the map.
    for (const QColor &c : colours)
        QVERIFY(c.isValid());
    // No Color is still a valid colour; what sets it apart is that it is fully transparent.
    QCOMPARE(colours.at(0).alpha(), 0);
    QCOMPARE(colours.at(1), QColor(0xff, 0xc4, 0x27));
    QCOMPARE(colours.at(5), QColor("pink"));
    QCOMPARE(colours.at(6), QColor("darkkhaki"));
    QCOMPARE(colours.at(8), QColor(0xd4, 0xa1, 0xe3));
}

// Each row holds a context, a lookup and the English text. With a context the name must come back
// marked by the translator; without one it must stay English.
void TstKeywordMaps::displayNamesTranslated_data()
{
    QTest::addColumn<QString>("context");
    QTest::addColumn<Lookup>("lookup");
    QTest::addColumn<QString>("english");
    // One row per translation context, plus the texts that are never translated.
    auto row = [](const char *context, Lookup lookup, const char *english) {
        // The context doubles as the row name. fromUtf8() is needed for the English text because
        // the name of the Min operation carries a sign outside ASCII.
        QTest::newRow(context) << QString::fromLatin1(context) << lookup << QString::fromUtf8(english);
    };
    row(
        "TagColor", [] { return tagColorName.value("lightgreen"); }, "Light Green");
    row(
        "Variable Type", [] { return variableTypeName.value(VariableTypeBoolean); }, "True/False");
    row(
        "Variable Operation", [] { return variableOperationName.value(VariableOperationMin); }, "Min(\u2227)");
    row(
        "External File Type", [] { return externalFileTypeName.value(ExternalFileTypeJs); }, "JavaScript");
    row(
        "Timing Function", [] { return timingFunctionName.value(TimingFunctionStep); }, "Step");
    row(
        "Action Type", [] { return actionTypeName.value(ActionTypeToggleVisible); }, "Toggle Element Visibility");
    row(
        "Action Source", [] { return actionSourceName.value(ActionSourceMouseUp); }, "Mouse Up");
    row(
        "Logic Property", [] { return logicPropertyName.value(LogicPropertyPdfFile); }, "PDF File");
    row(
        "Logic Trigger", [] { return logicTriggerName.value(LogicTriggerClonerTag); }, "Cloner Tag/ID");
    // Even the bare equals sign goes through translation, while the not-equal sign further down
    // does not.
    row(
        "Logic Comparison", [] { return logicComparisonName.value(LogicComparisonEqual); }, "=");
    row(
        "Logic Operator", [] { return logicOperatorName.value(LogicOperatorOr); }, "Or");
    row(
        "Video Type", [] { return elementVideoTypeName.value(ElementVideoTypeVimeo); }, "Vimeo");
    row(
        "Cloner Source", [] { return elementClonerSourceName.value(ElementClonerSourceNodes); }, "Nodes");
    row(
        "Map Pin Order", [] { return elementMapPinOrderName.value(ElementMapPinOrderTourBrowser); }, "Tour Browser");
    row(
        "Node Image View", [] { return elementNodeImageViewName.value(ElementNodeImageViewTarget); }, "Target");
    row(
        "Lottie Hover Action", [] { return elementLottieHoverActionName.value(ElementLottieHoverPlayLoop); },
        "Play Loop");
    row(
        "Animation Timing Function", [] { return animationTimingFunctionName.value(AnimationTimingEaseInOut); },
        "Ease In Out");
    row(
        "Operating System", [] { return operatingSystemName.value(OperatingSystemAndroid); }, "Android");
    row(
        "Browser Theme", [] { return browserThemeName.value(BrowserThemeDark); }, "Dark");
    row(
        "Skin Element Warning", [] { return elementWarningName.value(ElementWarningMissingVideoFile); },
        "The video file does not exist.");
    row(
        "Skin Variable Warning", [] { return variableWarningName.value(ElementWarningInvalidLogicVariable); },
        "This variable has a logic block with invalid variables.");
    // The last of the 22 contexts that the translator marks. Browser, the 23rd, follows as a row
    // without a context.
    row(
        "Skin Element Cursor", [] { return elementCursorName.value(ElementCursorDefault); }, "Default");
    // The catalogue leaves this context out: English stays.
    QTest::newRow("Browser (missing)") << QString() << Lookup([] { return browserName.value(BrowserSafari); })
                                       << QStringLiteral("Safari");
    // Never translated.
    QTest::newRow("not equal") << QString() << Lookup([] { return logicComparisonName.value(LogicComparisonNotEqual); })
                               << QString(QChar(0x2260));
    // Names of map types and map libraries are entered as they are, with no request to the
    // translator.
    QTest::newRow("map type") << QString()
                              << Lookup([] { return mapGoogleDefaultName.value(MapGoogleDefaultSatellite); })
                              << QStringLiteral("Google Satellite");
    QTest::newRow("map library") << QString() << Lookup([] { return mapApiName.value(MapApiLeaflet); })
                                 << QStringLiteral("Leaflet");
    // A keyword is stored text and has to read the same whatever language the names are in.
    QTest::newRow("keyword") << QString() << Lookup([] { return elementCursorMap.value(ElementCursorPointer); })
                             << QStringLiteral("pointer");
}

// Looks the name up three times: before the translator is installed, while it is, and after it has
// gone.
void TstKeywordMaps::displayNamesTranslated()
{
    QFETCH(QString, context);
    QFETCH(Lookup, lookup);
    QFETCH(QString, english);

    QCOMPARE(lookup(), english); // no catalogue installed

    MarkingTranslator translator;
    QVERIFY(QCoreApplication::installTranslator(&translator));
    // Names are translated while the maps are filled and then kept as plain text, so installing a
    // translator has no effect on a lookup until the maps are filled again.
    initConfigMaps();
    // Kept in a variable and compared after the maps are back in English. QCOMPARE leaves the
    // function on a failure, and the global maps would then stay marked for the tests that follow.
    const QString translated = lookup();
    // Has to come before the next fill, which would otherwise mark the names again.
    QCoreApplication::removeTranslator(&translator);
    initConfigMaps();

    // For the context Browser Theme and the name Dark the expected text is [Browser Theme]Dark.
    QCOMPARE(translated, context.isEmpty() ? english : QLatin1Char('[') + context + QLatin1Char(']') + english);
    QCOMPARE(lookup(), english); // back to English after a run without the catalogue
}

void TstKeywordMaps::translationRequests()
{
    // Display names are asked for in exactly the 23 fixed contexts, with no
    // disambiguation and no plural number.
    MarkingTranslator translator;
    QVERIFY(QCoreApplication::installTranslator(&translator));
    // This single fill makes 303 requests, the sum of the numbers at the end of the test. The 10
    // among them is the 11 comparison names less the not-equal sign.
    initConfigMaps();
    // Taken out before the second fill, so that fill is not counted and puts the English names
    // back.
    QCoreApplication::removeTranslator(&translator);
    initConfigMaps();

    // Browser belongs in the list too: the translator notes a context before it leaves the text
    // untranslated.
    const QSet<QString> expected = { "TagColor",
                                     "Variable Type",
                                     "Variable Operation",
                                     "External File Type",
                                     "Timing Function",
                                     "Action Type",
                                     "Action Source",
                                     "Logic Property",
                                     "Logic Trigger",
                                     "Logic Comparison",
                                     "Logic Operator",
                                     "Video Type",
                                     "Cloner Source",
                                     "Map Pin Order",
                                     "Node Image View",
                                     "Lottie Hover Action",
                                     "Animation Timing Function",
                                     "Operating System",
                                     "Browser",
                                     "Browser Theme",
                                     "Skin Element Warning",
                                     "Skin Variable Warning",
                                     "Skin Element Cursor" };
    // The sets must be equal, so a new or misspelled context fails just like one that is no longer
    // used.
    QCOMPARE(translator.contexts, expected);
    QCOMPARE(translator.oddCalls, 0);
    // Every translated display name, each asked once: all name maps minus the
    // untranslated map-service names and the not-equal sign.
    QCOMPARE(translator.calls,
             9 + 4 + 11 + 2 + 6 + 94 + 29 + 18 + 60 + 10 + 2 + 4 + 5 + 5 + 3 + 4 + 4 + 7 + 7 + 2 + 12 + 1 + 4);
}

// Filling again has to replace the old content. A map that allows several entries for one key
// would otherwise grow, from 115 entries to 230 for the actions.
void TstKeywordMaps::initTwiceGivesSameMaps()
{
    const auto first = allMaps();
    initConfigMaps();
    const auto second = allMaps();
    QCOMPARE(second.size(), first.size());
    // The snapshots keep the iteration order, so two spellings that change places fail here as
    // well as a changed text.
    for (int i = 0; i < first.size(); ++i) {
        QCOMPARE(second.at(i).first, first.at(i).first);
        QCOMPARE(second.at(i).second, first.at(i).second);
    }
    QCOMPARE(actionTypeMap.size(), 115);
    // The written spelling has to stay in front after a second fill, or the action would from then
    // on be written differently.
    QCOMPARE(zvMapText(actionTypeMap, ActionTypeToggleVisible), QStringLiteral("tooglevisible"));
}

void TstKeywordMaps::concurrentReads()
{
    // Expected answers taken on this thread; workers then read the shared
    // maps at the same time in both directions and copy them.
    const QList<SkinElementActionType> actionTypes = actionTypeMap.uniqueKeys();
    QStringList actionKeywords;
    // Position k of this list belongs to position k of actionTypes; the workers rely on that
    // pairing in both directions.
    for (SkinElementActionType t : actionTypes)
        actionKeywords << zvMapText(actionTypeMap, t);
    // values() follows the order of the keys, so position t holds the name of trigger t. This
    // works because the 60 triggers are numbered 0 to 59 without a gap.
    const QStringList triggerNames = logicTriggerName.values();
    const auto before = allMaps();

    // The workers count mismatches here and the test macros stay on this thread: a failing
    // QCOMPARE returns from the function it stands in and would end just the lambda.
    std::atomic<int> wrong{ 0 };
    std::vector<std::thread> threads;
    for (int n = 0; n < 8; ++n) {
        // n is copied because the loop changes it while the threads run. The rest is taken by
        // reference and outlives the threads, which are joined before this function returns.
        threads.emplace_back([&, n] {
            for (int round = 0; round < 300; ++round) {
                for (int i = 0; i < actionTypes.size(); ++i) {
                    // Each worker starts at another place, so they read different entries at the
                    // same moment. With 111 types, worker 2 in round 3 begins at 0 + 14 + 3 = 17
                    // and goes back to 0 after 110.
                    const int k = (i + n * 7 + round) % actionTypes.size();
                    if (zvMapText(actionTypeMap, actionTypes.at(k)) != actionKeywords.at(k))
                        wrong++;
                    // The reverse direction has to give the value back; -1 would come from a
                    // keyword that was not found.
                    if (zvMapValue(actionTypeMap, actionKeywords.at(k), SkinElementActionType(-1)) != actionTypes.at(k))
                        wrong++;
                }
                for (int t = 0; t < 60; ++t)
                    if (logicTriggerName.value(SkinElementLogicTrigger(t)) != triggerNames.at(t))
                        wrong++;
                // The values 100 to 107 have no entry. A lookup that inserted one would write to a
                // map that other threads are reading.
                if (elementTypeMap.value(SkinElementType(100 + n)).size() != 0)
                    wrong++;
                // Qt maps share their data between copies and count the owners atomically, so this
                // copy puts that counter to use from eight threads at once.
                const QMap<SkinElementType, QString> copy = elementTypeMap;
                if (copy.value(ElementTypeResizeable) != QLatin1String("resizeable"))
                    wrong++;
                // Worker 0 expects 112 for F1 and worker 7 expects 119 for F8.
                if (mapKeyCode.value(Qt::Key_F1 + n % 12) != 112 + n % 12)
                    wrong++;
            }
        });
    }
    // Waits for the workers before their count is read. Destroying a std::thread that has not been
    // joined would end the program.
    for (auto &t : threads)
        t.join();
    QCOMPARE(wrong.load(), 0);
    const auto after = allMaps();
    for (int i = 0; i < before.size(); ++i)
        QCOMPARE(after.at(i).second, before.at(i).second);
}

// A core application is enough here: the translator needs one, while QColor works without a GUI
// application.
QTEST_GUILESS_MAIN(TstKeywordMaps)
#include "tst_keywordmaps.moc"
