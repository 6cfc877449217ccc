/*
 * Fills the lookup maps for tag colours, skin variables, external files, colour categories and
 * timing functions. zvFillVariableVocabulary() clears each map and inserts its entries again;
 * numbers from the tables are cast to the enum keys without a check, so tables and enums must
 * agree. Other code sees the maps through const references, which stay valid across a refill
 * because the map objects themselves remain. The maps are empty before the first fill. No lock
 * guards them, so a fill must not overlap a reader on another thread.
 */
#include "config/zvvariablevocabulary.h"

#include "config/zvconfigmapsfill_p.h"

#include <QChar>

namespace {
QMap<QString, QString> s_tagColorMap;
QMap<QString, QString> s_tagColorName;
QMap<int, QString> s_tagColorOrder;
QMap<SkinVariableType, QString> s_variableTypeMap;
QMap<SkinVariableType, QString> s_variableTypeName;
QMap<SkinVariablePropertyType, QString> s_variablePropertyTypeMap;
QMap<SkinVariableOperation, QString> s_variableOperationName;
QMap<SkinExternalFileType, QString> s_externalFileTypeMap;
QMap<SkinExternalFileType, QString> s_externalFileTypeName;
QMap<SkinColorCategory, QString> s_skinColorCategoryMap;
QMap<SkinElementTimingFunction, QString> s_timingFunctionMap;
QMap<SkinElementTimingFunction, QString> s_timingFunctionCss;
QMap<SkinElementTimingFunction, QString> s_timingFunctionName;

// The colour is kept as text and not parsed here. Both "#ffc427" and a colour name such as
// "darkkhaki" occur, so whoever reads the map must accept either form.
struct TagColor
{
    // Key of the colour and name maps, so it must be unique: a second entry with the same keyword
    // would replace the first in both, yet still take a place of its own in the order map.
    const char *keyword;
    const char *color;
    // Source text, only marked for translation here and translated by the fill. The context in the
    // macro must equal the one the fill passes along, here "TagColor".
    const char *name;
};

// In menu order.
const TagColor tagColors[] = {
    { "nocolor", "#00000000", QT_TRANSLATE_NOOP("TagColor", "No Color") },
    { "orange", "#ffc427", QT_TRANSLATE_NOOP("TagColor", "Orange") },
    { "lightblue", "#7ecef1", QT_TRANSLATE_NOOP("TagColor", "Light Blue") },
    { "lightgreen", "#a0ff64", QT_TRANSLATE_NOOP("TagColor", "Light Green") },
    { "yellow", "#ffe700", QT_TRANSLATE_NOOP("TagColor", "Yellow") },
    { "pink", "pink", QT_TRANSLATE_NOOP("TagColor", "Pink") },
    { "khaki", "darkkhaki", QT_TRANSLATE_NOOP("TagColor", "Khaki") },
    { "darkblue", "#4570ad", QT_TRANSLATE_NOOP("TagColor", "Dark Blue") },
    { "violet", "#d4a1e3", QT_TRANSLATE_NOOP("TagColor", "Violet") },
};

// The number is written out and not taken from the position, so rows can be moved without changing
// what a stored number means. The name is null in a table that has no display names.
struct Entry
{
    int value;
    const char *keyword;
    const char *name;
};

const Entry variableTypes[] = {
    { 0, "text", QT_TRANSLATE_NOOP("Variable Type", "Text") },
    { 1, "number", QT_TRANSLATE_NOOP("Variable Type", "Number") },
    { 2, "boolean", QT_TRANSLATE_NOOP("Variable Type", "True/False") },
    { 3, "hotspot", QT_TRANSLATE_NOOP("Variable Type", "Hotspot") },
};

// The loop over this table never touches the null names. "none" is 3, so a value of 0 means
// "userdata" and not an absent type.
const Entry variablePropertyTypes[] = {
    { 0, "userdata", nullptr },
    { 1, "hotspot", nullptr },
    { 2, "animation", nullptr },
    { 3, "none", nullptr },
};

const Entry externalFileTypes[] = {
    { 0, "js", QT_TRANSLATE_NOOP("External File Type", "JavaScript") },
    { 1, "css", QT_TRANSLATE_NOOP("External File Type", "CSS") },
};

// The position is the stored number, so a new keyword goes at the end, together with a new
// enumerator. One put before "mapborder" would take 22 and push "mapborder" to 23, the number of
// ColorCategoryMapBorderLb.
const char *const colorCategories[] = {
    "master",                         // 0
    "rectanglebackground",            // 1
    "rectanglebackgroundlb",          // 2
    "rectangleborder",                // 3
    "rectangleborderlb",              // 4
    "textbackground",                 // 5
    "textbackgroundlb",               // 6
    "textborder",                     // 7
    "textborderlb",                   // 8
    "texttext",                       // 9
    "texttextlb",                     // 10
    "scrollareabackground",           // 11
    "scrollareabackgroundlb",         // 12
    "scrollareaborder",               // 13
    "scrollareascrollbarsbackground", // 14
    "scrollareascrollbarsforeground", // 15
    "scrollareascrollbarscorner",     // 16
    "scrollareaborderlb",             // 17, after the scroll-bar categories
    "externalimagebackground",        // 18
    "externalimagebackgroundlb",      // 19
    "externalimageborder",            // 20
    "externalimageborderlb",          // 21
    "mapborder",                      // 22
    "mapborderlb",                    // 23
    "mapradar",                       // 24
    "seekbarbackground",              // 25
    "seekbarborder",                  // 26
    "seekbarplayback",                // 27
    "seekbardownload",                // 28
    "seekbarplayhead",                // 29
    "svgfill",                        // 30
    "svgstroke",                      // 31
    "svgstopcolor",                   // 32
    "svgfloodcolor",                  // 33
    "svglightingcolor",               // 34
};

struct TimingFunction
{
    int value;
    const char *keyword;
    // Spelled as CSS wants it, which is not always the keyword: "easein" has "ease-in", and "step"
    // has "step-end", which keeps the start value until the duration is over.
    const char *css;
    const char *name;
};

const TimingFunction timingFunctions[] = {
    { 0, "ease", "ease", QT_TRANSLATE_NOOP("Timing Function", "Ease") },
    { 1, "linear", "linear", QT_TRANSLATE_NOOP("Timing Function", "Linear") },
    { 2, "easein", "ease-in", QT_TRANSLATE_NOOP("Timing Function", "Ease In") },
    { 3, "easeout", "ease-out", QT_TRANSLATE_NOOP("Timing Function", "Ease Out") },
    { 4, "easeinout", "ease-in-out", QT_TRANSLATE_NOOP("Timing Function", "Ease In Out") },
    { 5, "step", "step-end", QT_TRANSLATE_NOOP("Timing Function", "Step") },
};

// Operations 6 to 10 show a logic symbol; the source text to translate is the
// text with the symbol already in place.
QString operationSource(const char *text, char16_t symbol) { return QString::fromLatin1(text).arg(QChar(symbol)); }

QString operationName(const QString &source)
{
    // translate() reads its source as UTF-8, hence toUtf8() for the symbols; the temporary bytes
    // live until the call is done. Without a translation the source itself comes back, so
    // "Max(%1)" with U+2228 shows as Max, with the symbol in the brackets.
    return QCoreApplication::translate("Variable Operation", source.toUtf8().constData());
}
} // namespace

const QMap<QString, QString> &tagColorMap = s_tagColorMap;
const QMap<QString, QString> &tagColorName = s_tagColorName;
const QMap<int, QString> &tagColorOrder = s_tagColorOrder;
const QMap<SkinVariableType, QString> &variableTypeMap = s_variableTypeMap;
const QMap<SkinVariableType, QString> &variableTypeName = s_variableTypeName;
const QMap<SkinVariablePropertyType, QString> &variablePropertyTypeMap = s_variablePropertyTypeMap;
const QMap<SkinVariableOperation, QString> &variableOperationName = s_variableOperationName;
const QMap<SkinExternalFileType, QString> &externalFileTypeMap = s_externalFileTypeMap;
const QMap<SkinExternalFileType, QString> &externalFileTypeName = s_externalFileTypeName;
const QMap<SkinColorCategory, QString> &skinColorCategoryMap = s_skinColorCategoryMap;
const QMap<SkinElementTimingFunction, QString> &timingFunctionMap = s_timingFunctionMap;
const QMap<SkinElementTimingFunction, QString> &timingFunctionCss = s_timingFunctionCss;
const QMap<SkinElementTimingFunction, QString> &timingFunctionName = s_timingFunctionName;

// Can run more than once: each map is cleared first, so no old entry is left over. While it runs,
// a reader would find a map empty or half filled.
void zvFillVariableVocabulary()
{
    s_tagColorMap.clear();
    s_tagColorName.clear();
    s_tagColorOrder.clear();
    // Counts the menu places: "nocolor" gets 0 and "violet" 8. The maps keyed by keyword iterate
    // in sorted order, "darkblue" first, so only s_tagColorOrder keeps the menu order.
    int position = 0;
    for (const TagColor &c : tagColors) {
        const QString keyword = QString::fromLatin1(c.keyword);
        s_tagColorMap.insert(keyword, QString::fromLatin1(c.color));
        s_tagColorName.insert(keyword, zvTranslateName("TagColor", c.name));
        s_tagColorOrder.insert(position++, keyword);
    }

    s_variableTypeMap.clear();
    s_variableTypeName.clear();
    for (const Entry &e : variableTypes) {
        const auto v = SkinVariableType(e.value);
        s_variableTypeMap.insert(v, QString::fromLatin1(e.keyword));
        s_variableTypeName.insert(v, zvTranslateName("Variable Type", e.name));
    }

    s_variablePropertyTypeMap.clear();
    for (const Entry &e : variablePropertyTypes)
        s_variablePropertyTypeMap.insert(SkinVariablePropertyType(e.value), QString::fromLatin1(e.keyword));

    s_variableOperationName.clear();
    // Operations have display names but no keyword map. In the first six the symbol is ASCII and
    // part of the marked text, so no symbol has to be put in at run time.
    s_variableOperationName.insert(
        VariableOperationSet, zvTranslateName("Variable Operation", QT_TRANSLATE_NOOP("Variable Operation", "Set(=)")));
    s_variableOperationName.insert(
        VariableOperationAdd, zvTranslateName("Variable Operation", QT_TRANSLATE_NOOP("Variable Operation", "Add(+)")));
    s_variableOperationName.insert(
        VariableOperationSub, zvTranslateName("Variable Operation", QT_TRANSLATE_NOOP("Variable Operation", "Sub(-)")));
    s_variableOperationName.insert(
        VariableOperationMul, zvTranslateName("Variable Operation", QT_TRANSLATE_NOOP("Variable Operation", "Mul(*)")));
    s_variableOperationName.insert(
        VariableOperationDiv, zvTranslateName("Variable Operation", QT_TRANSLATE_NOOP("Variable Operation", "Div(/)")));
    s_variableOperationName.insert(
        VariableOperationMod, zvTranslateName("Variable Operation", QT_TRANSLATE_NOOP("Variable Operation", "Mod(%)")));
    // Max and Or share U+2228, Min and And share U+2227, so only the word tells them apart. The
    // symbol is passed on its own because operationSource() reads its text as Latin-1, which has
    // neither of these two.
    s_variableOperationName.insert(VariableOperationMax, operationName(operationSource("Max(%1)", u'\u2228')));
    s_variableOperationName.insert(VariableOperationMin, operationName(operationSource("Min(%1)", u'\u2227')));
    s_variableOperationName.insert(VariableOperationAnd, operationName(operationSource("And(%1)", u'\u2227')));
    s_variableOperationName.insert(VariableOperationOr, operationName(operationSource("Or(%1)", u'\u2228')));
    s_variableOperationName.insert(VariableOperationNot, operationName(operationSource("Not(%1)", u'\u00ac')));

    s_externalFileTypeMap.clear();
    s_externalFileTypeName.clear();
    for (const Entry &e : externalFileTypes) {
        const auto v = SkinExternalFileType(e.value);
        s_externalFileTypeMap.insert(v, QString::fromLatin1(e.keyword));
        s_externalFileTypeName.insert(v, zvTranslateName("External File Type", e.name));
    }

    s_skinColorCategoryMap.clear();
    int category = 0;
    for (const char *keyword : colorCategories)
        s_skinColorCategoryMap.insert(SkinColorCategory(category++), QString::fromLatin1(keyword));

    s_timingFunctionMap.clear();
    s_timingFunctionCss.clear();
    s_timingFunctionName.clear();
    // One pass fills three maps, so they hold the same keys. The row with value 4 gives
    // TimingFunctionEaseInOut the keyword "easeinout", the CSS text "ease-in-out" and the
    // translated "Ease In Out".
    for (const TimingFunction &t : timingFunctions) {
        const auto v = SkinElementTimingFunction(t.value);
        s_timingFunctionMap.insert(v, QString::fromLatin1(t.keyword));
        s_timingFunctionCss.insert(v, QString::fromLatin1(t.css));
        s_timingFunctionName.insert(v, zvTranslateName("Timing Function", t.name));
    }
}
