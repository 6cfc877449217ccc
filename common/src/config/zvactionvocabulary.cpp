#include "config/zvactionvocabulary.h"

#include "config/zvconfigmapsfill_p.h"

namespace {
QMultiMap<SkinElementActionType, QString> s_actionTypeMap;
QMap<SkinElementActionType, QString> s_actionTypeName;
QMap<SkinElementActionSource, QString> s_actionSourceMap;
QMap<SkinElementActionSource, QString> s_actionSourceName;
QMap<SkinElementModifierType, QString> s_modifierTypeMap;
QMap<SkinElementModifierSource, QString> s_modifierSourceMap;

struct ActionType
{
    int value;
    const char *keyword;     // written, and read
    const char *readKeyword; // also read, never written (or null)
    const char *name;        // null: no display name
};

// The "toogle" spellings are what skins in the field hold; the correct
// spellings are accepted on reading only.
const ActionType actionTypes[] = {
    { 0, "none", nullptr, QT_TRANSLATE_NOOP("Action Type", "None") },
    { 1, "panleft", nullptr, QT_TRANSLATE_NOOP("Action Type", "Pan Left") },
    { 2, "panright", nullptr, QT_TRANSLATE_NOOP("Action Type", "Pan Right") },
    { 3, "tiltup", nullptr, QT_TRANSLATE_NOOP("Action Type", "Tilt Up") },
    { 4, "tiltdown", nullptr, QT_TRANSLATE_NOOP("Action Type", "Tilt Down") },
    { 5, "zoomin", nullptr, QT_TRANSLATE_NOOP("Action Type", "Zoom In") },
    { 6, "zoomout", nullptr, QT_TRANSLATE_NOOP("Action Type", "Zoom Out") },
    { 7, "gotourl", nullptr, QT_TRANSLATE_NOOP("Action Type", "Go to URL") },
    { 8, "gotonext", nullptr, QT_TRANSLATE_NOOP("Action Type", "Open Next Panorama") },
    { 9, "home", nullptr, QT_TRANSLATE_NOOP("Action Type", "Default View") },
    { 10, "movehome", nullptr, QT_TRANSLATE_NOOP("Action Type", "Move to Default View") },
    { 11, "setview", nullptr, QT_TRANSLATE_NOOP("Action Type", "Set View") },
    { 12, "moveto", nullptr, QT_TRANSLATE_NOOP("Action Type", "Move to View") },
    { 13, "tooglefullscreen", "togglefullscreen", QT_TRANSLATE_NOOP("Action Type", "Toggle Full Screen") },
    { 14, "enterfullscreen", nullptr, QT_TRANSLATE_NOOP("Action Type", "Enter Full Screen") },
    { 15, "exitfullscreen", nullptr, QT_TRANSLATE_NOOP("Action Type", "Exit Full Screen") },
    { 16, "setposition", nullptr, QT_TRANSLATE_NOOP("Action Type", "Set Element Position") },
    { 17, "changeposition", nullptr, QT_TRANSLATE_NOOP("Action Type", "Change Element Position") },
    { 18, "toogleposition", "toggleposition", QT_TRANSLATE_NOOP("Action Type", "Toggle Element Position") },
    { 19, "setrelativeposition", nullptr, QT_TRANSLATE_NOOP("Action Type", "Set Relative Position") },
    { 20, "changerelativeposition", nullptr, QT_TRANSLATE_NOOP("Action Type", "Change Relative Position") },
    { 21, "scrollintoview", nullptr, QT_TRANSLATE_NOOP("Action Type", "Scroll Into View") },
    { 22, "setrotation", nullptr, QT_TRANSLATE_NOOP("Action Type", "Set Element Angle") },
    { 23, "changerotation", nullptr, QT_TRANSLATE_NOOP("Action Type", "Change Element Angle") },
    { 24, "togglerotation", nullptr, QT_TRANSLATE_NOOP("Action Type", "Toggle Element Angle") },
    { 25, "startautorotate", nullptr, QT_TRANSLATE_NOOP("Action Type", "Start Auto Rotate") },
    { 26, "stopautorotate", nullptr, QT_TRANSLATE_NOOP("Action Type", "Stop Auto Rotate") },
    { 27, "toogleautorotate", "toggleautorotate", QT_TRANSLATE_NOOP("Action Type", "Toggle Auto Rotate") },
    { 28, "setscale", nullptr, QT_TRANSLATE_NOOP("Action Type", "Set Element Scale") },
    { 29, "changescale", nullptr, QT_TRANSLATE_NOOP("Action Type", "Change Element Scale") },
    { 30, "togglescale", nullptr, QT_TRANSLATE_NOOP("Action Type", "Toggle Element Scale") },
    { 31, "setalpha", nullptr, QT_TRANSLATE_NOOP("Action Type", "Set Element Alpha") },
    { 32, "changealpha", nullptr, QT_TRANSLATE_NOOP("Action Type", "Change Element Alpha") },
    { 33, "togglealpha", nullptr, QT_TRANSLATE_NOOP("Action Type", "Toggle Element Alpha") },
    { 34, "hide", nullptr, QT_TRANSLATE_NOOP("Action Type", "Hide Element") },
    { 35, "show", nullptr, QT_TRANSLATE_NOOP("Action Type", "Show Element") },
    { 36, "play", nullptr, QT_TRANSLATE_NOOP("Action Type", "Play Video") },
    { 37, "stop", nullptr, QT_TRANSLATE_NOOP("Action Type", "Stop Video") },
    { 38, "pause", nullptr, QT_TRANSLATE_NOOP("Action Type", "Pause Video") },
    { 39, "forward", nullptr, QT_TRANSLATE_NOOP("Action Type", "Fast Forward Video") },
    { 40, "rewind", nullptr, QT_TRANSLATE_NOOP("Action Type", "Rewind Video") },
    { 41, "stepforward", nullptr, nullptr },
    { 42, "stepbackward", nullptr, nullptr },
    { 43, "tooglevisible", "togglevisible", QT_TRANSLATE_NOOP("Action Type", "Toggle Element Visibility") },
    { 44, "triggerclick", nullptr, QT_TRANSLATE_NOOP("Action Type", "Trigger Click") },
    { 45, "settext", nullptr, QT_TRANSLATE_NOOP("Action Type", "Set Value") },
    { 46, "playsound", nullptr, QT_TRANSLATE_NOOP("Action Type", "Play Media") },
    { 47, "stopsound", nullptr, QT_TRANSLATE_NOOP("Action Type", "Stop Media") },
    { 48, "pausesound", nullptr, QT_TRANSLATE_NOOP("Action Type", "Pause Media") },
    { 49, "playpausesound", nullptr, QT_TRANSLATE_NOOP("Action Type", "Play/Pause Media") },
    { 50, "activatesound", nullptr, QT_TRANSLATE_NOOP("Action Type", "Activate Media") },
    { 51, "seeksound", nullptr, QT_TRANSLATE_NOOP("Action Type", "Seek Media") },
    { 52, "mediavisibility", nullptr, QT_TRANSLATE_NOOP("Action Type", "Visibility Media") },
    { 53, "mediaspeed", nullptr, QT_TRANSLATE_NOOP("Action Type", "Set Media Speed") },
    { 54, "setvolume", nullptr, QT_TRANSLATE_NOOP("Action Type", "Set Volume") },
    { 55, "changevolume", nullptr, QT_TRANSLATE_NOOP("Action Type", "Change Volume") },
    { 56, "mute", nullptr, QT_TRANSLATE_NOOP("Action Type", "Mute") },
    { 57, "unmute", nullptr, QT_TRANSLATE_NOOP("Action Type", "Unmute") },
    { 58, "togglemuted", nullptr, QT_TRANSLATE_NOOP("Action Type", "Toggle Muted") },
    { 59, "changeviewstate", nullptr, QT_TRANSLATE_NOOP("Action Type", "Set Viewstate") },
    { 60, "changeviewermode", nullptr, QT_TRANSLATE_NOOP("Action Type", "Set Viewer Mode") },
    { 61, "changepolygonmode", nullptr, QT_TRANSLATE_NOOP("Action Type", "Set Polygon Mode") },
    { 62, "setvariablevalue", nullptr, QT_TRANSLATE_NOOP("Action Type", "Set Variable Value") },
    { 63, "playstopsound", nullptr, QT_TRANSLATE_NOOP("Action Type", "Play/Stop Media") },
    { 64, "changeprojection", nullptr, QT_TRANSLATE_NOOP("Action Type", "Change Projection") },
    { 65, "startanimation", nullptr, QT_TRANSLATE_NOOP("Action Type", "Play/Restart Animation") },
    { 66, "lensflares", nullptr, QT_TRANSLATE_NOOP("Action Type", "Set Lensflares") },
    { 67, "changepolygoncolor", nullptr, QT_TRANSLATE_NOOP("Action Type", "Set Polygon Color") },
    { 68, "changemap", nullptr, QT_TRANSLATE_NOOP("Action Type", "Change Map") },
    { 69, "mapzoomin", nullptr, QT_TRANSLATE_NOOP("Action Type", "Zoom In") },
    { 70, "mapzoomout", nullptr, QT_TRANSLATE_NOOP("Action Type", "Zoom Out") },
    { 71, "mapzoombounds", nullptr, QT_TRANSLATE_NOOP("Action Type", "Zoom Bounds") },
    { 72, "centernode", nullptr, QT_TRANSLATE_NOOP("Action Type", "Center Node") },
    { 73, "mapsetfilter", nullptr, QT_TRANSLATE_NOOP("Action Type", "Set Filter Tag") },
    { 74, "mapsetlayer", nullptr, QT_TRANSLATE_NOOP("Action Type", "Set Map Layer") },
    { 75, "transition", nullptr, QT_TRANSLATE_NOOP("Action Type", "Set Transition") },
    { 76, "gyro", nullptr, QT_TRANSLATE_NOOP("Action Type", "Gyro") },
    { 77, "scrollby", nullptr, QT_TRANSLATE_NOOP("Action Type", "Scroll By") },
    { 78, "entervr", nullptr, QT_TRANSLATE_NOOP("Action Type", "Enter VR") },
    { 79, "exitvr", nullptr, QT_TRANSLATE_NOOP("Action Type", "Exit VR") },
    { 80, "togglevr", nullptr, QT_TRANSLATE_NOOP("Action Type", "Toggle VR") },
    { 81, "add", nullptr, QT_TRANSLATE_NOOP("Action Type", "Add Element") },
    { 82, "remove", nullptr, QT_TRANSLATE_NOOP("Action Type", "Remove Element") },
    { 83, "setsize", nullptr, QT_TRANSLATE_NOOP("Action Type", "Set Element Size") },
    { 84, "changesize", nullptr, QT_TRANSLATE_NOOP("Action Type", "Change Element Size") },
    { 85, "changelanguage", nullptr, QT_TRANSLATE_NOOP("Action Type", "Set Language") },
    { 86, "setautorotatefilter", nullptr, QT_TRANSLATE_NOOP("Action Type", "Set Auto Rotate Filter") },
    { 87, "setzindex", nullptr, QT_TRANSLATE_NOOP("Action Type", "Set Z-Index") },
    { 88, "mapsetzoom", nullptr, QT_TRANSLATE_NOOP("Action Type", "Set Zoom") },
    { 89, "resumeanimation", nullptr, QT_TRANSLATE_NOOP("Action Type", "Play/Resume Animation") },
    { 90, "pauseautorotate", nullptr, QT_TRANSLATE_NOOP("Action Type", "Pause Auto Rotate") },
    { 91, "resumeautorotate", nullptr, QT_TRANSLATE_NOOP("Action Type", "Resume Auto Rotate") },
    { 92, "startautoplay", nullptr, QT_TRANSLATE_NOOP("Action Type", "Start Autoplay Media") },
    { 93, "vrskinvisibility", nullptr, QT_TRANSLATE_NOOP("Action Type", "VR Skin Visibility") },
    { 94, "margin", nullptr, QT_TRANSLATE_NOOP("Action Type", "Change Margin") },
    { 95, "setzoom", nullptr, QT_TRANSLATE_NOOP("Action Type", "Set Zoom") },
};

struct LegacyActionType
{
    int value;
    const char *keyword;
    int modifierType;
    int modifierSource;
};

const LegacyActionType legacyActionTypes[] = {
    { 1000, "rotatepan", 1, 1 },  { 1001, "rotatetilt", 1, 4 }, { 1002, "rotatefov", 1, 6 },
    { 1003, "scalexpan", 3, 3 },  { 1004, "scaleypan", 4, 3 },  { 1005, "scalextilt", 3, 5 },
    { 1006, "scaleytilt", 4, 5 }, { 1007, "scalexfov", 3, 7 },  { 1008, "scaleyfov", 4, 7 },
    { 1009, "movexpan", 5, 1 },   { 1010, "moveypan", 6, 1 },   { 1011, "movextilt", 5, 4 },
    { 1012, "moveytilt", 6, 4 },  { 1013, "movexfov", 5, 6 },   { 1014, "moveyfov", 6, 6 },
};

struct ActionSource
{
    const char *keyword;
    const char *name;
};

// Values 0 to 28 in order.
const ActionSource actionSources[] = {
    { "none", QT_TRANSLATE_NOOP("Action Source", "None") },
    { "init", QT_TRANSLATE_NOOP("Action Source", "Start") },
    { "viewerinit", QT_TRANSLATE_NOOP("Action Source", "Config Loaded") },
    { "click", QT_TRANSLATE_NOOP("Action Source", "Mouse Click") },
    { "doubleclick", QT_TRANSLATE_NOOP("Action Source", "Mouse Double-Click") },
    { "pressed", QT_TRANSLATE_NOOP("Action Source", "Pressed") },
    { "mousedown", QT_TRANSLATE_NOOP("Action Source", "Mouse Down") },
    { "maouseup", QT_TRANSLATE_NOOP("Action Source", "Mouse Up") }, // stored spelling
    { "enter", QT_TRANSLATE_NOOP("Action Source", "Mouse Enter") },
    { "leave", QT_TRANSLATE_NOOP("Action Source", "Mouse Leave") },
    { "over", QT_TRANSLATE_NOOP("Action Source", "Mouse Hover") },
    { "loaded", QT_TRANSLATE_NOOP("Action Source", "Images Ready") },
    { "reload", QT_TRANSLATE_NOOP("Action Source", "Before Node Change") },
    { "loadedlevels", QT_TRANSLATE_NOOP("Action Source", "Tiles Ready") },
    { "reloadlevels", QT_TRANSLATE_NOOP("Action Source", "Tiles Requested") },
    { "enterfullscreen", QT_TRANSLATE_NOOP("Action Source", "Fullscreen Enter") },
    { "exitfullscreen", QT_TRANSLATE_NOOP("Action Source", "Fullscreen Exit") },
    { "activate", QT_TRANSLATE_NOOP("Action Source", "Activate") },
    { "deactivate", QT_TRANSLATE_NOOP("Action Source", "Deactivate") },
    { "variablechanged", QT_TRANSLATE_NOOP("Action Source", "Variable Changed") },
    { "nodechanged", QT_TRANSLATE_NOOP("Action Source", "Node Changed") },
    { "mediaended", QT_TRANSLATE_NOOP("Action Source", "Media Ended") },
    { "playerstatechanged", QT_TRANSLATE_NOOP("Action Source", "Player State Changed") },
    { "entervr", QT_TRANSLATE_NOOP("Action Source", "VR Enter") },
    { "exitvr", QT_TRANSLATE_NOOP("Action Source", "VR Exit") },
    { "playerclick", QT_TRANSLATE_NOOP("Action Source", "Player Mouse Click") },
    { "playerdoubleclick", QT_TRANSLATE_NOOP("Action Source", "Player Mouse Double-Click") },
    { "playerdown", QT_TRANSLATE_NOOP("Action Source", "Player Mouse Down") },
    { "playerup", QT_TRANSLATE_NOOP("Action Source", "Player Mouse Up") },
};

// Values from 1 up; 0 (none) has no keyword.
const char *const modifierTypes[] = { "rotate", "scale", "scalex", "scaley", "movex", "movey" };
const char *const modifierSources[] = { "pan",    "pannorth",  "cospan", "tilt",   "costilt", "fov",
                                        "tanfov", "invtanfov", "mousex", "mousey", "loading", "roll" };
} // namespace

const QMultiMap<SkinElementActionType, QString> &actionTypeMap = s_actionTypeMap;
const QMap<SkinElementActionType, QString> &actionTypeName = s_actionTypeName;
const QMap<SkinElementActionSource, QString> &actionSourceMap = s_actionSourceMap;
const QMap<SkinElementActionSource, QString> &actionSourceName = s_actionSourceName;
const QMap<SkinElementModifierType, QString> &modifierTypeMap = s_modifierTypeMap;
const QMap<SkinElementModifierSource, QString> &modifierSourceMap = s_modifierSourceMap;

bool legacyActionModifier(SkinElementActionType type, SkinElementModifierType *modifierType,
                          SkinElementModifierSource *modifierSource)
{
    for (const LegacyActionType &l : legacyActionTypes) {
        if (l.value != type)
            continue;
        if (modifierType)
            *modifierType = SkinElementModifierType(l.modifierType);
        if (modifierSource)
            *modifierSource = SkinElementModifierSource(l.modifierSource);
        return true;
    }
    return false;
}

void zvFillActionVocabulary()
{
    // Built afresh: inserting into the multi-map again would pile up pairs.
    s_actionTypeMap.clear();
    s_actionTypeName.clear();
    for (const ActionType &a : actionTypes) {
        const auto v = SkinElementActionType(a.value);
        // A new pair goes in front of its value's pairs: the written keyword
        // is inserted last so that it is the one a lookup by value returns.
        if (a.readKeyword)
            s_actionTypeMap.insert(v, QString::fromLatin1(a.readKeyword));
        s_actionTypeMap.insert(v, QString::fromLatin1(a.keyword));
        if (a.name)
            s_actionTypeName.insert(v, zvTranslateName("Action Type", a.name));
    }
    for (const LegacyActionType &l : legacyActionTypes)
        s_actionTypeMap.insert(SkinElementActionType(l.value), QString::fromLatin1(l.keyword));

    s_actionSourceMap.clear();
    s_actionSourceName.clear();
    int source = 0;
    for (const ActionSource &s : actionSources) {
        const auto v = SkinElementActionSource(source++);
        s_actionSourceMap.insert(v, QString::fromLatin1(s.keyword));
        s_actionSourceName.insert(v, zvTranslateName("Action Source", s.name));
    }

    s_modifierTypeMap.clear();
    int modifierType = 1;
    for (const char *keyword : modifierTypes)
        s_modifierTypeMap.insert(SkinElementModifierType(modifierType++), QString::fromLatin1(keyword));

    s_modifierSourceMap.clear();
    int modifierSource = 1;
    for (const char *keyword : modifierSources)
        s_modifierSourceMap.insert(SkinElementModifierSource(modifierSource++), QString::fromLatin1(keyword));
}
