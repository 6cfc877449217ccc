/*
 * Presents one element's actions as rows of four text columns and turns edits, drops and row
 * commands into signals; the action list itself is only read here. setElement stores the element
 * and slotUpdateEditTable recounts its rows, after which the cell, icon and drag methods fetch
 * each action through actionAt. The dialog's commits end in slotSendCommitAction, which chooses
 * create, modify or delete from editRow, while insertElement sets editRow and the macro flags
 * around the dialog. The model is held weakly, so methods that need it lock it first and give up
 * when it is gone.
 */
#include "skineditor/tables/actionstable.h"

#include "commonwidgets/zvmodalseam.h"
#include "config/zvelementvocabulary.h"
#include "config/zvvariablevocabulary.h"
#include "imagehelpers/zvimagehelpers.h"
#include "skin/actions/skinelementaction.h"
#include "skin/logic/skinelementlogiccondition.h"
#include "skin/logic/skinelementlogicexpression.h"
#include "skin/model/skinmodel2.h"
#include "skin/resources/skinvariable.h"
#include "skin/skinelement.h"
#include "skineditor/editors/actions/actioneditor.h"
#include "skineditor/tables/skinpropertiestexts.h"
#include "skineditor/windowbase/zvskineditorwindowbase.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPointer>

namespace {

// The drag handlers compare these names exactly, so a drag source must use the same strings for
// its payload to be taken.
const QString elementFormat = QStringLiteral("kalvero/skinelement");
const QString soundFormat = QStringLiteral("kalvero/skinsound");

bool isSelfAlias(const QString &text)
{
    // Exact, case-sensitive match: "$Self" or a trailing blank would count as an ordinary element
    // id.
    return text == QLatin1String("$self") || text == QLatin1String("$(self)") || text == QLatin1String("_self");
}

bool isParentAlias(const QString &text)
{
    return text == QLatin1String("$parent") || text == QLatin1String("$(parent)") || text == QLatin1String("_parent");
}

} // namespace

ActionsTable::ActionsTable(QSharedPointer<SkinModel2> model, ZvSkinEditorWindowBase *window)
    : EditTable(model, window)
    , actionsModel(model)
    , actionsWindow(window)
{
    itemName = QStringLiteral("Action");
    // The order of these calls fixes the column numbers 0 to 3 that getValueForRowColumn,
    // getIconForRowColumn and highlightElement test for.
    addColumn(tr("Source"), 100);
    addColumn(tr("Action"), 100);
    addColumn(tr("Parameters"), 100);
    addColumn(tr("Target"), 100);
    warningPixmap = zvHiDPIPixmap(this, QStringLiteral(":/images/warning.png"), QSize(14, 14), false);
    setAcceptDrops(true);
    updateTableHeight();
}

void ActionsTable::setElement(SkinElementSPtr newElement)
{
    // Selected rows are plain indexes and would point at unrelated actions of another element, so
    // they are dropped on a change. Setting the same element again keeps the selection and only
    // refreshes.
    if (newElement != element) {
        element = newElement;
        selectedRows.clear();
        selectionAnchor = -1;
    }
    slotUpdateEditTable();
}

void ActionsTable::slotUpdateEditTable()
{
    EditTable::slotUpdateEditTable();
    // rowCount is a copy of the list size and goes stale when the list changes, until this slot
    // runs again. With no element the table has no rows.
    rowCount = element ? int(element->actions.size()) : 0;
    // Rows that went with the refresh are no longer selected.
    selectedRows.erase(
        std::remove_if(selectedRows.begin(), selectedRows.end(), [this](int r) { return r >= rowCount; }),
        selectedRows.end());
    updateTableHeight();
}

QList<SkinElementActionSPtr> ActionsTable::getSelectedActions() const
{
    QList<SkinElementActionSPtr> actions;
    for (int row : selectedRows) {
        // A selected row that the list no longer has yields null and is left out, so the result
        // can be shorter than the selection.
        if (const SkinElementActionSPtr action = actionAt(row))
            actions.append(action);
    }
    return actions;
}

SkinElementActionSPtr ActionsTable::actionAt(int row) const
{
    // Checks the live list and not rowCount, so a row that has vanished since the last refresh
    // gives null instead of an out-of-range access. The -1 from dropRow is caught here too.
    if (!element || row < 0 || row >= element->actions.size())
        return SkinElementActionSPtr();
    return element->actions.at(row);
}

QString ActionsTable::getValueForRowColumn(int row, int column)
{
    const QSharedPointer<SkinModel2> model = actionsModel.toStrongRef();
    if (!model || row < 0 || row >= rowCount || column > 3)
        return QString();
    const SkinElementActionSPtr action = actionAt(row);
    if (!action)
        return QString();
    switch (column) {
    case 0: {
        // A star directly after the source name tells that the action has filters. With a filter
        // and a changed variable called "x", the cell reads as the source name followed by "* /
        // x".
        const QString filter = action->filterExpressions.isEmpty() ? QString() : QStringLiteral("*");
        const QString variable = action->actionSource == ActionSourceVariableChanged
                                     ? QStringLiteral(" / %1").arg(action->actionVariableName)
                                     : QString();
        return actionSourceName.value(action->actionSource) + filter + variable;
    }
    case 1: return actionTypeName.value(action->actionType);
    case 2: {
        QString text = action->actionValue;
        // For this type the value holds an operation number as text: "2" shows the name of
        // operation 2. Text that is no number, the empty string included, shows the name of
        // operation 0.
        if (action->actionType == ActionTypeSetVariableValue) {
            bool ok = false;
            int operation = action->actionValue.toInt(&ok);
            if (!ok)
                operation = 0;
            text = variableOperationName.value(SkinVariableOperation(operation));
        }
        if (!action->actionValue2.isEmpty()) {
            QString second = action->actionValue2;
            // The target is looked up as a variable for every action type; when it names none, the
            // result is null and the boolean case below is skipped.
            const SkinVariable *variable = model->findVariable(action->actionTarget);
            bool ok = false;
            const int number = second.toInt(&ok);
            if (variable && variable->type == VariableTypeBoolean &&
                (second == QLatin1String("true") || second == QLatin1String("false"))) {
                second = second == QLatin1String("true") ? tr("true") : tr("false");
            } else if (action->actionType == ActionTypeMoveHome && ok && number >= 0 &&
                       number < animationTimingFunctionName.size()) {
                // Only an index inside the name table is replaced by its name. A value such as
                // "-1" or "abc" stays in the cell as stored.
                second = animationTimingFunctionName.value(AnimationTimingFunction(number));
            }
            text += QStringLiteral(" / ") + second;
        }
        return text;
    }
    case 3: return model->getActionTargetString(action);
    default: return QString();
    }
}

QPixmap *ActionsTable::getIconForRowColumn(int row, int column, Qt::Alignment &alignment, QString &toolTip)
{
    const QSharedPointer<SkinModel2> model = actionsModel.toStrongRef();
    // The row must pass both the cached count and the live list, as the two can differ between a
    // change and the next refresh.
    const SkinElementActionSPtr action = row < rowCount ? actionAt(row) : SkinElementActionSPtr();
    if (!model || !action)
        return nullptr;
    alignment = Qt::AlignRight;
    if (column == 3) {
        if (model->isActionTargetValid(action))
            return nullptr;
        toolTip = action->actionType == ActionTypeSetVariableValue
                      ? tr("This action uses an invalid variable.")
                      : tr("The target element of this action is invalid.");
        // The pointer refers to a member of this table, so the caller must neither delete it nor
        // keep it beyond the table's life.
        return &warningPixmap;
    }
    if (column != 0)
        return nullptr;
    // This check comes before the filters, so when both the source variable and a filter variable
    // are missing, the tooltip speaks of the source variable.
    if (action->actionSource == ActionSourceVariableChanged && !model->findVariable(action->actionVariableName)) {
        toolTip = tr("This action uses an invalid variable.");
        return &warningPixmap;
    }
    // The first condition with an unknown variable decides. A condition whose variable name is
    // still empty raises no warning.
    for (const QSharedPointer<SkinElementLogicExpression> &expression : std::as_const(action->filterExpressions)) {
        for (const QSharedPointer<SkinElementLogicCondition> &condition : std::as_const(expression->conditions)) {
            if (condition->logicTrigger == LogicTriggerVariable && !condition->variableName.isEmpty() &&
                !model->findVariable(condition->variableName)) {
                toolTip = tr("This action has an action filter with an invalid variable.");
                return &warningPixmap;
            }
        }
    }
    return nullptr;
}

void ActionsTable::openEditor(int row)
{
    if (!element)
        return;
    // The dialog runs its own event loop, in which the editor could be destroyed. The QPointer
    // then turns null and the delete below does nothing.
    QPointer<ActionEditor> editor = new ActionEditor(row, this, actionsWindow);
    if (actionsWindow)
        connect(editor, &QDialog::finished, actionsWindow, &QWidget::raise);
    // Connected before the dialog starts, so a commit made while it is open reaches the slot while
    // insertElement's editRow and flags still hold.
    connect(editor, &ActionEditor::signalCommitAction, this, &ActionsTable::slotSendCommitAction);
    ZvModalSeam::exec(editor);
    delete editor;
    activateWindow();
}

void ActionsTable::slotSendCommitAction(SkinElementActionSPtr commitAction)
{
    if (!element || !commitAction)
        return;
    const int n = int(element->actions.size());
    // An editRow inside the list means an existing action, anything else a new one. With three
    // actions, editRow 1 modifies the second and editRow 3 creates. Once that creation has brought
    // the list to four, a further commit with editRow 3 modifies the new action instead of adding
    // another.
    const int e = editRow;
    if (commitAction->actionSource != ActionSourceNone && commitAction->actionType != ActionTypeNone) {
        if (e >= 0 && e < n) {
            emit signalModifyAction(element, commitAction, e);
        } else {
            // The macro opens on the first creation only, and m_macroOpen tells insertElement that
            // it has one to close. A dialog left without a commit thus leaves no empty undo step.
            if (m_inserting && !m_macroOpen) {
                m_macroOpen = true;
                emit signalBeginUndoMacro(tr("Create Action"));
            }
            emit signalCreateAction(element, commitAction);
        }
    } else if (e >= 0 && e < n) {
        // Committing an existing action without a source or a type removes it; for a new row the
        // same commit does nothing.
        emit signalDeleteAction(element, element->actions.at(e));
    }
}

void ActionsTable::insertElement(int row)
{
    if (!element)
        return;
    // Keeps the element the insertion started on, since setElement could replace the current one
    // while the dialog is open.
    const SkinElementSPtr shown = element;
    const int n = int(shown->actions.size());
    // One past the last index, which sends the first commit down the create path.
    editRow = n;
    m_inserting = true;
    m_macroOpen = false;
    openEditor(rowCount);
    m_inserting = false;
    // A creation is taken to append, so the new action is the last one and moves to the requested
    // row: with three actions and row 1, it goes from index 3 to 1. If nothing was created, the
    // size is unchanged and nothing moves.
    if (shown->actions.size() > n)
        emit signalRearrangeAction(shown, shown->actions.last(), row);
    // Closed only after the move, so that creating and moving are undone together.
    if (m_macroOpen) {
        m_macroOpen = false;
        emit signalEndUndoMacro();
    }
    // Back to a value outside every list, so no row counts as being edited.
    editRow = -1;
}

void ActionsTable::deleteElement(int row)
{
    if (const SkinElementActionSPtr action = actionAt(row))
        emit signalDeleteAction(element, action);
}

void ActionsTable::rearrangeElement(int from, int to)
{
    // The target index is passed on unchecked; only the source row is tested here.
    if (const SkinElementActionSPtr action = actionAt(from))
        emit signalRearrangeAction(element, action, to);
}

void ActionsTable::highlightElement(int row, int column)
{
    const QSharedPointer<SkinModel2> model = actionsModel.toStrongRef();
    if (!model)
        return;
    // Only the target column highlights. Moving to another column clears the highlight left by an
    // earlier cell.
    if (column != 3) {
        model->setTargetHighlightElement(SkinElementSPtr());
        return;
    }
    // Works on the text the target cell displays, so aliases must be turned into a real id before
    // the search.
    QString text = getValueForRowColumn(row, 3);
    bool found = !text.isEmpty();
    if (isSelfAlias(text)) {
        found = !element.isNull();
        text = found ? element->id : QString();
    } else if (isParentAlias(text)) {
        // The parent is a weak reference; an element without a living parent ends with no target.
        const SkinElementSPtr parent = element ? element->parent.toStrongRef() : SkinElementSPtr();
        found = !parent.isNull();
        text = found ? parent->id : QString();
    }
    SkinElementSPtr target;
    if (found && !text.isEmpty() && model->root)
        target = model->root->findElement(text, false);
    // A null target is passed on as well, which removes an old highlight when the id is empty or
    // not found.
    model->setTargetHighlightElement(target);
}

int ActionsTable::dropRow(const QPointF &position) const
{
    // The header takes up the first row height, hence the offset of one. With a row height of 20
    // and three rows, y 45 gives 2 and so row 1, y 10 falls on the header and gives -1, and y 85
    // gives 4, which is past the last row.
    const int i = qRound(position.y()) / rowHeight;
    if (i < 1 || i > rowCount)
        return -1;
    return i - 1;
}

void ActionsTable::dragEnterEvent(QDragEnterEvent *event)
{
    const QMimeData *mime = event->mimeData();
    // Entry is decided by format alone, because Qt sends move events only after an accepted enter.
    // Whether the row under the pointer fits is left to dragMoveEvent.
    if (mime && (mime->hasFormat(elementFormat) || mime->hasFormat(soundFormat))) {
        event->setDropAction(Qt::LinkAction);
        event->accept();
    }
}

void ActionsTable::dragMoveEvent(QDragMoveEvent *event)
{
    const QMimeData *mime = event->mimeData();
    const SkinElementActionSPtr action = actionAt(dropRow(event->position()));
    // The kind of payload must match what the row's action type can target; a sound over an action
    // that takes only elements is refused.
    if (mime && action &&
        ((SkinPropertyTexts::hasActionElementTarget(action->actionType) && mime->hasFormat(elementFormat)) ||
         (SkinPropertyTexts::hasActionSoundTarget(action->actionType) && mime->hasFormat(soundFormat)))) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void ActionsTable::dropEvent(QDropEvent *event)
{
    const QMimeData *mime = event->mimeData();
    const int row = dropRow(event->position());
    // Holding the shared pointer keeps this action alive through the signals below, even if a
    // receiver replaces it in the list.
    const SkinElementActionSPtr action = actionAt(row);
    if (!mime || !action) {
        event->ignore();
        return;
    }
    bool taken = false;
    const auto retarget = [&](const QString &format) {
        // The stored action stays untouched and a changed copy travels with the signal. The
        // element is set again after the assignment, which copies the other action's fields over
        // those from the constructor.
        SkinElementActionSPtr copy(new SkinElementAction(element));
        *copy = *action;
        copy->element = element;
        copy->actionTarget = QString::fromUtf8(mime->data(format));
        taken = true;
        emit signalModifyAction(element, copy, row);
    };
    if (SkinPropertyTexts::hasActionElementTarget(action->actionType) && mime->hasFormat(elementFormat))
        retarget(elementFormat);
    if (SkinPropertyTexts::hasActionSoundTarget(action->actionType) && mime->hasFormat(soundFormat))
        retarget(soundFormat);
    if (taken)
        event->acceptProposedAction();
    else
        event->ignore();
}
