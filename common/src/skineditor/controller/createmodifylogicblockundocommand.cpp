/*
 * Swaps a new logic block into an element's own logicBlocks list and, on undo, brings back the
 * block it displaced. The inherited apply() carries out both directions through entering() and
 * left(), which share m_replaced and m_replacedIndex to keep the displaced block and its place.
 */
#include "skineditor/controller/createmodifylogicblockundocommand.h"

#include "skin/logic/skinelementlogicblock.h"
#include "skin/model/skinmodel2.h"
#include "skin/skinelement.h"
#include "skineditor/controller/zvskineditorlog.h"

#include <QDebug>

CreateModifyLogicBlockUndoCommand::CreateModifyLogicBlockUndoCommand(SkinModel2SPtr document, SkinElementSPtr element,
                                                                     SkinElementLogicBlockSPtr newBlock,
                                                                     QUndoCommand *parent)
    : InsertIntoListUndoCommand(document,
                                element ? SkinListRef<SkinElementLogicBlock>(&element->logicBlocks)
                                        : SkinListRef<SkinElementLogicBlock>(),
                                newBlock, SkinUndoWarnings::Elements, parent)
    , m_element(element)
    , m_replaced(SkinElementLogicBlockSPtr(), false)
{
    log(Q_FUNC_INFO);
}

CreateModifyLogicBlockUndoCommand::~CreateModifyLogicBlockUndoCommand() = default;

// Without a block there is nothing to take back.
void CreateModifyLogicBlockUndoCommand::undo()
{
    if (entry())
        apply(false, Q_FUNC_INFO);
}

void CreateModifyLogicBlockUndoCommand::entering(SkinModel2 &)
{
    // The lookup must come before the new block is in the list, since both answer to the same
    // property. An index of -1 means nothing was displaced, and left() then restores nothing.
    m_replaced.reset(m_element->getLogicBlockForProperty(entry()->logicProperty));
    m_replacedIndex = m_list.indexOf(m_replaced.entry());
    if (m_replacedIndex >= 0)
        m_list.takeAt(m_replacedIndex, m_replaced);
}

void CreateModifyLogicBlockUndoCommand::left(SkinModel2 &)
{
    if (m_replacedIndex >= 0 && m_replaced.isOut())
        m_list.insert(m_replacedIndex, m_replaced);
}

void CreateModifyLogicBlockUndoCommand::log(const char *signature) const
{
    // Without a block the line shows LogicPropertyPosition, so that number alone does not prove a
    // block existed.
    qCDebug(zvSkinEditorLog) << "SkinUndoLog: " << signature
                             << " | Logic Property: " << int(entry() ? entry()->logicProperty : LogicPropertyPosition);
}
