/*
 * Drives the dialog that creates or changes one action of a skin element. A table of forms tells
 * which widgets an action type shows and which codec turns them into the action's two value texts;
 * the switches over ActionCodec do this conversion. On opening, a stored action is loaded into the
 * plain fields, written back to text and compared; if anything would be lost, expert mode shows
 * the raw texts instead. On OK, the expert line edits serve as the buffer from which a new action
 * is built, and signalCommitAction hands it out. A change of category, type or mode passes through
 * applyForm, which hides the rows and shows those the form names.
 */
#include "skineditor/editors/actions/actioneditor.h"

#include "app/core/zvoutputprojectdata.h"
#include "config/zvactionvocabulary.h"
#include "config/zvpolygonmode.h"
#include "config/zvvariablevocabulary.h"
#include "skin/actions/skinelementaction.h"
#include "skin/elements/skinelementcloner.h"
#include "skin/elements/skinelementhotspot.h"
#include "skin/elements/skinelementresizable.h"
#include "skin/logic/skinelementlogicexpression.h"
#include "skin/model/skinmodel2.h"
#include "skin/resources/skinvariable.h"
#include "skin/skinelement.h"
#include "skineditor/editors/actions/actionfiltereditor.h"
#include "skineditor/editors/actions/actiontypeforms.h"
#include "skineditor/editors/actions/edittable.h"
#include "skineditor/editors/actions/expertmodelineedit.h"
#include "skineditor/windowbase/zvskineditorwindowbase.h"
#include "skinscript/actions/actioncodehelpers.h"
#include "widgets/zvcategoriescombobox.h"
#include "widgets/zvcolorbutton.h"
#include "widgets/zvlanguageselector.h"
#include "widgets/zvmultilineinputdialog.h"
#include "widgets/zvwarningicon.h"

#include "app/core/zvproject.h"
#include "commonwidgets/zvmodalseam.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Writes a number with a fixed count of decimals, as the codecs store it: fixed(0.5, 4) gives
// 0.5000. QString::number ignores the locale, so the decimal point stays a point.
QString fixed(double value, int decimals) { return QString::number(value, 'f', decimals); }

// Keeps six significant digits and no trailing zeros: 90.0 gives 90 and 123.4567 gives 123.457. A
// stored value with more digits therefore fails the comparison in action2ui and opens in expert
// mode.
QString general(double value) { return QString::number(value, 'g', 6); }

// The spellings that stand for the edited element itself. slotTargetChanged resolves them to the
// active element's id and does not report them as unknown.
bool isSelfAlias(const QString &text)
{
    return text == QLatin1String("$self") || text == QLatin1String("$(self)") || text == QLatin1String("_self");
}

// The spellings for the parent of the active element, handled in the same way as the self aliases.
bool isParentAlias(const QString &text)
{
    return text == QLatin1String("$parent") || text == QLatin1String("$(parent)") || text == QLatin1String("_parent");
}

// Whether two value parts mean the same: numbers as numbers, colours as colours,
// anything else as text.
bool samePart(const QString &stored, const QString &written)
{
    // Equal texts need no parsing; this also settles plain words and empty parts.
    if (stored == written)
        return true;
    bool okStored = false;
    bool okWritten = false;
    const double a = stored.toDouble(&okStored);
    const double b = written.toDouble(&okWritten);
    // The tolerance grows with the stored number and is at least 1e-9. So 0.5 matches 0.5000,
    // while 1.23456 does not match 1.2346, which is 0.00004 away.
    if (okStored && okWritten)
        return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(a));
    // Colours compare by value, so #0000ff equals #ff0000ff: Qt reads six digits as opaque and
    // eight digits with the alpha first.
    if (stored.startsWith(QLatin1Char('#')) && written.startsWith(QLatin1Char('#'))) {
        const QColor ca = QColor::fromString(stored);
        const QColor cb = QColor::fromString(written);
        // One validity test is enough: an invalid written colour cannot equal a valid stored one.
        return ca.isValid() && ca == cb;
    }
    return false;
}

// Compares two values part by part at the slashes. The part counts must agree, so a stored
// 10/20/30 is not the same as a written 10/20 and a surplus part is noticed.
bool sameValue(const QString &stored, const QString &written)
{
    const QStringList a = stored.split(QLatin1Char('/'));
    const QStringList b = written.split(QLatin1Char('/'));
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        if (!samePart(a.at(i), b.at(i)))
            return false;
    }
    return true;
}

// Selects the entry whose data equals the given value. findData gives -1 when there is none, which
// clears the selection; the loaders test the index for that to learn that a value has no entry.
void selectByData(QComboBox *box, const QVariant &data) { box->setCurrentIndex(box->findData(data)); }

// Targets picked from media or sound lists, which any scope may name.
bool chosenTargets(ActionTargets targets)
{
    // Written as exclusions: a new enumerator counts as a chosen list until it is named here.
    return targets != ActionTargets::None && targets != ActionTargets::Elements && targets != ActionTargets::SetValue;
}

} // namespace

// The index names the action in the table's element; one outside its list opens the dialog for a
// new action. The signals are connected in buildForm, but a box whose index does not change sends
// none. The slots for category and source are therefore called by hand to bring the rows into a
// first consistent state.
ActionEditor::ActionEditor(int index, EditTable *table, ZvSkinEditorWindowBase *window)
    : QDialog(table)
    , editTable(table)
    , skinDialog(window)
    , actionIndex(index)
{
    setWindowTitle(tr("Action Settings"));
    buildForm();
    cbSourceVariable->addItems(editTable->variableNames);

    cbActionChanged();
    // Loaded only after cbActionChanged, which zeroes the fields and would wipe the loaded values.
    if (storedAction())
        action2ui(actionIndex);
    cbSourceChanged();
    // The filter is edited as a copy and reaches an action only in ui2action, so Cancel leaves the
    // stored one as it was.
    setupLocalActionFilter();
    setFilterIcon();
}

// slotTargetChanged highlights the target in the shared model, which can outlive this dialog, so
// the highlight is taken back here. The model is held weakly and may be gone by then.
ActionEditor::~ActionEditor()
{
    if (const QSharedPointer<SkinModel2> model = editTable ? editTable->skinModel.toStrongRef() : nullptr)
        model->setTargetHighlightElement(QSharedPointer<SkinElement>());
}

// Looks the action up on each call instead of holding it, so the answer follows the element's
// current list. Null means that there is no action at this index, which the callers take as a new
// one.
QSharedPointer<SkinElementAction> ActionEditor::storedAction() const
{
    if (!editTable || !editTable->element)
        return nullptr;
    const auto &actions = editTable->element->actions;
    if (actionIndex >= 0 && actionIndex < actions.size())
        return actions.at(actionIndex);
    return nullptr;
}

// The returned pointer does not own the variable, and the strong reference to the model ends with
// this call, so use the result at once and do not keep it. An empty name or a model that is gone
// gives null.
SkinVariable *ActionEditor::variableNamed(const QString &name) const
{
    const QSharedPointer<SkinModel2> model = editTable->skinModel.toStrongRef();
    if (!model || name.isEmpty())
        return nullptr;
    return model->findVariable(name);
}

// Gives -1 when nothing is chosen. Without the test an empty choice would read as 0, since toInt
// of an empty QVariant is 0.
int ActionEditor::currentCategory() const
{
    return cbAction->currentIndex() < 0 ? -1 : cbAction->currentData().toInt();
}

// An empty choice carries no data; -1 tells it apart from a type with the number 0.
int ActionEditor::currentType() const
{
    const QVariant data = cbType->currentData();
    return data.isValid() ? data.toInt() : -1;
}

// The number by which the form is looked up. A category with a type list leaves the choice to
// cbType; without such a list the category number is itself the action type.
int ActionEditor::shownType() const
{
    const int category = currentCategory();
    return categoryHasTypeList(category) ? currentType() : category;
}

// Null when the shown type has no form, so callers have to test the result.
const ActionTypeForm *ActionEditor::shownForm() const { return actionTypeForm(shownType()); }

// A category without an entry counts as having no type list.
bool ActionEditor::categoryHasTypeList(int category)
{
    const ActionCategory *entry = actionCategory(category);
    return entry && entry->typeList;
}

int ActionEditor::categoryOfType(int type)
{
    const ActionTypeForm *form = actionTypeForm(type);
    return form ? int(form->category) : 0;
}

// Translates the widget names of the form tables into this dialog's widgets, so that the tables
// stay free of pointers. A widget that the tables are to use needs an enumerator and a case here.
// Rows such as the variable name and the target have none and are shown by their own methods.
QWidget *ActionEditor::fieldWidget(ActionWidget widget) const
{
    switch (widget) {
    case ActionWidget::Label1: return lblValue1;
    case ActionWidget::Line1: return leValue1;
    case ActionWidget::Editor1: return btnValue1Editor;
    case ActionWidget::Label1a: return lblValue1a;
    case ActionWidget::Int1: return sbValue1;
    case ActionWidget::Number1: return dsbValue1;
    case ActionWidget::Label1b: return lblValue1b;
    case ActionWidget::Int1b: return sbValue1b;
    case ActionWidget::Number1b: return dsbValue1b;
    case ActionWidget::Choice1: return cbValue1;
    case ActionWidget::Language1: return languageSelector;
    case ActionWidget::Label2: return lblValue2;
    case ActionWidget::Line2: return leValue2;
    case ActionWidget::Label2a: return lblValue2a;
    case ActionWidget::Number2: return dsbValue2;
    case ActionWidget::Int2: return sbValue2;
    case ActionWidget::Colour2: return colValue2;
    case ActionWidget::Label2b: return lblValue2b;
    case ActionWidget::Int2b: return sbValue2b;
    case ActionWidget::Colour2b: return colValue2b;
    case ActionWidget::Choice2: return cbValue2;
    case ActionWidget::Label3: return lblValue3;
    case ActionWidget::Number3: return dsbValue3;
    case ActionWidget::Label4: return lblValue4;
    case ActionWidget::Number4: return dsbValue4;
    case ActionWidget::Check4: return chbValue4;
    case ActionWidget::Transition: return dsbTransitionDuration;
    }
    return nullptr;
}

// Every row of the form hidden, ready for a type to show its own.
void ActionEditor::hideFields()
{
    lblType->setText(tr("Type:"));
    // Names the widgets that a form can switch on. A widget added to a form but not to this list
    // would stay visible after a change to a type that does not use it.
    for (QWidget *widget : std::initializer_list<QWidget *>{
             lblType,         cbType,           lblKeptType,    lblVariableName, cbVariableName, lblValue1, leValue1,
             btnValue1Editor, lblValue1a,       sbValue1,       dsbValue1,       lblValue1b,     sbValue1b, dsbValue1b,
             cbValue1,        languageSelector, lblValue2,      leValue2,        lblValue2a,     dsbValue2, sbValue2,
             colValue2,       lblValue2b,       dsbValue2b,     sbValue2b,       colValue2b,     cbValue2,  lblValue3,
             leValue3,        dsbValue3,        sbValue3,       cbValue3,        lblValue4,      dsbValue4, sbValue4,
             cbValue4,        chbValue4,        lblValue5,      dsbValue5,       sbValue5,       cbValue5,  lblValue6,
             cbValue6,        lblExpertValue1,  leExpertValue1, lblExpertValue2, leExpertValue2, lblTarget, cbTarget,
             lblParameter,    cbParameter })
        widget->hide();
    showTransitionFields(false);
    lblExpertValue1->clear();
    lblExpertValue2->clear();
    lblTarget->clear();
    cbParameter->clear();
    // An earlier form can have left its mark on these boxes: chbValue4StateChanged disables the
    // limits and showField makes choices editable. They return to their defaults before the next
    // form is applied.
    sbValue2->setEnabled(true);
    sbValue2b->setEnabled(true);
    cbValue1->setEditable(false);
    cbValue2->setEditable(false);
    // Shown by default; applyForm hides it again for a kept type, for a type without a form and
    // for a form with NoExpertBox.
    chbExpertMode->show();
}

// Sets one widget up from its table entry. The kind of widget decides which members of the entry
// count: a label takes only the text, a spin box the range and affixes, a choice its editability.
// In expert mode the widget is set up as well but stays hidden.
void ActionEditor::showField(const ActionField &field)
{
    QWidget *widget = fieldWidget(field.widget);
    if (auto *label = qobject_cast<QLabel *>(widget)) {
        label->setText(tr(field.text));
    } else if (auto *check = qobject_cast<QCheckBox *>(widget)) {
        check->setText(tr(field.text));
    } else if (auto *number = qobject_cast<QDoubleSpinBox *>(widget)) {
        // Decimals come first, because QDoubleSpinBox rounds a range to its current decimals: with
        // the default two, a minimum of 0.001 would become 0.
        number->setDecimals(field.decimals);
        number->setRange(field.minimum, field.maximum);
        number->setSingleStep(field.step);
        number->setSuffix(tr(field.suffix));
        number->setSpecialValueText(tr(field.special));
    } else if (auto *whole = qobject_cast<QSpinBox *>(widget)) {
        whole->setRange(int(field.minimum), int(field.maximum));
        whole->setSuffix(tr(field.suffix));
    } else if (auto *choice = qobject_cast<QComboBox *>(widget)) {
        choice->setEditable(field.editable);
    }
    widget->setVisible(!expertMode);
}

// Replaces the entries of a choice; the text is translated, the data is not. Clearing and adding
// send currentIndexChanged, so connected slots run while the list is being filled. Qt selects the
// first entry added to an empty box, so a fixed list starts with its first choice.
void ActionEditor::fillChoices(QComboBox *box, const std::vector<ActionChoice> &choices)
{
    box->clear();
    for (const ActionChoice &choice : choices)
        box->addItem(tr(choice.text), choice.data);
    // A list the user types in starts with no choice.
    if (box->isEditable())
        box->setCurrentIndex(-1);
}

// Writes start values into the fields. A spin box clamps them to its current range, so showField
// has to have set the ranges before.
void ActionEditor::applyPresets(const std::vector<ActionPreset> &presets)
{
    for (const ActionPreset &preset : presets) {
        QWidget *widget = fieldWidget(preset.widget);
        if (auto *number = qobject_cast<QDoubleSpinBox *>(widget)) {
            number->setValue(preset.value);
        } else if (auto *whole = qobject_cast<QSpinBox *>(widget)) {
            whole->setValue(int(preset.value));
        } else if (auto *check = qobject_cast<QCheckBox *>(widget)) {
            check->setChecked(preset.value != 0);
            // setChecked sends a signal only when the state changes, so the slot is called here to
            // bring the dependent fields in line in any case.
            chbValue4StateChanged(check->checkState());
        }
    }
}

void ActionEditor::showExpertRows(const ActionTypeForm &form)
{
    // This can wipe texts that were just entered, which is why switchToExpert writes its texts
    // again after the set-up.
    if (form.has(ClearExpertTexts))
        leExpertValue1->clear();
    if (form.has(ClearExpertTexts) || form.has(ClearExpert2))
        leExpertValue2->clear();
    lblExpertValue1->setText(form.expert1 ? tr(form.expert1) : QString());
    lblExpertValue1->setVisible(expertMode && form.expert1);
    leExpertValue1->setVisible(expertMode && form.expert1);
    bool second = expertMode && form.expert2;
    if (form.has(PolygonIdRow)) {
        // Only the modes that name one polygon take its id.
        const QString mode = leExpertValue1->text();
        second = second && (mode == QLatin1String("4") || mode == QLatin1String("5") || mode == QLatin1String("6"));
    }
    lblExpertValue2->setText(form.expert2 ? tr(form.expert2) : QString());
    lblExpertValue2->setVisible(second);
    leExpertValue2->setVisible(second);
}

// Refills the target list for media actions and selects the earlier target again if the new list
// still has it. Otherwise findText gives -1 and the box ends without a target, so callers that
// must keep a typed text put it back afterwards.
void ActionEditor::fillMediaTargets(ActionTargets targets)
{
    const QString remembered = cbTarget->currentText();
    cbTarget->clear();
    // Worked out per kind: Media gets the media ids plus the external videos but no _main,
    // MediaWithMain the same with _main, MediaNoVideo the media ids without external videos and
    // _main, and MediaVisibility its own list unchanged.
    QStringList items =
        targets == ActionTargets::MediaVisibility ? editTable->visibilityMediaIds : editTable->mediaTargetIds;
    if (targets != ActionTargets::MediaVisibility && targets != ActionTargets::MediaNoVideo)
        items += editTable->externalVideoIds;
    if (targets != ActionTargets::MediaWithMain && targets != ActionTargets::MediaVisibility)
        items.removeAll(QStringLiteral("_main"));
    cbTarget->addItems(items);
    cbTarget->setCurrentIndex(cbTarget->findText(remembered, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

// hideFields has already hidden the row, so a type without targets just returns. MediaHidden fills
// the list but keeps the row hidden; since ui2action tests isHidden(), the text of the box is then
// not used as the target.
void ActionEditor::showTargets(const ActionTypeForm &form, bool isNew)
{
    switch (form.targets) {
    case ActionTargets::None: return;
    case ActionTargets::Elements:
    case ActionTargets::SetValue:
        // The list is filled once per category, so a type change keeps the typed target.
        if (isNew)
            fillTargets(form.targets == ActionTargets::Elements ? editTable->targetIds : editTable->setValueTargetIds);
        break;
    case ActionTargets::Media:
    case ActionTargets::MediaWithMain:
    case ActionTargets::MediaNoVideo:
    case ActionTargets::MediaVisibility:
    case ActionTargets::MediaHidden: fillMediaTargets(form.targets); break;
    case ActionTargets::Sound:
    case ActionTargets::SoundOrAll:
        cbTarget->clear();
        cbTarget->addItems(editTable->soundTargetIds);
        // insertItem bounds the position to the length of the list: with five sounds _all becomes
        // the fourth entry, with two it becomes the last.
        if (form.targets == ActionTargets::SoundOrAll)
            cbTarget->insertItem(3, QStringLiteral("_all"));
        break;
    }
    const bool shown = form.targets != ActionTargets::MediaHidden;
    lblTarget->setText(tr("Target:"));
    lblTarget->setVisible(shown);
    cbTarget->setVisible(shown);
}

// Width and height in the units the target element sizes itself in.
void ActionEditor::showSizeUnits()
{
    const QSharedPointer<SkinModel2> model = editTable->skinModel.toStrongRef();
    QSharedPointer<SkinElement> target;
    if (model && model->root) {
        target = model->root->findElement(cbTarget->currentText(), false);
        // Elements that are not resizable are dropped here, which makes the static_cast below
        // valid. With no target left, both suffixes are px.
        if (target && !dynamic_cast<SkinElementResizable *>(target.data()))
            target.reset();
    }
    const auto *sized = static_cast<const SkinElementResizable *>(target.data());
    sbValue1->setSuffix(sized && sized->wUnit != ElementUnitPixels ? QStringLiteral("%") : tr("px"));
    sbValue1b->setSuffix(sized && sized->hUnit != ElementUnitPixels ? QStringLiteral("%") : tr("px"));
}

void ActionEditor::showProjectLanguages()
{
    // Narrows the selector to the languages of the project, if the window generates output and the
    // project holds output data; otherwise the selector keeps its own list. loadValues checks a
    // stored language against this list, so this has to run before it.
    QSharedPointer<ZvProject> project = skinDialog ? skinDialog->project.toStrongRef() : nullptr;
    const ZvOutputProjectData *data = dynamic_cast<const ZvOutputProjectData *>(project.data());
    if (!skinDialog || !skinDialog->generateOutputEnabled || !data)
        return;
    // A QMap iterates in key order, so the preselected language is the one with the smallest key,
    // whatever its code.
    const QMap<QString, QVariant> available = data->outputTranslationsMap("translationsavailable");
    QList<QString> codes;
    for (auto it = available.constBegin(); it != available.constEnd(); ++it)
        codes.append(it.value().toString());
    if (!codes.isEmpty()) {
        languageSelector->setAvailableLanguages(codes);
        languageSelector->setCurLanguage(codes.first());
    }
}

// Shows the variable choice and fits the value field to it. A new category starts from the skin's
// variables, which also drops a name that loadVariable added; otherwise the last chosen index
// comes back.
void ActionEditor::showVariableRows(bool isNew)
{
    lblVariableName->show();
    cbVariableName->show();
    {
        // Blocked so that the slot runs once, below, on the finished list and not at each step of
        // the refill.
        const QSignalBlocker blocker(cbVariableName);
        if (isNew) {
            cbVariableName->clear();
            cbVariableName->addItems(editTable->variableNames);
        } else {
            cbVariableName->setCurrentIndex(lastVariableIndex);
        }
    }
    slotVariableNameChanged(cbVariableName->currentIndex());
}

void ActionEditor::showKeptType()
{
    // A type no category offers: named, with its values as the expert texts.
    lblType->show();
    // A type without an entry in the name table shows its number, so an unnamed type 99 appears as
    // 99.
    lblKeptType->setText(actionTypeName.value(SkinElementActionType(keptType), QString::number(keptType)));
    lblKeptType->show();
    lblExpertValue1->setText(tr("Value:"));
    lblExpertValue1->show();
    leExpertValue1->show();
    lblExpertValue2->setText(tr("Value 2:"));
    lblExpertValue2->show();
    leExpertValue2->show();
    chbExpertMode->hide();
}

// Shows the rows of the picked type; isNew when the category was just picked.
void ActionEditor::applyForm(bool isNew)
{
    // Starts from an empty form, so the steps below only have to switch rows on and need not know
    // which type was shown before.
    hideFields();
    cbSourceChanged();
    if (categoryHasTypeList(currentCategory())) {
        lblType->show();
        cbType->show();
    }
    const ActionTypeForm *form = shownForm();
    // A kept type goes before whatever form the boxes would select, and its texts are shown raw.
    // The early return leaves the other value rows hidden, as they would describe a different
    // type.
    if (keptType >= 0 || !form) {
        if (keptType >= 0)
            showKeptType();
        chbExpertMode->hide();
        return;
    }
    // Fields come before the choices, because fillChoices asks whether the box is editable, and
    // before the presets, because these are clamped to the ranges set here.
    for (const ActionField &field : form->fieldList)
        showField(field);
    if (form->has(PolygonModeChoices)) {
        cbValue1->clear();
        for (PolygonViewMode mode :
             { PolygonModeHidden, PolygonModeVisible, PolygonModeShowOne, PolygonModeShowAll, PolygonModeDisabled })
            cbValue1->addItem(polygonModeName.value(mode), int(mode));
    } else if (!form->choices1.empty()) {
        fillChoices(cbValue1, form->choices1);
    }
    if (!form->choices2.empty())
        fillChoices(cbValue2, form->choices2);
    showExpertRows(*form);
    showTransitionFields(form->showsTransition);
    chbExpertMode->setVisible(!form->has(NoExpertBox));
    applyPresets(form->presetList);
    // Brings back the remembered state of the link. The blocker keeps chbValue4StateChanged from
    // running, which for a set link would copy the X factor over Y.
    if (form->has(ScaleLink)) {
        const QSignalBlocker blocker(chbValue4);
        chbValue4->setChecked(linkScaleValues);
    }
    if (form->has(SizeSuffix))
        showSizeUnits();
    if (form->has(ProjectLanguages))
        showProjectLanguages();
    // The target is settled before the parameter row, because slotTargetChanged derives the
    // parameter choices from the target's element type.
    showTargets(*form, isNew);
    if (form->has(ParameterRow)) {
        lblParameter->setVisible(!expertMode);
        cbParameter->setVisible(!expertMode);
        slotTargetChanged();
    }
    // Comes last, because it shows and hides value fields by the type of the variable and so has
    // to override the rows set above.
    if (form->has(VariableRows))
        showVariableRows(isNew);
}

// Lists the types of one category in the order of the form table, with the type number as data.
// With signals blocked the box still selects its first entry; no slot runs for that, but
// setupUIFields applies the entry's form right afterwards.
void ActionEditor::fillTypeList(int category)
{
    const QSignalBlocker blocker(cbType);
    cbType->clear();
    for (const ActionTypeForm &form : actionTypeForms()) {
        if (int(form.category) != category)
            continue;
        if (form.separatorBefore)
            cbType->insertSeparator(cbType->count());
        cbType->addItem(actionTypeName.value(form.type), int(form.type));
    }
}

void ActionEditor::buildForm()
{
    auto *mainLayout = new QVBoxLayout(this);
    // The dialog always takes the size its layout asks for, so it grows and shrinks as rows come
    // and go.
    mainLayout->setSizeConstraint(QLayout::SetFixedSize);
    groupBox = new QGroupBox(tr("Action"), this);
    auto *grid = new QGridLayout(groupBox);
    grid->setColumnStretch(1, 2);
    mainLayout->addWidget(groupBox);

    buildActionRows(grid);
    buildValueRows(grid);
    buildOtherRows(grid);

    for (QToolButton *button : { btnValue1Editor, btnExpertValue1Editor, btnExpertValue2Editor })
        button->setAutoRaise(false);
    // The expert buttons appear with their line edits.
    btnExpertValue1Editor->hide();
    btnExpertValue2Editor->hide();

    auto *bottom = new QHBoxLayout();
    btnFilter = new QPushButton(this);
    // Without these two calls the Enter key could open the filter editor instead of pressing OK.
    btnFilter->setDefault(false);
    btnFilter->setAutoDefault(false);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    bottom->addWidget(btnFilter);
    bottom->addWidget(buttons);
    mainLayout->addLayout(bottom);

    // Connected last: the boxes above were filled without waking a slot, and each slot finds its
    // widgets created.
    connectForm(buttons);
}

void ActionEditor::buildActionRows(QGridLayout *grid)
{
    // Source and action.
    cbSource = new ZvCategoriesComboBox(this);
    grid->addWidget(new QLabel(tr("Source:"), this), 0, 0);
    grid->addWidget(cbSource, 0, 1);
    const QString more = tr("More Mouse Actions");
    const QString activation = tr("Activation");
    const QString fullscreen = tr("Fullscreen");
    const QString tiles = tr("Tiles");
    // The order here is the order on screen. The number is the source as the action stores it and
    // becomes the data of the entry; the text is the group handed to the box.
    const QList<QPair<int, QString>> sources = {
        { 0, QString() },   { 3, QString() },   { 4, more },      { 5, more },      { 10, more },
        { 6, more },        { 7, more },        { 8, more },      { 9, more },      { 17, activation },
        { 18, activation }, { 21, QString() },  { 1, QString() }, { 2, QString() }, { 11, QString() },
        { 15, fullscreen }, { 16, fullscreen }, { 14, tiles },    { 13, tiles },    { 22, QString() },
        { 19, QString() },
    };
    for (const auto &source : sources) {
        cbSource->addItem(actionSourceName.value(SkinElementActionSource(source.first)), source.first, source.second);
    }

    lblSourceVariable = new QLabel(tr("Variable:"), this);
    cbSourceVariable = new QComboBox(this);
    grid->addWidget(lblSourceVariable, 1, 0);
    grid->addWidget(cbSourceVariable, 1, 1);

    cbAction = new QComboBox(this);
    grid->addWidget(new QLabel(tr("Action:"), this), 2, 0);
    grid->addWidget(cbAction, 2, 1);
    // A category without a name of its own takes the name of the action type whose number it
    // shares.
    for (const ActionCategory &entry : actionCategories()) {
        cbAction->addItem(entry.name ? tr(entry.name) : actionTypeName.value(entry.category), int(entry.category));
    }

    lblType = new QLabel(this);
    cbType = newChoice();
    lblKeptType = new QLabel(this);
    grid->addWidget(lblType, 3, 0);
    {
        // The type list and the name of a kept type share this cell of the grid.
        QHBoxLayout *l = gridLine(grid, 3);
        l->addWidget(cbType);
        l->addWidget(lblKeptType);
        l->addStretch();
    }

    lblVariableName = new QLabel(tr("Variable Name:"), this);
    cbVariableName = newChoice();
    grid->addWidget(lblVariableName, 4, 0);
    grid->addWidget(cbVariableName, 4, 1);
}

// One value row: the label in the first column, the widgets side by side in the second.
QHBoxLayout *ActionEditor::valueRow(QGridLayout *grid, int row, QLabel *label, std::initializer_list<QWidget *> widgets)
{
    grid->addWidget(label, row, 0);
    QHBoxLayout *line = gridLine(grid, row);
    for (QWidget *widget : widgets)
        line->addWidget(widget);
    return line;
}

// Boxes made here follow the width of their entries, because their lists are refilled from type to
// type.
QComboBox *ActionEditor::newChoice()
{
    auto *box = new QComboBox(this);
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return box;
}

// Creates the widgets that the forms draw on, with alternatives side by side in one row: the first
// value can be a text, a number, a choice or a language. hideFields and showField decide which of
// them are seen.
void ActionEditor::buildValueRows(QGridLayout *grid)
{
    lblValue1 = new QLabel(this);
    leValue1 = new QLineEdit(this);
    btnValue1Editor = newEditButton();
    lblValue1a = new QLabel(this);
    sbValue1 = new QSpinBox(this);
    dsbValue1 = new QDoubleSpinBox(this);
    lblValue1b = new QLabel(this);
    sbValue1b = new QSpinBox(this);
    dsbValue1b = new QDoubleSpinBox(this);
    cbValue1 = newChoice();
    languageSelector = new ZvLanguageSelector(this);
    valueRow(grid, 5, lblValue1,
             { leValue1, btnValue1Editor, lblValue1a, sbValue1, dsbValue1, lblValue1b, sbValue1b, dsbValue1b, cbValue1,
               languageSelector })
        ->addStretch();

    lblValue2 = new QLabel(this);
    leValue2 = new QLineEdit(this);
    lblValue2a = new QLabel(this);
    dsbValue2 = new QDoubleSpinBox(this);
    sbValue2 = new QSpinBox(this);
    // Made without a parent; valueRow puts it into a line that already belongs to the grid, which
    // gives it the group box as parent and owner.
    colValue2 = new ZvColorButton();
    lblValue2b = new QLabel(this);
    dsbValue2b = new QDoubleSpinBox(this);
    sbValue2b = new QSpinBox(this);
    colValue2b = new ZvColorButton();
    cbValue2 = newChoice();
    valueRow(grid, 6, lblValue2,
             { leValue2, lblValue2a, dsbValue2, sbValue2, colValue2, lblValue2b, dsbValue2b, sbValue2b, colValue2b,
               cbValue2 })
        ->addStretch(10);

    lblValue3 = new QLabel(this);
    leValue3 = new QLineEdit(this);
    dsbValue3 = new QDoubleSpinBox(this);
    sbValue3 = new QSpinBox(this);
    cbValue3 = newChoice();
    valueRow(grid, 7, lblValue3, { leValue3, dsbValue3, sbValue3, cbValue3 })->addStretch();

    lblValue4 = new QLabel(this);
    dsbValue4 = new QDoubleSpinBox(this);
    sbValue4 = new QSpinBox(this);
    cbValue4 = newChoice();
    chbValue4 = new QCheckBox(this);
    valueRow(grid, 8, lblValue4, { dsbValue4, sbValue4, cbValue4, chbValue4 })->addStretch();

    lblValue5 = new QLabel(this);
    dsbValue5 = new QDoubleSpinBox(this);
    sbValue5 = new QSpinBox(this);
    cbValue5 = newChoice();
    valueRow(grid, 9, lblValue5, { dsbValue5, sbValue5, cbValue5 })->addStretch();

    lblValue6 = new QLabel(this);
    cbValue6 = newChoice();
    grid->addWidget(lblValue6, 10, 0);
    grid->addWidget(cbValue6, 10, 1);
}

void ActionEditor::buildOtherRows(QGridLayout *grid)
{
    lblExpertValue1 = new QLabel(this);
    leExpertValue1 = new ExpertModeLineEdit(this);
    btnExpertValue1Editor = newEditButton();
    valueRow(grid, 11, lblExpertValue1, { leExpertValue1, btnExpertValue1Editor });
    lblExpertValue2 = new QLabel(this);
    leExpertValue2 = new ExpertModeLineEdit(this);
    btnExpertValue2Editor = newEditButton();
    valueRow(grid, 12, lblExpertValue2, { leExpertValue2, btnExpertValue2Editor });

    lblTransitionDuration = new QLabel(tr("Transition Duration:"), this);
    dsbTransitionDuration = new QDoubleSpinBox(this);
    lblEasing = new QLabel(tr("Easing Function:"), this);
    cbEasing = new QComboBox(this);
    lblDelay = new QLabel(tr("Delay:"), this);
    dsbDelay = new QDoubleSpinBox(this);
    // Seconds with three decimals match the whole milliseconds that the action stores: 0.25 is
    // written as 250.
    for (QDoubleSpinBox *box : { dsbTransitionDuration, dsbDelay }) {
        box->setDecimals(3);
        box->setRange(0, 10);
        box->setSuffix(tr("sec"));
        box->setSingleStep(1);
    }
    // The number of the easing is kept as data, and selectByData finds the entry by that number
    // and not by its position.
    for (int timing = 0; timing <= 5; ++timing)
        cbEasing->addItem(timingFunctionName.value(SkinElementTimingFunction(timing)), timing);
    valueRow(grid, 13, lblTransitionDuration, { dsbTransitionDuration })
        ->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding));
    valueRow(grid, 14, lblEasing, { cbEasing })->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding));
    valueRow(grid, 15, lblDelay, { dsbDelay })->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding));

    lblTarget = new QLabel(this);
    cbTarget = newChoice();
    // Typing is needed besides the list, because aliases such as $self and texts beginning with #
    // or % are targets too and need not be in it.
    cbTarget->setEditable(true);
    targetWarning = new ZvWarningIcon(QString(), QString(), this);
    {
        QHBoxLayout *l = valueRow(grid, 16, lblTarget, {});
        l->addWidget(cbTarget, 2);
        l->addWidget(targetWarning);
    }

    lblParameter = new QLabel(tr("Parameter:"), this);
    cbParameter = newChoice();
    valueRow(grid, 17, lblParameter, { cbParameter })->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding));

    chbExpertMode = new QCheckBox(tr("Expert mode"), this);
    grid->addWidget(chbExpertMode, 18, 1);
    grid->setRowStretch(19, 1);
}

void ActionEditor::connectForm(QDialogButtonBox *buttons)
{
    connect(cbSource, &QComboBox::currentIndexChanged, this, &ActionEditor::cbSourceChanged);
    connect(cbAction, &QComboBox::currentIndexChanged, this, &ActionEditor::cbActionChanged);
    connect(cbType, &QComboBox::currentIndexChanged, this, &ActionEditor::slotTypeChanged);
    connect(cbVariableName, &QComboBox::currentIndexChanged, this, &ActionEditor::slotVariableNameChanged);
    connect(btnValue1Editor, &QToolButton::clicked, this, &ActionEditor::openValue1Editor);
    connect(dsbValue1, &QDoubleSpinBox::valueChanged, this, &ActionEditor::dsbValue1ValueChanged);
    connect(dsbValue1b, &QDoubleSpinBox::valueChanged, this, &ActionEditor::dsbValue1bValueChanged);
    connect(cbValue1, &QComboBox::currentIndexChanged, this, &ActionEditor::cbValue1ItemSelected);
    connect(cbValue2, &QComboBox::currentIndexChanged, this, &ActionEditor::cbValue2ItemSelected);
    connect(chbValue4, &QCheckBox::stateChanged, this, &ActionEditor::chbValue4StateChanged);
    connect(btnExpertValue1Editor, &QToolButton::clicked, this, &ActionEditor::openExpertModeValue1Editor);
    connect(btnExpertValue2Editor, &QToolButton::clicked, this, &ActionEditor::openExpertModeValue2Editor);
    // The edit buttons are missing from the list in hideFields on purpose of these signals: they
    // appear and disappear with their line edits.
    connect(leExpertValue1, &ExpertModeLineEdit::wasSetVisible, btnExpertValue1Editor, &QWidget::show);
    connect(leExpertValue1, &ExpertModeLineEdit::wasSetInvisible, btnExpertValue1Editor, &QWidget::hide);
    connect(leExpertValue2, &ExpertModeLineEdit::wasSetVisible, btnExpertValue2Editor, &QWidget::show);
    connect(leExpertValue2, &ExpertModeLineEdit::wasSetInvisible, btnExpertValue2Editor, &QWidget::hide);
    // Picking an entry and typing are reported by different signals. With both connected, the slot
    // also sees a target that is not in the list.
    connect(cbTarget, &QComboBox::currentIndexChanged, this, &ActionEditor::slotTargetChanged);
    connect(cbTarget, &QComboBox::editTextChanged, this, &ActionEditor::slotTargetChanged);
    connect(targetWarning, &ZvWarningIcon::fixMe, this, &ActionEditor::slotFixTarget);
    connect(chbExpertMode, &QCheckBox::stateChanged, this, &ActionEditor::expertModeToggled);
    connect(btnFilter, &QPushButton::clicked, this, &ActionEditor::openFilterEditor);
    connect(buttons, &QDialogButtonBox::accepted, this, &ActionEditor::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ActionEditor::reject);
}

// Lays out one value line of the grid and hands it back.
QHBoxLayout *ActionEditor::gridLine(QGridLayout *grid, int row)
{
    auto *layout = new QHBoxLayout();
    layout->setContentsMargins(0, 0, 0, 0);
    // The line joins the grid before it is filled, so that a widget added to it gets the group box
    // as its parent at once.
    grid->addLayout(layout, row, 1);
    return layout;
}

QToolButton *ActionEditor::newEditButton()
{
    auto *button = new QToolButton(this);
    button->setIcon(QIcon(QStringLiteral(":/images/actions/edit.png")));
    return button;
}

// The icon tells whether a filter is set. It does not watch localFilter, so call this after a
// change to that list.
void ActionEditor::setFilterIcon()
{
    btnFilter->setIcon(QIcon(localFilter.isEmpty() ? QStringLiteral(":/images/logic.png")
                                                   : QStringLiteral(":/images/logic_active.png")));
}

void ActionEditor::showTransitionFields(bool show)
{
    // The casts give the list a single element type, without which the loop could not deduce one.
    for (QWidget *widget :
         { static_cast<QWidget *>(lblTransitionDuration), static_cast<QWidget *>(dsbTransitionDuration),
           static_cast<QWidget *>(lblEasing), static_cast<QWidget *>(cbEasing), static_cast<QWidget *>(lblDelay),
           static_cast<QWidget *>(dsbDelay) })
        widget->setVisible(show);
}

void ActionEditor::cbSourceChanged()
{
    const bool variable = cbSource->currentData().toInt() == ActionSourceVariableChanged;
    lblSourceVariable->setVisible(variable);
    cbSourceVariable->setVisible(variable);
}

// Starts the form afresh for another category: leave expert mode, set the rows up, zero the
// values, then apply the presets of the category. The order matters, because zeroing also
// overwrites the numbers that the type's own presets have just set.
void ActionEditor::cbActionChanged()
{
    // While action2ui loads, a change of category comes from the code and must not drop the type
    // that is to be kept.
    if (!m_loading)
        keptType = -1;
    {
        // The blocker stops expertModeToggled, which would convert values for a form that is just
        // being replaced. The flag is therefore set by hand below.
        const QSignalBlocker blocker(chbExpertMode);
        chbExpertMode->setChecked(false);
    }
    expertMode = false;
    setupUIFields();

    for (QDoubleSpinBox *box : { dsbValue1, dsbValue1b, dsbValue2, dsbValue2b, dsbValue3, dsbValue4, dsbValue5 })
        box->setValue(0);
    for (QSpinBox *box : { sbValue1, sbValue1b, sbValue2, sbValue2b, sbValue3, sbValue4, sbValue5 })
        box->setValue(0);
    // Qt reads eight digits with the alpha first: 40 is 64 of 255, so this blue is about a quarter
    // opaque, while the second colour is fully opaque.
    colValue2->setColor(QColor::fromString(QStringLiteral("#400000ff")), false);
    colValue2b->setColor(QColor::fromString(QStringLiteral("#0000ff")), false);
    for (QLineEdit *edit : { leValue1, leValue2, leValue3, static_cast<QLineEdit *>(leExpertValue1),
                             static_cast<QLineEdit *>(leExpertValue2) })
        edit->clear();
    dsbDelay->setValue(0);
    selectByData(cbEasing, int(TimingFunctionEaseOut));

    // Set last so that the category's start values survive the reset above.
    if (const ActionCategory *entry = actionCategory(currentCategory()))
        applyPresets(entry->presets);
}

// The common path for a change of category and of mode. Only a new category refills the type list,
// so a mode switch keeps the chosen type, and the isNew flag lets a list of element targets keep
// its typed text.
void ActionEditor::setupUIFields()
{
    const int category = currentCategory();
    const bool isNew = category != lastCategory;
    if (isNew && categoryHasTypeList(category))
        fillTypeList(category);
    // Hidden before the form is applied, because slotTargetChanged may run in there and show the
    // icon again.
    targetWarning->hide();
    applyForm(isNew);
    lastCategory = category;
}

// Clearing and adding send signals that run slotTargetChanged. The first entry becomes the target.
void ActionEditor::fillTargets(const QStringList &list)
{
    cbTarget->clear();
    cbTarget->addItems(list);
}

// Picking a type in the list gives up a kept type; a direct call or a change during loading does
// not. The category is the same as before, so applyForm gets false and leaves a list of element
// targets alone.
void ActionEditor::slotTypeChanged(int index)
{
    if (!m_loading && sender() == cbType && keptType >= 0 && index >= 0)
        keptType = -1;
    applyForm(false);
}

// Shows the given texts raw. The blocker keeps expertModeToggled from running, which would first
// overwrite them with what the plain fields hold.
void ActionEditor::switchToExpert(const QString &value, const QString &value2, bool withValue2)
{
    {
        const QSignalBlocker blocker(chbExpertMode);
        chbExpertMode->setChecked(true);
    }
    expertMode = true;
    // Set before the set-up too: it reads the first text for the polygon id row.
    leExpertValue1->setText(value);
    if (withValue2)
        leExpertValue2->setText(value2);
    // showExpertRows can clear the line edits during this set-up, so the texts are written a
    // second time below.
    setupUIFields();
    leExpertValue1->setText(value);
    if (withValue2)
        leExpertValue2->setText(value2);
}

// Fills the plain fields; false when a value does not fit them.
namespace {

// Reads numbers out of stored texts and notes whether every one was a number.
struct ValueReader
{
    // Stays false after the first failure, so one unreadable text marks the whole value. Reading
    // goes on with 0 in its place, which leaves the fields in a defined state.
    bool ok = true;
    double number(const QString &text)
    {
        bool good = false;
        const double result = text.toDouble(&good);
        if (!good)
            ok = false;
        return good ? result : 0.0;
    }
    int integer(const QString &text)
    {
        bool good = false;
        const int result = text.toInt(&good, 10);
        if (!good)
            ok = false;
        return good ? result : 0;
    }
};

} // namespace

// Fills the plain fields; false when a value does not fit them.
bool ActionEditor::loadValues(const SkinElementAction &action)
{
    // An unreadable value does not stop the loading at once; it shows in the result, and action2ui
    // then replaces the plain view with the raw texts.
    const ActionTypeForm *form = actionTypeForm(action.actionType);
    if (!form)
        return false;
    const QString &value = action.actionValue;
    const QString &value2 = action.actionValue2;
    ValueReader read;
    // The target goes first, because the parameter list from which SetText chooses below depends
    // on the target's element. The slot is called by hand for a text that is already in the box
    // and so sends no signal.
    if (form->targets != ActionTargets::None) {
        cbTarget->setEditText(action.actionTarget);
        slotTargetChanged();
    }
    // A number without an entry leaves the box without a choice and counts as not fitting.
    auto choose = [&read](QComboBox *box, const QVariant &data) {
        selectByData(box, data);
        if (box->currentIndex() < 0)
            read.ok = false;
    };

    switch (form->codec) {
    case ActionCodec::None:
    case ActionCodec::Empty: break;
    case ActionCodec::Number4:
    case ActionCodec::Number2: dsbValue1->setValue(read.number(value.trimmed())); break;
    case ActionCodec::MoveHome:
        dsbValue1->setValue(read.number(value));
        choose(cbValue6, read.integer(value2)); // no field holds it: the text stays as it is
        break;
    case ActionCodec::View:
    case ActionCodec::ViewAndSpeed:
    case ActionCodec::IntPair:
    case ActionCodec::IntPairLimits:
    case ActionCodec::AutoRotate:
    // loadParts stands on the left so that it runs whatever read.ok holds.
    case ActionCodec::Scale: read.ok = loadParts(form->codec, value, value2) && read.ok; break;
    case ActionCodec::Url:
        leValue1->setText(value);
        cbValue2->setEditText(value2);
        break;
    case ActionCodec::Integer: sbValue1->setValue(read.integer(value)); break;
    case ActionCodec::SetText:
        leValue1->setText(value);
        // An empty second text means parameter 0; action2ui makes the same substitution before it
        // compares.
        choose(cbParameter, value2.isEmpty() ? 0 : read.integer(value2));
        break;
    case ActionCodec::Choice:
    case ActionCodec::ViewerMode: choose(cbValue1, read.integer(value)); break;
    case ActionCodec::PolygonMode:
        choose(cbValue1, read.integer(value));
        leValue2->setText(value2);
        break;
    // Stored as a fraction and shown in percent: 0.5 is shown as 50 and written back as 0.5000.
    case ActionCodec::Percent: dsbValue1->setValue(read.number(value) * 100); break;
    case ActionCodec::ViewState:
        sbValue1->setValue(read.integer(value));
        dsbValue2->setValue(read.number(value2));
        break;
    case ActionCodec::PolygonColour: {
        const QStringList colours = value2.split(QLatin1Char('/'));
        // Both colours have to be readable before a field is touched. A single colour or an
        // unknown name goes to expert mode.
        if (colours.size() == 2 && QColor::isValidColorName(colours.at(0)) && QColor::isValidColorName(colours.at(1))) {
            leValue1->setText(value);
            colValue2->setColor(QColor::fromString(colours.at(0)), false);
            colValue2b->setColor(QColor::fromString(colours.at(1)), false);
        } else {
            read.ok = false;
        }
        break;
    }
    case ActionCodec::Language:
        // The selector cannot show a language missing from its list, so such a code is kept as raw
        // text.
        if (languageSelector->isLanguageAvailable(value))
            languageSelector->setCurLanguage(value);
        else
            read.ok = false;
        break;
    case ActionCodec::Margin: {
        // A missing entry is not noted here. With nothing selected plainTexts writes an empty
        // first text, and the comparison in action2ui then rejects it for a stored text that is
        // not empty.
        selectByData(cbValue1, value);
        int margin = 0;
        QString unit;
        parseValAndUnitFromString(value2, margin, unit);
        sbValue2->setValue(margin);
        cbValue2->setCurrentText(unit);
        break;
    }
    // As above, the loader is called first so that it is not skipped by the logical and.
    case ActionCodec::Variable: read.ok = loadVariable(action) && read.ok; break;
    }
    return read.ok;
}

// The values made of parts split by slashes.
bool ActionEditor::loadParts(ActionCodec codec, const QString &value, const QString &value2)
{
    // split returns one empty part for an empty text, so part 0 exists in any case.
    const QStringList parts = value.split(QLatin1Char('/'));
    ValueReader read;
    auto part = [&parts](int i) { return parts.at(i).trimmed(); };
    switch (codec) {
    case ActionCodec::View:
    case ActionCodec::ViewAndSpeed:
        // Fewer than three parts do not fit. More are not refused here, but plainTexts writes only
        // three, so the differing part count shows in action2ui: 10/5/90/1 opens in expert mode.
        if (parts.size() < 3) {
            read.ok = false;
        } else {
            dsbValue1->setValue(read.number(part(0)));
            dsbValue2->setValue(read.number(part(1)));
            dsbValue3->setValue(read.number(part(2)));
        }
        if (codec == ActionCodec::ViewAndSpeed)
            dsbValue4->setValue(read.number(value2));
        break;
    case ActionCodec::IntPair:
    case ActionCodec::IntPairLimits: {
        // Two parts are a pair; four are a pair with limits, which only IntPairLimits knows. 10/20
        // clears the check box, 10/20/0/50 sets it and fills the limits with 0 and 50, and three
        // parts fit neither.
        const bool limits = codec == ActionCodec::IntPairLimits && parts.size() == 4;
        if (parts.size() != 2 && !limits)
            return false;
        sbValue1->setValue(read.integer(part(0)));
        sbValue1b->setValue(read.integer(part(1)));
        if (codec == ActionCodec::IntPairLimits) {
            // In the position category a change of this box also enables or disables the limit
            // boxes, through chbValue4StateChanged.
            chbValue4->setChecked(limits);
            sbValue2->setValue(limits ? read.integer(part(2)) : 0);
            sbValue2b->setValue(limits ? read.integer(part(3)) : 0);
        }
        break;
    }
    case ActionCodec::AutoRotate:
        dsbValue1->setValue(-1);
        dsbValue2->setValue(-1);
        // Up to three parts are read, each into its own field; a fourth has no field and counts as
        // not fitting.
        if (parts.size() > 3)
            read.ok = false;
        if (!parts.isEmpty())
            dsbValue1->setValue(read.number(part(0)));
        if (parts.size() > 1)
            dsbValue2->setValue(read.number(part(1)));
        if (parts.size() > 2)
            dsbValue3->setValue(read.number(part(2)));
        break;
    case ActionCodec::Scale: {
        if (parts.size() > 2)
            return false;
        // One factor stands for X and Y.
        const double x = read.number(parts.at(0)) * 100;
        const double y = parts.size() == 2 ? read.number(parts.at(1)) * 100 : x;
        // The link is taken off first, or setting X would overwrite Y and the other way round. It
        // is set again when both are equal: 0.5/0.75 loads as 50 and 75 without the link, 1.5 as
        // 150 and 150 with it.
        chbValue4->setChecked(false);
        dsbValue1->setValue(x);
        dsbValue1b->setValue(y);
        if (x == y)
            chbValue4->setChecked(true);
        break;
    }
    default: break;
    }
    return read.ok;
}

// For this action the target is the name of the variable, and the type of that variable decides
// which field takes the operand.
bool ActionEditor::loadVariable(const SkinElementAction &action)
{
    const SkinVariable *variable = variableNamed(action.actionTarget);
    int index = cbVariableName->findText(action.actionTarget, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0 && !action.actionTarget.isEmpty()) {
        // A variable the skin lacks stays offered, so the target is kept.
        const QSignalBlocker blocker(cbVariableName);
        cbVariableName->addItem(action.actionTarget);
        index = cbVariableName->count() - 1;
    }
    cbVariableName->setCurrentIndex(index);
    // Fills cbValue1 with the operations of the variable's type and resets the operand field, so
    // it has to come before either is loaded. It is called by hand because an unchanged index
    // sends no signal.
    slotVariableNameChanged(cbVariableName->currentIndex());
    ValueReader read;
    const int operation = read.integer(action.actionValue);
    selectByData(cbValue1, operation);
    if (cbValue1->currentIndex() < 0)
        read.ok = false;
    const QString &value2 = action.actionValue2;
    // The type of an unknown variable cannot be told, so its operand goes to expert mode. The name
    // stays chosen, because the slot has recorded its index for showVariableRows.
    if (!variable)
        return false;
    switch (variable->type) {
    case VariableTypeText: leValue2->setText(value2); break;
    case VariableTypeNumber: dsbValue2->setValue(read.number(value2)); break;
    case VariableTypeBoolean:
        // A negation takes no operand, so only the other operations need true or false here.
        selectByData(cbValue2, value2);
        if (cbValue2->currentIndex() < 0 && operation != VariableOperationNot)
            read.ok = false;
        break;
    default: return false; // Hotspot variables have no plain value field.
    }
    return read.ok;
}

// Loads the stored action in two stages: source, category and type come first, because choosing
// them resets the fields below; the values, the easing and the times follow.
void ActionEditor::action2ui(int index)
{
    const QSharedPointer<SkinElementAction> stored = storedAction();
    if (!stored || index != actionIndex)
        return;
    const SkinElementAction &action = *stored;
    // Tells cbActionChanged and slotTypeChanged that the changes come from loading, so that they
    // leave keptType alone. It has to be taken back at the end, or a later pick by the user would
    // not drop a kept type.
    m_loading = true;

    selectByData(cbSource, int(action.actionSource));
    // A source that the list does not offer falls back to the first entry.
    if (cbSource->currentIndex() < 0)
        cbSource->setCurrentIndex(0);
    if (!action.actionVariableName.isEmpty()) {
        int found = cbSourceVariable->findText(action.actionVariableName, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (found < 0 && action.actionSource == ActionSourceVariableChanged) {
            // A missing variable stays named, so OK keeps it.
            cbSourceVariable->addItem(action.actionVariableName);
            found = cbSourceVariable->count() - 1;
        }
        if (found >= 0)
            cbSourceVariable->setCurrentIndex(found);
    }

    const int type = action.actionType;
    const ActionTypeForm *form = actionTypeForm(type);
    if (form && categoryHasTypeList(form->category)) {
        // The category goes first: its slot refills cbType, in which the type is looked up
        // afterwards.
        cbAction->setCurrentIndex(cbAction->findData(int(form->category)));
        cbType->setCurrentIndex(cbType->findData(type));
    } else if (form) {
        // Without a type list, the data of the category entry is the action type itself.
        cbAction->setCurrentIndex(cbAction->findData(type));
        cbType->setCurrentIndex(0);
    }

    if (!form) {
        // Set before the category changes, so that the set-up triggered by that already shows the
        // kept type. cbActionChanged leaves expert mode, hence it is switched on afterwards. The
        // explicit setupUIFields also covers the case that index 0 was already chosen and no slot
        // ran.
        keptType = type;
        cbAction->setCurrentIndex(0);
        {
            const QSignalBlocker blocker(chbExpertMode);
            chbExpertMode->setChecked(true);
        }
        expertMode = true;
        setupUIFields();
        leExpertValue1->setText(action.actionValue);
        leExpertValue2->setText(action.actionValue2);
    } else {
        // Tests whether the fields can hold the action: load the texts, write them back, compare.
        // Number4 turns 1.23456 into 1.2346, which differs, so the stored text is shown in expert
        // mode and OK does not round it. A stored 0.5 comes back as 0.5000, counts as the same and
        // stays in the plain fields.
        bool fits = loadValues(action);
        if (fits) {
            const PlainTexts written = plainTexts();
            QString stored1 = action.actionValue;
            if (form->codec == ActionCodec::Scale && !stored1.contains(QLatin1Char('/')))
                stored1 = stored1 + QLatin1Char('/') + stored1; // one factor stands for X and Y
            // Texts that the type does not write have has1 or has2 false and are not compared.
            if (written.has1 && !sameValue(stored1, written.text1))
                fits = false;
            QString stored2 = action.actionValue2;
            if (type == ActionTypeSetText && stored2.isEmpty())
                stored2 = QStringLiteral("0");
            if (written.has2 && !sameValue(stored2, written.text2))
                fits = false;
        }
        if (!fits) {
            const QString target = cbTarget->currentText();
            switchToExpert(action.actionValue, action.actionValue2, true);
            if (cbTarget->currentText() != target)
                cbTarget->setEditText(target);
        }
    }

    // Set after the category, whose slot resets the easing and the delay.
    selectByData(cbEasing, int(action.actionTransitionTimingFunction));
    dsbDelay->setValue(action.actionTransitionDelay / 1000.0);
    // -1 means that no time is stored; the field then keeps what the set-up of the form left in
    // it. Times are stored in milliseconds, so 1500 shows as 1.5.
    if (action.actionTransitionTime != -1)
        dsbTransitionDuration->setValue(action.actionTransitionTime / 1000.0);
    m_loading = false;
}

// Turns the plain fields into the action's two texts without changing a widget. has1 and has2 tell
// which texts the type writes: None writes neither, while Empty writes a first text that is empty.
// The caller can so tell a text to leave alone from a text to clear.
ActionEditor::PlainTexts ActionEditor::plainTexts() const
{
    PlainTexts t;
    const ActionTypeForm *form = shownForm();
    if (!form || form->codec == ActionCodec::None)
        return t;
    t.has1 = true;
    auto set2 = [&t](const QString &text) {
        t.has2 = true;
        t.text2 = text;
    };
    // With nothing selected this gives 0, as an empty QVariant converts to 0.
    auto dataInt = [](const QComboBox *box) { return QString::number(box->currentData().toInt()); };
    auto pair = [](int a, int b) { return QStringLiteral("%1/%2").arg(a).arg(b); };

    switch (form->codec) {
    case ActionCodec::None:
    case ActionCodec::Empty: break;
    case ActionCodec::Number4:
    case ActionCodec::MoveHome: t.text1 = fixed(dsbValue1->value(), 4); break;
    case ActionCodec::Number2: t.text1 = fixed(dsbValue1->value(), 2); break;
    case ActionCodec::Url:
        t.text1 = leValue1->text();
        set2(cbValue2->currentText());
        break;
    case ActionCodec::View:
    case ActionCodec::ViewAndSpeed:
        t.text1 = QStringLiteral("%1/%2/%3")
                      .arg(general(dsbValue1->value()), general(dsbValue2->value()), general(dsbValue3->value()));
        if (form->codec == ActionCodec::ViewAndSpeed)
            set2(fixed(dsbValue4->value(), 4));
        break;
    case ActionCodec::IntPair: t.text1 = pair(sbValue1->value(), sbValue1b->value()); break;
    case ActionCodec::IntPairLimits:
        t.text1 = pair(sbValue1->value(), sbValue1b->value());
        // The limits appear only when the box is checked: 10/20 without them, 10/20/0/50 with
        // them.
        if (chbValue4->isChecked())
            t.text1 += QLatin1Char('/') + pair(sbValue2->value(), sbValue2b->value());
        break;
    case ActionCodec::Integer: t.text1 = QString::number(sbValue1->value()); break;
    case ActionCodec::AutoRotate:
        // Delay and return are written only up to the last one set.
        t.text1 = general(dsbValue1->value());
        // -0.01 stands for a part that is not set. A third part forces the second one out as well,
        // since parts are told apart by position: 0.2, -0.01 and 3 give 0.2/-0.01/3.
        if (dsbValue2->value() != -0.01 || dsbValue3->value() != -0.01)
            t.text1 += QLatin1Char('/') + general(dsbValue2->value());
        if (dsbValue3->value() != -0.01)
            t.text1 += QLatin1Char('/') + general(dsbValue3->value());
        break;
    case ActionCodec::Scale:
        // Both factors are written as fractions, linked or not: 150 and 150 give 1.5000/1.5000.
        t.text1 = QStringLiteral("%1/%2").arg(fixed(dsbValue1->value() / 100, 4), fixed(dsbValue1b->value() / 100, 4));
        break;
    case ActionCodec::SetText:
        t.text1 = leValue1->text();
        set2(dataInt(cbParameter));
        break;
    case ActionCodec::Choice: t.text1 = dataInt(cbValue1); break;
    case ActionCodec::Percent: t.text1 = fixed(dsbValue1->value() / 100, 4); break;
    case ActionCodec::ViewState:
        t.text1 = QString::number(sbValue1->value());
        set2(fixed(dsbValue2->value(), 4));
        break;
    case ActionCodec::ViewerMode:
    case ActionCodec::PolygonMode:
        t.text1 = dataInt(cbValue1);
        set2(leValue2->text());
        break;
    case ActionCodec::PolygonColour:
        t.text1 = leValue1->text();
        // The alpha is written out, as the six-digit form would lose it.
        set2(QStringLiteral("%1/%2").arg(colValue2->color().name(QColor::HexArgb),
                                         colValue2b->color().name(QColor::HexArgb)));
        break;
    case ActionCodec::Language: t.text1 = languageSelector->curLanguage(); break;
    case ActionCodec::Margin:
        t.text1 = cbValue1->currentData().toString();
        // Number and unit are joined without a space: 10 and px give 10px.
        set2(QStringLiteral("%1%2").arg(sbValue2->value()).arg(cbValue2->currentText()));
        break;
    case ActionCodec::Variable: {
        t.text1 = dataInt(cbValue1);
        // The form of the operand follows the type of the variable. For an unknown or a hotspot
        // variable has2 stays false, so the second text is left as it is.
        const SkinVariable *variable = variableNamed(cbVariableName->currentText());
        if (variable && variable->type == VariableTypeText) {
            set2(leValue2->text());
        } else if (variable && variable->type == VariableTypeNumber) {
            set2(fixed(dsbValue2->value(), 2));
        } else if (variable && variable->type == VariableTypeBoolean) {
            QString text;
            // A negation and a value that is not selected both write an empty operand.
            if (cbValue1->currentData().toInt() != VariableOperationNot) {
                const QString data = cbValue2->currentData().toString();
                if (data == QLatin1String("true") || data == QLatin1String("false"))
                    text = data;
            }
            set2(text);
        }
        break;
    }
    }
    return t;
}

// Fills the expert line edits from the plain fields, both for the switch to expert mode and for OK
// in plain mode. A text that the type does not write keeps its content.
void ActionEditor::valuesToExpertMode()
{
    const PlainTexts t = plainTexts();
    if (t.has1)
        leExpertValue1->setText(t.text1);
    if (t.has2)
        leExpertValue2->setText(t.text2);
}

// The way back from plainTexts. Unlike loadValues it reports no failure: an unreadable number
// becomes 0, and a view, pair or scale without the needed parts leaves its fields as they are.
void ActionEditor::valuesFromExpertMode()
{
    const ActionTypeForm *form = shownForm();
    if (!form)
        return;
    const QString text1 = leExpertValue1->text();
    const QString text2 = leExpertValue2->text();
    const QStringList parts = text1.split(QLatin1Char('/'));
    auto number = [](const QString &text) { return text.toDouble(); };
    auto integer = [](const QString &text) { return text.toInt(nullptr, 10); };

    switch (form->codec) {
    case ActionCodec::None:
    case ActionCodec::Margin: break;
    case ActionCodec::Number4:
    case ActionCodec::Number2:
    case ActionCodec::MoveHome: dsbValue1->setValue(number(text1)); break;
    case ActionCodec::Url:
        leValue1->setText(text1);
        cbValue2->setEditText(text2);
        break;
    case ActionCodec::View:
    case ActionCodec::ViewAndSpeed:
        // Two parts or fewer change nothing; parts after the third are not read.
        if (parts.size() > 2) {
            dsbValue1->setValue(number(parts.at(0)));
            dsbValue2->setValue(number(parts.at(1)));
            dsbValue3->setValue(number(parts.at(2)));
        }
        if (form->codec == ActionCodec::ViewAndSpeed)
            dsbValue4->setValue(number(text2));
        break;
    case ActionCodec::IntPair:
    case ActionCodec::IntPairLimits:
        if (parts.size() == 2 || (parts.size() == 4 && form->codec == ActionCodec::IntPairLimits)) {
            sbValue1->setValue(integer(parts.at(0)));
            sbValue1b->setValue(integer(parts.at(1)));
        }
        // Two parts clear the check box but leave the limit numbers alone, four parts set both,
        // and three match neither test, so nothing changes.
        if (form->codec == ActionCodec::IntPairLimits && (parts.size() == 2 || parts.size() == 4)) {
            if (parts.size() == 4) {
                sbValue2->setValue(integer(parts.at(2)));
                sbValue2b->setValue(integer(parts.at(3)));
            }
            chbValue4->setChecked(parts.size() == 4);
        }
        break;
    case ActionCodec::Integer: sbValue1->setValue(integer(text1)); break;
    case ActionCodec::AutoRotate:
        // A missing part is entered as -0.01, the value that plainTexts takes for a part that is
        // not set.
        dsbValue1->setValue(text1.isEmpty() ? 0 : number(parts.at(0)));
        dsbValue2->setValue(parts.size() > 1 ? number(parts.at(1)) : -0.01);
        dsbValue3->setValue(parts.size() == 3 ? number(parts.at(2)) : -0.01);
        break;
    case ActionCodec::Scale:
        if (parts.size() == 2) {
            dsbValue1->setValue(number(parts.at(0)) * 100);
            dsbValue1b->setValue(number(parts.at(1)) * 100);
        }
        break;
    case ActionCodec::SetText:
        leValue1->setText(text1);
        selectByData(cbParameter, integer(text2));
        break;
    case ActionCodec::Choice: selectByData(cbValue1, integer(text1)); break;
    case ActionCodec::Percent:
    case ActionCodec::Empty: dsbValue1->setValue(number(text1) * 100); break;
    case ActionCodec::ViewState:
        sbValue1->setValue(integer(text1));
        dsbValue2->setValue(number(text2));
        break;
    case ActionCodec::ViewerMode:
    case ActionCodec::PolygonMode:
        selectByData(cbValue1, integer(text1));
        leValue2->setText(text2);
        break;
    case ActionCodec::PolygonColour: {
        leValue1->setText(text1);
        const QStringList colours = text2.split(QLatin1Char('/'));
        if (colours.size() == 2) {
            colValue2->setColor(QColor::fromString(colours.at(0)), false);
            colValue2b->setColor(QColor::fromString(colours.at(1)), false);
        }
        break;
    }
    case ActionCodec::Language: languageSelector->setCurLanguage(text1); break;
    case ActionCodec::Variable: {
        selectByData(cbValue1, integer(text1));
        // The operand goes into the field for the variable's type, by the same split as in
        // plainTexts.
        const SkinVariable *variable = variableNamed(cbVariableName->currentText());
        if (variable && variable->type == VariableTypeText)
            leValue2->setText(text2);
        else if (variable && variable->type == VariableTypeNumber)
            dsbValue2->setValue(number(text2));
        else if (variable && variable->type == VariableTypeBoolean)
            selectByData(cbValue2, text2);
        break;
    }
    }
}

// The order keeps the values. The raw texts are taken from the plain fields before the set-up,
// which applies presets over them; the plain fields are filled only after it, when their lists and
// ranges are ready.
void ActionEditor::expertModeToggled()
{
    expertMode = chbExpertMode->isChecked();
    if (expertMode)
        valuesToExpertMode();
    // The set-up may refill the target list; a mode switch keeps the target.
    const QString target = cbTarget->currentText();
    setupUIFields();
    if (!cbTarget->isHidden() && cbTarget->currentText() != target)
        cbTarget->setEditText(target);
    if (!expertMode)
        valuesFromExpertMode();
}

// An action without a source is refused and the dialog stays open. Otherwise the action is sent
// out before QDialog::accept reports the dialog as accepted.
void ActionEditor::accept()
{
    if (cbSource->currentData().toInt() == ActionSourceNone) {
        QMessageBox box(QMessageBox::Warning, tr("Warning"), tr("You have to set a source for the action!"),
                        QMessageBox::Ok, this);
        ZvModalSeam::exec(&box);
        return;
    }
    ui2action();
    QDialog::accept();
}

// Builds a new action from the form and emits it. The stored action is only read: nothing here
// puts the new one in its place, that is left to the receiver of the signal.
void ActionEditor::ui2action()
{
    QSharedPointer<SkinElementAction> action(new SkinElementAction(editTable->element));
    action->actionSource = SkinElementActionSource(cbSource->currentData().toInt());
    const int category = currentCategory();
    const QSharedPointer<SkinElementAction> stored = storedAction();
    // No widget shows the target and the times of a kept type, so they are copied from the stored
    // action; of its values, only the two texts can be edited.
    if (keptType >= 0 && stored) {
        action->actionType = SkinElementActionType(keptType);
        action->actionValue = leExpertValue1->text();
        action->actionValue2 = leExpertValue2->text();
        action->actionTarget = stored->actionTarget;
        action->actionTransitionTime = stored->actionTransitionTime;
        action->actionTransitionTimingFunction = stored->actionTransitionTimingFunction;
        action->actionTransitionDelay = stored->actionTransitionDelay;
    } else {
        action->actionType = SkinElementActionType(categoryHasTypeList(category) ? currentType() : category);
        // currentType gives -1 when nothing is chosen, which is no type to store.
        if (int(action->actionType) < 0)
            action->actionType = ActionTypeNone;
        // From here on only the expert line edits are read, so in plain mode the fields have to be
        // written into them first.
        if (!expertMode)
            valuesToExpertMode();
        action->actionValue = leExpertValue1->text();
        action->actionValue2 = leExpertValue2->text();
        // isHidden() tells whether the row was switched off, whereas isVisible() would also be
        // false while the dialog itself is not shown. Without the row the new action keeps the
        // times it was constructed with.
        if (!dsbTransitionDuration->isHidden()) {
            action->actionTransitionTime = qRound(dsbTransitionDuration->value() * 1000);
            action->actionTransitionTimingFunction = SkinElementTimingFunction(cbEasing->currentData().toInt());
            action->actionTransitionDelay = qRound(dsbDelay->value() * 1000);
        }
        // A type without a shown target row takes the second text as its target. For a variable
        // action the name of the variable then replaces either.
        action->actionTarget = !cbTarget->isHidden() ? cbTarget->currentText() : leExpertValue2->text();
        if (action->actionType == ActionTypeSetVariableValue)
            action->actionTarget = cbVariableName->currentText();
    }
    // The name counts for this one source only; for the others it is stored empty, whatever the
    // hidden box holds.
    action->actionVariableName =
        action->actionSource == ActionSourceVariableChanged ? cbSourceVariable->currentText() : QString();
    // What a newer writer stored in the action stays with it.
    if (stored)
        action->kept = stored->kept;
    for (const QSharedPointer<SkinElementLogicExpression> &expression : std::as_const(localFilter)) {
        // Copied once more, so that the action and the dialog share no expression. The ownerList
        // of the copy has to name the list that now holds it, because localFilter ends with the
        // dialog.
        QSharedPointer<SkinElementLogicExpression> copy(new SkinElementLogicExpression(*expression));
        copy->ownerList = &action->filterExpressions;
        action->filterExpressions.append(copy);
    }
    emit signalCommitAction(action);
}

// Shows the fields that depend on the first choice: the polygon id, which only the modes 4 to 6
// take, or the operand of a variable operation.
void ActionEditor::cbValue1ItemSelected(int index)
{
    const int category = currentCategory();
    if (shownType() == ActionTypeChangePolygonMode) {
        const int mode = cbValue1->currentData().toInt();
        const bool id = cbValue1->currentIndex() >= 0 && mode >= 4 && mode <= 6;
        if (id)
            lblValue2->setText(tr("ID:"));
        lblValue2->setVisible(id);
        leValue2->setVisible(id);
    } else if (category == ActionTypeSetVariableValue) {
        const int operation = cbValue1->itemData(index).toInt();
        const SkinVariable *variable = variableNamed(cbVariableName->currentText());
        const bool boolean = variable && variable->type == VariableTypeBoolean;
        // A negated boolean has no operand, so its label and its field go away; the other
        // operations bring them back.
        lblValue2->setVisible(!(operation == VariableOperationNot && boolean));
        cbValue2->setVisible(operation != VariableOperationNot && boolean);
    }
}

void ActionEditor::cbValue2ItemSelected(int) {}

// One check box with two meanings: for a position it releases the limit boxes, for a scale it
// links X and Y. In the scale category, setting it takes over X for both, so 50 and 75 become 50
// and 50.
void ActionEditor::chbValue4StateChanged(int state)
{
    const int category = currentCategory();
    if (category == ActionTypeSetPosition) {
        sbValue2->setEnabled(state == Qt::Checked);
        sbValue2b->setEnabled(state == Qt::Checked);
    } else if (category == ActionTypeSetScale) {
        linkScaleValues = state == Qt::Checked;
        if (linkScaleValues) {
            // Blocked, because dsbValue1bValueChanged would otherwise write the value back to X.
            const QSignalBlocker blocker(dsbValue1b);
            dsbValue1b->setValue(dsbValue1->value());
        }
    }
}

// While the link is set, X and Y show one number. The blocker keeps the partner's slot from
// answering, so a change is passed on once and not sent back and forth.
void ActionEditor::dsbValue1ValueChanged(double value)
{
    if (!linkScaleValues)
        return;
    const QSignalBlocker blocker(dsbValue1b);
    dsbValue1b->setValue(value);
}

// The same link in the other direction, from Y to X.
void ActionEditor::dsbValue1bValueChanged(double value)
{
    if (!linkScaleValues)
        return;
    const QSignalBlocker blocker(dsbValue1);
    dsbValue1->setValue(value);
}

// Fits the operation list and the operand field to the type of the variable. Both are reset here,
// so a stored value has to be entered after this call. A hotspot or unknown variable leaves the
// rows as they are.
void ActionEditor::slotVariableNameChanged(int index)
{
    if (currentCategory() != ActionTypeSetVariableValue)
        return;
    const QString name = index >= 0 ? cbVariableName->itemText(index) : QString();
    const SkinVariable *variable = variableNamed(name);
    if (variable && variable->type != VariableTypeHotspot) {
        QList<int> operations;
        QWidget *field = nullptr;
        switch (variable->type) {
        case VariableTypeText:
            // The fields of the other types are hidden, since the variable chosen before may have
            // shown them.
            dsbValue2->hide();
            cbValue2->hide();
            operations = { VariableOperationSet, VariableOperationAdd, VariableOperationSub };
            leValue2->clear();
            field = leValue2;
            break;
        case VariableTypeNumber:
            cbValue2->hide();
            leValue2->hide();
            operations = { VariableOperationSet, VariableOperationAdd, VariableOperationSub, VariableOperationMul,
                           VariableOperationDiv, VariableOperationMod, VariableOperationMin, VariableOperationMax };
            // The two decimals match those that plainTexts writes. A stored 1.234 becomes 1.23,
            // fails the comparison and opens in expert mode.
            dsbValue2->setDecimals(2);
            dsbValue2->setRange(-99999999.99, 99999999.99);
            dsbValue2->setValue(0);
            field = dsbValue2;
            break;
        // This is the case for booleans; hotspots were excluded above.
        default:
            dsbValue2->hide();
            leValue2->hide();
            operations = { VariableOperationSet, VariableOperationAnd, VariableOperationOr, VariableOperationNot };
            cbValue2->clear();
            // The text is translated, while the data keeps the word that is stored in the action.
            cbValue2->addItem(tr("true"), QStringLiteral("true"));
            cbValue2->addItem(tr("false"), QStringLiteral("false"));
            field = cbValue2;
            break;
        }
        {
            const QSignalBlocker blocker(cbValue1);
            cbValue1->clear();
            for (int operation : operations)
                cbValue1->addItem(variableOperationName.value(SkinVariableOperation(operation)), operation);
        }
        // Called once on the finished list. The rows are set by expertMode after it, so that plain
        // fields it has shown do not stay visible beside the raw texts.
        cbValue1ItemSelected(cbValue1->currentIndex());
        lblValue2->setText(tr("Value:"));
        cbValue1->setVisible(!expertMode);
        lblValue2->setVisible(!expertMode);
        field->setVisible(!expertMode);
    }
    // showVariableRows uses this index to bring the choice back; an empty choice does not
    // overwrite it.
    if (cbVariableName->currentIndex() != -1)
        lastVariableIndex = cbVariableName->currentIndex();
}

// Runs when the target changes and brings four things in line with it: the highlight in the model,
// the parameter choices, the warning icon and the unit suffixes. It reads the box instead of
// taking an argument, so it can also be called by hand.
void ActionEditor::slotTargetChanged()
{
    const QSharedPointer<SkinModel2> model = editTable->skinModel.toStrongRef();
    if (!model || !model->root)
        return;
    const QSharedPointer<SkinElement> active = model->activeElement;
    // Replaces an alias by the id it stands for. Without an active element, or without a parent,
    // the alias stays as typed and is then looked up like an id.
    auto resolve = [&](QString text) {
        if (isSelfAlias(text) && active)
            text = active->id;
        else if (isParentAlias(text) && active && active->parent.toStrongRef())
            text = active->parent.toStrongRef()->id;
        return text;
    };

    const QString text = cbTarget->currentText();
    // A text with one of these first characters is taken as a pattern and not as an id: no element
    // is highlighted for it, and the checks for a missing or unreachable element pass over it.
    const bool pattern = text.startsWith(QLatin1Char('#')) || text.startsWith(QLatin1Char('%'));
    QString resolved = resolve(text);
    model->setTargetHighlightElement(pattern ? QSharedPointer<SkinElement>()
                                             : model->root->findElement(resolved, false));

    const ActionTypeForm *form = shownForm();
    if (form && form->has(ParameterRow)) {
        // The choices depend on the kind of element found, and their data is the number stored as
        // the action's second text: for a PDF, 0 is the file and 1 the start page. The refill goes
        // back to the first choice.
        cbParameter->clear();
        const QSharedPointer<SkinElement> found = pattern ? nullptr : model->root->findElement(resolved, false);
        switch (found ? found->elementType() : ElementTypeNone) {
        case ElementTypeText: cbParameter->addItem(tr("Text"), 0); break;
        case ElementTypeExternal:
            cbParameter->addItem(tr("External URL"), 0);
            cbParameter->addItem(tr("Alternative Text"), 1);
            break;
        case ElementTypeTimer: cbParameter->addItem(tr("Timeout (seconds)"), 0); break;
        case ElementTypeVideo: cbParameter->addItem(tr("Video Source"), 0); break;
        case ElementTypeSeekbar: cbParameter->addItem(tr("Media Element"), 0); break;
        case ElementTypePdf:
            cbParameter->addItem(tr("PDF File"), 0);
            cbParameter->addItem(tr("Start Page"), 1);
            break;
        default: cbParameter->addItem(tr("Default"), 0); break;
        }
    }

    if (!form || !chosenTargets(form->targets)) {
        const bool alias = isSelfAlias(text) || isParentAlias(text);
        const QSharedPointer<SkinElement> target = pattern ? nullptr : model->root->findElement(resolved, false);
        // An alias is not reported even when it resolves to no element. The return also skips the
        // suffixes below, which need a target.
        if (!alias && !pattern && !target) {
            targetWarning->setWarningText(tr("The skin does not contain an element with the given ID!"), QString());
            targetWarning->show();
            return;
        }
        const QSharedPointer<SkinElement> current = editTable->element;
        if (target && current) {
            // A cloner or a hotspot template around an element forms its scope. The names with c
            // belong to the edited element, those with e to the target.
            const QSharedPointer<SkinElement> cCloner = current->findParentOfType<SkinElementCloner>();
            const QSharedPointer<SkinElement> cTemplate = current->findParentOfType<SkinElementHotspot>();
            const QSharedPointer<SkinElement> eCloner = target->findParentOfType<SkinElementCloner>();
            const QSharedPointer<SkinElement> eTemplate = target->findParentOfType<SkinElementHotspot>();
            const QString fix = tr("Click the warning icon to convert the target ID to a regular expression.");
            // Out of reach from inside a cloner is a target in a template or under another topmost
            // cloner; from inside a template, a target in a cloner or in another template. Two
            // elements under the same topmost cloner and in no template raise no warning.
            const bool unreachable =
                (cCloner &&
                 (eTemplate || (eCloner && current->getTopClonerParent() != target->getTopClonerParent()))) ||
                (cTemplate && (eCloner || (eTemplate && eTemplate != cTemplate)));
            if (unreachable) {
                targetWarning->setWarningText(
                    tr("The target element cannot be reached from within the scope of the current element.\nThe only "
                       "way of targeting elements in other scopes is using regular expressions."),
                    fix);
                targetWarning->show();
                return;
            }
            // These targets exist once per clone: a hotspot itself, an element of another
            // template, or an element of a cloner seen from outside. A button beside a cloner that
            // targets a text inside it ends here.
            const bool cloned = target->elementType() == ElementTypeHotspot ||
                                (eTemplate && eTemplate != cTemplate && eTemplate != current) || (eCloner && !cCloner);
            if (cloned) {
                targetWarning->setWarningText(
                    tr("The target element is dynamically cloned in the browser and must be addressed using regular "
                       "expressions."),
                    fix);
                targetWarning->show();
                return;
            }
        }
        // Reached only when none of the checks returned, so an earlier warning goes away once the
        // target passes.
        targetWarning->hide();
    }

    if (form && form->codec == ActionCodec::IntPair) {
        bool percentWidth = false;
        bool percentHeight = false;
        if (form->has(SizeSuffix)) {
            const QSharedPointer<SkinElement> found = model->root->findElement(text, false);
            const auto *sized = dynamic_cast<const SkinElementResizable *>(found.data());
            // Hotspots and marks show px whatever unit they hold.
            if (sized && found->elementType() != ElementTypeHotspot && found->elementType() != ElementTypeMark) {
                percentWidth = sized->wUnit == ElementUnitPercent;
                percentHeight = sized->hUnit == ElementUnitPercent;
            }
        }
        sbValue1->setSuffix(percentWidth ? QStringLiteral("%") : tr("px"));
        sbValue1b->setSuffix(percentHeight ? QStringLiteral("%") : tr("px"));
    }
}

// For btn.1 this gives #^btn\.1$. The new text begins with #, so slotTargetChanged takes it for a
// pattern and hides the warning.
void ActionEditor::slotFixTarget()
{
    // Anchored and escaped: the pattern names exactly this id, and so its clones.
    cbTarget->setEditText(QStringLiteral("#^") + QRegularExpression::escape(cbTarget->currentText()) +
                          QStringLiteral("$"));
}

// Lets the user edit one text in a larger window with a menu of placeholders. The text is both
// input and output; on cancel or without a model it stays untouched and the result is false.
bool ActionEditor::valueFromValueEditor(QString title, QString &text, bool rich)
{
    const QSharedPointer<SkinModel2> model = editTable->skinModel.toStrongRef();
    if (!model)
        return false;
    valueEditor = new ZvMultiLineInputDialog(this, tr("Enter Value"), title, text, false, !rich);
    valueEditor->addPlaceholdersMenuButton(model);
    bool accepted = false;
    const QString result = valueEditor->getText(accepted);
    if (accepted)
        text = result;
    return accepted;
}

void ActionEditor::openValue1Editor()
{
    QString text = leValue1->text();
    // Only the URL category asks for the editor with rich set to false.
    if (valueFromValueEditor(lblValue1->text(), text, currentCategory() != ActionTypeGotoUrl))
        leValue1->setText(text);
}

void ActionEditor::openExpertModeValue1Editor()
{
    QString text = leExpertValue1->text();
    if (valueFromValueEditor(lblExpertValue1->text(), text, true))
        leExpertValue1->setText(text);
}

void ActionEditor::openExpertModeValue2Editor()
{
    QString text = leExpertValue2->text();
    if (valueFromValueEditor(lblExpertValue2->text(), text, true))
        leExpertValue2->setText(text);
}

// Copies the stored filter into the dialog, with ownerList naming the list that holds the copies.
// It appends, so localFilter has to be empty before. A new action has nothing stored and starts
// with no filter.
void ActionEditor::setupLocalActionFilter()
{
    const QSharedPointer<SkinElementAction> stored = storedAction();
    if (!stored)
        return;
    for (const QSharedPointer<SkinElementLogicExpression> &expression : std::as_const(stored->filterExpressions)) {
        QSharedPointer<SkinElementLogicExpression> copy(new SkinElementLogicExpression(*expression));
        copy->ownerList = &localFilter;
        localFilter.append(copy);
    }
}

// Goes back to the filter of the stored action after the filter editor was cancelled. For a new
// action that leaves an empty filter.
void ActionEditor::resetLocalActionFilter()
{
    localFilter.clear();
    setupLocalActionFilter();
    // A cancelled run may drop what an earlier run confirmed: the icon follows the copy.
    setFilterIcon();
}

void ActionEditor::openFilterEditor()
{
    const QSharedPointer<SkinModel2> model = editTable ? editTable->skinModel.toStrongRef() : nullptr;
    const QSharedPointer<SkinElement> element = editTable ? editTable->element : nullptr;
    // The editor gets localFilter itself and not a copy, which is why a rejected run has to
    // restore it and an accepted one only refreshes the icon. The QPointer turns null if the
    // dialog is destroyed while it runs, and deleting null does nothing.
    QPointer<ActionFilterEditor> dialog = new ActionFilterEditor(model, &localFilter, element, skinDialog);
    connect(dialog, &QDialog::rejected, this, &ActionEditor::resetLocalActionFilter);
    connect(dialog, &QDialog::accepted, this, &ActionEditor::actionFilterAccepted);
    if (skinDialog)
        connect(dialog, &QDialog::finished, skinDialog, &QWidget::raise);
    ZvModalSeam::exec(dialog);
    delete dialog;
}

void ActionEditor::actionFilterAccepted() { setFilterIcon(); }

void ActionEditor::slotInsertPlaceholder(QString) {}
