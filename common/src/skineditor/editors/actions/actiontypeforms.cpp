/*
 * Describes, as data, how each action type is edited: its fields, ranges, choices, targets, expert
 * labels and presets. Chained setters fill one row per type, and the add functions append the rows
 * in order, copying a row where types differ little. A second table lists the categories with
 * their titles and starting values. Both tables are built on first use and never change
 * afterwards; the lookups at the end search them and return pointers into them.
 */
#include "skineditor/editors/actions/actiontypeforms.h"

#include <QtGlobal>

// A category is named by one of its own action types, so formCategory equals formType for that
// type and differs for the others: the polygon mode row has its own type but the viewer mode's
// category.
ActionTypeForm::ActionTypeForm(SkinElementActionType formType, SkinElementActionType formCategory,
                               ActionCodec formCodec)
    : type(formType)
    , category(formCategory)
    , codec(formCodec)
{
}

// Replaces the list rather than adding to it. Like the other setters it returns the row itself, so
// calls can be chained in one expression.
ActionTypeForm &ActionTypeForm::fields(const std::vector<ActionField> &list)
{
    fieldList = list;
    return *this;
}

ActionTypeForm &ActionTypeForm::expert(const char *first, const char *second)
{
    expert1 = first;
    expert2 = second;
    return *this;
}

ActionTypeForm &ActionTypeForm::target(ActionTargets list)
{
    targets = list;
    return *this;
}

// There is no setter to turn this off again, so a row that must stay without a transition has to
// be copied before this is called.
ActionTypeForm &ActionTypeForm::transition()
{
    showsTransition = true;
    return *this;
}

ActionTypeForm &ActionTypeForm::choices(const std::vector<ActionChoice> &first, const std::vector<ActionChoice> &second)
{
    choices1 = first;
    choices2 = second;
    return *this;
}

ActionTypeForm &ActionTypeForm::presets(const std::vector<ActionPreset> &list)
{
    presetList = list;
    return *this;
}

// Adds to the flags already set, unlike the setters that replace their value: a second call keeps
// what the first one gave.
ActionTypeForm &ActionTypeForm::flags(unsigned set)
{
    flagSet |= set;
    return *this;
}

ActionTypeForm &ActionTypeForm::separated()
{
    separatorBefore = true;
    return *this;
}

namespace {

using W = ActionWidget;
using C = ActionCodec;
using T = ActionTargets;

// Expands to the plain literal, so the tables hold source texts and translation is still to be
// done when a text is shown, in the context "ActionEditor". Translating here would fix the
// language at the first use, because the tables are built only once. Texts without TR, such as
// "px" and "_blank", are meant to stay as they are.
#define TR(text) QT_TRANSLATE_NOOP("ActionEditor", text)

ActionField label(W widget, const char *text)
{
    ActionField field{ widget };
    field.text = text;
    return field;
}

// The values are passed by position, so their order must match the members of ActionField; the
// nullptr is the text, which a number field does not have. The step defaults to 1, which suits
// wide ranges; alpha passes 0.1, since a step of 1 would jump across its whole range of 0 to 1.
ActionField number(W widget, double minimum, double maximum, int decimals, const char *suffix = "", double step = 1,
                   const char *special = "")
{
    return ActionField{ widget, nullptr, minimum, maximum, decimals, step, suffix, special };
}

ActionField shown(W widget) { return ActionField{ widget }; }

// Lets the user type a value that is not in the list; used for the link target, where a frame can
// have a name of its own.
ActionField editableChoice(W widget)
{
    ActionField field{ widget };
    field.editable = true;
    return field;
}

// The same form under another type.
ActionTypeForm retyped(ActionTypeForm form, SkinElementActionType type)
{
    // The form arrives by value, so the source row stays unchanged. Category, codec, fields,
    // targets, presets and flags are carried over; the separator is cleared, or each copy would
    // start a new group in the list.
    form.type = type;
    form.separatorBefore = false;
    return form;
}

// A property set, and then changed or toggled: the latter two move with a transition.
void addMoving(std::vector<ActionTypeForm> &forms, const ActionTypeForm &set,
               std::initializer_list<SkinElementActionType> moving)
{
    // The set row goes in as it is, and the transition is turned on only in the copies. For the
    // position row this gives ActionTypeSetPosition without a transition, and
    // ActionTypeChangePosition and ActionTypeTogglePosition with one.
    forms.push_back(set);
    for (SkinElementActionType type : moving)
        forms.push_back(retyped(set, type).transition());
}

// Types that share one form, in list order.
void addAlike(std::vector<ActionTypeForm> &forms, const ActionTypeForm &first,
              std::initializer_list<SkinElementActionType> others)
{
    // Adds no transition, unlike addMoving; the copies differ from the first row only in type and
    // separator.
    forms.push_back(first);
    for (SkinElementActionType type : others)
        forms.push_back(retyped(first, type));
}

using F = ActionTypeForm;

// Initialised at program start, while the tables are built on first call. The tables must
// therefore not be requested from a static initialiser in another source file, which could run
// before this list is filled.
const std::vector<ActionField> kMode = { label(W::Label1, TR("Mode:")), shown(W::Choice1) };

// The viewer: movement, view state, player settings, fullscreen and rotation.
void addViewerForms(std::vector<ActionTypeForm> &forms)
{
    // The empty action has a row too, so looking it up gives a form without fields rather than a
    // null pointer.
    forms.push_back(F(ActionTypeNone, ActionTypeNone, C::None).flags(NoExpertBox));
    addAlike(forms,
             F(ActionTypePanLeft, ActionTypePanLeft, C::Number4)
                 .fields({ label(W::Label1, TR("Speed:")), number(W::Number1, 0, 100, 2) })
                 .expert(TR("Speed:")),
             { ActionTypePanRight, ActionTypeTiltUp, ActionTypeTiltDown, ActionTypeZoomIn, ActionTypeZoomOut });
    forms.push_back(F(ActionTypeChangeViewState, ActionTypeChangeViewState, C::ViewState)
                        .fields({ label(W::Label1, TR("State:")), number(W::Int1, 0, 99, 0),
                                  label(W::Label2, TR("Speed:")), number(W::Number2, 0, 100, 2) })
                        .expert(TR("State:"), TR("Speed:")));

    forms.push_back(F(ActionTypeChangeViewerMode, ActionTypeChangeViewerMode, C::ViewerMode)
                        .fields(kMode)
                        .choices({ { TR("Rotate Mode"), 0 }, { TR("Move Mode"), 1 }, { TR("Toggle Modes"), 2 } })
                        .expert(TR("Mode:")));
    // Lists no choices of its own; the PolygonModeChoices flag takes their place, and PolygonIdRow
    // goes with the second expert text, the ID.
    forms.push_back(F(ActionTypeChangePolygonMode, ActionTypeChangeViewerMode, C::PolygonMode)
                        .fields(kMode)
                        .flags(PolygonModeChoices | PolygonIdRow)
                        .expert(TR("Mode:"), TR("ID:")));
    forms.push_back(F(ActionTypeChangePolygonColor, ActionTypeChangeViewerMode, C::PolygonColour)
                        .fields({ label(W::Label1, TR("ID:")), shown(W::Line1), label(W::Label2, TR("Colors:")),
                                  label(W::Label2a, TR("Background:")), shown(W::Colour2),
                                  label(W::Label2b, TR("Border:")), shown(W::Colour2b) })
                        .expert(TR("ID:"), TR("Colors:")));
    forms.push_back(F(ActionTypeChangeLanguage, ActionTypeChangeViewerMode, C::Language)
                        .fields({ label(W::Label1, TR("Language:")), shown(W::Language1) })
                        .flags(ProjectLanguages)
                        .expert(TR("Language:")));
    // The edges carry a value as data next to their translated label, so the value does not change
    // with the language. The units carry an empty QVariant, so only their text tells "px" from
    // "%".
    forms.push_back(F(ActionTypeMargin, ActionTypeChangeViewerMode, C::Margin)
                        .fields({ label(W::Label1, TR("From Edge:")), shown(W::Choice1),
                                  label(W::Label2, TR("Margin:")), number(W::Int2, 0, 9999, 0), shown(W::Choice2) })
                        .choices({ { TR("Left"), QStringLiteral("left") },
                                   { TR("Top"), QStringLiteral("top") },
                                   { TR("Right"), QStringLiteral("right") },
                                   { TR("Bottom"), QStringLiteral("bottom") } },
                                 { { "px", QVariant() }, { "%", QVariant() } })
                        .transition()
                        .flags(NoExpertBox)
                        .expert(TR("From Edge:"), TR("Margin:")));

    addAlike(forms, F(ActionTypeEnterFullscreen, ActionTypeEnterFullscreen, C::None).flags(NoExpertBox),
             { ActionTypeExitFullscreen, ActionTypeToggleFullscreen });
    // With two decimals, -0.01 is the nearest value below 0. As the minimum it can stand for
    // "default" while 0 remains a real delay that can be entered. The category's presets start
    // both fields there.
    forms.push_back(
        F(ActionTypeStartAutorotate, ActionTypeStartAutorotate, C::AutoRotate)
            .fields({ label(W::Label1, TR("Speed:")), number(W::Number1, -100, 100, 2, TR("\u00b0/Frame")),
                      label(W::Label2, TR("Delay:")), number(W::Number2, -0.01, 100, 2, "s", 1, TR("default")),
                      label(W::Label3, TR("Return to Horizon:")),
                      number(W::Number3, -0.01, 100, 2, "s", 1, TR("default")) })
            .expert(TR("Speed:")));
    // These types take no values, but belong in the same type list as the start action, hence the
    // category that differs from the type.
    addAlike(forms, F(ActionTypeStopAutorotate, ActionTypeStartAutorotate, C::None).flags(NoExpertBox),
             { ActionTypeToggleAutorotate, ActionTypePauseAutorotate, ActionTypeResumeAutorotate });
}

// The view: home, set view and zoom; and links.
void addViewForms(std::vector<ActionTypeForm> &forms)
{
    const std::vector<ActionField> view = {
        label(W::Label1, TR("Column:")), number(W::Number1, 0, 99, 0),  label(W::Label2, TR("Row:")),
        number(W::Number2, 0, 99, 0),    label(W::Label3, TR("Zoom:")), number(W::Number3, 0, 9999, 0, "%"),
    };
    // Extends a copy, so that ActionTypeSetView, which uses the shorter list, does not get a speed
    // field.
    std::vector<ActionField> viewAndSpeed = view;
    viewAndSpeed.push_back(label(W::Label4, TR("Speed:")));
    viewAndSpeed.push_back(number(W::Number4, 0, 100, 2));
    // Picking a view type starts at the first column and row, unzoomed.
    const std::vector<ActionPreset> viewStart = { { W::Number1, 0 }, { W::Number2, 0 }, { W::Number3, 100 } };

    // Shows no fields, yet still carries the starting values for the number fields that the other
    // types of this category share.
    forms.push_back(
        F(ActionTypeHome, ActionTypeHome, C::None).presets(viewStart).flags(NoExpertBox | ClearExpertTexts));
    // Number1 is the speed here but the column in the view types, so it starts at 1 where
    // viewStart would put 0.
    forms.push_back(F(ActionTypeMoveHome, ActionTypeHome, C::MoveHome)
                        .fields({ label(W::Label1, TR("Speed:")), number(W::Number1, 0, 100, 2) })
                        .presets({ { W::Number1, 1 }, { W::Number2, 0 }, { W::Number3, 100 } })
                        .flags(ClearExpert2)
                        .expert(TR("Speed:")));
    // One expert text carries all three fields. As the second text has no meaning for this type,
    // ClearExpert2 is set; ActionTypeMoveTo below uses the second text for its speed and leaves
    // the flag out.
    forms.push_back(F(ActionTypeSetView, ActionTypeHome, C::View)
                        .fields(view)
                        .presets(viewStart)
                        .flags(ClearExpert2)
                        .expert(TR("Column/Row/Zoom:")));
    forms.push_back(F(ActionTypeMoveTo, ActionTypeHome, C::ViewAndSpeed)
                        .fields(viewAndSpeed)
                        .presets({ { W::Number1, 0 }, { W::Number2, 0 }, { W::Number3, 100 }, { W::Number4, 1 } })
                        .expert(TR("Column/Row/Zoom:"), TR("Speed:")));
    forms.push_back(F(ActionTypeSetZoom, ActionTypeHome, C::Number2)
                        .fields({ label(W::Label1, TR("Zoom:")), number(W::Number1, 1, 99, 2) })
                        .presets(viewStart)
                        .flags(NoExpertBox)
                        .expert(TR("Zoom:")));

    // The first choice list is empty because the URL is a text line; the targets have to go in the
    // second list to reach Choice2.
    forms.push_back(F(ActionTypeGotoUrl, ActionTypeGotoUrl, C::Url)
                        .fields({ label(W::Label1, TR("URL:")), shown(W::Line1), shown(W::Editor1),
                                  label(W::Label2, TR("Target:")), editableChoice(W::Choice2) })
                        .choices({}, { { "_blank", QVariant() },
                                       { "_parent", QVariant() },
                                       { "_self", QVariant() },
                                       { "_top", QVariant() } })
                        .flags(NoExpertBox));
}

// What acts on skin elements: position, size, angle, visibility, alpha, scale, text.
void addElementForms(std::vector<ActionTypeForm> &forms)
{
    const std::vector<ActionField> offset = {
        label(W::Label1, TR("Offset:")),
        label(W::Label1a, TR("X:")),
        number(W::Int1, -999999, 999999, 0, TR("px")),
        label(W::Label1b, TR("Y:")),
        number(W::Int1b, -999999, 999999, 0, TR("px")),
    };
    // Starts from a copy of the offset fields, so the plain position types stay without limits.
    std::vector<ActionField> limits = offset;
    for (const ActionField &field :
         { label(W::Label2, TR("Limit:")), label(W::Label2a, TR("X:")), number(W::Int2, -999999, 999999, 0, TR("px")),
           label(W::Label2b, TR("Y:")), number(W::Int2b, -999999, 999999, 0, TR("px")),
           ActionField{ W::Check4, TR("Use Limits") } })
        limits.push_back(field);
    // Kept in a variable because ActionTypeScrollBy reuses the row further down, after other types
    // have been added in between.
    const F position = F(ActionTypeSetPosition, ActionTypeSetPosition, C::IntPair)
                           .fields(offset)
                           .target(T::Elements)
                           .expert(TR("Offset X/Y:"));
    addMoving(forms, position, { ActionTypeChangePosition, ActionTypeTogglePosition });
    // Check4 is shared with the scale types, where it links X and Y and starts ticked. The preset
    // of 0 makes limits something the user has to switch on.
    addMoving(forms,
              F(ActionTypeSetRelativePosition, ActionTypeSetPosition, C::IntPairLimits)
                  .fields(limits)
                  .target(T::Elements)
                  .presets({ { W::Check4, 0 } })
                  .expert(TR("Offset X/Y (/Limit X/Y):")),
              { ActionTypeChangeRelativePosition });
    forms.push_back(F(ActionTypeSetZIndex, ActionTypeSetPosition, C::Integer)
                        .fields({ label(W::Label1, TR("Z-Index:")), number(W::Int1, -9999, 9999, 0) })
                        .target(T::Elements)
                        .flags(ClearExpert2)
                        .expert(TR("Z-Index:")));
    // Opens a new group in the type list. ActionTypeScrollBy follows without a separator and so
    // stays in that group, until the size types start the next one.
    forms.push_back(
        F(ActionTypeScrollIntoView, ActionTypeSetPosition, C::None).target(T::Elements).flags(NoExpertBox).separated());
    forms.push_back(retyped(position, ActionTypeScrollBy));
    // The two numbers have no suffix of their own, unlike the offsets with "px"; SizeSuffix marks
    // that the unit is settled outside this table. The separator stays on ActionTypeSetSize alone,
    // since retyped clears it for ActionTypeChangeSize.
    addMoving(forms,
              F(ActionTypeSetSize, ActionTypeSetPosition, C::IntPair)
                  .fields({ label(W::Label1, TR("Size:")), label(W::Label1a, TR("Width:")), number(W::Int1, 0, 9999, 0),
                            label(W::Label1b, TR("Height:")), number(W::Int1b, 0, 9999, 0) })
                  .target(T::Elements)
                  .flags(SizeSuffix)
                  .expert(TR("Size X/Y:"))
                  .separated(),
              { ActionTypeChangeSize });

    addMoving(forms,
              F(ActionTypeSetRotation, ActionTypeSetRotation, C::Number4)
                  .fields({ label(W::Label1, TR("Angle:")), number(W::Number1, -10000, 10000, 1, "\u00b0") })
                  .target(T::Elements)
                  .expert(TR("Angle:")),
              { ActionTypeChangeRotation, ActionTypeToggleRotation });
    addAlike(forms, F(ActionTypeShow, ActionTypeShow, C::None).target(T::Elements).flags(NoExpertBox),
             { ActionTypeHide, ActionTypeToggleVisible, ActionTypeAdd, ActionTypeRemove });
    addMoving(forms,
              F(ActionTypeSetAlpha, ActionTypeSetAlpha, C::Number4)
                  .fields({ label(W::Label1, TR("Alpha:")), number(W::Number1, 0, 1, 3, "", 0.1) })
                  .target(T::Elements)
                  .expert(TR("Alpha:")),
              { ActionTypeChangeAlpha, ActionTypeToggleAlpha });
    // Scale is edited in whole percent, so 100 means unscaled; the category presets start both
    // axes at 100 with the link ticked.
    addMoving(forms,
              F(ActionTypeSetScale, ActionTypeSetScale, C::Scale)
                  .fields({ label(W::Label1, TR("Scale:")), label(W::Label1a, TR("X:")),
                            number(W::Number1, 0, 10000, 0, "%"), label(W::Label1b, TR("Y:")),
                            number(W::Number1b, 0, 10000, 0, "%"), ActionField{ W::Check4, TR("Link X and Y Scale") } })
                  .target(T::Elements)
                  .flags(ScaleLink)
                  .expert(TR("Scale X/Y:")),
              { ActionTypeChangeScale, ActionTypeToggleScale });
    forms.push_back(F(ActionTypeTriggerClick, ActionTypeTriggerClick, C::None).target(T::Elements).flags(NoExpertBox));
    // Text has a target list of its own instead of the general element list, and its second expert
    // text carries the parameter that ParameterRow stands for.
    forms.push_back(F(ActionTypeSetText, ActionTypeSetText, C::SetText)
                        .fields({ label(W::Label1, TR("Value:")), shown(W::Line1), shown(W::Editor1) })
                        .target(T::SetValue)
                        .flags(ParameterRow)
                        .expert(TR("Value:"), TR("Parameter:")));
}

// Media, volume and variables.
void addMediaForms(std::vector<ActionTypeForm> &forms)
{
    const F play = F(ActionTypePlaySound, ActionTypePlaySound, C::Integer)
                       .fields({ label(W::Label1, TR("Loop:")), number(W::Int1, -1, 9999999, 0) })
                       .target(T::Media)
                       .expert(TR("Loop:"));
    forms.push_back(play);
    // Pausing and stopping take no loop count and use a wider target list than play, so they
    // cannot be copies of the play row.
    addAlike(forms, F(ActionTypePauseSound, ActionTypePlaySound, C::None).target(T::MediaWithMain).flags(NoExpertBox),
             { ActionTypeStopSound });
    // Added one by one after pause and stop, rather than through addAlike with play, to keep this
    // order in the list.
    forms.push_back(retyped(play, ActionTypePlayPauseSound));
    forms.push_back(retyped(play, ActionTypePlayStopSound));
    forms.push_back(
        F(ActionTypeSeekSound, ActionTypePlaySound, C::Number2)
            .fields({ label(W::Label1, TR("Time Difference:")), number(W::Number1, -999.9, 999.9, 2, TR("sec")) })
            .target(T::Media)
            .presets({ { W::Number1, 15 } })
            .expert(TR("Time Difference:")));
    // The numbers are values, not positions: "Activate" is the first entry but has the value 1,
    // and "Deactivate" is the second with 0. Reordering the entries must leave each number with
    // its label.
    forms.push_back(F(ActionTypeActivateSound, ActionTypePlaySound, C::Choice)
                        .fields(kMode)
                        .choices({ { TR("Activate"), 1 }, { TR("Deactivate"), 0 }, { TR("Toggle"), 2 } })
                        .target(T::MediaNoVideo)
                        .expert(TR("Mode:")));
    forms.push_back(F(ActionTypeMediaVisibility, ActionTypePlaySound, C::Choice)
                        .fields(kMode)
                        .choices({ { TR("Show"), 1 }, { TR("Hide"), 0 }, { TR("Toggle"), 2 } })
                        .target(T::MediaVisibility)
                        .transition()
                        .expert(TR("Mode:")));
    // The category starts Number1 at 15, which suits the seek time but lies outside this range of
    // -9.9 to 9.9, so the type brings its own start of 1, normal speed.
    forms.push_back(F(ActionTypeMediaSpeed, ActionTypePlaySound, C::Number2)
                        .fields({ label(W::Label1, TR("Speed:")), number(W::Number1, -9.9, 9.9, 2, "", 0.1) })
                        .target(T::Media)
                        .presets({ { W::Number1, 1 } })
                        .expert(TR("Speed:")));
    forms.push_back(F(ActionTypeStartAutoplay, ActionTypePlaySound, C::None).target(T::MediaHidden).flags(NoExpertBox));

    forms.push_back(F(ActionTypeSetVolume, ActionTypeSetVolume, C::Percent)
                        .fields({ label(W::Label1, TR("Level:")), number(W::Number1, 0, 100, 2, "%") })
                        .target(T::Sound)
                        .expert(TR("Level:")));
    // Written out instead of retyped from ActionTypeSetVolume because a change can be negative:
    // the range runs from -100 to 100, where an absolute level starts at 0.
    forms.push_back(F(ActionTypeChangeVolume, ActionTypeSetVolume, C::Percent)
                        .fields({ label(W::Label1, TR("Level:")), number(W::Number1, -100, 100, 2, "%") })
                        .target(T::Sound)
                        .expert(TR("Level:")));
    addAlike(forms, F(ActionTypeMute, ActionTypeSetVolume, C::Empty).target(T::SoundOrAll).flags(NoExpertBox),
             { ActionTypeUnmute, ActionTypeToggleMuted });

    // Only the operation is described here; VariableRows marks the rows for the variable and its
    // value, which depend on the variable chosen.
    forms.push_back(F(ActionTypeSetVariableValue, ActionTypeSetVariableValue, C::Variable)
                        .fields({ label(W::Label1, TR("Operation:")), shown(W::Choice1) })
                        .flags(VariableRows)
                        .expert(TR("Operation:"), TR("Value:")));
}

std::vector<ActionTypeForm> buildForms()
{
    // The order of these calls, and of the rows within each, is the order of the finished table.
    std::vector<ActionTypeForm> forms;
    addViewerForms(forms);
    addViewForms(forms);
    addElementForms(forms);
    addMediaForms(forms);
    return forms;
}

std::vector<ActionCategory> buildCategories()
{
    // Entries with a title and true group several types; those with nullptr and false hold a
    // single type and need no list to pick from. The last part gives starting values for the whole
    // category, such as a transition of 0.5 and Number1 at 1 for alpha. A new category needs an
    // entry here as well as rows naming it in the forms table.
    return {
        { ActionTypeNone, nullptr, false, {} },
        { ActionTypePanLeft, TR("Object Movement"), true, { { W::Number1, 1 } } },
        { ActionTypeChangeViewState, nullptr, false, {} },
        { ActionTypeChangeViewerMode, TR("Player Settings"), true, {} },
        { ActionTypeEnterFullscreen, TR("Fullscreen"), true, {} },
        { ActionTypeStartAutorotate, TR("Auto Rotate"), true, { { W::Number2, -0.01 }, { W::Number3, -0.01 } } },
        { ActionTypeHome, TR("View"), true, {} },
        { ActionTypeGotoUrl, nullptr, false, {} },
        { ActionTypeSetPosition, TR("Position / Size"), true, { { W::Transition, 1 } } },
        { ActionTypeSetRotation, TR("Angle"), true, { { W::Transition, 1 } } },
        { ActionTypeShow, TR("Visibility"), true, {} },
        { ActionTypeSetAlpha, TR("Alpha"), true, { { W::Transition, 0.5 }, { W::Number1, 1 } } },
        { ActionTypeSetScale,
          TR("Scale"),
          true,
          { { W::Number1, 100 }, { W::Number1b, 100 }, { W::Check4, 1 }, { W::Transition, 0.5 } } },
        { ActionTypeTriggerClick, nullptr, false, {} },
        { ActionTypeSetText, nullptr, false, {} },
        { ActionTypePlaySound, TR("Media"), true, { { W::Int1, 1 }, { W::Number1, 15 }, { W::Transition, 0 } } },
        { ActionTypeSetVolume, TR("Volume"), true, { { W::Number1, 100 } } },
        { ActionTypeSetVariableValue, nullptr, false, {} },
    };
}

} // namespace

const std::vector<ActionTypeForm> &actionTypeForms()
{
    // Built once, on the first call. Since the vector is const and lives until the program ends,
    // callers may keep pointers to its rows.
    static const std::vector<ActionTypeForm> forms = buildForms();
    return forms;
}

const std::vector<ActionCategory> &actionCategories()
{
    static const std::vector<ActionCategory> categories = buildCategories();
    return categories;
}

const ActionTypeForm *actionTypeForm(int type)
{
    // Takes an int, so a value outside the enum, such as -1, is allowed and simply matches no row.
    // Callers must be ready for the null pointer. If a type had two rows, the first would win.
    for (const ActionTypeForm &form : actionTypeForms()) {
        if (int(form.type) == type)
            return &form;
    }
    return nullptr;
}

const ActionCategory *actionCategory(int category)
{
    // Finds only the type that names a category. ActionTypePanRight gives null here although it
    // belongs to ActionTypePanLeft; for any other type, look up its form first and pass that
    // form's category.
    for (const ActionCategory &entry : actionCategories()) {
        if (int(entry.category) == category)
            return &entry;
    }
    return nullptr;
}
