/*
 * Declares eight undo commands, four for an element's actions and the same four for its modifiers:
 * create, modify, rearrange and delete. Each derives from the generic list command for its
 * operation and forwards undo() and redo() to the shared apply() with a direction flag. The
 * classes add the element they work on and their own debug line.
 */
#pragma once

#include "skineditor/controller/skingenericundocommands.h"
#include "skineditor/controller/skinlistundotypes.h"
#include "skineditor/controller/skinundotypes.h"

// Names are enough here, as this header uses the two types just as template arguments and through
// shared pointers.
class SkinElementAction;
class SkinElementModifier;

// Edits of one element's action list and modifier list. Items are found by identity; an item
// taken out stays alive in its command, and the command keeps the element alive. The action
// commands regenerate the element warnings (an action may name an element or variable that does
// not exist); the modifier commands and the re-ordering of actions do not.

class CreateActionUndoCommand : public InsertIntoListUndoCommand<SkinElementAction>
{
public:
    // A command given a parent becomes that command's child in Qt: the parent owns it, and it must
    // not be pushed on the stack itself.
    CreateActionUndoCommand(SkinModel2SPtr document, SkinElementSPtr element, SkinElementActionSPtr action,
                            QUndoCommand *parent = nullptr);
    // Q_FUNC_INFO expands where it is written, so passing it from here makes the debug line name
    // this class's undo() and not the shared apply().
    void undo() override { apply(false, Q_FUNC_INFO); }
    void redo() override { apply(true, Q_FUNC_INFO); }

private:
    void log(const char *signature) const override;
    // The base class refers to a list inside this element, so the element must live as long as the
    // command.
    SkinElementSPtr m_element;
};

// Puts the new action in place of the one at index (taken when the command is built).
class ModifyActionUndoCommand : public ReplaceInListUndoCommand<SkinElementAction>
{
public:
    // An index outside the list yields a null original action, not an out-of-range access.
    ModifyActionUndoCommand(SkinModel2SPtr document, SkinElementSPtr element, SkinElementActionSPtr modifiedAction,
                            int originalActionIndex, QUndoCommand *parent = nullptr);
    void undo() override { apply(false, Q_FUNC_INFO); }
    void redo() override { apply(true, Q_FUNC_INFO); }

private:
    void log(const char *signature) const override;
    SkinElementSPtr m_element;
};

// Moves an action within its list; the action object and the list's length stay the same.
class RearrangeActionUndoCommand : public MoveItemInListUndoCommand<SkinElementAction>
{
public:
    RearrangeActionUndoCommand(SkinModel2SPtr document, SkinElementSPtr element, SkinElementActionSPtr action,
                               int newIndex, QUndoCommand *parent = nullptr);
    void undo() override { apply(false, Q_FUNC_INFO); }
    void redo() override { apply(true, Q_FUNC_INFO); }

private:
    void log(const char *signature) const override;
    SkinElementSPtr m_element;
};

// Undo returns the very object that was removed. Other commands on the stack that hold this action
// by pointer can therefore still find it.
class DeleteActionUndoCommand : public RemoveFromListUndoCommand<SkinElementAction>
{
public:
    DeleteActionUndoCommand(SkinModel2SPtr document, SkinElementSPtr element, SkinElementActionSPtr action,
                            QUndoCommand *parent = nullptr);
    void undo() override { apply(false, Q_FUNC_INFO); }
    void redo() override { apply(true, Q_FUNC_INFO); }

private:
    void log(const char *signature) const override;
    SkinElementSPtr m_element;
};

class CreateModifierUndoCommand : public InsertIntoListUndoCommand<SkinElementModifier>
{
public:
    CreateModifierUndoCommand(SkinModel2SPtr document, SkinElementSPtr element, SkinElementModifierSPtr modifier,
                              QUndoCommand *parent = nullptr);
    void undo() override { apply(false, Q_FUNC_INFO); }
    void redo() override { apply(true, Q_FUNC_INFO); }

private:
    void log(const char *signature) const override;
    SkinElementSPtr m_element;
};

class ModifyModifierUndoCommand : public ReplaceInListUndoCommand<SkinElementModifier>
{
public:
    // The new modifier comes before the original. Both have the same type, so swapped arguments
    // would compile and reverse the edit.
    ModifyModifierUndoCommand(SkinModel2SPtr document, SkinElementSPtr element,
                              SkinElementModifierSPtr modifiedModifier, SkinElementModifierSPtr originalModifier,
                              QUndoCommand *parent = nullptr);
    void undo() override { apply(false, Q_FUNC_INFO); }
    void redo() override { apply(true, Q_FUNC_INFO); }

private:
    void log(const char *signature) const override;
    SkinElementSPtr m_element;
};

// Order is the only thing changed here, so undo needs a position and no copy of the modifier.
class RearrangeModifierUndoCommand : public MoveItemInListUndoCommand<SkinElementModifier>
{
public:
    RearrangeModifierUndoCommand(SkinModel2SPtr document, SkinElementSPtr element, SkinElementModifierSPtr modifier,
                                 int newIndex, QUndoCommand *parent = nullptr);
    void undo() override { apply(false, Q_FUNC_INFO); }
    void redo() override { apply(true, Q_FUNC_INFO); }

private:
    void log(const char *signature) const override;
    SkinElementSPtr m_element;
};

// The counterpart of the create command: here redo takes the modifier out and undo puts it back.
class DeleteModifierUndoCommand : public RemoveFromListUndoCommand<SkinElementModifier>
{
public:
    DeleteModifierUndoCommand(SkinModel2SPtr document, SkinElementSPtr element, SkinElementModifierSPtr modifier,
                              QUndoCommand *parent = nullptr);
    void undo() override { apply(false, Q_FUNC_INFO); }
    void redo() override { apply(true, Q_FUNC_INFO); }

private:
    void log(const char *signature) const override;
    SkinElementSPtr m_element;
};
