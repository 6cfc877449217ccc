#include "skineditor/controller/createmodifylogicblockundocommand.h"

#include "skin/logic/skinelementlogicblock.h"
#include "skin/model/skinmodel2.h"
#include "skin/skinelement.h"
#include "skineditor/controller/zvskineditorlog.h"

#include <QDebug>

CreateModifyLogicBlockUndoCommand::CreateModifyLogicBlockUndoCommand(SkinModel2SPtr document, SkinElementSPtr element,
                                                                     SkinElementLogicBlockSPtr newBlock,
                                                                     QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_document(document)
    , m_element(element)
    , m_newBlock(newBlock)
{
    qCDebug(zvSkinEditorLog) << "SkinUndoLog: " << Q_FUNC_INFO << " | Logic Property: "
                             << int(m_newBlock ? m_newBlock->logicProperty : LogicPropertyPosition);
}

CreateModifyLogicBlockUndoCommand::~CreateModifyLogicBlockUndoCommand() = default;

void CreateModifyLogicBlockUndoCommand::redo()
{
    SkinModel2SPtr document = m_document.toStrongRef();
    if (!document || !m_element || !m_newBlock)
        return;
    m_replacedBlock = m_element->getLogicBlockForProperty(m_newBlock->logicProperty);
    m_replacedIndex = -1;
    if (m_replacedBlock) {
        m_replacedIndex = m_element->logicBlocks.indexOf(m_replacedBlock);
        m_element->logicBlocks.removeAt(m_replacedIndex);
    }
    m_element->logicBlocks.append(m_newBlock);
    document->generateElementWarnings();
    document->update();
    qCDebug(zvSkinEditorLog) << "SkinUndoLog: " << Q_FUNC_INFO
                             << " | Logic Property: " << int(m_newBlock->logicProperty);
}

void CreateModifyLogicBlockUndoCommand::undo()
{
    SkinModel2SPtr document = m_document.toStrongRef();
    if (!document || !m_element || !m_newBlock)
        return;
    const int at = m_element->logicBlocks.lastIndexOf(m_newBlock);
    if (at >= 0)
        m_element->logicBlocks.removeAt(at);
    if (m_replacedBlock) {
        const int index = m_replacedIndex;
        if (index >= 0 && index <= m_element->logicBlocks.size())
            m_element->logicBlocks.insert(index, m_replacedBlock);
        else
            m_element->logicBlocks.append(m_replacedBlock);
    }
    document->generateElementWarnings();
    document->update();
    qCDebug(zvSkinEditorLog) << "SkinUndoLog: " << Q_FUNC_INFO
                             << " | Logic Property: " << int(m_newBlock->logicProperty);
}
