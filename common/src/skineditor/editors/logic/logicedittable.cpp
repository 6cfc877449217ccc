/*
 * Lets the user edit the conditions of one logic expression as a table of trigger, comparison,
 * value and operation. editCell stores the row in editRow and opens a menu, combo box, spin box or
 * line edit over the cell; the slots of these editors find the condition again through
 * editCondition and write the result back. triggerClass decides which value editor opens and which
 * one is read, so openValueEditor and slotValueEdited must branch alike. Edits change the shared
 * expression in place and are announced by signalEdited. The model is held weakly and locked where
 * it is needed.
 */
#include "skineditor/editors/logic/logicedittable.h"

#include "commonwidgets/zvmodalseam.h"
#include "config/klvconfigskinelementlogiccondition.h"
#include "config/klvconfigskinelementlogicexpression.h"
#include "config/zvconfigmaps.h"
#include "config/zvnumericplaceholder.h"
#include "config/zvpolygonmode.h"
#include "imagehelpers/zvimagehelpers.h"
#include "skin/logic/skinelementlogicblock.h"
#include "skin/logic/skinelementlogiccondition.h"
#include "skin/logic/skinelementlogicexpression.h"
#include "skin/model/skinmodel2.h"
#include "skin/resources/skinvariable.h"
#include "skineditor/editors/logic/logicclipboard.h"
#include "widgets/edittablecombobox.h"
#include "widgets/edittabledoublespinbox.h"
#include "widgets/edittablelineedit.h"
#include "widgets/placeholdersmenu.h"
#include "widgets/zvlanguageselector.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <algorithm>

namespace {

// Name of the property that carries the plain variable name, or the full placeholder such as
// "$(hs)", on a menu action. slotTriggerEdited prefers it to the menu text, which is escaped and
// decorated.
const char *const nameProperty = "zvTriggerName";

// Groups triggers by the kind of value they compare with. OwnClass marks those that need a branch
// of their own; for variables and placeholders the kind depends on the name chosen in the
// condition.
enum TriggerClass { NumberClass, TruthClass, TextClass, ChoiceClass, OwnClass };

// Triggers not listed here fall to TruthClass. A new trigger that compares with a number or a text
// must be added above the default, or it gets the true/false box and no comparison list.
TriggerClass triggerClass(SkinElementLogicTrigger trigger)
{
    switch (trigger) {
    case LogicTriggerPlayerWidth:
    case LogicTriggerPlayerHeight:
    case LogicTriggerPan:
    case LogicTriggerTilt:
    case LogicTriggerFov:
    case LogicTriggerViewState:
    case LogicTriggerPlayerAspectRatio:
    case LogicTriggerClonerCount:
    case LogicTriggerClonerIndex:
    case LogicTriggerHotspotXPos:
    case LogicTriggerHotspotYPos:
    case LogicTriggerHotspotMargin:
    case LogicTriggerNodesCount:
    case LogicTriggerNumPointHotspots:
    case LogicTriggerNumTranslations:
    case LogicTriggerColumn:
    case LogicTriggerRow:
    case LogicTriggerState:
    case LogicTriggerNumColumns:
    case LogicTriggerNumRows:
    case LogicTriggerNumStates:
    case LogicTriggerZoom: return NumberClass;
    case LogicTriggerHost:
    case LogicTriggerNodeId:
    case LogicTriggerClonerTitle:
    case LogicTriggerClonerDescription: return TextClass;
    case LogicTriggerViewMode:
    case LogicTriggerPolyMode:
    case LogicTriggerOs:
    case LogicTriggerBrowser:
    case LogicTriggerBrowserTheme:
    case LogicTriggerSoundsPermitted: return ChoiceClass;
    case LogicTriggerTags:
    case LogicTriggerClonerTag:
    case LogicTriggerLanguage:
    case LogicTriggerProjection:
    case LogicTriggerVariable:
    case LogicTriggerPlaceholder: return OwnClass;
    default: return TruthClass;
    }
}

// These are SkinElementLogicComparison values, cast back in editCell. Their position in the list
// sets the position in the box, so the order is deliberate and need not be ascending.
const QList<int> numberComparisons{ 0, 1, 4, 5, 2, 3 };
const QList<int> textComparisons{ 0, 1, 6, 7, 9, 8, 10 };

// The comparisons offered for a condition, in menu order; empty: not editable.
QList<int> comparisonsFor(const SkinElementLogicCondition &condition, const SkinModel2 &model)
{
    switch (condition.logicTrigger) {
    case LogicTriggerTags: return { 6, 7 };
    case LogicTriggerProjection:
    case LogicTriggerOs:
    case LogicTriggerBrowser:
    case LogicTriggerBrowserTheme:
    case LogicTriggerSoundsPermitted: return { 0, 1 };
    case LogicTriggerViewMode:
    case LogicTriggerPolyMode: return {};
    case LogicTriggerHost: return { 0, 1, 6, 7, 8 };
    case LogicTriggerLanguage: return { 0, 1, 6, 7, 9, 8 };
    case LogicTriggerNodeId:
    case LogicTriggerClonerTag:
    case LogicTriggerClonerTitle:
    case LogicTriggerClonerDescription: return { 0, 1, 10 };
    case LogicTriggerVariable: {
        // The type of a variable is kept in the model and not in the condition, so it is looked up
        // by name. An unknown name gives an empty list, and editCell then shows no comparison box.
        const SkinVariable *variable = model.findVariable(condition.variableName);
        if (!variable)
            return {};
        if (variable->type == VariableTypeText)
            return textComparisons;
        if (variable->type == VariableTypeNumber)
            return numberComparisons;
        return {};
    }
    case LogicTriggerPlaceholder:
        return numericPlaceholder(condition.placeholderName) ? numberComparisons : textComparisons;
    default: break;
    }
    // True/false triggers arrive here and get an empty list, so their comparison cannot be changed
    // in the table; the user picks the other value instead.
    return triggerClass(condition.logicTrigger) == NumberClass ? numberComparisons : QList<int>();
}

bool readsAsNumber(const QString &text)
{
    bool ok = false;
    text.toDouble(&ok);
    return ok;
}

// Text that is not a whole decimal number reads as 0, for example "abc", "2.0" or an empty text.
// The name lookups then show the entry for 0.
int readInt(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

// Setup of the spin box for a number trigger. The suffix is for display: slotValueEdited reads
// value(), so a "%" does not get into the stored text.
struct SpinSettings
{
    int decimals;
    const char *suffix;
    double minimum;
    double maximum;
};

// Triggers without a case of their own are sizes, counts and indices, which take whole numbers
// from 0 to 1000000. The limits matter beyond display, because the spin box forces its value into
// them.
SpinSettings numberSettings(SkinElementLogicTrigger trigger)
{
    switch (trigger) {
    case LogicTriggerHotspotXPos:
    case LogicTriggerHotspotYPos:
    case LogicTriggerHotspotMargin: return { 2, "%", 0, 100 };
    case LogicTriggerPan: return { 2, "", -360, 360 };
    case LogicTriggerTilt: return { 2, "", -90, 90 };
    case LogicTriggerFov: return { 2, "", 1, 179 };
    case LogicTriggerZoom: return { 2, "", 1, 99 };
    case LogicTriggerViewState: return { 2, "", 1, 100 };
    case LogicTriggerPlayerAspectRatio: return { 2, "", 0.01, 100 };
    default: return { 0, "", 0, 1000000 };
    }
}

// The placeholder key of a name: "$(hs)" gives "hs".
QString placeholderKey(const QString &name)
{
    const int open = name.indexOf(QLatin1Char('('));
    // Expects the exact form "$(key)"; the 3 stands for "$", "(" and ")". For "$(hs)" the bracket
    // is at 1 and the length is 5, so mid(2, 2) gives "hs".
    return name.mid(open + 1, name.length() - 3);
}

} // namespace

LogicEditTable::LogicEditTable(QSharedPointer<SkinModel2> model, QWidget *parent)
    : ZvEditTable(parent)
    , skinModel(model)
{
    itemName = tr("Condition");
    multiSelection = true;
    warningPixmap = zvHiDPIPixmap(this, QStringLiteral(":/images/warning.png"), QSize(14, 14), false);

    triggerMenu = new QMenu(this);
    triggerMenu->hide();
    // Passes an empty text so that addTriggerActionToMenu takes the label from logicTriggerName.
    // The actions are returned in the order given, which is how activeAction below gets the last
    // one, LogicTriggerActive.
    auto addAll = [this](QMenu *menu, std::initializer_list<SkinElementLogicTrigger> triggers) {
        QList<QAction *> added;
        for (SkinElementLogicTrigger trigger : triggers)
            added.append(addTriggerActionToMenu(menu, trigger, QString()));
        return added;
    };
    playerMenu = triggerMenu->addMenu(tr("Player"));
    addAll(playerMenu, { LogicTriggerPlayerWidth, LogicTriggerPlayerHeight, LogicTriggerPlayerAspectRatio,
                         LogicTriggerFullscreen, LogicTriggerViewMode, LogicTriggerPolyMode, LogicTriggerIsMobile,
                         LogicTriggerHasTouch, LogicTriggerLanguage });
    mouseMenu = triggerMenu->addMenu(tr("Mouse"));
    addAll(mouseMenu,
           { LogicTriggerMouseOver, LogicTriggerMouseDown, LogicTriggerMouseOverParent, LogicTriggerMouseDownParent });
    viewMenu = triggerMenu->addMenu(tr("View"));
    addAll(viewMenu, { LogicTriggerPan, LogicTriggerTilt, LogicTriggerZoom, LogicTriggerColumn, LogicTriggerRow,
                       LogicTriggerState, LogicTriggerAutorotating });
    projectMenu = triggerMenu->addMenu(tr("Project"));
    addAll(projectMenu, { LogicTriggerNumColumns, LogicTriggerNumRows, LogicTriggerNumStates, LogicTriggerHasZoom,
                          LogicTriggerNumPointHotspots, LogicTriggerNumTranslations });
    stateMenu = triggerMenu->addMenu(tr("State"));
    activeAction = addAll(stateMenu, { LogicTriggerLoading, LogicTriggerLoadingTiles, LogicTriggerActive }).last();
    advancedMenu = triggerMenu->addMenu(tr("Advanced"));
    addAll(advancedMenu, { LogicTriggerHost, LogicTriggerOs, LogicTriggerBrowser, LogicTriggerBrowserTheme });

    variablesMenu = triggerMenu->addMenu(tr("Variables"));
    // The submenu is filled once, from the variables the model holds at construction. A null model
    // is treated like a skin without variables and gives a single disabled entry.
    if (model && !model->variables.isEmpty()) {
        for (const SkinVariable *variable : qAsConst(model->variables)) {
            QString text = QStringLiteral("*%1").arg(variable->name);
            // Menu texts take "&" as a mnemonic; the name must show as written.
            QAction *action = addTriggerActionToMenu(variablesMenu, LogicTriggerVariable,
                                                     text.replace(QLatin1Char('&'), QLatin1String("&&")));
            action->setProperty(nameProperty, variable->name);
            action->setIcon(PlaceholdersMenu::getVariableIcon(variable->propertyType));
            action->setIconVisibleInMenu(true);
        }
    } else {
        QAction *none = variablesMenu->addAction(QStringLiteral("<%1>").arg(tr("none defined")));
        none->setEnabled(false);
    }

    QMenu *placeholdersMenu = triggerMenu->addMenu(tr("Placeholders"));
    auto addPlaceholders = [this](QMenu *menu, const QStringList &keys) {
        for (const QString &key : keys) {
            // For the key "hs" the entry shows its label followed by ": $(hs)". The property gets
            // "$(hs)", the form that is stored in placeholderName.
            QString text = QStringLiteral("%1: $(%2)").arg(placeholderNameMap.value(key), key);
            QAction *action = addTriggerActionToMenu(menu, LogicTriggerPlaceholder,
                                                     text.replace(QLatin1Char('&'), QLatin1String("&&")));
            action->setProperty(nameProperty, QStringLiteral("$(%1)").arg(key));
        }
    };
    addPlaceholders(placeholdersMenu->addMenu(tr("Hotspots")), hotspotsPlaceholderList);
    addPlaceholders(placeholdersMenu->addMenu(tr("User Data")), userdataPlaceholderList);

    comparisonBox = new EditTableComboBox(this);
    comparisonBox->hide();
    connect(comparisonBox, &QComboBox::currentIndexChanged, this, &LogicEditTable::slotComparisonEdited);

    valueBox = new EditTableComboBox(this);
    valueBox->hide();
    connect(valueBox, &QComboBox::currentIndexChanged, this, &LogicEditTable::slotValueEdited);
    // The language box is editable, and typing a text does not have to change the current index.
    // The second connection therefore brings typed text to slotValueEdited as well.
    connect(valueBox, &EditTableComboBox::editingFinished, this, &LogicEditTable::slotValueEdited);

    valueSpinBox = new EditTableDoubleSpinBox(this);
    valueSpinBox->hide();
    valueSpinBox->setContextMenuPolicy(Qt::CustomContextMenu);
    // spinBoxShown tells slotInsertPlaceholder that a number is being edited, in which case it has
    // to swap the spin box for text.
    connect(valueSpinBox, &EditTableDoubleSpinBox::signalShowing, this, [this]() { spinBoxShown = true; });
    connect(valueSpinBox, &EditTableDoubleSpinBox::editingFinished, this, &LogicEditTable::slotValueEdited);

    valueLineEdit = new EditTableLineEdit(this);
    valueLineEdit->hide();
    valueLineEdit->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(valueLineEdit, &QLineEdit::editingFinished, this, &LogicEditTable::slotValueEdited);

    operationBox = new EditTableComboBox(this);
    operationBox->hide();
    // The operator is stored as int item data, which findData matches in editCell and
    // slotOperationEdited reads back. The box is filled before the connect, so adding the first
    // entry does not reach the slot.
    operationBox->addItem(logicOperatorName.value(LogicOperatorAnd), int(LogicOperatorAnd));
    operationBox->addItem(logicOperatorName.value(LogicOperatorOr), int(LogicOperatorOr));
    connect(operationBox, &QComboBox::currentIndexChanged, this, &LogicEditTable::slotOperationEdited);

    // getValueForRowColumn, editCell and placeEditors address the columns by index, so a change of
    // order here has to be repeated in those methods.
    addColumn(tr("Trigger"), 100);
    addColumn(tr("Comparison"), 50);
    addColumn(tr("Value"), 50);
    addColumn(tr("Operation"), 50);
    updateTableHeight();
}

// The menu and the editors were created with this widget as parent, so Qt deletes them along with
// it.
LogicEditTable::~LogicEditTable() = default;

// The trigger travels as an int in the action's data, where slotTriggerEdited picks it up. An
// empty text means that the standard name of the trigger is used; callers with their own text
// escape "&" first.
QAction *LogicEditTable::addTriggerActionToMenu(QMenu *menu, SkinElementLogicTrigger trigger, QString text)
{
    if (text.isEmpty())
        text = logicTriggerName.value(trigger);
    QAction *action = menu->addAction(text);
    action->setData(int(trigger));
    connect(action, &QAction::triggered, this, &LogicEditTable::slotTriggerEdited);
    return action;
}

// A null expression is allowed and empties the table. If the model is already gone, the call
// returns early and the former expression stays in place.
void LogicEditTable::setExpression(QSharedPointer<SkinElementLogicExpression> newExpression)
{
    const QSharedPointer<SkinModel2> model = skinModel.toStrongRef();
    if (!model)
        return;
    expression = newExpression;
    rowCount = expression ? int(expression->conditions.size()) : 0;
    updateTableHeight();
    // An expression whose block belongs to a variable cannot use the mouse triggers or
    // LogicTriggerActive, so these are disabled in the menu. The null checks let an expression
    // without a block or variable keep them enabled.
    const bool ofVariable = expression && expression->ownerBlock && expression->ownerBlock->variable;
    mouseMenu->setEnabled(!ofVariable);
    activeAction->setEnabled(!ofVariable);
}

// Finds the condition the open editor belongs to. Editors can report after rows have been removed,
// so editRow is checked against the present size and the callers must handle null. The pointer is
// borrowed; the expression keeps ownership.
SkinElementLogicCondition *LogicEditTable::editCondition() const
{
    if (!expression || editRow < 0 || editRow >= expression->conditions.size())
        return nullptr;
    return expression->conditions.at(editRow).data();
}

// Turns stored values into display text. Indices outside the conditions give an empty string, so a
// row that has no condition can be asked for without harm.
QString LogicEditTable::getValueForRowColumn(int row, int column)
{
    if (!expression || row < 0 || row >= expression->conditions.size())
        return QString();
    const SkinElementLogicCondition &c = *expression->conditions.at(row);
    switch (column) {
    case 0:
        if (c.logicTrigger == LogicTriggerVariable)
            return QStringLiteral("*%1").arg(c.variableName);
        if (c.logicTrigger == LogicTriggerPlaceholder)
            return QStringLiteral("%1: %2").arg(placeholderNameMap.value(placeholderKey(c.placeholderName)),
                                                c.placeholderName);
        return logicTriggerName.value(c.logicTrigger);
    case 1: return logicComparisonName.value(c.logicComparison);
    case 2:
        switch (c.logicTrigger) {
        // Any value other than "0" shows as Move Mode. fillChoices uses the same name for a value
        // it does not know, so cell and box agree.
        case LogicTriggerViewMode: return c.compareValue == QLatin1String("0") ? tr("Rotate Mode") : tr("Move Mode");
        case LogicTriggerOs: return operatingSystemName.value(OperatingSystem(readInt(c.compareValue)));
        case LogicTriggerBrowser: return browserName.value(Browser(readInt(c.compareValue)));
        case LogicTriggerBrowserTheme: return browserThemeName.value(BrowserTheme(readInt(c.compareValue)));
        case LogicTriggerPolyMode: return polygonModeName.value(PolygonViewMode(readInt(c.compareValue)));
        case LogicTriggerSoundsPermitted:
            if (c.compareValue == QLatin1String("-1"))
                return tr("Unknown");
            if (c.compareValue == QLatin1String("0"))
                return tr("Not Permitted");
            return tr("Permitted");
        default:
            // The stored words are the untranslated "true" and "false"; translation happens here
            // for display, and slotValueEdited turns it back.
            if (c.compareValue == QLatin1String("true"))
                return tr("true");
            if (c.compareValue == QLatin1String("false"))
                return tr("false");
            return c.compareValue;
        }
    case 3:
        // The operator joins a condition to the one after it, so the last row has nothing to show.
        // Its stored operator is kept and appears again once another condition follows.
        if (row < expression->conditions.size() - 1)
            return logicOperatorName.value(c.logicOperator);
        return QString();
    default: return QString();
    }
}

// Marks a variable condition whose variable the model no longer finds. The returned pixmap is a
// member of the table, so the caller must not delete it.
QPixmap *LogicEditTable::getIconForRowColumn(int row, int column, Qt::Alignment &alignment, QString &toolTip)
{
    const QSharedPointer<SkinModel2> model = skinModel.toStrongRef();
    if (!model)
        return nullptr;
    alignment = Qt::AlignRight;
    if (column != 0 || !expression || row < 0 || row >= expression->conditions.size())
        return nullptr;
    const SkinElementLogicCondition &c = *expression->conditions.at(row);
    if (c.logicTrigger == LogicTriggerVariable && !model->findVariable(c.variableName)) {
        toolTip = tr("This variable is invalid.");
        return &warningPixmap;
    }
    return nullptr;
}

// Call after the number of conditions has changed: rowCount is a copy of the size and must match
// it before the height is computed and listeners are told.
void LogicEditTable::structureChanged()
{
    rowCount = expression ? int(expression->conditions.size()) : 0;
    updateTableHeight();
    emit signalEdited();
}

// The argument is ignored: a new default condition goes to the end of the expression, and the
// shared pointer in the list takes ownership of it.
void LogicEditTable::openEditor(int)
{
    if (!expression)
        return;
    expression->conditions.append(QSharedPointer<SkinElementLogicCondition>(new SkinElementLogicCondition(expression)));
    structureChanged();
}

void LogicEditTable::deleteElement(int row)
{
    if (!expression || row < 0 || row >= expression->conditions.size())
        return;
    expression->removeCondition(row);
    // The selection names conditions: the rows below the deleted one move up.
    for (int &selected : selectedRows) {
        if (selected > row)
            --selected;
    }
    structureChanged();
}

// The argument to names the gap in which the row is dropped, counted before the move. With three
// rows, moving 0 to gap 3 gives target 2, while moving 2 to gap 0 gives target 0.
void LogicEditTable::rearrangeElement(int from, int to)
{
    if (!expression || from < 0 || from >= expression->conditions.size())
        return;
    int target = to;
    // Taking the row out moves the gaps below it up by one, so a downward move lands one index
    // earlier.
    if (from < to)
        --target;
    // Covers a drop past the last gap: with three rows, from 0 and to 4 give 3, which this lowers
    // to 2. qBound then catches what is still out of range.
    if (target >= rowCount)
        --target;
    target = qBound(0, target, int(expression->conditions.size()) - 1);
    expression->conditions.move(from, target);
    // The selection holds indices, which would name other conditions after the move. rowCount
    // stays the same, so a repaint is enough.
    selectedRows.clear();
    selectionAnchor = -1;
    update();
    emit signalEdited();
}

// Gives the cell in widget coordinates. A column past the last yields a rectangle of width 0
// instead of an index error.
QRect LogicEditTable::cellRect(int row, int column) const
{
    int left = leftMargin;
    for (int k = 0; k < column && k < columns.size(); ++k)
        left += columns.at(k)->width;
    const int width = column < columns.size() ? columns.at(column)->width : 0;
    // The header takes the first strip, so row 0 starts at rowHeight and row 2 at three times
    // rowHeight.
    return QRect(left, (row + 1) * rowHeight, width, rowHeight);
}

// Opens the editor for a cell, filled from the condition. It returns without waiting for input;
// the result comes later through the slots connected in the constructor.
void LogicEditTable::editCell(int row, int column)
{
    const QSharedPointer<SkinModel2> model = skinModel.toStrongRef();
    if (!model || !expression || row < 0 || row >= expression->conditions.size())
        return;
    // The write-back slots find their condition through editRow, so it has to be set before an
    // editor is filled or shown.
    editRow = row;
    SkinElementLogicCondition *condition = expression->conditions.at(row).data();
    switch (column) {
    case 0:
        triggerMenu->move(mapToGlobal(cellRect(row, 0).topLeft()));
        triggerMenu->setFixedWidth(columns.at(0)->width);
        triggerMenu->setFocus();
        triggerMenu->show();
        break;
    case 1: {
        // Adding the first item to an empty combo box makes it current and emits
        // currentIndexChanged. Without the blocker, slotComparisonEdited would write the first
        // entry of the list into the condition just by opening the box.
        const QSignalBlocker blocker(comparisonBox);
        comparisonBox->setGeometry(cellRect(row, 1));
        comparisonBox->setFocus();
        comparisonBox->clear();
        const QList<int> entries = comparisonsFor(*condition, *model);
        for (int comparison : entries)
            comparisonBox->addItem(logicComparisonName.value(SkinElementLogicComparison(comparison)), comparison);
        if (!entries.isEmpty()) {
            // If the stored comparison is not offered for this trigger, findData gives -1 and the
            // box opens blank. The condition keeps its comparison until the user picks another.
            comparisonBox->setCurrentIndex(comparisonBox->findData(int(condition->logicComparison)));
            comparisonBox->show();
            comparisonBox->setFocus();
        }
        break;
    }
    case 2: {
        // Blocks the signals of valueBox while it is cleared and refilled, so that slotValueEdited
        // does not store an entry that is current just for the moment. setEditable(false) undoes
        // what the language editor may have left.
        const QSignalBlocker blocker(valueBox);
        valueBox->clear();
        valueBox->setEditable(false);
        openValueEditor(model, condition);
        break;
    }
    case 3:
        if (row < expression->conditions.size() - 1) {
            // No blocker is needed: editRow already names this row, so a signal raised here brings
            // slotOperationEdited the operator the condition has, and it returns.
            operationBox->setCurrentIndex(operationBox->findData(int(condition->logicOperator)));
            operationBox->setGeometry(cellRect(row, 3));
            operationBox->show();
            operationBox->setFocus();
        }
        break;
    default: break;
    }
}

// Decimals and range come before the value because setValue rounds and clamps to the settings in
// force. With a range of 0 to 100 left from a hotspot trigger, a pan of -90 would turn into 0.
void LogicEditTable::showSpinBox(int decimals, const QString &suffix, double minimum, double maximum, double value)
{
    numberEditor = true;
    valueSpinBox->setDecimals(decimals);
    valueSpinBox->setSuffix(suffix);
    valueSpinBox->setRange(minimum, maximum);
    valueSpinBox->setValue(value);
    valueSpinBox->setGeometry(cellRect(editRow, 2));
    valueSpinBox->show();
    valueSpinBox->setFocus();
}

// numberEditor is cleared so that slotValueEdited reads the text from here, even when the trigger
// itself is numeric.
void LogicEditTable::showLineEdit(const QString &value)
{
    numberEditor = false;
    valueLineEdit->setText(value);
    valueLineEdit->setGeometry(cellRect(editRow, 2));
    valueLineEdit->show();
    valueLineEdit->setFocus();
}

void LogicEditTable::showValueBox()
{
    valueBox->setGeometry(cellRect(editRow, 2));
    valueBox->show();
    valueBox->setFocus();
}

// Anything but the exact text "true" selects "false". The caller must have emptied valueBox, since
// the selection relies on the indices 0 and 1.
void LogicEditTable::fillTruthValues(const QString &value)
{
    valueBox->addItem(tr("true"));
    valueBox->addItem(tr("false"));
    valueBox->setCurrentIndex(value == QLatin1String("true") ? 0 : 1);
}

// Fills valueBox with the fixed choices of a trigger. Listed entries carry an int as data and an
// unlisted value carries its text; slotValueEdited tells the two apart by that type.
void LogicEditTable::fillChoices(SkinElementLogicTrigger trigger, const QString &value)
{
    QList<QPair<QString, int>> entries;
    QString unknownName; // the display name of a value the box does not offer
    const int number = readInt(value);
    switch (trigger) {
    case LogicTriggerViewMode:
        entries = { { tr("Rotate Mode"), 0 }, { tr("Move Mode"), 1 } };
        unknownName = tr("Move Mode");
        break;
    case LogicTriggerPolyMode:
        for (int mode : { 0, 1, 2, 3, -1 })
            entries.append({ polygonModeName.value(PolygonViewMode(mode)), mode });
        unknownName = polygonModeName.value(PolygonViewMode(number));
        break;
    case LogicTriggerOs:
        for (int os : { 1, 2, 3, 4, 5, 6, 0 })
            entries.append({ operatingSystemName.value(OperatingSystem(os)), os });
        unknownName = operatingSystemName.value(OperatingSystem(number));
        break;
    case LogicTriggerBrowser:
        for (int browser : { 1, 2, 3, 4, 5, 0 })
            entries.append({ browserName.value(Browser(browser)), browser });
        unknownName = browserName.value(Browser(number));
        break;
    case LogicTriggerBrowserTheme:
        for (int theme : { 0, 1 })
            entries.append({ browserThemeName.value(BrowserTheme(theme)), theme });
        unknownName = browserThemeName.value(BrowserTheme(number));
        break;
    case LogicTriggerSoundsPermitted:
        entries = { { tr("Unknown"), -1 }, { tr("Not Permitted"), 0 }, { tr("Permitted"), 1 } };
        unknownName = tr("Permitted");
        break;
    default: break;
    }
    int selected = -1;
    for (const auto &entry : qAsConst(entries)) {
        valueBox->addItem(entry.first, entry.second);
        // Compares texts, not numbers. A stored "01" does not match entry 1, so it gets its own
        // entry, labelled with the name for 1 but still holding "01".
        if (QString::number(entry.second) == value)
            selected = valueBox->count() - 1;
    }
    if (selected < 0) {
        // A value the list lacks stays as it is, offered as an entry of its own; its data is
        // the stored text, so leaving the box writes nothing.
        valueBox->addItem(unknownName.isEmpty() ? value : unknownName, value);
        selected = valueBox->count() - 1;
    }
    valueBox->setCurrentIndex(selected);
}

// Chooses the value editor by the class of the trigger, then by trigger, variable type or
// placeholder for OwnClass. editCell must have set editRow and emptied valueBox. A branch that
// returns without showing anything leaves the cell not editable.
void LogicEditTable::openValueEditor(const QSharedPointer<SkinModel2> &model, SkinElementLogicCondition *condition)
{
    const QString &value = condition->compareValue;
    const bool isNumber = readsAsNumber(value);
    // A stale text could otherwise be written into this row by a late write-back.
    valueLineEdit->setText(value);
    numberEditor = false;
    const SkinElementLogicTrigger trigger = condition->logicTrigger;
    switch (triggerClass(trigger)) {
    case NumberClass: {
        const SpinSettings settings = numberSettings(trigger);
        // A numeric trigger may hold a text such as a placeholder, which a spin box would replace
        // with a number. Such values go to the line edit, and numberEditor records the choice for
        // the write-back.
        if (isNumber)
            showSpinBox(settings.decimals, QString::fromLatin1(settings.suffix), settings.minimum, settings.maximum,
                        value.toDouble());
        else
            showLineEdit(value);
        return;
    }
    case TruthClass:
        fillTruthValues(value);
        showValueBox();
        return;
    case TextClass: showLineEdit(value); return;
    case ChoiceClass:
        fillChoices(trigger, value);
        showValueBox();
        return;
    case OwnClass: break;
    }
    switch (trigger) {
    case LogicTriggerTags:
    case LogicTriggerClonerTag: showLineEdit(value); return;
    case LogicTriggerLanguage: {
        QList<QString> codes;
        QList<QString> names;
        getLanguageCodes(codes, names);
        // Makes the codes suggestions rather than a fixed set. In an editable box setCurrentText
        // shows the stored text even if it is not among the codes.
        valueBox->setEditable(true);
        valueBox->addItems(codes);
        valueBox->setCurrentText(value);
        showValueBox();
        return;
    }
    case LogicTriggerVariable: {
        const SkinVariable *variable = model->findVariable(condition->variableName);
        if (!variable)
            return;
        if (variable->type == VariableTypeText) {
            showLineEdit(value);
        } else if (variable->type == VariableTypeNumber) {
            // The start value "0" that slotTriggerEdited gives a number variable opens the spin
            // box; once the value is a text that is no number, the line edit opens instead.
            if (isNumber)
                showSpinBox(2, QString(), -1000000, 1000000, value.toDouble());
            else
                showLineEdit(value);
        } else if (variable->type == VariableTypeBoolean) {
            fillTruthValues(value);
            showValueBox();
        }
        return;
    }
    case LogicTriggerPlaceholder: {
        const QString &name = condition->placeholderName;
        // Even a numeric placeholder gets the line edit while its value does not read as a number,
        // so a text stored there stays intact.
        if (!numericPlaceholder(name) || !isNumber) {
            showLineEdit(value);
            return;
        }
        // Default limits for numeric placeholders. The names tested below get a range that reaches
        // below zero, because the spin box would otherwise raise their negative values to 0.
        double minimum = 0;
        double maximum = 999999;
        if (name == QLatin1String("$(alt)")) {
            minimum = -10000;
            maximum = 10000;
        } else if (name == QLatin1String("$(hdg)") || name == QLatin1String("$(hat)") ||
                   name == QLatin1String("$(hap)")) {
            minimum = -360;
            maximum = 360;
        }
        showSpinBox(2, QString(), minimum, maximum, value.toDouble());
        return;
    }
    default: return; // Projection has no editor
    }
}

// Runs for every trigger action in the menus and learns from sender() which one it was, so it has
// to be called through a signal. It switches the condition in editRow to the new trigger and gives
// it values that suit it.
void LogicEditTable::slotTriggerEdited()
{
    auto *action = qobject_cast<QAction *>(sender());
    if (!action)
        return;
    const QSharedPointer<SkinModel2> model = skinModel.toStrongRef();
    SkinElementLogicCondition *condition = editCondition();
    if (!model || !condition)
        return;
    const auto trigger = SkinElementLogicTrigger(action->data().toInt());
    const QString text = action->text().replace(QLatin1String("&&"), QLatin1String("&"));
    const QVariant stored = action->property(nameProperty);
    // The fallbacks take the name from the label: the text after the leading "*" for a variable,
    // and the text from the last "$" on for a placeholder. For other triggers both names are
    // computed but not used.
    const QString variableName = stored.isValid() ? stored.toString() : text.mid(1);
    const QString placeholderName = stored.isValid() ? stored.toString() : text.mid(text.lastIndexOf(QLatin1Char('$')));

    // Choosing the same trigger again must not reset the comparison and value. For variables and
    // placeholders it counts as the same just when the name matches too.
    if (trigger == condition->logicTrigger) {
        const bool otherVariable = trigger == LogicTriggerVariable && variableName != condition->variableName;
        const bool otherPlaceholder =
            trigger == LogicTriggerPlaceholder && placeholderName != condition->placeholderName;
        if (!otherVariable && !otherPlaceholder)
            return;
    }
    condition->logicTrigger = trigger;
    emit signalEdited();
    // A comparison chosen for the former trigger may not be in the list of the new one, so it goes
    // back to a fixed start value.
    condition->logicComparison = trigger == LogicTriggerTags ? LogicComparisonContain : LogicComparisonEqual;
    switch (trigger) {
    // 0 would lie below the limits numberSettings gives these two, which are 0.01 and 1, so they
    // start at 1.
    case LogicTriggerPlayerAspectRatio:
    case LogicTriggerZoom: condition->compareValue = QStringLiteral("1"); break;
    case LogicTriggerViewState:
    case LogicTriggerViewMode:
    case LogicTriggerProjection: break;
    case LogicTriggerTags:
    case LogicTriggerClonerTag:
    case LogicTriggerLanguage: condition->compareValue.clear(); break;
    case LogicTriggerPolyMode:
    case LogicTriggerBrowserTheme: condition->compareValue = QStringLiteral("0"); break;
    case LogicTriggerOs:
    case LogicTriggerBrowser: condition->compareValue = QStringLiteral("1"); break;
    case LogicTriggerSoundsPermitted: condition->compareValue = QStringLiteral("-1"); break;
    case LogicTriggerPlaceholder:
        condition->placeholderName = placeholderName;
        // The start value also decides the editor: "0.0" reads as a number and brings up the spin
        // box, whereas an empty text leads to the line edit.
        condition->compareValue = numericPlaceholder(placeholderName) ? QStringLiteral("0.0") : QString();
        break;
    case LogicTriggerVariable:
        if (const SkinVariable *variable = model->findVariable(variableName)) {
            condition->variableName = variable->name;
            if (variable->type == VariableTypeText)
                condition->compareValue.clear();
            else if (variable->type == VariableTypeNumber)
                condition->compareValue = QStringLiteral("0");
            else if (variable->type == VariableTypeBoolean)
                condition->compareValue = QStringLiteral("true");
        }
        break;
    // The rest start by class: LogicTriggerFullscreen gets "true", LogicTriggerNumColumns gets "0"
    // and LogicTriggerHost an empty text.
    default:
        switch (triggerClass(trigger)) {
        case TruthClass: condition->compareValue = QStringLiteral("true"); break;
        case TextClass: condition->compareValue.clear(); break;
        default: condition->compareValue = QStringLiteral("0"); break;
        }
        break;
    }
    update();
}

// Shared write-back for the spin box, line edit and value box. It does not ask who sent the signal
// but works out from the condition's trigger, and from numberEditor for numbers, which editor
// holds the value.
void LogicEditTable::slotValueEdited()
{
    const QSharedPointer<SkinModel2> model = skinModel.toStrongRef();
    SkinElementLogicCondition *condition = editCondition();
    if (!model || !condition) {
        // There is no condition to write to, but the flags are still cleared; otherwise
        // slotInsertPlaceholder would go on treating the spin box as open.
        spinBoxShown = false;
        numberEditor = false;
        return;
    }
    // A numeric condition may have been opened in either editor, see openValueEditor, so the flag
    // picks the one to read.
    auto numberValue = [this]() {
        return numberEditor ? LogicClipboard::numberText(valueSpinBox->value()) : valueLineEdit->text();
    };
    // The box shows translated words, so the comparison uses tr("true"), but what is stored are
    // the fixed English words that do not depend on the interface language.
    auto truthValue = [this]() {
        return valueBox->currentText() == tr("true") ? QStringLiteral("true") : QStringLiteral("false");
    };
    bool write = true;
    QString newValue;
    const SkinElementLogicTrigger trigger = condition->logicTrigger;
    switch (triggerClass(trigger)) {
    case NumberClass: newValue = numberValue(); break;
    case TruthClass: newValue = truthValue(); break;
    case TextClass: newValue = valueLineEdit->text(); break;
    case ChoiceClass: {
        // Invalid data means that no entry is current, so nothing is written. A QString is the
        // untouched text of an unlisted value and goes back as it is; an int from a listed entry
        // is stored as decimal text, so -1 becomes "-1".
        const QVariant data = valueBox->currentData();
        if (!data.isValid())
            write = false;
        else if (data.typeId() == QMetaType::QString)
            newValue = data.toString();
        else
            newValue = QString::number(data.toInt());
        break;
    }
    case OwnClass:
        switch (trigger) {
        case LogicTriggerTags:
        case LogicTriggerClonerTag: newValue = valueLineEdit->text(); break;
        case LogicTriggerLanguage: newValue = valueBox->currentText(); break;
        case LogicTriggerPlaceholder:
            newValue = numericPlaceholder(condition->placeholderName) ? numberValue() : valueLineEdit->text();
            break;
        case LogicTriggerVariable: {
            // A Hotspot variable or one the skin lacks has no editor: nothing to write.
            const SkinVariable *variable = model->findVariable(condition->variableName);
            if (variable && variable->type == VariableTypeText)
                newValue = valueLineEdit->text();
            else if (variable && variable->type == VariableTypeNumber)
                newValue = numberValue();
            else if (variable && variable->type == VariableTypeBoolean)
                newValue = truthValue();
            else
                write = false;
            break;
        }
        default: write = false; break;
        }
        break;
    }
    spinBoxShown = false;
    numberEditor = false;
    // Text equal to the stored value sends no signal, so leaving a line edit untouched does not
    // mark the skin as edited.
    if (write && newValue != condition->compareValue) {
        condition->compareValue = newValue;
        emit signalEdited();
        update();
    }
}

void LogicEditTable::slotComparisonEdited()
{
    SkinElementLogicCondition *condition = editCondition();
    // The index is -1 when the box is empty or opened with a comparison it does not offer. Reading
    // the data then would give 0 and overwrite the condition.
    if (!condition || comparisonBox->currentIndex() < 0)
        return;
    const auto comparison = SkinElementLogicComparison(comparisonBox->currentData().toInt());
    if (comparison == condition->logicComparison)
        return;
    condition->logicComparison = comparison;
    emit signalEdited();
    update();
}

void LogicEditTable::slotOperationEdited()
{
    SkinElementLogicCondition *condition = editCondition();
    if (!condition || operationBox->currentIndex() < 0)
        return;
    const auto op = SkinElementLogicOperator(operationBox->currentData().toInt());
    if (op == condition->logicOperator)
        return;
    condition->logicOperator = op;
    emit signalEdited();
    update();
}

// Puts a placeholder into the value being edited. Both text editors receive it, because which of
// them is open is not tested; a spin box cannot hold such a text and needs the extra steps below.
void LogicEditTable::slotInsertPlaceholder(QString placeholder)
{
    valueLineEdit->setText(placeholder);
    valueBox->setCurrentText(placeholder);
    if (spinBoxShown) {
        // numberEditor must be false before the spin box is hidden and slotValueEdited runs, so
        // that the value is read from the line edit, which now holds the placeholder. Otherwise
        // the old number would be stored.
        numberEditor = false;
        valueSpinBox->hide();
        slotValueEdited();
    }
}

// Offers copy and cut on a condition, and paste where the clipboard holds conditions. The empty
// strip just below the last row counts as well, so that conditions can be pasted into an empty
// table.
void LogicEditTable::showContextMenu(const QPoint &pos)
{
    const int line = pos.y() / rowHeight;
    const int row = line - 1;
    hoverRow = row;
    if (line <= 0 || row > rowCount)
        return;
    // A click outside the selection selects the clicked row alone. A click on a selected row keeps
    // the selection, so cut and copy then act on the whole of it.
    if (row < rowCount && !selectedRows.contains(row)) {
        selectedRows = { row };
        selectionAnchor = row;
        emit selectionChanged();
        update();
    }
    QMenu menu(this);
    QAction *copy = nullptr;
    QAction *cut = nullptr;
    QAction *paste = nullptr;
    if (row < rowCount) {
        copy = menu.addAction(QIcon(QStringLiteral(":/images/copy.png")), tr("Copy"));
        cut = menu.addAction(QIcon(QStringLiteral(":/images/cut.png")), tr("Cut"));
    }
    if (LogicClipboard::offers(QStringLiteral("conditions"))) {
        if (copy)
            menu.addSeparator();
        paste = menu.addAction(QIcon(QStringLiteral(":/images/paste.png")), tr("Paste"));
    }
    if (menu.actions().isEmpty())
        return;
    menuOpen = true;
    QAction *chosen = ZvModalSeam::execMenu(&menu, mapToGlobal(pos));
    menuOpen = false;
    setFocus();
    if (!chosen)
        return;
    // Actions that were not added are still null, but chosen is not null here, so they cannot
    // match by accident.
    if (chosen == copy)
        cutCopyConditions(false);
    else if (chosen == cut)
        cutCopyConditions(true);
    else if (chosen == paste)
        pasteConditions();
}

// Writes the selected conditions to the clipboard as children of a "conditions" element, the name
// pasteConditions asks for. They are saved in the order of selection, which need not be the order
// in the table.
void LogicEditTable::cutCopyConditions(bool cut)
{
    if (!expression)
        return;
    const int count = int(expression->conditions.size());
    QList<int> rows;
    // Drops indices that no longer exist and duplicates. A duplicate would save a condition twice
    // and, on cut, remove a second one that was not selected.
    for (int row : qAsConst(selectedRows)) {
        if (row >= 0 && row < count && !rows.contains(row))
            rows.append(row);
    }
    QDomDocument document;
    QDomElement root = document.createElement(QStringLiteral("conditions"));
    document.appendChild(root);
    {
        KlvConfigSkinElementLogicExpression node(root);
        for (int row : qAsConst(rows))
            expression->conditions.at(row)->saveCfg(node.addChildLogicCondition());
    }
    LogicClipboard::write(document);
    if (cut) {
        // Removes from the bottom up so that the remaining indices stay valid. With rows 1 and 3,
        // removing 1 first would move the other condition to 2, and index 3 would then miss it.
        std::sort(rows.begin(), rows.end(), std::greater<int>());
        for (int row : qAsConst(rows))
            expression->removeCondition(row);
        emit signalEdited();
    }
    selectedRows.clear();
    selectionAnchor = -1;
    rowCount = int(expression->conditions.size());
    updateTableHeight();
}

// Adds the conditions from the clipboard at the end of the expression, whichever row was clicked.
// Each is a new object loaded from its element, so later edits do not reach the one it was copied
// from.
void LogicEditTable::pasteConditions()
{
    const QDomDocument document = LogicClipboard::read(QStringLiteral("conditions"));
    if (document.isNull() || !expression)
        return;
    for (QDomNode child = document.documentElement().firstChild(); !child.isNull(); child = child.nextSibling()) {
        // Skips nodes such as white space or comments between the elements, which hold no
        // condition.
        if (!child.isElement())
            continue;
        KlvConfigSkinElementLogicCondition node(child);
        QSharedPointer<SkinElementLogicCondition> condition(new SkinElementLogicCondition(expression));
        condition->loadCfg(&node);
        expression->conditions.append(condition);
    }
    structureChanged();
}

// Moves the menu and the editors to the cells of the edited row, whether they are visible or not,
// so that an open editor follows when the table changes its size.
void LogicEditTable::placeEditors()
{
    // The columns are added at the end of the constructor, and columns.at(0) below must not run
    // before they exist.
    if (columns.size() < 4)
        return;
    // editRow may be negative as long as no cell is being edited; the editors then wait at row 0.
    const int row = qMax(0, editRow);
    triggerMenu->move(mapToGlobal(cellRect(row, 0).topLeft()));
    triggerMenu->setFixedWidth(columns.at(0)->width);
    comparisonBox->setGeometry(cellRect(row, 1));
    valueSpinBox->setGeometry(cellRect(row, 2));
    valueBox->setGeometry(cellRect(row, 2));
    valueLineEdit->setGeometry(cellRect(row, 2));
    operationBox->setGeometry(cellRect(row, 3));
}

// The base class handles the move first, so the arrow set here is what remains while a menu or
// editor is open.
void LogicEditTable::mouseMoveEvent(QMouseEvent *event)
{
    ZvEditTable::mouseMoveEvent(event);
    if (triggerMenu->isVisible() || comparisonBox->isVisible() || valueBox->isVisible() || valueSpinBox->isVisible() ||
        valueLineEdit->isVisible() || operationBox->isVisible())
        setCursor(Qt::ArrowCursor);
}

void LogicEditTable::resizeEvent(QResizeEvent *event)
{
    ZvEditTable::resizeEvent(event);
    placeEditors();
}
