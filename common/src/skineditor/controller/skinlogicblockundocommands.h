#pragma once

#include "config/zvlogicvocabulary.h"
#include "skineditor/controller/skinundotypes.h"

#include <QUndoCommand>
#include <QWeakPointer>

class SkinVariable;

// Removes an element's logic block for one property; undo puts the same block back where it stood.
class DeleteLogicBlockUndoCommand : public QUndoCommand
{
public:
    DeleteLogicBlockUndoCommand(SkinModel2SPtr document, SkinElementSPtr element, SkinElementLogicProperty property,
                                QUndoCommand *parent = nullptr);
    void undo() override;
    void redo() override;

private:
    void log(const char *signature) const;
    QWeakPointer<SkinModel2> m_document;
    SkinElementSPtr m_element;
    SkinElementLogicProperty m_property;
    SkinElementLogicBlockSPtr m_removedBlock;
    int m_removedIndex = -1;
};

// Gives a variable a logic block (creating or replacing); undo gives back the block it had. The
// variable belongs to the skin's list or to a variable command, never to this one.
class CreateModifyVariableLogicBlockUndoCommand : public QUndoCommand
{
public:
    CreateModifyVariableLogicBlockUndoCommand(SkinModel2SPtr document, SkinVariable *variable,
                                              SkinElementLogicBlockSPtr block, QUndoCommand *parent = nullptr);
    void undo() override;
    void redo() override;

private:
    QWeakPointer<SkinModel2> m_document;
    SkinVariable *m_variable;
    SkinElementLogicBlockSPtr m_newBlock;
    SkinElementLogicBlockSPtr m_previousBlock;
};

class DeleteVariableLogicBlockUndoCommand : public QUndoCommand
{
public:
    DeleteVariableLogicBlockUndoCommand(SkinModel2SPtr document, SkinVariable *variable,
                                        QUndoCommand *parent = nullptr);
    void undo() override;
    void redo() override;

private:
    QWeakPointer<SkinModel2> m_document;
    SkinVariable *m_variable;
    SkinElementLogicBlockSPtr m_removedBlock;
};
