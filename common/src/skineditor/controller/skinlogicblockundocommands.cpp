#include "skineditor/controller/skinlogicblockundocommands.h"

#include "skin/logic/skinelementlogicblock.h"
#include "skin/model/skinmodel2.h"
#include "skin/resources/skinvariable.h"
#include "skin/skinelement.h"
#include "skineditor/controller/zvskineditorlog.h"

#include <QDebug>

DeleteLogicBlockUndoCommand::DeleteLogicBlockUndoCommand(SkinModel2SPtr document, SkinElementSPtr element,
                                                         SkinElementLogicProperty property, QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_document(document)
    , m_element(element)
    , m_property(property)
{
    log(Q_FUNC_INFO);
}

void DeleteLogicBlockUndoCommand::undo()
{
    SkinModel2SPtr document = m_document.toStrongRef();
    if (!document || !m_element)
        return;
    if (m_removedBlock) {
        m_element->logicBlocks.insert(qBound(0, m_removedIndex, int(m_element->logicBlocks.size())), m_removedBlock);
        m_removedBlock.reset();
    }
    document->generateElementWarnings();
    document->update();
    log(Q_FUNC_INFO);
}

void DeleteLogicBlockUndoCommand::redo()
{
    SkinModel2SPtr document = m_document.toStrongRef();
    if (!document || !m_element)
        return;
    if (!m_removedBlock) {
        m_removedBlock = m_element->getLogicBlockForProperty(m_property);
        m_removedIndex = m_element->logicBlocks.indexOf(m_removedBlock);
        if (m_removedIndex >= 0)
            m_element->logicBlocks.removeAt(m_removedIndex);
        else
            m_removedBlock.reset();
    }
    document->generateElementWarnings();
    document->update();
    log(Q_FUNC_INFO);
}

void DeleteLogicBlockUndoCommand::log(const char *signature) const
{
    qCDebug(zvSkinEditorLog) << "SkinUndoLog: " << signature << " | Logic Property: " << int(m_property);
}

CreateModifyVariableLogicBlockUndoCommand::CreateModifyVariableLogicBlockUndoCommand(SkinModel2SPtr document,
                                                                                     SkinVariable *variable,
                                                                                     SkinElementLogicBlockSPtr block,
                                                                                     QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_document(document)
    , m_variable(variable)
    , m_newBlock(block)
{
    qCDebug(zvSkinEditorLog) << "SkinUndoLog: " << Q_FUNC_INFO;
}

void CreateModifyVariableLogicBlockUndoCommand::undo()
{
    SkinModel2SPtr document = m_document.toStrongRef();
    if (!document || !m_variable)
        return;
    m_variable->logicBlock = m_previousBlock;
    m_previousBlock.reset();
    document->generateVariableWarnings();
    document->update();
    qCDebug(zvSkinEditorLog) << "SkinUndoLog: " << Q_FUNC_INFO;
}

void CreateModifyVariableLogicBlockUndoCommand::redo()
{
    SkinModel2SPtr document = m_document.toStrongRef();
    if (!document || !m_variable)
        return;
    m_previousBlock = m_variable->logicBlock;
    m_variable->logicBlock = m_newBlock;
    document->generateVariableWarnings();
    document->update();
    qCDebug(zvSkinEditorLog) << "SkinUndoLog: " << Q_FUNC_INFO;
}

DeleteVariableLogicBlockUndoCommand::DeleteVariableLogicBlockUndoCommand(SkinModel2SPtr document,
                                                                         SkinVariable *variable, QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_document(document)
    , m_variable(variable)
    , m_removedBlock(variable ? variable->logicBlock : SkinElementLogicBlockSPtr())
{
    qCDebug(zvSkinEditorLog) << "SkinUndoLog: " << Q_FUNC_INFO;
}

void DeleteVariableLogicBlockUndoCommand::undo()
{
    SkinModel2SPtr document = m_document.toStrongRef();
    if (!document || !m_variable)
        return;
    m_variable->logicBlock = m_removedBlock;
    document->generateVariableWarnings();
    document->update();
    qCDebug(zvSkinEditorLog) << "SkinUndoLog: " << Q_FUNC_INFO;
}

void DeleteVariableLogicBlockUndoCommand::redo()
{
    SkinModel2SPtr document = m_document.toStrongRef();
    if (!document || !m_variable)
        return;
    m_removedBlock = m_variable->logicBlock;
    m_variable->logicBlock.reset();
    document->generateVariableWarnings();
    document->update();
    qCDebug(zvSkinEditorLog) << "SkinUndoLog: " << Q_FUNC_INFO;
}
