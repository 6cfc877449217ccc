#pragma once

#include "config/zvlogicvocabulary.h"
#include "skineditor/controller/skingenericundocommands.h"
#include "skineditor/controller/skinundotypes.h"

class SkinElementLogicBlock;
class SkinVariable;

// Removes an element's logic block for one property; undo puts the same block back where it stood.
// Each redo looks the block up again.
class DeleteLogicBlockUndoCommand : public RemoveFromListUndoCommand<SkinElementLogicBlock>
{
public:
    DeleteLogicBlockUndoCommand(SkinModel2SPtr document, SkinElementSPtr element, SkinElementLogicProperty property,
                                QUndoCommand *parent = nullptr);
    void undo() override { apply(false, Q_FUNC_INFO); }
    void redo() override;

private:
    void log(const char *signature) const override;
    SkinElementSPtr m_element;
    SkinElementLogicProperty m_property;
};

// Gives a variable a logic block (creating or replacing); undo gives back the block it had. The
// variable belongs to the skin's list or to a variable command, never to this one.
class CreateModifyVariableLogicBlockUndoCommand : public SetValueUndoCommand<SkinVariable, SkinElementLogicBlockSPtr>
{
public:
    CreateModifyVariableLogicBlockUndoCommand(SkinModel2SPtr document, SkinVariable *variable,
                                              SkinElementLogicBlockSPtr block, QUndoCommand *parent = nullptr);
    void undo() override { apply(false, Q_FUNC_INFO); }
    void redo() override { apply(true, Q_FUNC_INFO); }

private:
    void log(const char *signature) const override;
};

class DeleteVariableLogicBlockUndoCommand : public SetValueUndoCommand<SkinVariable, SkinElementLogicBlockSPtr>
{
public:
    DeleteVariableLogicBlockUndoCommand(SkinModel2SPtr document, SkinVariable *variable,
                                        QUndoCommand *parent = nullptr);
    void undo() override { apply(false, Q_FUNC_INFO); }
    void redo() override { apply(true, Q_FUNC_INFO); }

private:
    void log(const char *signature) const override;
};
