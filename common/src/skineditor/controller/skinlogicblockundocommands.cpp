/*
 * Undo commands that take a logic block out of an element's list, or set and clear the one a
 * variable holds. The element command edits the list through RemoveFromListUndoCommand, and the
 * two variable commands hand SetValueUndoCommand a member pointer and a new value. What remains
 * here is construction, the lookup before a redo, and logging.
 */
#include "skineditor/controller/skinlogicblockundocommands.h"

#include "skin/logic/skinelementlogicblock.h"
#include "skin/model/skinmodel2.h"
#include "skin/resources/skinvariable.h"
#include "skin/skinelement.h"
#include "skineditor/controller/zvskineditorlog.h"

#include <QDebug>

// Without an element the list reference is null, so its size is 0 and no index is valid. The entry
// starts as a null pointer because redo looks the block up.
DeleteLogicBlockUndoCommand::DeleteLogicBlockUndoCommand(SkinModel2SPtr document, SkinElementSPtr element,
                                                         SkinElementLogicProperty property, QUndoCommand *parent)
    : RemoveFromListUndoCommand(document,
                                element ? SkinListRef<SkinElementLogicBlock>(&element->logicBlocks)
                                        : SkinListRef<SkinElementLogicBlock>(),
                                SkinElementLogicBlockSPtr(), SkinUndoWarnings::Elements, parent)
    , m_element(element)
    , m_property(property)
{
    log(Q_FUNC_INFO);
}

void DeleteLogicBlockUndoCommand::redo()
{
    // A block that is out belongs to the hold and must keep its pointer. Otherwise the lookup runs
    // again, so the block the element has for the property now is the one removed.
    if (!m_entry.isOut() && m_element)
        m_entry.reset(m_element->getLogicBlockForProperty(m_property));
    apply(true, Q_FUNC_INFO);
}

void DeleteLogicBlockUndoCommand::log(const char *signature) const
{
    qCDebug(zvSkinEditorLog) << "SkinUndoLog: " << signature << " | Logic Property: " << int(m_property);
}

CreateModifyVariableLogicBlockUndoCommand::CreateModifyVariableLogicBlockUndoCommand(SkinModel2SPtr document,
                                                                                     SkinVariable *variable,
                                                                                     SkinElementLogicBlockSPtr block,
                                                                                     QUndoCommand *parent)
    : SetValueUndoCommand(document, variable, &SkinVariable::logicBlock, block, SkinUndoWarnings::Variables, parent)
{
    log(Q_FUNC_INFO);
}

void CreateModifyVariableLogicBlockUndoCommand::log(const char *signature) const
{
    qCDebug(zvSkinEditorLog) << "SkinUndoLog: " << signature;
}

// The null block passed as the new value is what clears the variable's block.
DeleteVariableLogicBlockUndoCommand::DeleteVariableLogicBlockUndoCommand(SkinModel2SPtr document,
                                                                         SkinVariable *variable, QUndoCommand *parent)
    : SetValueUndoCommand(document, variable, &SkinVariable::logicBlock, SkinElementLogicBlockSPtr(),
                          SkinUndoWarnings::Variables, parent)
{
    log(Q_FUNC_INFO);
}

void DeleteVariableLogicBlockUndoCommand::log(const char *signature) const
{
    qCDebug(zvSkinEditorLog) << "SkinUndoLog: " << signature;
}
