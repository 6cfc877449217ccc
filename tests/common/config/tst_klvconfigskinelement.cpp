// Keys of a skin element node: defaults, stored forms, keyword values, the
// order a writer produces and the reading rules for older files and the clipboard.
#include "config/klvconfigskin.h"
#include "config/klvconfigskinelement.h"
#include "config/klvconfigskinelementaction.h"
#include "config/klvconfigskinelementlogic.h"
#include "config/klvconfigskinelementmodifier.h"

#include <QDomDocument>
#include <QFile>
#include <QMetaProperty>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// One row per declared property of KlvConfigSkinElement. The same rows drive the check of the
// meta-object and the read, write and read-back checks, so a new property needs a row here or the
// count in declaredPropertiesInOrder fails.
struct PropCase
{
    // Property name as the meta-object reports it. It can differ from the key: "imageNormal" is
    // stored under "image", "innerWidth" under "innerwidthv7" and "clonerTableContent" under
    // "clonertitles".
    const char *name;
    const char *key;
    // With nullptr here the row has no sample either, and only its default is tested.
    const char *elementId; // element of the fixture that holds the key, if any
    // Its C++ type matters as much as its value, because the type is compared with the declared
    // one: 1.0f stands for a float property, 1.0 for a double and 1 for an int.
    QVariant def;
    // Chosen to differ from def, so a reader that misses the key and returns the default is
    // caught. The fractional samples, such as 2.5, 0.25 and 0.75, are exact in binary and survive
    // the trip through text unchanged.
    QVariant sample;
};

// Declared properties in declaration order, with their key, their default and
// the value the fixture stores.
const QList<PropCase> &propCases()
{
    // Built on the first call and kept until the program ends, so references to a row stay valid
    // in the tests. The rows must follow the declaration order of the properties, as they are
    // matched by index. The colour samples carry alpha 128, which shows a reader or writer that
    // drops the alpha channel.
    static const QList<PropCase> cases = {
        { "id", "id", "text1", QVariant(QString()), QVariant(QStringLiteral("text1")) },
        { "x", "x", "text1", QVariant(0.0f), QVariant(2.5f) },
        { "y", "y", "text1", QVariant(0.0f), QVariant(2.5f) },
        { "xPosCSS", "xposcss", "text1", QVariant(QString()), QVariant(QStringLiteral("s-xposcss")) },
        { "yPosCSS", "yposcss", "text1", QVariant(QString()), QVariant(QStringLiteral("s-yposcss")) },
        { "useXPosCSS", "usexposcss", "text1", QVariant(false), QVariant(true) },
        { "useYPosCSS", "useyposcss", "text1", QVariant(false), QVariant(true) },
        { "width", "width", "text1", QVariant(0.0f), QVariant(2.5f) },
        { "height", "height", "text1", QVariant(0.0f), QVariant(2.5f) },
        { "widthCSS", "widthcss", "image1", QVariant(QString()), QVariant(QStringLiteral("s-widthcss")) },
        { "heightCSS", "heightcss", "image1", QVariant(QString()), QVariant(QStringLiteral("s-heightcss")) },
        { "useWidthCSS", "usewidthcss", "image1", QVariant(false), QVariant(true) },
        { "useHeightCSS", "useheightcss", "image1", QVariant(false), QVariant(true) },
        { "imageBorderRadius", "imageborderradius", "image1", QVariant(0), QVariant(42) },
        { "splitImageBorderRadius", "splitimageborderradius", "image1", QVariant(false), QVariant(true) },
        { "imageBorderRadiusSplitValues", "imageborderradiussplitvalues", "image1", QVariant(QStringList()),
          QVariant(QStringList{ "1", "2", "3", "4" }) },
        { "anchor", "anchor", "text1", QVariant(0), QVariant(42) },
        { "visible", "visible", "text1", QVariant(true), QVariant(false) },
        { "alpha", "alpha", "text1", QVariant(1.0f), QVariant(0.25f) },
        { "angle", "angle", "text1", QVariant(0.0f), QVariant(2.5f) },
        { "scaleX", "scalex", "text1", QVariant(1.0f), QVariant(2.5f) },
        { "scaleY", "scaley", "text1", QVariant(1.0f), QVariant(2.5f) },
        { "center", "center", "text1", QVariant(4), QVariant(42) },
        { "imageNormal", "image", "image1", QVariant(QString()), QVariant(QStringLiteral("s-image")) },
        { "imageOver", "imageover", "button1", QVariant(QString()), QVariant(QStringLiteral("s-imageover")) },
        { "imageActive", "imageactive", "button1", QVariant(QString()), QVariant(QStringLiteral("s-imageactive")) },
        { "imageNormalSourceFile", "imagenormalsource", "image1", QVariant(QString()),
          QVariant(QStringLiteral("s-imagenormalsource")) },
        { "imageOverSourceFile", "imageoversource", "button1", QVariant(QString()),
          QVariant(QStringLiteral("s-imageoversource")) },
        { "imageActiveSourceFile", "imageactivesource", "button1", QVariant(QString()),
          QVariant(QStringLiteral("s-imageactivesource")) },
        { "imageFormat", "imageformat", "image1", QVariant(0), QVariant(42) },
        { "quality", "quality", "image1", QVariant(90), QVariant(42) },
        { "altText", "alttext", "image1", QVariant(QString()), QVariant(QStringLiteral("s-alttext")) },
        { "lazyLoading", "lazyloading", "image1", QVariant(false), QVariant(true) },
        { "clonerInvert", "clonerinvert", "cloner1", QVariant(false), QVariant(true) },
        { "clonerCenter", "clonercenter", "cloner1", QVariant(false), QVariant(true) },
        { "clonerInvertOrder", "clonerinvertorder", "cloner1", QVariant(false), QVariant(true) },
        { "clonerAutoSize", "clonerautosize", "cloner1", QVariant(false), QVariant(true) },
        { "clonerTransition", "clonertransition", "cloner1", QVariant(false), QVariant(true) },
        { "clonerTransitionTime", "clonertransitiontime", "cloner1", QVariant(1.0), QVariant(0.75) },
        { "clonerRepeat", "clonerrepeat", "cloner1", QVariant(0.0f), QVariant(2.5f) },
        { "clonerFilterTags", "clonerfiltertags", "cloner1", QVariant(QString()),
          QVariant(QStringLiteral("s-clonerfiltertags")) },
        { "clonerFilterHsSkinId", "clonerfilterhsskinid", "cloner1", QVariant(QString()),
          QVariant(QStringLiteral("s-clonerfilterhsskinid")) },
        { "clonerScrollToView", "clonerscrolltoview", "cloner1", QVariant(true), QVariant(false) },
        { "clonerTableContent", "clonertitles", "cloner1", QVariant(QStringList()),
          QVariant(QStringList{ "x|Title", "y|T|D" }) },
        { "clonerExpose", "clonerexpose", "cloner1", QVariant(false), QVariant(true) },
        { "clonerExposeDescription", "clonerexposedescription", "cloner1", QVariant(QString()),
          QVariant(QStringLiteral("s-clonerexposedescription")) },
        { "clonerInheritTags", "clonerinherittags", "cloner1", QVariant(true), QVariant(false) },
        { "clonerSkipEmpty", "clonerskipempty", "cloner1", QVariant(true), QVariant(false) },
        { "text", "text", "text1", QVariant(QString()), QVariant(QStringLiteral("s-text")) },
        { "textAlign", "textalign", "text1", QVariant(1), QVariant(42) },
        { "textAlignVert", "textalignvert", "text1", QVariant(0), QVariant(42) },
        { "borderWidth", "borderwidth", "rectangle1", QVariant(1), QVariant(42) },
        { "splitBorderWidth", "splitborderwidth", "rectangle1", QVariant(false), QVariant(true) },
        { "borderWidthSplitValues", "borderwidthsplitvalues", "rectangle1", QVariant(QStringList()),
          QVariant(QStringList{ "1", "2", "3", "4" }) },
        { "borderRadius", "borderradius", "rectangle1", QVariant(0), QVariant(42) },
        { "splitBorderRadius", "splitborderradius", "rectangle1", QVariant(false), QVariant(true) },
        { "borderRadiusSplitValues", "borderradiussplitvalues", "rectangle1", QVariant(QStringList()),
          QVariant(QStringList{ "1", "2", "3", "4" }) },
        { "borderColor", "bordercolor", "rectangle1", QVariant(QColor(0, 0, 0)),
          QVariant(QColor(0x12, 0x34, 0x56, 128)) },
        { "splitBorderColor", "splitbordercolor", "rectangle1", QVariant(false), QVariant(true) },
        { "borderColorSplitValues", "bordercolorsplitvalues", "rectangle1", QVariant(QStringList()),
          QVariant(QStringList{ "#ff102030", "#ff405060", "#ff708090", "#ffa0b0c0" }) },
        { "innerWidthLegacy", "innerwidth", nullptr, QVariant(0), QVariant() },
        { "innerHeightLegacy", "innerheight", nullptr, QVariant(0), QVariant() },
        { "innerSizeAuto", "innersizeauto", nullptr, QVariant(true), QVariant() },
        { "innerWidth", "innerwidthv7", "scrollarea1", QVariant(0.0f), QVariant(2.5f) },
        { "innerHeight", "innerheightv7", "scrollarea1", QVariant(0.0f), QVariant(2.5f) },
        { "innerWidthCss", "innerwidthcss", "scrollarea1", QVariant(QString()),
          QVariant(QStringLiteral("s-innerwidthcss")) },
        { "innerHeightCss", "innerheightcss", "scrollarea1", QVariant(QString()),
          QVariant(QStringLiteral("s-innerheightcss")) },
        { "alignment", "alignment", "scrollarea1", QVariant(0), QVariant(42) },
        { "useSafeArea", "usesafearea", "container1", QVariant(false), QVariant(true) },
        { "scrollbarForeground", "scrollbarforeground", "scrollarea1", QVariant(QColor(0xc0, 0xc0, 0xc0)),
          QVariant(QColor(0x12, 0x34, 0x56, 128)) },
        { "scrollbarBackground", "scrollbarbackground", "scrollarea1", QVariant(QColor(0x80, 0x80, 0x80)),
          QVariant(QColor(0x12, 0x34, 0x56, 128)) },
        { "scrollbarsCorner", "scrollbarscorner", "scrollarea1", QVariant(QColor(0xff, 0xff, 0xff)),
          QVariant(QColor(0x12, 0x34, 0x56, 128)) },
        { "scrollbarsWidth", "scrollbarswidth", "scrollarea1", QVariant(15), QVariant(42) },
        { "distort", "distort", "hotspot1", QVariant(false), QVariant(true) },
        { "distortDistance", "distortdistance", "hotspot1", QVariant(500.0f), QVariant(2.5f) },
        { "backgroundEnabled", "backgroundenabled", "rectangle1", QVariant(true), QVariant(false) },
        { "backgroundColor", "backgroundcolor", "rectangle1", QVariant(QColor(0xff, 0xff, 0xff)),
          QVariant(QColor(0x12, 0x34, 0x56, 128)) },
        { "textColor", "textcolor", "text1", QVariant(QColor(0, 0, 0)), QVariant(QColor(0x12, 0x34, 0x56, 128)) },
        { "defaultFont", "defaultfont", "text1", QVariant(true), QVariant(false) },
        { "fontSize", "fontsize", "text1", QVariant(14), QVariant(42) },
        { "autoSize", "autosize", "text1", QVariant(false), QVariant(true) },
        { "wordWrap", "wordwrap", "text1", QVariant(false), QVariant(true) },
        { "scrollBar", "scrollbar", "text1", QVariant(false), QVariant(true) },
        { "elide", "elide", "text1", QVariant(false), QVariant(true) },
        { "paddingTB", "paddingtb", nullptr, QVariant(0), QVariant() },
        { "paddingLR", "paddinglr", nullptr, QVariant(1), QVariant() },
        { "padding", "padding", "text1", QVariant(0), QVariant(42) },
        { "splitPadding", "splitpadding", "text1", QVariant(false), QVariant(true) },
        { "paddingSplitValues", "paddingsplitvalues", "text1", QVariant(QStringList()),
          QVariant(QStringList{ "1", "2", "3", "4" }) },
        { "firstFrame", "firstframe", "image1", QVariant(false), QVariant(true) },
        { "zIndex", "zindex", "text1", QVariant(-10000), QVariant(42) },
        { "permeable", "permeable", "text1", QVariant(false), QVariant(true) },
        { "hotspotProxy", "hotspotproxy", "text1", QVariant(QString()), QVariant(QStringLiteral("s-hotspotproxy")) },
        { "handCursor", "handcursor", "text1", QVariant(false), QVariant(true) },
        { "unloadOnHide", "unloadonhide", "external1", QVariant(true), QVariant(false) },
        { "mask", "mask", "image1", QVariant(false), QVariant(true) },
        { "url", "url", "external1", QVariant(QString()), QVariant(QStringLiteral("s-url")) },
        { "externalEnlarge", "externalenlarge", "external1", QVariant(false), QVariant(true) },
        { "externalClip", "externalclip", "external1", QVariant(false), QVariant(true) },
        { "externalScrollbars", "externalscrollbars", "external1", QVariant(false), QVariant(true) },
        { "externalAlignment", "externalalignment", "external1", QVariant(0), QVariant(42) },
        { "normalCloneId", "normalcloneid", "mark1", QVariant(QString()), QVariant(QStringLiteral("s-normalcloneid")) },
        { "activeCloneId", "activecloneid", "mark1", QVariant(QString()), QVariant(QStringLiteral("s-activecloneid")) },
        { "mapMarkerCloneId", "mapmarkercloneid", "mark1", QVariant(QString()),
          QVariant(QStringLiteral("s-mapmarkercloneid")) },
        { "nodeId", "nodeid", "mark1", QVariant(QString()), QVariant(QStringLiteral("s-nodeid")) },
        { "notInHTML5", "notinhtml5", "text1", QVariant(false), QVariant(true) },
        { "cssClasses", "cssclasses", "text1", QVariant(QString()), QVariant(QStringLiteral("s-cssclasses")) },
        { "cssStyles", "cssstyles", "text1", QVariant(QString()), QVariant(QStringLiteral("s-cssstyles")) },
        { "cssStylesInner", "cssstylesinner", "text1", QVariant(QString()),
          QVariant(QStringLiteral("s-cssstylesinner")) },
        { "keyCode", "keycode", "text1", QVariant(-1), QVariant(42) },
        { "keyText", "keytext", "text1", QVariant(QString()), QVariant(QStringLiteral("K")) },
        { "noTranslation", "notranslation", "text1", QVariant(false), QVariant(true) },
        { "tabIndex", "tabindex", "text1", QVariant(-1), QVariant(42) },
        { "ariaLabel", "arialabel", "text1", QVariant(QString()), QVariant(QStringLiteral("s-arialabel")) },
        { "ariaDescription", "ariadescription", "text1", QVariant(QString()),
          QVariant(QStringLiteral("s-ariadescription")) },
        { "ariaDetails", "ariadetails", "text1", QVariant(QString()), QVariant(QStringLiteral("s-ariadetails")) },
        { "ariaRole", "ariarole", "text1", QVariant(QString()), QVariant(QStringLiteral("s-ariarole")) },
        { "ariaHidden", "ariahidden", "text1", QVariant(false), QVariant(true) },
        { "notes", "notes", "text1", QVariant(QString()), QVariant(QStringLiteral("s-notes")) },
        { "timeout", "timeout", "timer1", QVariant(5000), QVariant(42) },
        { "fileOrUrl", "fileorurl", "video1", QVariant(QString()), QVariant(QStringLiteral("s-fileorurl")) },
        { "videoId", "videoid", "video1", QVariant(QString()), QVariant(QStringLiteral("s-videoid")) },
        { "posterFile", "posterfile", "video1", QVariant(QString()), QVariant(QStringLiteral("s-posterfile")) },
        { "autoplay", "autoplay", "video1", QVariant(true), QVariant(false) },
        { "videoControls", "videoControls", "video1", QVariant(false), QVariant(true) },
        { "loop", "loop", "video1", QVariant(false), QVariant(true) },
        { "muted", "muted", "video1", QVariant(false), QVariant(true) },
        { "downloadProgressColor", "downloadprogresscolor", "seekbar1", QVariant(QColor(0, 0, 0)),
          QVariant(QColor(0x12, 0x34, 0x56, 128)) },
        { "playbackProgressColor", "playbackprogresscolor", "seekbar1", QVariant(QColor(0x0f, 0x0f, 0x0f)),
          QVariant(QColor(0x12, 0x34, 0x56, 128)) },
        { "playheadEnabled", "playheadenabled", "seekbar1", QVariant(true), QVariant(false) },
        { "playheadColor", "playheadcolor", "seekbar1", QVariant(QColor(0, 0, 0)),
          QVariant(QColor(0x12, 0x34, 0x56, 128)) },
        { "playheadSize", "playheadsize", "seekbar1", QVariant(0), QVariant(42) },
        { "mediaElement", "mediaelement", "seekbar1", QVariant(QString()), QVariant(QStringLiteral("s-mediaelement")) },
        { "pdfFile", "pdffile", "pdf1", QVariant(QString()), QVariant(QStringLiteral("s-pdffile")) },
        { "pdfToolbar", "pdftoolbar", "pdf1", QVariant(true), QVariant(false) },
        { "pdfSidebar", "pdfsidebar", "pdf1", QVariant(true), QVariant(false) },
        { "pdfTextSearch", "pdftextsearch", "pdf1", QVariant(true), QVariant(false) },
        { "pdfAllowFullscreen", "pdfallowfullscreen", "pdf1", QVariant(true), QVariant(false) },
        { "pdfAllowPrinting", "pdfallowprinting", "pdf1", QVariant(true), QVariant(false) },
        { "pdfAllowDownload", "pdfallowdownload", "pdf1", QVariant(false), QVariant(true) },
        { "pdfTools", "pdftools", "pdf1", QVariant(true), QVariant(false) },
        { "pdfEnableLinks", "pdfenablelinks", "pdf1", QVariant(true), QVariant(false) },
        { "pdfStartPage", "pdfstartpage", "pdf1", QVariant(1), QVariant(42) },
        { "lottieFile", "lottiefile", "lottie1", QVariant(QString()), QVariant(QStringLiteral("s-lottiefile")) },
        { "lottieSourceFile", "lottiesourcefile", "lottie1", QVariant(QString()),
          QVariant(QStringLiteral("s-lottiesourcefile")) },
        { "lottieAutoPlay", "lottieautoplay", "lottie1", QVariant(true), QVariant(false) },
        { "lottieLoop", "lottieloop", "lottie1", QVariant(1), QVariant(42) },
        { "lottieBackground", "lottiebackground", "lottie1", QVariant(QColor(0, 0, 0, 0)),
          QVariant(QColor(0x12, 0x34, 0x56, 128)) },
        { "lottieBackwards", "lottiebackwards", "lottie1", QVariant(false), QVariant(true) },
        { "lottieSpeed", "lottiespeed", "lottie1", QVariant(1.0), QVariant(0.75) },
        { "lottieAlignment", "lottiealignment", "lottie1", QVariant(0), QVariant(42) },
        { "code", "code", "code1", QVariant(QString()), QVariant(QStringLiteral("s-code")) },
        { "codeFile", "codefile", "code1", QVariant(QString()), QVariant(QStringLiteral("s-codefile")) },
        { "codeFromFile", "codefromfile", "code1", QVariant(false), QVariant(true) },
        { "codeProps", "codeprops", "code1", QVariant(QVariantMap()),
          QVariant(QVariantMap{ { "a", "1" }, { "b", "2" } }) },
        { "codePropsTypes", "codepropstypes", "code1", QVariant(QVariantMap()),
          QVariant(QVariantMap{ { "a", "1" }, { "b", "2" } }) },
        { "codePropsDefaults", "codepropsdefaults", "code1", QVariant(QVariantMap()),
          QVariant(QVariantMap{ { "a", "1" }, { "b", "2" } }) },
        { "guiHide", "guihide", "text1", QVariant(false), QVariant(true) },
        { "guiTreeClose", "guitreeclose", "text1", QVariant(false), QVariant(true) },
        { "guiLock", "guilock", "text1", QVariant(false), QVariant(true) },
        { "highlightColor", "highlightcolor", "text1", QVariant(QColor()), QVariant(QColor(0x12, 0x34, 0x56, 128)) },
    };
    return cases;
}

using Getter = std::function<int(const KlvConfigSkinElement &)>;
using Setter = std::function<void(KlvConfigSkinElement &, int)>;

// One row per key that is stored as a keyword. Values are held as plain int so that one table can
// serve many enum types.
struct EnumCase
{
    const char *key;
    // Kept apart from fallback because the two can differ: a missing "fontweight" gives 13, while
    // a "fontweight" with an unknown text gives 0.
    int missing;         // value when the key is missing
    int fallback;        // value of a text that is no keyword
    const char *keyword; // a keyword the fixture stores ...
    int value;           // ... and its value
    const char *elementId;
    // Both accessors go through int, which lets keywordValues run the same steps for every row
    // whatever the enum type is.
    Getter get;
    Setter set;
};

// Expands to two lambdas with a comma between them, so one use fills both get and set of an
// EnumCase, in that order. The cast in the setter also lets a test pass a number that has no
// keyword, such as 999.
#define ENUM_ACCESS(getter, setter, Type)                                                                              \
    [](const KlvConfigSkinElement &e) { return int(e.getter()); },                                                     \
        [](KlvConfigSkinElement &e, int v) { e.setter(Type(v)); }

const QList<EnumCase> &enumCases()
{
    // The two inner size units look alike but differ on unknown text: "innerwidthunit" falls back
    // to 5, the same as when it is missing, while "innerheightunit" falls back to 0. Copying one
    // row to the other would break the test.
    static const QList<EnumCase> cases = {
        { "type", 0, 0, "text", 8, "text1", ENUM_ACCESS(elementType, setElementType, SkinElementType) },
        { "xunit", 0, 0, "percent", 1, "text1", ENUM_ACCESS(xUnit, setXUnit, SkinElementUnit) },
        { "yunit", 0, 0, "rows", 2, "text1", ENUM_ACCESS(yUnit, setYUnit, SkinElementUnit) },
        { "wunit", 0, 0, "columns", 3, "image1", ENUM_ACCESS(wUnit, setWUnit, SkinElementUnit) },
        { "hunit", 0, 0, "rawcss", 4, "image1", ENUM_ACCESS(hUnit, setHUnit, SkinElementUnit) },
        { "clonerrepeatunit", 2, 2, "columns", 3, "cloner1",
          ENUM_ACCESS(clonerRepeatUnit, setClonerRepeatUnit, SkinElementUnit) },
        { "innerwidthunit", 5, 5, "percent", 1, "scrollarea1",
          ENUM_ACCESS(innerWidthUnit, setInnerWidthUnit, SkinElementUnit) },
        { "innerheightunit", 5, 0, "pixels", 0, "scrollarea1",
          ENUM_ACCESS(innerHeightUnit, setInnerHeightUnit, SkinElementUnit) },
        { "cursor", 0, 0, "pointer", 2, "text1", ENUM_ACCESS(cursor, setCursor, SkinElementCursor) },
        { "fontweight", 13, 0, "bold", 1, "text1", ENUM_ACCESS(fontWeight, setFontWeight, SkinElementTextWeight) },
        { "clonerdirection", 0, 0, "singlecolumn", 3, "cloner1",
          ENUM_ACCESS(clonerDirection, setClonerDirection, SkinElementDirection) },
        { "clonersource", 0, 0, "floorplans", 4, "cloner1",
          ENUM_ACCESS(clonerSource, setClonerSource, SkinElementClonerSource) },
        { "horscrollbar", 2, 0, "yes", 1, "scrollarea1",
          ENUM_ACCESS(horScrollbar, setHorScrollbar, SkinElementScrollbar) },
        { "vertscrollbar", 2, 0, "no", 0, "scrollarea1",
          ENUM_ACCESS(vertScrollbar, setVertScrollbar, SkinElementScrollbar) },
        { "lottiehoveraction", 0, 0, "playonceandback", 3, "lottie1",
          ENUM_ACCESS(lottieHover, setLottieHover, SkinElementLottieHoverAction) },
        { "lottiescaling", 1, 0, "fill", 5, "lottie1",
          ENUM_ACCESS(lottieScaling, setLottieScaling, SkinElementScaling) },
        { "externalscaling", 0, 0, "vertical", 4, "external1",
          ENUM_ACCESS(externalScaling, setExternalScaling, SkinElementScaling) },
        { "timertype", 0, 0, "manual", 3, "timer1", ENUM_ACCESS(timerType, setTimerType, SkinElementTimerType) },
        { "timerrepeat", 0, 0, "toggle", 1, "timer1",
          ENUM_ACCESS(timerRepeat, setTimerRepeat, SkinElementTimerRepeat) },
        { "videotype", 0, 0, "vimeo", 3, "video1", ENUM_ACCESS(videoType, setVideoType, SkinElementVideoType) },
    };
    return cases;
}

// ZV_TEST_SOURCE_DIR has to be a string literal from the build, because it is joined with "/data/"
// at compile time. The fixtures are therefore found whatever the working directory is.
QString fixturePath(const QString &name) { return QStringLiteral(ZV_TEST_SOURCE_DIR "/data/") + name; }

// Returns false both when the file can't be opened and when its content doesn't parse, so callers
// wrap it in QVERIFY and stop before they use an empty document.
bool loadDocument(QDomDocument &doc, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The explicit cast is needed where setContent returns a result object that converts to bool
    // only on request; with a plain bool it changes nothing.
    return bool(doc.setContent(&file));
}

// Depth-first search below parent: a child is tested before its own children, and those before its
// next sibling. With duplicate ids the first in that order wins. The parent itself isn't tested
// and must not be null. An unknown id gives nullptr, so tests check the result before they use it.
KlvConfigSkinElement *findElement(KlvConfigSkinElement *parent, const QString &id)
{
    for (KlvConfigSkinElement *child : parent->childElements) {
        if (child->id() == id)
            return child;
        if (KlvConfigSkinElement *found = findElement(child, id))
            return found;
    }
    return nullptr;
}

// Tags of the direct child elements, in document order.
QStringList childTags(const QDomNode &node)
{
    QStringList tags;
    // Stepping by element skips text nodes and comments, so indentation in a fixture doesn't show
    // up in the list. Repeated tags are kept, which lets callers notice a key that was written
    // twice.
    for (QDomElement e = node.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        tags << e.tagName();
    return tags;
}

// A missing key and an emptied one both give an empty text here, so a test that must tell them
// apart looks at isNull of the child element instead. Tags are case-sensitive: "alpha" and "Alpha"
// are two keys. If a tag is repeated, the first one is read.
QString keyText(const QDomNode &node, const QString &key) { return node.firstChildElement(key).text(); }

// One fresh "element" in its own document.
struct Scratch
{
    // Declared before element so that it is destroyed after it: members go in reverse order, and
    // the record works on a node of this document.
    QDomDocument doc;
    std::unique_ptr<KlvConfigSkinElement> element;
    // The record is handed the document's root itself. QDomElement is a handle to shared data, so
    // what a test adds through doc is seen by the record, and what the record writes can be
    // checked through doc.
    Scratch()
    {
        QDomElement root = doc.createElement(QStringLiteral("element"));
        doc.appendChild(root);
        element = std::make_unique<KlvConfigSkinElement>(root);
    }
    // Puts a key in place without using the record's own writers, so that texts the writers
    // wouldn't produce can be tested. It appends and doesn't replace: a second call with the same
    // key leaves the first one in front. An empty text still creates the element, which makes the
    // key present but empty rather than missing.
    void setKey(const QString &key, const QString &text)
    {
        QDomElement e = doc.createElement(key);
        e.appendChild(doc.createTextNode(text));
        doc.documentElement().appendChild(e);
    }
};

} // namespace

// QtTest runs the private slots in the order they are declared here. A slot ending in "_data"
// isn't a test of its own; it supplies the rows for the slot of the same name without the ending.
class TestKlvConfigSkinElement : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void declaredPropertiesInOrder();
    void propertyDefaultsAndFixtureValues_data();
    void propertyDefaultsAndFixtureValues();
    void booleansStoredAsIntegers_data();
    void booleansStoredAsIntegers();
    void keywordValues_data();
    void keywordValues();
    void writeOrderOfAnElement();
    void alphaAndItsCopy_data();
    void alphaAndItsCopy();
    void spaceShortcut();
    void typeFromImages_data();
    void typeFromImages();
    void cursorRule_data();
    void cursorRule();
    void olderSkinPaddingsAndInnerSize();
    void modernSkinIgnoresLegacyKeys();
    void oldExternalFlagChildren();
    void clipboardKeys();
    void clonerTagsAndRows();
    void unparsableNumbers();
    void tagIndexFollowsChanges();

private:
    // The skin below works on nodes of this document, so the document is declared first and
    // cleared last.
    QDomDocument m_doc;
    std::unique_ptr<KlvConfigSkin> m_skin;
};

// Runs once, ahead of init and of each test, so the maps are set up before the first skin or
// element is created.
void TestKlvConfigSkinElement::initTestCase() { initConfigMaps(); }

// Runs before every test function and also before every data row. Each starts from a newly parsed
// fixture, so a write in one can't change what the next one reads. If a check fails here, QtTest
// doesn't run the test function, and m_skin can be used there without a null check.
void TestKlvConfigSkinElement::init()
{
    QVERIFY(loadDocument(m_doc, fixturePath(QStringLiteral("skin.xml"))));
    m_skin = std::make_unique<KlvConfigSkin>(m_doc.documentElement());
}

void TestKlvConfigSkinElement::cleanup()
{
    m_skin.reset(); // nodes go before their document
    m_doc = QDomDocument();
}

// Compares the meta-object with the table by position. A property that is added, removed, renamed,
// moved or given another type makes this test fail, and the table has to change along with the
// class.
void TestKlvConfigSkinElement::declaredPropertiesInOrder()
{
    const QMetaObject &mo = KlvConfigSkinElement::staticMetaObject;
    // Skips the properties inherited from base classes, such as objectName of QObject, so that
    // index 0 of the table meets the first property declared by the class itself.
    const int offset = mo.propertyOffset();
    // Has to come before the loop: QCOMPARE leaves the function on a mismatch, so the loop runs
    // only when both sides have the same length.
    QCOMPARE(mo.propertyCount() - offset, propCases().size());
    for (int i = 0; i < propCases().size(); ++i) {
        const QMetaProperty p = mo.property(offset + i);
        QCOMPARE(QByteArray(p.name()), QByteArray(propCases().at(i).name));
        // Catches a change of number type that a comparison of values could hide. For example
        // "alpha" must be a float and "lottieSpeed" a double, although both default to 1.
        QCOMPARE(p.metaType(), propCases().at(i).def.metaType());
        QVERIFY(p.isWritable() && p.isScriptable() && p.isStored() && p.isDesignable());
    }
}

void TestKlvConfigSkinElement::propertyDefaultsAndFixtureValues_data()
{
    QTest::addColumn<int>("row");
    // The rows carry only an index into the table. Naming them after the property makes a failure
    // readable and lets one property be run by itself from the command line.
    for (int i = 0; i < propCases().size(); ++i)
        QTest::newRow(propCases().at(i).name) << i;
}

// Takes each property through three stages: the default on an empty element, the value from the
// fixture, and a write and read-back on a new element. Access goes by property name, so the
// accessors named in the property declarations are tested too, not just the methods.
void TestKlvConfigSkinElement::propertyDefaultsAndFixtureValues()
{
    QFETCH(int, row);
    const PropCase &c = propCases().at(row);

    // Missing key: the default.
    Scratch empty;
    // Nothing has been written to this element, so the value can come only from the default built
    // into the getter.
    QCOMPARE(empty.element->property(c.name), c.def);

    // Rows without a fixture element end here, for example "innerWidthLegacy" and "paddingTB".
    if (c.elementId) {
        // Present in the fixture: its value.
        KlvConfigSkinElement *element = findElement(m_skin->rootElement, QString::fromLatin1(c.elementId));
        QVERIFY(element);
        QCOMPARE(element->property(c.name), c.sample);

        // Written into a new element and read back.
        Scratch fresh;
        // The result has to be checked. For an undeclared name setProperty returns false but still
        // stores a dynamic property, and the next line would then read the value back as if all
        // were well.
        QVERIFY(fresh.element->setProperty(c.name, c.sample));
        QCOMPARE(fresh.element->property(c.name), c.sample);
        // Looks for the key itself, since a getter and setter that shared the same wrong key would
        // still pass the read-back. The spelling counts, letter case included: "videoControls" is
        // stored with a capital C, unlike the other keys of the video element.
        QVERIFY(!fresh.doc.documentElement().firstChildElement(QString::fromLatin1(c.key)).isNull());
    }
}

// Any number other than 0 counts as true, negative ones included. A text that isn't a number reads
// as 0 and so as false, whereas an empty text counts as no value and gives the default.
void TestKlvConfigSkinElement::booleansStoredAsIntegers_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("expected");
    QTest::newRow("1") << "1" << true;
    QTest::newRow("0") << "0" << false;
    QTest::newRow("2") << "2" << true;
    QTest::newRow("-7") << "-7" << true;
    QTest::newRow("not a number") << "yes" << false;
    QTest::newRow("empty gives default") << "" << true;
}

void TestKlvConfigSkinElement::booleansStoredAsIntegers()
{
    QFETCH(QString, stored);
    QFETCH(bool, expected);
    Scratch s;
    // This key is used because its default is true. With a default of false, the rows "not a
    // number" and "empty gives default" would both expect false and the two rules couldn't be told
    // apart.
    s.setKey(QStringLiteral("visible"), stored); // default true
    QCOMPARE(s.element->visible(), expected);
    // Writing back what was read brings the text to its standard form: "-7" reads as true and
    // becomes "1", "yes" reads as false and becomes "0". In the empty row the value equals the
    // default and "1" must still be written.
    s.element->setVisible(s.element->visible());
    QCOMPARE(keyText(s.doc.documentElement(), QStringLiteral("visible")),
             expected ? QStringLiteral("1") : QStringLiteral("0"));
}

void TestKlvConfigSkinElement::keywordValues_data()
{
    QTest::addColumn<int>("row");
    for (int i = 0; i < enumCases().size(); ++i)
        QTest::newRow(enumCases().at(i).key) << i;
}

// Follows one keyword key through reading and writing. Three results are kept apart: a missing key
// gives missing, an unknown text gives fallback, and the exact keyword gives value.
void TestKlvConfigSkinElement::keywordValues()
{
    QFETCH(int, row);
    const EnumCase &c = enumCases().at(row);
    const QString key = QString::fromLatin1(c.key);

    Scratch missing;
    QCOMPARE(c.get(*missing.element), c.missing);

    KlvConfigSkinElement *element = findElement(m_skin->rootElement, QString::fromLatin1(c.elementId));
    QVERIFY(element);
    // Reads a keyword from the parsed fixture, so this checks the table against a real file and
    // not only against what the setter writes.
    QCOMPARE(c.get(*element), c.value);

    // Whole text, letter case included; else the key's fallback.
    for (const QString &text : { QStringLiteral("bogus"), QString(), QString::fromLatin1(c.keyword).toUpper(),
                                 QString::fromLatin1(c.keyword) + QLatin1Char(' ') }) {
        // A new element for each text, because setKey appends: on a shared one the first "bogus"
        // would go on answering for the texts after it. For "fontweight" the four texts are
        // "bogus", an empty one, "BOLD" and "bold" with a trailing blank, and all give 0, not the
        // 13 of a missing key.
        Scratch s;
        s.setKey(key, text);
        QCOMPARE(c.get(*s.element), c.fallback);
    }

    // Written as the map's keyword, read back.
    Scratch w;
    c.set(*w.element, c.value);
    // The text is checked before the read-back, so a writer that stored the number instead of the
    // keyword is found here.
    QCOMPARE(keyText(w.doc.documentElement(), key), QString::fromLatin1(c.keyword));
    QCOMPARE(c.get(*w.element), c.value);

    // A value without a keyword writes an empty text: nothing when the key is
    // missing, an emptied element otherwise.
    Scratch none;
    c.set(*none.element, 999);
    QVERIFY(none.doc.documentElement().firstChildElement(key).isNull());
    // This element still holds the keyword written above, so here the key exists and must be
    // emptied, while the element before it never had the key.
    c.set(*w.element, 999);
    // An empty text alone would also fit a removed key. The read after it settles that where
    // missing and fallback differ: "fontweight" must now give 0, and a removed key would give 13.
    QCOMPARE(keyText(w.doc.documentElement(), key), QString());
    QCOMPARE(c.get(*w.element), c.fallback);
}

// Pins the order of the child tags that a sequence of setter calls leaves behind. New keys go to
// the end and existing ones are changed where they stand, so the order of calls in the writer
// decides the layout of the file.
void TestKlvConfigSkinElement::writeOrderOfAnElement()
{
    // A text element written the way the skin writer does: common keys,
    // children, then the keys of its kind; "type" set again at the end.
    QDomDocument doc;
    QDomElement skinElement = doc.createElement(QStringLiteral("skin"));
    doc.appendChild(skinElement);
    // The tags the first run of setters must leave, in call order. "alpha" and "Alpha" come from
    // one setAlpha call. "type" stays in front although it is set again at the end.
    const QStringList common = {
        "type",        "id",         "highlightcolor", "x",          "y",         "xposcss",
        "yposcss",     "usexposcss", "useyposcss",     "xunit",      "yunit",     "alpha",
        "Alpha",       "angle",      "scalex",         "scaley",     "visible",   "center",
        "width",       "height",     "anchor",         "zindex",     "permeable", "hotspotproxy",
        "handcursor",  "cursor",     "notinhtml5",     "cssclasses", "cssstyles", "cssstylesinner",
        "keycode",     "keytext",    "notranslation",  "tabindex",   "arialabel", "ariadescription",
        "ariadetails", "ariarole",   "ariahidden",     "notes",      "guihide",   "guitreeclose",
        "guilock"
    };
    {
        // The block ends the skin's life before the document is saved, so the saved text depends
        // on the DOM alone and not on anything the skin still holds.
        KlvConfigSkin skin(skinElement);
        KlvConfigSkinElement *e = skin.rootElement->addChildElement();
        e->setElementType(ElementTypeText);
        e->setId(QStringLiteral("t"));
        // An invalid colour isn't skipped: it is written as "none", and so it takes its place in
        // the expected order.
        e->setHighlightColor(QColor());
        e->setX(1);
        e->setY(2);
        e->setXPosCSS(QStringLiteral("10px"));
        e->setYPosCSS(QStringLiteral("20px"));
        // A false flag is written too, and so are numbers that equal their default, such as the
        // scale of 1 and the z-index of -10000 below. Only an empty text leaves no element behind.
        e->setUseXPosCSS(false);
        e->setUseYPosCSS(true);
        e->setXUnit(ElementUnitPixels);
        e->setYUnit(ElementUnitPercent);
        e->setAlpha(0.5f);
        e->setAngle(0);
        e->setScaleX(1);
        e->setScaleY(1);
        e->setVisible(true);
        e->setCenter(4);
        e->setWidth(100);
        e->setHeight(50);
        e->setAnchor(0);
        e->setZIndex(-10000);
        e->setPermeable(false);
        e->setHotspotProxy(QStringLiteral("hs"));
        e->setHandCursor(false);
        e->setCursor(ElementCursorDefault);
        e->setNotInHTML5(false);
        e->setCssClasses(QStringLiteral("a"));
        e->setCssStyles(QStringLiteral("b"));
        e->setCssStylesInner(QStringLiteral("c"));
        e->setKeyCode(32);
        e->setKeyText(QStringLiteral(" "));
        e->setNoTranslation(false);
        e->setTabIndex(-1);
        e->setAriaLabel(QStringLiteral("l"));
        e->setAriaDescription(QStringLiteral("d"));
        e->setAriaDetails(QStringLiteral("x"));
        e->setAriaRole(QStringLiteral("button"));
        e->setAriaHidden(false);
        e->setNotes(QStringLiteral("n"));
        e->setGuiHide(false);
        e->setGuiTreeClose(false);
        e->setGuiLock(false);
        // The four kinds of children are added after the common keys and before the keys of the
        // element's kind. Each is appended to the same node as the keys, so their place in the
        // file is fixed by this position in the sequence.
        e->addChildAction()->setActionType(ActionTypeToggleVisible);
        e->addChildModifier()->setType(ModifierTypeRotate);
        e->addChildLogicBlock()->setLogicProperty(LogicPropertyAlpha);
        e->addChildElement()->setElementType(ElementTypeRectangle);
        // sized keys, then border and background, corner radius, text
        e->setWidth(100);
        e->setHeight(50);
        // Width and height have just been set a second time and must not appear twice. This empty
        // text has no element to empty, so "usewidthcss" follows the children directly, with no
        // "widthcss" before it.
        e->setWidthCSS(QString());
        e->setUseWidthCSS(false);
        e->setWUnit(ElementUnitPixels);
        e->setBorderColor(Qt::black);
        e->setBorderRadius(3);
        e->setText(QString()); // empty: no element
        e->setFontWeight(ElementTextWeightBold);
        // Repeats the first call. The tag must keep its place at the front and not move behind
        // "fontweight".
        e->setElementType(ElementTypeText);

        QStringList expected = common;
        expected << "action"
                 << "modifier"
                 << "logicblock"
                 << "element"
                 << "usewidthcss"
                 << "wunit"
                 << "bordercolor"
                 << "borderradius"
                 << "fontweight";
        // Comparing whole lists finds a missing, extra, repeated or moved tag in one step.
        QCOMPARE(childTags(e->node), expected);
        QCOMPARE(keyText(e->node, QStringLiteral("keytext")), QStringLiteral("Space"));
        QCOMPARE(keyText(e->node, QStringLiteral("highlightcolor")), QStringLiteral("none"));
        QCOMPARE(keyText(e->node, QStringLiteral("Alpha")), QStringLiteral("0.5"));
        QCOMPARE(keyText(e->node, QStringLiteral("type")), QStringLiteral("text"));
        // The skin tag was empty at the start, so its first child "elements" was created while the
        // element was being added.
        QCOMPARE(childTags(skin.node).first(), QStringLiteral("elements"));
    }

    // The written document is well-formed XML.
    QTemporaryDir dir;
    // The directory and the saved file are removed when dir goes out of scope, also when a later
    // check fails and leaves the function early.
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("skin.xml"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(doc.toByteArray(2));
    // Closing writes out the buffered data. Without it xmllint, a separate process, could read an
    // incomplete file.
    file.close();
    QProcess lint;
    // With "--noout" xmllint prints no copy of the document, only errors. The tool must be
    // installed at this path; if it can't be started, the wait below returns false and the test
    // fails.
    lint.start(QStringLiteral("/usr/bin/xmllint"), { QStringLiteral("--noout"), path });
    QVERIFY(lint.waitForFinished(10000));
    // Checked before the exit code, which has a meaning only after a normal exit.
    QCOMPARE(lint.exitStatus(), QProcess::NormalExit);
    QCOMPARE(lint.exitCode(), 0);
}

// "alpha" is used unless it is missing or 1; in those cases the value comes from "Alpha", and
// without either the result is 1. So 1 next to 0.5 gives 0.5, but 0.3 next to 0.5 gives 0.3.
void TestKlvConfigSkinElement::alphaAndItsCopy_data()
{
    QTest::addColumn<QString>("alpha");
    QTest::addColumn<QString>("copy");
    QTest::addColumn<float>("expected");
    QTest::newRow("copy only") << QString() << "0.5" << 0.5f;
    QTest::newRow("alpha 1, copy 0.5") << "1"
                                       << "0.5" << 0.5f;
    QTest::newRow("alpha 0.3 wins") << "0.3"
                                    << "0.5" << 0.3f;
    QTest::newRow("neither") << QString() << QString() << 1.0f;
    // A stored 0 is a real value and must not be taken for a missing key.
    QTest::newRow("alpha only") << "0" << QString() << 0.0f;
}

void TestKlvConfigSkinElement::alphaAndItsCopy()
{
    QFETCH(QString, alpha);
    QFETCH(QString, copy);
    QFETCH(float, expected);
    Scratch s;
    // A null string in the row means that the key is left out. Testing with isEmpty instead would
    // mix that up with a key that is present but empty.
    if (!alpha.isNull())
        s.setKey(QStringLiteral("alpha"), alpha);
    if (!copy.isNull())
        s.setKey(QStringLiteral("Alpha"), copy);
    QCOMPARE(s.element->alpha(), expected);

    // One write must bring both keys to the same text. In the row where 0.3 wins, "Alpha" changes
    // from 0.5 to 0.3, and the value read afterwards is the same as before.
    s.element->setAlpha(s.element->alpha());
    QCOMPARE(keyText(s.doc.documentElement(), QStringLiteral("alpha")),
             keyText(s.doc.documentElement(), QStringLiteral("Alpha")));
    QCOMPARE(s.element->alpha(), expected);
}

// A single blank is stored as the word "Space" and turned back when read. QDomDocument by default
// drops text nodes made only of white space when it parses, so a raw blank would be lost after
// saving and loading.
void TestKlvConfigSkinElement::spaceShortcut()
{
    Scratch s;
    s.element->setKeyText(QStringLiteral(" "));
    QCOMPARE(keyText(s.doc.documentElement(), QStringLiteral("keytext")), QStringLiteral("Space"));
    QCOMPARE(s.element->keyText(), QStringLiteral(" "));
    // Other texts pass through unchanged, and this write replaces the "Space" left by the first
    // one.
    s.element->setKeyText(QStringLiteral("A"));
    QCOMPARE(s.element->keyText(), QStringLiteral("A"));
}

// A known stored type decides. If it is missing, "none" or no keyword, the images decide: "image"
// with "imageover" makes a button, "image" alone makes an image, and "imageover" alone gives no
// type.
void TestKlvConfigSkinElement::typeFromImages_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("image");
    QTest::addColumn<QString>("imageOver");
    QTest::addColumn<int>("expected");
    QTest::newRow("button") << QString() << "a.png"
                            << "b.png" << int(ElementTypeButton);
    QTest::newRow("image") << QString() << "a.png" << QString() << int(ElementTypeImage);
    QTest::newRow("nothing") << QString() << QString() << "b.png" << int(ElementTypeNone);
    QTest::newRow("none keyword") << "none"
                                  << "a.png" << QString() << int(ElementTypeImage);
    // Keywords are case-sensitive, so "Text" is unknown and the two images make this a button. The
    // next row differs only in the lower-case "text", and there the stored type holds.
    QTest::newRow("unknown keyword") << "Text"
                                     << "a.png"
                                     << "b.png" << int(ElementTypeButton);
    QTest::newRow("stored type wins") << "text"
                                      << "a.png"
                                      << "b.png" << int(ElementTypeText);
    // The keyword is spelt "resizeable" in the stored form. Correcting the spelling in the map
    // would make such elements lose their type, and this row would fail.
    QTest::newRow("misspelt kind kept") << "resizeable" << QString() << QString() << int(ElementTypeResizeable);
}

void TestKlvConfigSkinElement::typeFromImages()
{
    QFETCH(QString, type);
    QFETCH(QString, image);
    QFETCH(QString, imageOver);
    QFETCH(int, expected);
    Scratch s;
    if (!type.isNull())
        s.setKey(QStringLiteral("type"), type);
    if (!image.isNull())
        s.setKey(QStringLiteral("image"), image);
    if (!imageOver.isNull())
        s.setKey(QStringLiteral("imageover"), imageOver);
    // Asks for the effective type. The plain getter elementType gives only what the "type" key
    // says.
    QCOMPARE(int(s.element->effectiveElementType()), expected);
}

// The rules apply in this order: a stored cursor, then the hand flag, then the default cursor for
// text and rectangle elements, and last the cursor the caller passes for other kinds.
void TestKlvConfigSkinElement::cursorRule_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("cursor");
    QTest::addColumn<bool>("handCursor");
    QTest::addColumn<int>("expected");
    // The expected value equals the cursor passed as the default for the kind, but the hand flag
    // is on: if the stored cursor were ignored, the result would be the pointer.
    QTest::newRow("stored") << "image"
                            << "inherit" << true << int(ElementCursorInherit);
    QTest::newRow("hand") << "text" << QString() << true << int(ElementCursorPointer);
    // A stored "none" doesn't count as a choice, so the rule goes on to the kind of the element.
    QTest::newRow("text") << "text"
                          << "none" << false << int(ElementCursorDefault);
    QTest::newRow("rectangle") << "rectangle" << QString() << false << int(ElementCursorDefault);
    QTest::newRow("kind default") << "image" << QString() << false << int(ElementCursorInherit);
}

void TestKlvConfigSkinElement::cursorRule()
{
    QFETCH(QString, type);
    QFETCH(QString, cursor);
    QFETCH(bool, handCursor);
    QFETCH(int, expected);
    Scratch s;
    s.setKey(QStringLiteral("type"), type);
    if (!cursor.isNull())
        s.setKey(QStringLiteral("cursor"), cursor);
    // The hand flag is passed as an argument and not read from a key here. The second argument is
    // the result for kinds without a rule of their own, as the image row shows.
    QCOMPARE(int(s.element->effectiveCursor(handCursor, ElementCursorInherit)), expected);
}

// Reads a version 2 skin, where paddings and inner sizes come from the older keys. The version is
// passed into each call, so an element doesn't decide by itself which set of keys applies.
void TestKlvConfigSkinElement::olderSkinPaddingsAndInnerSize()
{
    QDomDocument doc;
    QVERIFY(loadDocument(doc, fixturePath(QStringLiteral("skin_v2.xml"))));
    KlvConfigSkin skin(doc.documentElement());
    const int version = skin.version();
    QCOMPARE(version, 2);

    KlvConfigSkinElement *legacy = findElement(skin.rootElement, QStringLiteral("legacytext"));
    QVERIFY(legacy);
    // The two older keys are spread over four sides by repeating the pair: "paddingtb",
    // "paddinglr", "paddingtb", "paddinglr".
    QCOMPARE(legacy->paddingValues(version), QList<int>({ 5, 1, 5, 1 }));
    QVERIFY(legacy->splitPaddingFor(version));

    // Missing "paddingtb" and "paddinglr": 0 and 1, which still switches split on.
    KlvConfigSkinElement *bare = findElement(skin.rootElement, QStringLiteral("baretext"));
    QVERIFY(bare);
    QCOMPARE(bare->paddingValues(version), QList<int>({ 0, 1, 0, 1 }));
    QVERIFY(bare->splitPaddingFor(version));

    KlvConfigSkinElement *zero = findElement(skin.rootElement, QStringLiteral("zerotext"));
    QVERIFY(zero);
    // Both keys are stored as 0 here, unlike the case before, where the missing "paddinglr" counts
    // as 1. With all sides 0, split stays off.
    QCOMPARE(zero->paddingValues(version), QList<int>({ 0, 0, 0, 0 }));
    QVERIFY(!zero->splitPaddingFor(version));

    // A four-entry list wins over the old keys; three entries do not count.
    KlvConfigSkinElement *split = findElement(skin.rootElement, QStringLiteral("splittext"));
    QVERIFY(split);
    QCOMPARE(split->paddingValues(version), QList<int>({ 1, 2, 3, 4 }));
    // The four sides differ and yet split is expected to be off: while the list is in use, the
    // older keys don't switch it on.
    QVERIFY(!split->splitPaddingFor(version));
    KlvConfigSkinElement *three = findElement(skin.rootElement, QStringLiteral("threetext"));
    QVERIFY(three);
    // The list with three entries is passed over as a whole, and the values come from the older
    // keys as 7 and 1. No entry of the short list is mixed in.
    QCOMPARE(three->paddingValues(version), QList<int>({ 7, 1, 7, 1 }));

    KlvConfigSkinElement *area = findElement(skin.rootElement, QStringLiteral("legacyarea"));
    QVERIFY(area);
    // These are the older sizes. The same element also holds a current inner width of 120, which
    // modernSkinIgnoresLegacyKeys reads.
    QCOMPARE(area->innerWidthFor(version), 300.0f);
    QCOMPARE(area->innerHeightFor(version), 200.0f);
    QCOMPARE(int(area->innerWidthUnitFor(version)), int(ElementUnitPixels));
    QCOMPARE(int(area->innerHeightUnitFor(version)), int(ElementUnitPixels));
    KlvConfigSkinElement *autoArea = findElement(skin.rootElement, QStringLiteral("autoarea"));
    QVERIFY(autoArea);
    // With automatic size both units must be auto and the width 0; a pixel unit here would give
    // the area a fixed size of nothing.
    QCOMPARE(int(autoArea->innerWidthUnitFor(version)), int(ElementUnitAuto));
    QCOMPARE(int(autoArea->innerHeightUnitFor(version)), int(ElementUnitAuto));
    QCOMPARE(autoArea->innerWidthFor(version), 0.0f);
}

void TestKlvConfigSkinElement::modernSkinIgnoresLegacyKeys()
{
    // The same nodes read by a version 5 skin use the current keys.
    QDomDocument doc;
    QVERIFY(loadDocument(doc, fixturePath(QStringLiteral("skin_v2.xml"))));
    // The file still says version 2. What changes is the number passed to the methods below, so
    // one node can be read under both sets of rules.
    KlvConfigSkin skin(doc.documentElement());
    KlvConfigSkinElement *legacy = findElement(skin.rootElement, QStringLiteral("legacytext"));
    KlvConfigSkinElement *area = findElement(skin.rootElement, QStringLiteral("legacyarea"));
    QVERIFY(legacy && area);
    // An empty list, not four zeros: callers have to be ready for a result without entries when a
    // current skin has no split values.
    QVERIFY(legacy->paddingValues(5).isEmpty());
    QVERIFY(!legacy->splitPaddingFor(5));
    QCOMPARE(area->innerWidthFor(5), 120.0f);
    QCOMPARE(int(area->innerWidthUnitFor(5)), int(ElementUnitAuto));
    QCOMPARE(int(area->innerHeightUnitFor(5)), int(ElementUnitAuto));
    // These two lines fix the limit for the inner width: version 4 already reads the current key
    // and gives 120, version 3 still reads the older one and gives 300.
    QCOMPARE(area->innerWidthFor(4), 120.0f);
    QCOMPARE(area->innerWidthFor(3), 300.0f);
}

// Some older files hold the external flags in children whose tags are "true" and "false".
// takeLegacyExternalFlags moves them to "externalenlarge" and "externalclip" and removes the odd
// children.
void TestKlvConfigSkinElement::oldExternalFlagChildren()
{
    QDomDocument doc;
    QVERIFY(loadDocument(doc, fixturePath(QStringLiteral("skin_v2.xml"))));
    KlvConfigSkin skin(doc.documentElement());
    KlvConfigSkinElement *external = findElement(skin.rootElement, QStringLiteral("oldexternal"));
    QVERIFY(external);
    // Before the flags are taken, the getters see just the regular keys. The expected values are
    // the reverse of those after the call, so each flag shows that it was really replaced.
    QVERIFY(!external->externalEnlarge());
    QVERIFY(external->externalClip());

    external->takeLegacyExternalFlags();
    QVERIFY(external->externalEnlarge()); // "true" holding 1 beats "externalenlarge" 0
    QVERIFY(!external->externalClip());   // "false" holding 2 is not exactly 1
    const QStringList tags = childTags(external->node);
    QVERIFY(!tags.contains(QStringLiteral("true")));
    QVERIFY(!tags.contains(QStringLiteral("false")));
    // The existing key must be changed in place. A second "externalenlarge" would leave the old 0
    // in front, where a reader finds it first.
    QCOMPARE(tags.count(QStringLiteral("externalenlarge")), 1);

    // Nothing left to take the second time.
    external->takeLegacyExternalFlags();
    // A second call finds no odd children and must leave the flag as it is, not reset it to false.
    QVERIFY(external->externalEnlarge());
}

// Covers the relative position keys that a clipboard document adds to its elements, first as read
// from the fixture and then as written for a copied element.
void TestKlvConfigSkinElement::clipboardKeys()
{
    QDomDocument doc;
    QVERIFY(loadDocument(doc, fixturePath(QStringLiteral("clipboard.xml"))));
    {
        KlvConfigSkin skin(doc.documentElement());
        QCOMPARE(skin.rootElement->childElements.size(), 2);
        KlvConfigSkinElement *nested = skin.rootElement->childElements.at(0);
        // The absolute and the relative position are separate keys, and both must be readable from
        // the same element: 40 and 30 next to 10 and -5.
        QCOMPARE(nested->x(), 40.0f);
        QCOMPARE(nested->y(), 30.0f);
        QCOMPARE(nested->xRel(), 10.0f);
        QCOMPARE(nested->yRel(), -5.0f);
        QVERIFY(nested->useRelPos());
        KlvConfigSkinElement *top = skin.rootElement->childElements.at(1);
        QVERIFY(!top->useRelPos());
        QCOMPARE(top->xRel(), 0.0f); // missing: 0

        // Written by a copy: the variant form, "true" and "false".
        KlvConfigSkinElement *copy = skin.rootElement->addChildElement();
        copy->setX(12);
        copy->setY(13);
        copy->setXRel(2.5f);
        copy->setYRel(3);
        copy->setUseRelPos(true);
        QCOMPARE(childTags(copy->node), QStringList({ "x", "y", "xrel", "yrel", "userelpos" }));
        // This flag is stored as a word, unlike the other booleans, which are stored as "1" and
        // "0". Writing it through the common boolean writer would change the clipboard format.
        QCOMPARE(keyText(copy->node, QStringLiteral("userelpos")), QStringLiteral("true"));
        QCOMPARE(keyText(copy->node, QStringLiteral("xrel")), QStringLiteral("2.5"));
        // Switching it off writes "false" and keeps the key in place.
        copy->setUseRelPos(false);
        QCOMPARE(keyText(copy->node, QStringLiteral("userelpos")), QStringLiteral("false"));
        QVERIFY(!copy->useRelPos());
    }
}

void TestKlvConfigSkinElement::clonerTagsAndRows()
{
    Scratch s;
    // Splitting at the bars gives "a", an empty text, "b" and another empty text. The empty ones
    // are dropped, so doubled or trailing bars do no harm.
    s.setKey(QStringLiteral("clonerfiltertags"), QStringLiteral("a||b|"));
    QCOMPARE(s.element->clonerFilterTagList(), QStringList({ "a", "b" }));
    s.element->setClonerFilterTagList({ QStringLiteral("x"), QStringLiteral("y") });
    QCOMPARE(s.element->clonerFilterTags(), QStringLiteral("x|y"));

    struct Row
    {
        QString text, tag, title, description;
    };
    // The first bar ends the tag, the second ends the title, and the rest is the description with
    // its own bars kept: "x|T|D|E" gives "x", "T" and "D|E". Without a bar the whole text serves
    // as both tag and title. With a bar in front the tag is empty and isn't filled from the title.
    const QList<Row> rows = {
        { "x|Title", "x", "Title", "" },
        { "x", "x", "x", "" },
        { "x|T|D|E", "x", "T", "D|E" },
        { "|T", "", "T", "" },
    };
    for (const Row &row : rows) {
        QString tag, title, description;
        // A static method that needs no element and hands back its three parts through pointers.
        // The strings are new in each round, so nothing is carried over from the row before.
        KlvConfigSkinElement::splitClonerTableRow(row.text, &tag, &title, &description);
        QCOMPARE(tag, row.tag);
        QCOMPARE(title, row.title);
        QCOMPARE(description, row.description);
    }
}

// A text that can't be read isn't the same as a missing key: numbers become 0 and colours invalid,
// and neither takes the default.
void TestKlvConfigSkinElement::unparsableNumbers()
{
    Scratch s;
    s.setKey(QStringLiteral("fontsize"), QStringLiteral("12px"));
    s.setKey(QStringLiteral("scalex"), QStringLiteral("abc"));
    s.setKey(QStringLiteral("lottieloop"), QStringLiteral("0"));
    s.setKey(QStringLiteral("highlightcolor"), QStringLiteral("none"));
    s.setKey(QStringLiteral("textcolor"), QStringLiteral("notacolour"));
    s.setKey(QStringLiteral("fontweight"), QString());
    // The whole text has to be a number. "12px" gives neither 12 nor the default of 14.
    QCOMPARE(s.element->fontSize(), 0);
    QCOMPARE(s.element->scaleX(), 0.0f);
    // A stored 0 is kept and not replaced by the default of 1.
    QCOMPARE(s.element->lottieLoop(), 0);
    QVERIFY(!s.element->highlightColor().isValid());
    // A missing "textcolor" would give black. An unknown colour name gives an invalid colour
    // instead, so callers can't count on a valid one.
    QVERIFY(!s.element->textColor().isValid());
    // An empty text takes the fallback for unknown keywords. Leaving the key out would give 13
    // instead.
    QCOMPARE(int(s.element->fontWeight()), int(ElementTextWeightNormal));
    // An empty map still writes its element.
    s.element->setCodeProps({});
    // Differs from the text setters, which create no element for an empty value.
    QVERIFY(!s.doc.documentElement().firstChildElement(QStringLiteral("codeprops")).isNull());
    QVERIFY(s.element->codeProps().isEmpty());
}

// Records index their children by tag; every change of the children must show at once.
void TestKlvConfigSkinElement::tagIndexFollowsChanges()
{
    QDomDocument doc;
    // Two "a" tags with another tag between them, so that an index that keeps only one position
    // per tag, or doesn't move on after a removal, gives a wrong answer below.
    doc.setContent(QStringLiteral("<element><a>1</a><b>2</b><a>3</a><c>4</c></element>"));
    KlvConfigSkinElement record(doc.documentElement());
    // With a repeated tag the first one answers. The second argument is what comes back when the
    // tag is missing; "-" is used because no element holds it.
    QCOMPARE(record.readValueString("a", "-"), QStringLiteral("1"));
    // Asked before "x" exists on purpose: if the record remembered this miss, the read after the
    // append below would still give "-".
    QCOMPARE(record.readValueString("x", "-"), QStringLiteral("-"));
    // Removing the first "a" from outside: the second one answers.
    record.node.removeChild(record.node.firstChildElement("a"));
    // The node was removed through the DOM, without a call to the record's writers, so the record
    // has to notice the change by itself.
    QCOMPARE(record.readValueString("a", "-"), QStringLiteral("3"));
    // Removing the last child and appending a key that was missing.
    record.node.removeChild(record.node.lastChild());
    QCOMPARE(record.readValueString("c", "-"), QStringLiteral("-"));
    QDomElement x = doc.createElement("x");
    x.appendChild(doc.createTextNode("5"));
    record.node.appendChild(x);
    QCOMPARE(record.readValueString("x", "-"), QStringLiteral("5"));
    // This time the record itself adds a missing key, and then it overwrites an existing one: "b"
    // goes from 2 to 7. Both kinds of write must show in the very next read.
    record.writeValueString("y", "6");
    QCOMPARE(record.readValueString("y", "-"), QStringLiteral("6"));
    record.writeValueString("b", "7");
    QCOMPARE(record.readValueString("b", "-"), QStringLiteral("7"));
    // A single read after writing a list gives its first entry, "8". The 3 that was left from the
    // start must be gone.
    record.writeValueStringList("a", { "8", "9" });
    QCOMPARE(record.readValueString("a", "-"), QStringLiteral("8"));
    // An empty list removes the key, so the read returns the caller's default again and not an
    // empty text.
    record.writeValueStringList("a", {});
    QCOMPARE(record.readValueString("a", "-"), QStringLiteral("-"));
    // A second view of the same element sees the first one's changes.
    KlvConfigSkinElement other(doc.documentElement());
    QCOMPARE(other.readValueString("b", "-"), QStringLiteral("7"));
    // Removed through the first record's node after the second one has already read the value 7.
    // Each record must follow changes to the shared element and not only its own writes.
    record.node.removeChild(record.node.firstChildElement("b"));
    QCOMPARE(other.readValueString("b", "-"), QStringLiteral("-"));
}

// Starts the tests with a QCoreApplication, so no display is needed. The colours used here are
// plain values and work without a GUI application.
QTEST_GUILESS_MAIN(TestKlvConfigSkinElement)
#include "tst_klvconfigskinelement.moc"
