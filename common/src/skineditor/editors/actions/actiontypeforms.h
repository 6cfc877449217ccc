#pragma once

#include "config/zvactionvocabulary.h"

#include <QVariant>

#include <vector>

// What the action editor shows for each action type: which value fields, with which labels,
// ranges, choices and starting values, which expert texts, targets and transition rows, and
// how the fields write the action's values. Adding a type is one row of actionTypeForms().

// The value fields of the form, row by row.
enum class ActionWidget {
    Label1,
    Line1,
    Editor1,
    Label1a,
    Int1,
    Number1,
    Label1b,
    Int1b,
    Number1b,
    Choice1,
    Language1,
    Label2,
    Line2,
    Label2a,
    Number2,
    Int2,
    Colour2,
    Label2b,
    Int2b,
    Colour2b,
    Choice2,
    Label3,
    Number3,
    Label4,
    Number4,
    Check4,
    Transition,
};

// How the fields give the two value texts of the action and take them back.
enum class ActionCodec {
    None,          // no value
    Empty,         // an empty value
    Number4,       // one number, four decimals
    Number2,       // one number, two decimals
    MoveHome,      // a speed, and a second value no field holds
    View,          // column/row/zoom
    ViewAndSpeed,  // column/row/zoom and a speed
    Url,           // address and window
    IntPair,       // x/y
    IntPairLimits, // x/y, or x/y/limit x/limit y
    Integer,       // one whole number
    AutoRotate,    // speed(/delay(/return))
    Scale,         // x/y factors shown in percent
    SetText,       // text and parameter number
    Choice,        // the number of a choice
    Percent,       // a factor shown in percent
    ViewState,     // state and speed
    ViewerMode,    // a mode and a text
    PolygonMode,   // a mode and a polygon id
    PolygonColour, // id and background/border colours
    Language,      // a language code
    Margin,        // edge and margin with unit
    Variable,      // operation and a value of the variable's type
};

// Where the target list comes from.
enum class ActionTargets {
    None,
    Elements,
    SetValue,
    Media,           // playable media and external videos, without the main sound
    MediaWithMain,   // the same with the main sound
    MediaNoVideo,    // playable media only
    MediaVisibility, // media that can be shown and hidden
    MediaHidden,     // filled as Media, not shown
    Sound,
    SoundOrAll, // sounds and "_all"
};

// Extra behaviour of a type's form.
enum ActionFormFlag : unsigned {
    NoExpertBox = 1u << 0,        // the type has no expert mode of its own
    ClearExpertTexts = 1u << 1,   // picking the type empties both expert texts
    ClearExpert2 = 1u << 2,       // picking the type empties the second expert text
    SizeSuffix = 1u << 3,         // units follow the target's width and height units
    PolygonIdRow = 1u << 4,       // the id row shows for the modes that name a polygon
    ProjectLanguages = 1u << 5,   // the languages the project translates to
    ScaleLink = 1u << 6,          // the link check box follows the editor's link state
    ParameterRow = 1u << 7,       // the parameter list of the target
    VariableRows = 1u << 8,       // the variable list and the value field of its type
    PolygonModeChoices = 1u << 9, // the polygon view modes as the first choice list
};

struct ActionField
{
    ActionWidget widget;
    const char *text = nullptr; // label or check box text
    double minimum = 0;
    double maximum = 0;
    int decimals = 0;
    double step = 1;
    const char *suffix = "";
    const char *special = ""; // the text a spin box shows at its minimum
    bool editable = false;    // a choice list the user may type in, opened with no choice
};

struct ActionChoice
{
    const char *text;
    QVariant data;
};

// A value a field takes when its type (or category) is picked.
struct ActionPreset
{
    ActionWidget widget;
    double value;
};

struct ActionTypeForm
{
    ActionTypeForm(SkinElementActionType type, SkinElementActionType category, ActionCodec codec);

    ActionTypeForm &fields(const std::vector<ActionField> &list);
    ActionTypeForm &expert(const char *first, const char *second = nullptr);
    ActionTypeForm &target(ActionTargets list);
    ActionTypeForm &transition();
    ActionTypeForm &choices(const std::vector<ActionChoice> &first, const std::vector<ActionChoice> &second = {});
    ActionTypeForm &presets(const std::vector<ActionPreset> &list);
    ActionTypeForm &flags(unsigned set);
    ActionTypeForm &separated();

    bool has(ActionFormFlag flag) const { return (flagSet & flag) != 0; }

    SkinElementActionType type;
    SkinElementActionType category;
    ActionCodec codec;
    std::vector<ActionField> fieldList;
    const char *expert1 = nullptr;
    const char *expert2 = nullptr;
    ActionTargets targets = ActionTargets::None;
    bool showsTransition = false;
    std::vector<ActionChoice> choices1;
    std::vector<ActionChoice> choices2;
    std::vector<ActionPreset> presetList;
    unsigned flagSet = 0;
    bool separatorBefore = false; // in the category's type list
};

// An entry of the Action list: a type of its own or a category with a type list.
struct ActionCategory
{
    SkinElementActionType category;
    const char *name; // nullptr: the type's own name
    bool typeList;
    std::vector<ActionPreset> presets;
};

// Every type the editor offers, category by category in list order.
const std::vector<ActionTypeForm> &actionTypeForms();
// The Action list in its order.
const std::vector<ActionCategory> &actionCategories();
// The form of a type, nullptr for one the editor does not offer.
const ActionTypeForm *actionTypeForm(int type);
const ActionCategory *actionCategory(int category);
