/*
 * Turns constant tables of keywords, display names and script text into the maps that other code
 * reads through const references. zvFillLogicVocabulary() walks each table and numbers its rows
 * from 0, so the position of a row is its enum value and nothing else ties the two together.
 * Display names are translated during that walk and stored as finished strings. The maps are empty
 * until it has run, and playerEventFunctionSuffix() depends on one of them, so the fill has to
 * come first.
 */
#include "config/zvlogicvocabulary.h"

#include "config/zvconfigmapsfill_p.h"

#include <QChar>

namespace {
// The writable maps stay private to this source file. Only zvFillLogicVocabulary() changes them;
// the references below give the rest of the program a read-only view.
QMap<SkinElementLogicProperty, QString> s_logicPropertyMap;
QMap<SkinElementLogicProperty, QString> s_logicPropertyName;
QMap<SkinElementLogicTrigger, QString> s_logicTriggerMap;
QMap<SkinElementLogicTrigger, QString> s_logicTriggerName;
// Events have no display-name map, only these script names. Because names repeat, the way back is
// ambiguous: zvMapValue() finds 18 for "mouseover" and 10 for "changenode", never 20 or 22.
QMap<PlayerEvent, QString> s_playerEventMap;
QMap<SkinElementLogicComparison, QString> s_logicComparisonMap;
QMap<SkinElementLogicComparison, QString> s_logicComparisonName;
QMap<SkinElementLogicComparison, QString> s_logicComparisonString;
QMap<SkinElementLogicOperator, QString> s_logicOperatorMap;
QMap<SkinElementLogicOperator, QString> s_logicOperatorName;

// A row holds no number, so it cannot show a mismatch with the enum: a row inserted before "text"
// would take value 10 and push "text" to 11, while LogicPropertyText stays 10. New rows go at the
// end, together with the next enum number. The unnamed namespace keeps this type apart from the
// Entry in zvpolygonmode.cpp, which has other fields.
struct Entry
{
    // Compared as a whole and with letter case by zvMapValue(), so even a change of case makes the
    // old spelling unknown. It is not translated.
    const char *keyword;
    // Untranslated source text. QT_TRANSLATE_NOOP only marks it for extraction and leaves the
    // literal unchanged; the translation happens during the fill.
    const char *name;
};

// Values 0 to 17 in order. The keyword also names the property's script
// function ("logicBlock_" + keyword).
const Entry logicProperties[] = {
    { "position", QT_TRANSLATE_NOOP("Logic Property", "Position") },
    { "size", QT_TRANSLATE_NOOP("Logic Property", "Size") },
    { "scaling", QT_TRANSLATE_NOOP("Logic Property", "Scaling") },
    { "angle", QT_TRANSLATE_NOOP("Logic Property", "Angle") },
    { "visible", QT_TRANSLATE_NOOP("Logic Property", "Visible") },
    { "alpha", QT_TRANSLATE_NOOP("Logic Property", "Alpha") },
    { "backgroundcolor", QT_TRANSLATE_NOOP("Logic Property", "Background Color") },
    { "bordercolor", QT_TRANSLATE_NOOP("Logic Property", "Border Color") },
    { "borderradius", QT_TRANSLATE_NOOP("Logic Property", "Border Radius") },
    { "imageborderradius", QT_TRANSLATE_NOOP("Logic Property", "Image Border Radius") },
    { "text", QT_TRANSLATE_NOOP("Logic Property", "Text") },
    { "textcolor", QT_TRANSLATE_NOOP("Logic Property", "Text Color") },
    { "clonerrepeat", QT_TRANSLATE_NOOP("Logic Property", "Cloner Repeat") },
    { "externalurl", QT_TRANSLATE_NOOP("Logic Property", "External URL") },
    { "variable", QT_TRANSLATE_NOOP("Logic Property", "Variable") },
    { "pdffile", QT_TRANSLATE_NOOP("Logic Property", "PDF File") },
    { "tabindex", QT_TRANSLATE_NOOP("Logic Property", "Tab Index") },
    { "cssclasses", QT_TRANSLATE_NOOP("Logic Property", "CSS Classes") },
};

// Values 0 to 59 in order; the numbering is historical, not by meaning.
const Entry logicTriggers[] = {
    { "playerwidth", QT_TRANSLATE_NOOP("Logic Trigger", "Player Width") },                      // 0
    { "playerheight", QT_TRANSLATE_NOOP("Logic Trigger", "Player Height") },                    // 1
    { "fullscreen", QT_TRANSLATE_NOOP("Logic Trigger", "Fullscreen") },                         // 2
    { "mouseover", QT_TRANSLATE_NOOP("Logic Trigger", "Mouse Over") },                          // 3
    { "mousedown", QT_TRANSLATE_NOOP("Logic Trigger", "Mouse Down") },                          // 4
    { "mouseoverparent", QT_TRANSLATE_NOOP("Logic Trigger", "Mouse Over Parent") },             // 5
    { "mousedownparent", QT_TRANSLATE_NOOP("Logic Trigger", "Mouse Down Parent") },             // 6
    { "pan", QT_TRANSLATE_NOOP("Logic Trigger", "Pan") },                                       // 7
    { "tilt", QT_TRANSLATE_NOOP("Logic Trigger", "Tilt") },                                     // 8
    { "fov", QT_TRANSLATE_NOOP("Logic Trigger", "FoV") },                                       // 9
    { "active", QT_TRANSLATE_NOOP("Logic Trigger", "Active") },                                 // 10
    { "loading", QT_TRANSLATE_NOOP("Logic Trigger", "Loading") },                               // 11
    { "loadingtiles", QT_TRANSLATE_NOOP("Logic Trigger", "Loading Tiles") },                    // 12
    { "visited", QT_TRANSLATE_NOOP("Logic Trigger", "Visited") },                               // 13
    { "tags", QT_TRANSLATE_NOOP("Logic Trigger", "Tags") },                                     // 14
    { "viewmode", QT_TRANSLATE_NOOP("Logic Trigger", "Viewer Mode") },                          // 15
    { "viewstate", QT_TRANSLATE_NOOP("Logic Trigger", "Viewstate") },                           // 16
    { "polymode", QT_TRANSLATE_NOOP("Logic Trigger", "Poly Mode") },                            // 17
    { "variable", QT_TRANSLATE_NOOP("Logic Trigger", "Variable") },                             // 18
    { "ismobile", QT_TRANSLATE_NOOP("Logic Trigger", "Is Mobile") },                            // 19
    { "autorotating", QT_TRANSLATE_NOOP("Logic Trigger", "Auto Rotating") },                    // 20
    { "projection", QT_TRANSLATE_NOOP("Logic Trigger", "Projection") },                         // 21
    { "playeraspectratio", QT_TRANSLATE_NOOP("Logic Trigger", "Player Aspect Ratio") },         // 22
    { "host", QT_TRANSLATE_NOOP("Logic Trigger", "Host") },                                     // 23
    { "istour", QT_TRANSLATE_NOOP("Logic Trigger", "Is Tour") },                                // 24
    { "gyroavailable", QT_TRANSLATE_NOOP("Logic Trigger", "Gyro Available") },                  // 25
    { "gyro", QT_TRANSLATE_NOOP("Logic Trigger", "Gyro Active") },                              // 26
    { "os", QT_TRANSLATE_NOOP("Logic Trigger", "Operating System") },                           // 27
    { "browser", QT_TRANSLATE_NOOP("Logic Trigger", "Browser") },                               // 28
    { "nodeid", QT_TRANSLATE_NOOP("Logic Trigger", "Node ID") },                                // 29
    { "placeholder", QT_TRANSLATE_NOOP("Logic Trigger", "Placeholder") },                       // 30
    { "clonercount", QT_TRANSLATE_NOOP("Logic Trigger", "Cloner Count") },                      // 31
    { "clonertag", QT_TRANSLATE_NOOP("Logic Trigger", "Cloner Tag/ID") },                       // 32
    { "clonertitle", QT_TRANSLATE_NOOP("Logic Trigger", "Cloner Title") },                      // 33
    { "clonerindex", QT_TRANSLATE_NOOP("Logic Trigger", "Cloner Index") },                      // 34
    { "vravailable", QT_TRANSLATE_NOOP("Logic Trigger", "VR Available") },                      // 35
    { "vractive", QT_TRANSLATE_NOOP("Logic Trigger", "VR Active") },                            // 36
    { "hastouch", QT_TRANSLATE_NOOP("Logic Trigger", "Has Touch") },                            // 37
    { "hotspotxpos", QT_TRANSLATE_NOOP("Logic Trigger", "Hotspot Player X (%)") },              // 38
    { "hotspotypos", QT_TRANSLATE_NOOP("Logic Trigger", "Hotspot Player Y (%)") },              // 39
    { "hotspotmargin", QT_TRANSLATE_NOOP("Logic Trigger", "Hotspot Distance from Edges (%)") }, // 40
    { "hasmap", QT_TRANSLATE_NOOP("Logic Trigger", "Tour Has Map") },                           // 41
    { "hasfloorplan", QT_TRANSLATE_NOOP("Logic Trigger", "Tour Has Floor Plan") },              // 42
    { "nodeonfloorplan", QT_TRANSLATE_NOOP("Logic Trigger", "Node On Floor Plan") },            // 43
    { "language", QT_TRANSLATE_NOOP("Logic Trigger", "Language") },                             // 44
    { "nodescount", QT_TRANSLATE_NOOP("Logic Trigger", "Node Count") },                         // 45
    { "hassounds", QT_TRANSLATE_NOOP("Logic Trigger", "Has Sounds") },                          // 46
    { "clonerdescription", QT_TRANSLATE_NOOP("Logic Trigger", "Cloner Description") },          // 47
    { "browsertheme", QT_TRANSLATE_NOOP("Logic Trigger", "Browser Theme") },                    // 48
    { "soundspermitted", QT_TRANSLATE_NOOP("Logic Trigger", "Sounds Permitted") },              // 49
    { "numpoinths", QT_TRANSLATE_NOOP("Logic Trigger", "Point Hotspots Count") },               // 50
    { "numtranslations", QT_TRANSLATE_NOOP("Logic Trigger", "Translations Count") },            // 51
    { "column", QT_TRANSLATE_NOOP("Logic Trigger", "Column") },                                 // 52
    { "row", QT_TRANSLATE_NOOP("Logic Trigger", "Row") },                                       // 53
    { "state", QT_TRANSLATE_NOOP("Logic Trigger", "State") },                                   // 54
    { "numcolumns", QT_TRANSLATE_NOOP("Logic Trigger", "Columns Count") },                      // 55
    { "numrows", QT_TRANSLATE_NOOP("Logic Trigger", "Rows Count") },                            // 56
    { "numstates", QT_TRANSLATE_NOOP("Logic Trigger", "States Count") },                        // 57
    { "zoom", QT_TRANSLATE_NOOP("Logic Trigger", "Zoom") },                                     // 58
    { "haszoom", QT_TRANSLATE_NOOP("Logic Trigger", "Has Zoom") },                              // 59
};

// Values 0 to 36 in order; several events share one name.
const char *const playerEvents[] = {
    "sizechanged",            // 0
    "imagesready",            // 1
    "tilesready",             // 2
    "tilesrequested",         // 3
    "nodechanged",            // 4
    "timer",                  // 5
    "repaint",                // 6
    "fullscreenenter",        // 7
    "fullscreenexit",         // 8
    "beforechangenode",       // 9
    "changenode",             // 10
    "configloaded",           // 11
    "positionchanged",        // 12
    "projectionchanged",      // 13
    "viewmodechanged",        // 14
    "viewstatechanged",       // 15
    "polymodechanged",        // 16
    "autorotatechanged",      // 17
    "mouseover",              // 18
    "mousedown",              // 19
    "mouseover",              // 20
    "mousedown",              // 21
    "changenode",             // 22
    "videostarted",           // 23
    "videopaused",            // 24
    "videoended",             // 25
    "gyroavailable",          // 26
    "gyrochanged",            // 27
    "clonerchanged",          // 28
    "downloadprogress",       // 29
    "vrchanged",              // 30
    "changevisitednodes",     // 31
    "hastouch",               // 32
    "activehotspotchanged",   // 33
    "hotspotsupdated",        // 34
    "languagechanged",        // 35
    "soundspermittedchanged", // 36
};

// Carries a third text because the comparison's keyword and its script form can differ: value 3
// has the keyword "greaterequal" and the script text ">=".
struct Comparison
{
    // Identifier of the comparison, independent of the language and of the operator sign shown to
    // the user.
    const char *keyword;
    const char *name; // null: the not-equal sign, the same in every language
    // Never null in this table, unlike the name, so the fill converts it without a test.
    const char *script;
};

// Values 0 to 10 in order. The string tests repeat their keyword as script
// text; the generator expands those from its own templates.
const Comparison logicComparisons[] = {
    { "equal", QT_TRANSLATE_NOOP("Logic Comparison", "="), "==" },
    { "notequal", nullptr, "!=" },
    { "greater", QT_TRANSLATE_NOOP("Logic Comparison", ">"), ">" },
    { "greaterequal", QT_TRANSLATE_NOOP("Logic Comparison", ">="), ">=" },
    { "lower", QT_TRANSLATE_NOOP("Logic Comparison", "<"), "<" },
    { "lowerequal", QT_TRANSLATE_NOOP("Logic Comparison", "<="), "<=" },
    { "contain", QT_TRANSLATE_NOOP("Logic Comparison", "contain"), "contain" },
    { "notcontain", QT_TRANSLATE_NOOP("Logic Comparison", "not contain"), "notcontain" },
    { "endwith", QT_TRANSLATE_NOOP("Logic Comparison", "end with"), "endwith" },
    { "startwith", QT_TRANSLATE_NOOP("Logic Comparison", "start with"), "startwith" },
    { "regexp", QT_TRANSLATE_NOOP("Logic Comparison", "regular expression"), "regexp" },
};

// Two rows for values 0 and 1, in the order of SkinElementLogicOperator; swapping them would
// exchange "and" and "or" for each stored condition.
const Entry logicOperators[] = {
    { "and", QT_TRANSLATE_NOOP("Logic Operator", "And") },
    { "or", QT_TRANSLATE_NOOP("Logic Operator", "Or") },
};
} // namespace

// Binds to the map object itself, not to its content at this moment, so the entries inserted later
// by the fill are visible here without any further assignment.
const QMap<SkinElementLogicProperty, QString> &logicPropertyMap = s_logicPropertyMap;
const QMap<SkinElementLogicProperty, QString> &logicPropertyName = s_logicPropertyName;
const QMap<SkinElementLogicTrigger, QString> &logicTriggerMap = s_logicTriggerMap;
const QMap<SkinElementLogicTrigger, QString> &logicTriggerName = s_logicTriggerName;
// Holds entries for 0 to 36 only. Numbers from PlayerEventVariableFirst (100) upward have no name
// here, and value() returns an empty string for them.
const QMap<PlayerEvent, QString> &playerEventMap = s_playerEventMap;
const QMap<SkinElementLogicComparison, QString> &logicComparisonMap = s_logicComparisonMap;
const QMap<SkinElementLogicComparison, QString> &logicComparisonName = s_logicComparisonName;
// For values 6 to 10 this text is the same word as the keyword, not a script operator, so it
// cannot simply be placed between two operands as "==" can.
const QMap<SkinElementLogicComparison, QString> &logicComparisonString = s_logicComparisonString;
const QMap<SkinElementLogicOperator, QString> &logicOperatorMap = s_logicOperatorMap;
const QMap<SkinElementLogicOperator, QString> &logicOperatorName = s_logicOperatorName;

// Examples: event 10 gives "changenode", event 22 gives "active", and events 18 and 20 both give
// "mouseover". An event without a table row, such as 100, gives an empty string, so callers must
// handle variable changes separately.
QString playerEventFunctionSuffix(PlayerEvent event)
{
    // Has to come before the lookup, because row 22 of the table also reads "changenode"; without
    // this case events 10 and 22 would get the same suffix.
    if (event == PlayerEventActive)
        return QStringLiteral("active");
    // value() is used because it adds no entry for an unknown event. Before the fill this returns
    // an empty string for whatever event arrives here.
    return playerEventMap.value(event);
}

// Rebuilds all ten maps from the tables. Each call clears and inserts again, and readers take no
// lock, so it has to finish before another thread looks at the maps.
void zvFillLogicVocabulary()
{
    // Emptying first leaves exactly one entry per table row after the loop, whatever the map held
    // before.
    s_logicPropertyMap.clear();
    s_logicPropertyName.clear();
    // Counts the rows, and with them the enum values; shared by all the loops below.
    int value = 0;
    for (const Entry &e : logicProperties) {
        // The increment takes effect after the cast, so the first row gets 0. Row "visible" is the
        // fifth and gets 4, which is LogicPropertyVisible.
        const auto v = SkinElementLogicProperty(value++);
        s_logicPropertyMap.insert(v, QString::fromLatin1(e.keyword));
        // The context string must be the same as in the table's QT_TRANSLATE_NOOP, since the text
        // was extracted for translation under that context. The finished string is stored, so a
        // later change of language does not reach it without another fill.
        s_logicPropertyName.insert(v, zvTranslateName("Logic Property", e.name));
    }

    s_logicTriggerMap.clear();
    s_logicTriggerName.clear();
    // Needed because the property loop leaves 18 here; without the reset "playerwidth" would be
    // stored under 18, the number of LogicTriggerVariable.
    value = 0;
    for (const Entry &e : logicTriggers) {
        // The count has to end at 59, the number of LogicTriggerHasZoom. The numbers noted beside
        // the rows are for the reader only and do not take part in this.
        const auto v = SkinElementLogicTrigger(value++);
        s_logicTriggerMap.insert(v, QString::fromLatin1(e.keyword));
        s_logicTriggerName.insert(v, zvTranslateName("Logic Trigger", e.name));
    }

    s_playerEventMap.clear();
    // The trigger loop ends with 60 in the counter, so events too must start again from 0.
    value = 0;
    // Repeated names are harmless in this direction, since the event number is the key:
    // "mousedown" is stored once under 19 and once under 21.
    for (const char *name : playerEvents)
        s_playerEventMap.insert(PlayerEvent(value++), QString::fromLatin1(name));

    s_logicComparisonMap.clear();
    s_logicComparisonName.clear();
    s_logicComparisonString.clear();
    // Starts from 0 again after the 37 events, so that "equal" lands on LogicComparisonEqual.
    value = 0;
    for (const Comparison &c : logicComparisons) {
        // One number serves three maps, so keyword, name and script text of a comparison can be
        // looked up with the same value.
        const auto v = SkinElementLogicComparison(value++);
        s_logicComparisonMap.insert(v, QString::fromLatin1(c.keyword));
        // A null name bypasses the translation and yields U+2260 directly. Only "notequal" takes
        // this path: its three texts become "notequal", the not-equal sign and "!=". The sign lies
        // outside Latin-1, so fromLatin1() could not produce it from a one-byte character.
        s_logicComparisonName.insert(v,
                                     c.name ? zvTranslateName("Logic Comparison", c.name) : QString(QChar(u'\u2260')));
        s_logicComparisonString.insert(v, QString::fromLatin1(c.script));
    }

    s_logicOperatorMap.clear();
    s_logicOperatorName.clear();
    // The eleven comparisons leave 11 here; "and" must get 0 and "or" 1.
    value = 0;
    for (const Entry &e : logicOperators) {
        const auto v = SkinElementLogicOperator(value++);
        // The lower-case word from the table goes in here, the capitalized and translatable one
        // into the name map, so the two must not be used in place of each other.
        s_logicOperatorMap.insert(v, QString::fromLatin1(e.keyword));
        s_logicOperatorName.insert(v, zvTranslateName("Logic Operator", e.name));
    }
}
