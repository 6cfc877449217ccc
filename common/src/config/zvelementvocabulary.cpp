/*
 * Turns constant tables into the lookup maps that pair enum values with keywords, display names
 * and other texts, and Qt key codes with browser codes and key names. zvFillElementVocabulary
 * clears and refills each map, so it can run again, and every run asks for the translated names
 * anew. Other code reads the maps through const references, which show the new content after a
 * refill; until the first fill the maps are empty. In the tables without an explicit key the row
 * position is the enum value, so moving or inserting a row renumbers the rows after it.
 */
#include "config/zvelementvocabulary.h"

#include "config/zvconfigmapsfill_p.h"

#include <Qt>

namespace {
// The writable maps are local to this file, and only zvFillElementVocabulary changes them. Where a
// pair exists, the one ending in Map holds the keyword and the one ending in Name the text to
// display, both under the same enum value.
QMap<SkinElementType, QString> s_elementTypeMap;
QMap<SkinElementUnit, QString> s_elementUnitMap;
QMap<SkinElementScrollbar, QString> s_elementScrollbarMap;
QMap<SkinElementScaling, QString> s_elementScalingMap;
QMap<SkinElementDirection, QString> s_elementDirectionMap;
QMap<SkinElementTimerType, QString> s_elementTimerTypeMap;
QMap<SkinElementTextWeight, QString> s_elementTextWeightMap;
QMap<SkinElementTimerRepeat, QString> s_elementTimerRepeatMap;
QMap<SkinElementVideoType, QString> s_elementVideoTypeMap;
QMap<SkinElementVideoType, QString> s_elementVideoTypeName;
// A third map over the video types, filled in the same pass as the two above, so the three have
// the same keys.
QMap<SkinElementVideoType, QString> s_videoTypeSkinId;
QMap<SkinElementClonerSource, QString> s_elementClonerSourceMap;
QMap<SkinElementClonerSource, QString> s_elementClonerSourceName;
QMap<SkinElementMapPinOrder, QString> s_elementMapPinOrderMap;
QMap<SkinElementMapPinOrder, QString> s_elementMapPinOrderName;
QMap<SkinElementNodeImageView, QString> s_elementNodeImageViewMap;
QMap<SkinElementNodeImageView, QString> s_elementNodeImageViewName;
QMap<SkinElementLottieHoverAction, QString> s_elementLottieHoverActionMap;
QMap<SkinElementLottieHoverAction, QString> s_elementLottieHoverActionName;
// Display names only; this vocabulary has no keyword table here.
QMap<AnimationTimingFunction, QString> s_animationTimingFunctionName;
QMap<MapGoogleDefault, QString> s_mapGoogleDefaultMap;
QMap<MapGoogleDefault, QString> s_mapGoogleDefaultName;
QMap<MapApi, QString> s_mapApiMap;
QMap<MapApi, QString> s_mapApiName;
QMap<OperatingSystem, QString> s_operatingSystemMap;
QMap<OperatingSystem, QString> s_operatingSystemName;
QMap<Browser, QString> s_browserMap;
QMap<Browser, QString> s_browserName;
QMap<BrowserTheme, QString> s_browserThemeMap;
QMap<BrowserTheme, QString> s_browserThemeName;
// Both key maps are keyed by the Qt key as a plain int. Their key sets differ: a key may have a
// code, a name or both, so finding it in one says nothing about the other.
QMap<int, int> s_mapKeyCode;
QMap<int, QString> s_mapKeyText;
QMap<SkinElementWarning, QString> s_elementWarningName;
// Uses the same enum as the map above but holds a text for one value only, so a lookup needs a
// default for the others.
QMap<SkinElementWarning, QString> s_variableWarningName;
QMap<SkinElementCursor, QString> s_elementCursorMap;
QMap<SkinElementCursor, QString> s_elementCursorName;

// Values 0 to 22 in order ("resizeable" is the stored spelling).
const char *const elementTypes[] = {
    "none", "element",   "resizeable", "image",   "button",  "nodeimage", "map",  "rectangle",
    "text", "container", "scrollarea", "timer",   "hotspot", "svg",       "swf",  "external",
    "mark", "cloner",    "video",      "seekbar", "pdf",     "lottie",    "code",
};
// The position is the enum value: "pixels" is 0, "percent" 1 and "auto" 5. A new keyword belongs
// at the end, together with its enum value.
const char *const elementUnits[] = { "pixels", "percent", "rows", "columns", "rawcss", "auto" };
// Keywords have meaning only within their own table: "auto" is 2 here and 5 among the units.
const char *const elementScrollbars[] = { "no", "yes", "auto" };
const char *const elementScalings[] = { "none", "min", "max", "horizontal", "vertical", "fill" };
// "horizontal" is 0 here but 3 among the scalings, so a value must be looked up in the map of its
// own enum.
const char *const elementDirections[] = { "horizontal", "vertical", "singlerow", "singlecolumn" };
const char *const elementTimerTypes[] = { "loaded", "init", "inactiveplayer", "manual" };
// Also the CSS font-weight values.
const char *const elementTextWeights[] = { "normal", "bold", "bolder", "lighter", "100", "200", "300",
                                           "400",    "500",  "600",    "700",     "800", "900", "inherit" };
const char *const elementTimerRepeats[] = { "oneshot", "toggle" };

// A row of the tables that carry both a keyword and a display name. The enum value is not stored;
// it follows from the row's position.
struct Entry
{
    const char *keyword;
    // The untranslated source text, or for the map services the final name.
    const char *name;
};

// Like Entry, with a skin id as a third text for the same value.
struct VideoType
{
    const char *keyword;
    const char *name;
    const char *skinId;
};

// QT_TRANSLATE_NOOP only marks the text for the translation tools and leaves the literal as it is.
// The translation happens during the fill, which has to pass the same context string as the rows
// here.
const VideoType videoTypes[] = {
    { "file", QT_TRANSLATE_NOOP("Video Type", "File"), "ht_video_file" },
    { "url", QT_TRANSLATE_NOOP("Video Type", "URL"), "ht_video_url" },
    { "youtube", QT_TRANSLATE_NOOP("Video Type", "YouTube"), "ht_video_youtube" },
    { "vimeo", QT_TRANSLATE_NOOP("Video Type", "Vimeo"), "ht_video_vimeo" },
};

// The position gives the value, as in the keyword tables: "nodes" is 0 and "floorplans" is 4. The
// display name may change freely, while the keyword is the text that identifies the value.
const Entry clonerSources[] = {
    { "nodes", QT_TRANSLATE_NOOP("Cloner Source", "Nodes") },
    { "table", QT_TRANSLATE_NOOP("Cloner Source", "Table") },
    { "translations", QT_TRANSLATE_NOOP("Cloner Source", "Translations") },
    { "hotspots", QT_TRANSLATE_NOOP("Cloner Source", "Hotspots") },
    { "floorplans", QT_TRANSLATE_NOOP("Cloner Source", "Floor Plans") },
};

const Entry mapPinOrders[] = {
    { "tourbrowser", QT_TRANSLATE_NOOP("Map Pin Order", "Tour Browser") },
    { "topbottom", QT_TRANSLATE_NOOP("Map Pin Order", "Top to Bottom") },
    { "bottomtop", QT_TRANSLATE_NOOP("Map Pin Order", "Bottom to Top") },
    { "leftright", QT_TRANSLATE_NOOP("Map Pin Order", "Left to Right") },
    { "rightleft", QT_TRANSLATE_NOOP("Map Pin Order", "Right to Left") },
};

const Entry nodeImageViews[] = {
    { "default", QT_TRANSLATE_NOOP("Node Image View", "Default") },
    { "target", QT_TRANSLATE_NOOP("Node Image View", "Target") },
    { "specific", QT_TRANSLATE_NOOP("Node Image View", "Specific") },
};

const Entry lottieHoverActions[] = {
    { "none", QT_TRANSLATE_NOOP("Lottie Hover Action", "None") },
    { "playonce", QT_TRANSLATE_NOOP("Lottie Hover Action", "Play Once") },
    { "playloop", QT_TRANSLATE_NOOP("Lottie Hover Action", "Play Loop") },
    { "playonceandback", QT_TRANSLATE_NOOP("Lottie Hover Action", "Play Once and Backwards on Leave") },
};

// Plain source texts in enum order, from 0 for "Ease Out" to 3 for "Linear".
const char *const animationTimingFunctions[] = {
    QT_TRANSLATE_NOOP("Animation Timing Function", "Ease Out"),
    QT_TRANSLATE_NOOP("Animation Timing Function", "Ease In Out"),
    QT_TRANSLATE_NOOP("Animation Timing Function", "Ease Out Back"),
    QT_TRANSLATE_NOOP("Animation Timing Function", "Linear"),
};

// Map-service names are product names: never translated.
const Entry mapGoogleDefaults[] = {
    { "googleroadmap", "Google Roadmap" },
    { "googlehybrid", "Google Hybrid" },
    { "googlesatellite", "Google Satellite" },
    { "googleterrain", "Google Terrain" },
};

// Keyword and name need not resemble each other: "ipad" at value 6 is displayed as "iPadOS".
const Entry operatingSystems[] = {
    { "unknown", QT_TRANSLATE_NOOP("Operating System", "Unknown") },
    { "windows", QT_TRANSLATE_NOOP("Operating System", "Windows") },
    { "macos", QT_TRANSLATE_NOOP("Operating System", "MacOS") },
    { "linux", QT_TRANSLATE_NOOP("Operating System", "Linux") },
    { "ios", QT_TRANSLATE_NOOP("Operating System", "iOS") },
    { "android", QT_TRANSLATE_NOOP("Operating System", "Android") },
    { "ipad", QT_TRANSLATE_NOOP("Operating System", "iPadOS") },
};

// "unknown" stands first and so gets value 0, as it does among the operating systems.
const Entry browsers[] = {
    { "unknown", QT_TRANSLATE_NOOP("Browser", "Unknown") },
    { "chrome", QT_TRANSLATE_NOOP("Browser", "Chrome") },
    { "firefox", QT_TRANSLATE_NOOP("Browser", "Firefox") },
    { "safari", QT_TRANSLATE_NOOP("Browser", "Safari") },
    { "edge", QT_TRANSLATE_NOOP("Browser", "Edge") },
    { "ie", QT_TRANSLATE_NOOP("Browser", "Internet Explorer") },
    { "oculus", QT_TRANSLATE_NOOP("Browser", "Oculus Browser") },
};

const Entry browserThemes[] = {
    { "light", QT_TRANSLATE_NOOP("Browser Theme", "Light") },
    { "dark", QT_TRANSLATE_NOOP("Browser Theme", "Dark") },
};

// A row names its Qt key explicitly, so unlike in the other tables the order of the rows carries
// no meaning.
struct Key
{
    int qtKey;
    int browserCode;     // 0: none
    const char *keyName; // null: none
};

// The names are those the DOM reports as KeyboardEvent.key, such as "ArrowLeft" for Qt::Key_Left.
// Qt::Key_Return is listed as "Enter"; Qt::Key_Enter, the keypad key in Qt, has no row and so
// appears in neither map.
const Key keys[] = {
    { Qt::Key_Escape, 27, "Escape" },
    { Qt::Key_Tab, 9, "Tab" },
    { Qt::Key_Backspace, 8, "Backspace" },
    { Qt::Key_Return, 13, "Enter" },
    { Qt::Key_Insert, 45, "Insert" },
    { Qt::Key_Delete, 46, "Delete" },
    { Qt::Key_Home, 36, "Home" },
    { Qt::Key_End, 35, "End" },
    { Qt::Key_Left, 37, "ArrowLeft" },
    { Qt::Key_Up, 38, "ArrowUp" },
    { Qt::Key_Right, 39, "ArrowRight" },
    { Qt::Key_Down, 40, "ArrowDown" },
    { Qt::Key_PageUp, 33, "PageUp" },
    { Qt::Key_PageDown, 34, "PageDown" },
    { Qt::Key_Shift, 16, "Shift" },
    { Qt::Key_Control, 17, "Control" },
    { Qt::Key_Alt, 18, "Alt" },
    { Qt::Key_CapsLock, 0, "CapsLock" },
    // F1 to F12 follow in a loop.
    { Qt::Key_Asterisk, 106, nullptr },
    { Qt::Key_Plus, 107, nullptr },
    { Qt::Key_Comma, 188, nullptr },
    { Qt::Key_Minus, 109, nullptr },
    { Qt::Key_Period, 190, nullptr },
    { Qt::Key_Slash, 111, nullptr },
};

// Values 0 to 11 in order; 2 and 3 are different checks with one text.
const char *const elementWarnings[] = {
    QT_TRANSLATE_NOOP("Skin Element Warning", "The ID of this element is not unique."),
    QT_TRANSLATE_NOOP("Skin Element Warning", "This element contains actions with invalid target elements."),
    QT_TRANSLATE_NOOP("Skin Element Warning", "This element contains actions with invalid variables."),
    QT_TRANSLATE_NOOP("Skin Element Warning", "This element contains actions with invalid variables."),
    QT_TRANSLATE_NOOP("Skin Element Warning",
                      "This element contains actions with invalid variables in the action filter."),
    QT_TRANSLATE_NOOP("Skin Element Warning", "This element contains logic blocks with invalid variables."),
    QT_TRANSLATE_NOOP("Skin Element Warning", "The 'Clone as Normal' element is invalid."),
    QT_TRANSLATE_NOOP("Skin Element Warning", "The 'Clone as Active' element is invalid."),
    QT_TRANSLATE_NOOP("Skin Element Warning", "The 'Clone as Marker' element is invalid."),
    QT_TRANSLATE_NOOP("Skin Element Warning", "The video file does not exist."),
    QT_TRANSLATE_NOOP("Skin Element Warning", "The posterframe file does not exist."),
    QT_TRANSLATE_NOOP("Skin Element Warning", "The PDF file does not exist."),
};

// The keywords are CSS cursor values; "pointer" at value 2 is displayed as "Hand".
const Entry cursors[] = {
    { "none", QT_TRANSLATE_NOOP("Skin Element Cursor", "None") },
    { "default", QT_TRANSLATE_NOOP("Skin Element Cursor", "Default") },
    { "pointer", QT_TRANSLATE_NOOP("Skin Element Cursor", "Hand") },
    { "inherit", QT_TRANSLATE_NOOP("Skin Element Cursor", "Inherit") },
};

// Keyword-only vocabularies numbered 0 up in table order.
template <typename E, std::size_t N> void fillKeywords(QMap<E, QString> &map, const char *const (&keywords)[N])
{
    // Starting from empty leaves exactly the rows of the table in the map. N is deduced from the
    // array itself, so a table can grow without a count to update. For elementUnits N is 6 and the
    // loop inserts the values 0 to 5, with "rows" under 2.
    map.clear();
    for (std::size_t i = 0; i < N; ++i)
        map.insert(E(int(i)), QString::fromLatin1(keywords[i]));
}

// Keyword and translated display name, numbered 0 up in table order.
template <typename E, std::size_t N>
void fillNamed(QMap<E, QString> &keywordMap, QMap<E, QString> &nameMap, const char *context, const Entry (&entries)[N])
{
    // Both maps are filled from the same rows in one loop, so they end up with the same keys. Row
    // 2 of cursors, for example, puts "pointer" into keywordMap and the translation of "Hand" into
    // nameMap, both under value 2.
    keywordMap.clear();
    nameMap.clear();
    for (std::size_t i = 0; i < N; ++i) {
        const E v = E(int(i));
        keywordMap.insert(v, QString::fromLatin1(entries[i].keyword));
        // The name is translated here and stored as a finished string, so a change of language
        // shows only after another fill. The keyword above is never translated, since it must read
        // the same in every language.
        nameMap.insert(v, zvTranslateName(context, entries[i].name));
    }
}
} // namespace

// Read-only access to the maps above. Each reference is bound to the map itself and not to a copy,
// so it stays valid across refills. Iterators and references to single values do not: a refill
// clears the map they point into. Nothing here locks, so a fill must not run while another thread
// reads.
const QMap<SkinElementType, QString> &elementTypeMap = s_elementTypeMap;
const QMap<SkinElementUnit, QString> &elementUnitMap = s_elementUnitMap;
const QMap<SkinElementScrollbar, QString> &elementScrollbarMap = s_elementScrollbarMap;
const QMap<SkinElementScaling, QString> &elementScalingMap = s_elementScalingMap;
const QMap<SkinElementDirection, QString> &elementDirectionMap = s_elementDirectionMap;
const QMap<SkinElementTimerType, QString> &elementTimerTypeMap = s_elementTimerTypeMap;
const QMap<SkinElementTextWeight, QString> &elementTextWeightMap = s_elementTextWeightMap;
const QMap<SkinElementTimerRepeat, QString> &elementTimerRepeatMap = s_elementTimerRepeatMap;
const QMap<SkinElementVideoType, QString> &elementVideoTypeMap = s_elementVideoTypeMap;
const QMap<SkinElementVideoType, QString> &elementVideoTypeName = s_elementVideoTypeName;
const QMap<SkinElementVideoType, QString> &videoTypeSkinId = s_videoTypeSkinId;
const QMap<SkinElementClonerSource, QString> &elementClonerSourceMap = s_elementClonerSourceMap;
const QMap<SkinElementClonerSource, QString> &elementClonerSourceName = s_elementClonerSourceName;
const QMap<SkinElementMapPinOrder, QString> &elementMapPinOrderMap = s_elementMapPinOrderMap;
const QMap<SkinElementMapPinOrder, QString> &elementMapPinOrderName = s_elementMapPinOrderName;
const QMap<SkinElementNodeImageView, QString> &elementNodeImageViewMap = s_elementNodeImageViewMap;
const QMap<SkinElementNodeImageView, QString> &elementNodeImageViewName = s_elementNodeImageViewName;
const QMap<SkinElementLottieHoverAction, QString> &elementLottieHoverActionMap = s_elementLottieHoverActionMap;
const QMap<SkinElementLottieHoverAction, QString> &elementLottieHoverActionName = s_elementLottieHoverActionName;
const QMap<AnimationTimingFunction, QString> &animationTimingFunctionName = s_animationTimingFunctionName;
const QMap<MapGoogleDefault, QString> &mapGoogleDefaultMap = s_mapGoogleDefaultMap;
const QMap<MapGoogleDefault, QString> &mapGoogleDefaultName = s_mapGoogleDefaultName;
const QMap<MapApi, QString> &mapApiMap = s_mapApiMap;
const QMap<MapApi, QString> &mapApiName = s_mapApiName;
const QMap<OperatingSystem, QString> &operatingSystemMap = s_operatingSystemMap;
const QMap<OperatingSystem, QString> &operatingSystemName = s_operatingSystemName;
const QMap<Browser, QString> &browserMap = s_browserMap;
const QMap<Browser, QString> &browserName = s_browserName;
const QMap<BrowserTheme, QString> &browserThemeMap = s_browserThemeMap;
const QMap<BrowserTheme, QString> &browserThemeName = s_browserThemeName;
const QMap<int, int> &mapKeyCode = s_mapKeyCode;
const QMap<int, QString> &mapKeyText = s_mapKeyText;
const QMap<SkinElementWarning, QString> &elementWarningName = s_elementWarningName;
const QMap<SkinElementWarning, QString> &variableWarningName = s_variableWarningName;
const QMap<SkinElementCursor, QString> &elementCursorMap = s_elementCursorMap;
const QMap<SkinElementCursor, QString> &elementCursorName = s_elementCursorName;

void zvFillElementVocabulary()
{
    // These vocabularies have keywords but no display names, so a single map each is enough.
    fillKeywords(s_elementTypeMap, elementTypes);
    fillKeywords(s_elementUnitMap, elementUnits);
    fillKeywords(s_elementScrollbarMap, elementScrollbars);
    fillKeywords(s_elementScalingMap, elementScalings);
    fillKeywords(s_elementDirectionMap, elementDirections);
    fillKeywords(s_elementTimerTypeMap, elementTimerTypes);
    // The stored number is the position and not the weight: "normal" gets 0, "100" gets 4 and
    // "400" gets 7. "normal" and "400" therefore stay distinct values, although CSS gives them the
    // same weight.
    fillKeywords(s_elementTextWeightMap, elementTextWeights);
    fillKeywords(s_elementTimerRepeatMap, elementTimerRepeats);

    // Written out because fillNamed serves two maps and the video types fill three.
    s_elementVideoTypeMap.clear();
    s_elementVideoTypeName.clear();
    s_videoTypeSkinId.clear();
    // The counter is shared with the loops further down, and each of them has to set it back to 0
    // first. After this loop it stands at 4, so without the reset the animation names would begin
    // at 4.
    int value = 0;
    for (const VideoType &t : videoTypes) {
        // Takes the current count and then advances it, so "youtube", the third row, gets 2 in all
        // three maps.
        const auto v = SkinElementVideoType(value++);
        s_elementVideoTypeMap.insert(v, QString::fromLatin1(t.keyword));
        s_elementVideoTypeName.insert(v, zvTranslateName("Video Type", t.name));
        s_videoTypeSkinId.insert(v, QString::fromLatin1(t.skinId));
    }

    // The context argument must match the one in the table's QT_TRANSLATE_NOOP entries, because Qt
    // finds a translation by context and source text together.
    fillNamed(s_elementClonerSourceMap, s_elementClonerSourceName, "Cloner Source", clonerSources);
    fillNamed(s_elementMapPinOrderMap, s_elementMapPinOrderName, "Map Pin Order", mapPinOrders);
    fillNamed(s_elementNodeImageViewMap, s_elementNodeImageViewName, "Node Image View", nodeImageViews);
    fillNamed(s_elementLottieHoverActionMap, s_elementLottieHoverActionName, "Lottie Hover Action", lottieHoverActions);

    s_animationTimingFunctionName.clear();
    value = 0;
    for (const char *name : animationTimingFunctions)
        s_animationTimingFunctionName.insert(AnimationTimingFunction(value++),
                                             zvTranslateName("Animation Timing Function", name));

    // Not done with fillNamed, which would send the names through translation; here they are
    // stored exactly as in the table.
    s_mapGoogleDefaultMap.clear();
    s_mapGoogleDefaultName.clear();
    value = 0;
    for (const Entry &e : mapGoogleDefaults) {
        const auto v = MapGoogleDefault(value++);
        s_mapGoogleDefaultMap.insert(v, QString::fromLatin1(e.keyword));
        s_mapGoogleDefaultName.insert(v, QString::fromLatin1(e.name));
    }

    // The enum constants are named outright, so these entries do not depend on the order of the
    // lines or on how MapApi is numbered. A new service needs an insert into both maps.
    s_mapApiMap.clear();
    s_mapApiName.clear();
    s_mapApiMap.insert(MapApiGoogle, QStringLiteral("googleapi"));
    s_mapApiName.insert(MapApiGoogle, QStringLiteral("Google"));
    s_mapApiMap.insert(MapApiLeaflet, QStringLiteral("leafjsapi"));
    s_mapApiName.insert(MapApiLeaflet, QStringLiteral("Leaflet"));
    s_mapApiMap.insert(MapApiAuto, QStringLiteral("autoapi"));
    s_mapApiName.insert(MapApiAuto, QStringLiteral("Auto"));

    fillNamed(s_operatingSystemMap, s_operatingSystemName, "Operating System", operatingSystems);
    fillNamed(s_browserMap, s_browserName, "Browser", browsers);
    fillNamed(s_browserThemeMap, s_browserThemeName, "Browser Theme", browserThemes);

    s_mapKeyCode.clear();
    s_mapKeyText.clear();
    // The two tests are independent. Escape goes into both maps, CapsLock with code 0 only into
    // the text map, and Comma without a name only into the code map. A missing entry thus means
    // "none", and no 0 or empty text is stored for it.
    for (const Key &k : keys) {
        if (k.browserCode)
            s_mapKeyCode.insert(k.qtKey, k.browserCode);
        if (k.keyName)
            s_mapKeyText.insert(k.qtKey, QString::fromLatin1(k.keyName));
    }
    // Relies on Qt numbering Key_F1 to Key_F12 consecutively. With f = 0 the key F1 gets code 112
    // and the text "F1"; with f = 11 the key F12 gets 123 and "F12".
    for (int f = 0; f < 12; ++f) {
        s_mapKeyCode.insert(Qt::Key_F1 + f, 112 + f);
        s_mapKeyText.insert(Qt::Key_F1 + f, QStringLiteral("F%1").arg(f + 1));
    }

    s_elementWarningName.clear();
    value = 0;
    // Values 2 and 3 receive the same text, so the text alone does not tell which check raised the
    // warning.
    for (const char *text : elementWarnings)
        s_elementWarningName.insert(SkinElementWarning(value++), zvTranslateName("Skin Element Warning", text));
    // Has its own translation context, so the wording for variables is translated separately from
    // that for elements.
    s_variableWarningName.clear();
    s_variableWarningName.insert(
        ElementWarningInvalidLogicVariable,
        zvTranslateName(
            "Skin Variable Warning",
            QT_TRANSLATE_NOOP("Skin Variable Warning", "This variable has a logic block with invalid variables.")));

    fillNamed(s_elementCursorMap, s_elementCursorName, "Skin Element Cursor", cursors);
}
