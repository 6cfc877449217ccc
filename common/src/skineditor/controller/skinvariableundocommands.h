#pragma once

#include "skineditor/controller/skingenericundocommands.h"
#include "skineditor/controller/skinundotypes.h"

#include <QString>
#include <QUndoCommand>
#include <QWeakPointer>

class SkinVariable;

// Edits of the skin's variable list. The list owns the variables in it; a command owns the
// variable it holds outside the list and deletes it when it goes in that state.

class CreateVariableUndoCommand : public InsertIntoListUndoCommand<SkinVariable>
{
public:
    // Takes over variable.
    CreateVariableUndoCommand(SkinModel2SPtr document, SkinVariable *variable, QUndoCommand *parent = nullptr);
    void undo() override { apply(false, Q_FUNC_INFO); }
    void redo() override { apply(true, Q_FUNC_INFO); }

private:
    void log(const char *signature) const override;
    QString m_name;
};

// Swaps an edited copy for the variable (same place in the list); the variable's logic block
// follows whichever of the two is in the list. Consecutive changes of a Number variable's
// initial value merge.
class ModifyVariableUndoCommand
    : public MergingUndoCommand<ModifyVariableUndoCommand, ReplaceInListUndoCommand<SkinVariable>>
{
public:
    // Takes over modified.
    ModifyVariableUndoCommand(SkinModel2SPtr document, SkinVariable *variable, SkinVariable *modified,
                              QUndoCommand *parent = nullptr);
    void undo() override { apply(false, Q_FUNC_INFO); }
    void redo() override { apply(true, Q_FUNC_INFO); }

private:
    void replaced(SkinModel2 &document, SkinVariable *in) override;
    bool joins(const ModifyVariableUndoCommand &later) const override;
    void log(const char *signature) const override;
    QString m_name;
    // The edit changes the initial value and nothing else: only such edits merge.
    bool m_valueOnly = false;
};

// Undo puts the variable back at the index where the last redo found it.
class DeleteVariableUndoCommand : public RemoveFromListUndoCommand<SkinVariable>
{
public:
    DeleteVariableUndoCommand(SkinModel2SPtr document, SkinVariable *variable, QUndoCommand *parent = nullptr);
    void undo() override { apply(false, Q_FUNC_INFO); }
    void redo() override { apply(true, Q_FUNC_INFO); }

private:
    void log(const char *signature) const override;
    QString m_name;
};

// Moves the variable at the from index so that it ends at the to index.
class RearrangeVariableUndoCommand : public MoveIndexInListUndoCommand<SkinVariable>
{
public:
    RearrangeVariableUndoCommand(SkinModel2SPtr document, int oldIndex, int newIndex, QUndoCommand *parent = nullptr);
    void undo() override { apply(false, Q_FUNC_INFO); }
    void redo() override { apply(true, Q_FUNC_INFO); }

private:
    void log(const char *signature) const override;
};
