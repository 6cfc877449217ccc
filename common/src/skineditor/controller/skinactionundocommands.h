#pragma once

#include "skineditor/controller/skinlistundotypes.h"
#include "skineditor/controller/skinundotypes.h"

#include <QUndoCommand>
#include <QWeakPointer>

// Edits of one element's action list and modifier list. Items are found by identity; an item
// taken out stays alive in its command. The action commands regenerate the element warnings
// (an action may name an element or variable that does not exist); the modifier commands and
// the re-ordering of actions do not.

class CreateActionUndoCommand : public QUndoCommand
{
public:
    CreateActionUndoCommand(SkinModel2SPtr document, SkinElementSPtr element, SkinElementActionSPtr action,
                            QUndoCommand *parent = nullptr);
    void undo() override;
    void redo() override;

private:
    void log(const char *signature) const;
    QWeakPointer<SkinModel2> m_document;
    SkinElementSPtr m_element;
    SkinElementActionSPtr m_action;
};

// Puts the new action in place of the one at index (taken when the command is built).
class ModifyActionUndoCommand : public QUndoCommand
{
public:
    ModifyActionUndoCommand(SkinModel2SPtr document, SkinElementSPtr element, SkinElementActionSPtr modifiedAction,
                            int originalActionIndex, QUndoCommand *parent = nullptr);
    void undo() override;
    void redo() override;

private:
    void log(const char *signature) const;
    QWeakPointer<SkinModel2> m_document;
    SkinElementSPtr m_element;
    SkinElementActionSPtr m_newAction;
    SkinElementActionSPtr m_oldAction;
};

// newIndex counts positions before the move: the action lands before the one that stood there,
// and an index at or past the end appends it.
class RearrangeActionUndoCommand : public QUndoCommand
{
public:
    RearrangeActionUndoCommand(SkinModel2SPtr document, SkinElementSPtr element, SkinElementActionSPtr action,
                               int newIndex, QUndoCommand *parent = nullptr);
    void undo() override;
    void redo() override;

private:
    void log(const char *signature) const;
    QWeakPointer<SkinModel2> m_document;
    SkinElementSPtr m_element;
    SkinElementActionSPtr m_action;
    int m_oldIndex;
    int m_newIndex;
};

class DeleteActionUndoCommand : public QUndoCommand
{
public:
    DeleteActionUndoCommand(SkinModel2SPtr document, SkinElementSPtr element, SkinElementActionSPtr action,
                            QUndoCommand *parent = nullptr);
    void undo() override;
    void redo() override;
    // Where the last redo found the action.
    int recordedIndex() const { return m_index; }

private:
    void log(const char *signature) const;
    QWeakPointer<SkinModel2> m_document;
    SkinElementSPtr m_element;
    SkinElementActionSPtr m_action;
    int m_index = -1;
    bool m_removed = false;
};

class CreateModifierUndoCommand : public QUndoCommand
{
public:
    CreateModifierUndoCommand(SkinModel2SPtr document, SkinElementSPtr element, SkinElementModifierSPtr modifier,
                              QUndoCommand *parent = nullptr);
    void undo() override;
    void redo() override;

private:
    void log(const char *signature) const;
    QWeakPointer<SkinModel2> m_document;
    SkinElementSPtr m_element;
    SkinElementModifierSPtr m_modifier;
};

class ModifyModifierUndoCommand : public QUndoCommand
{
public:
    ModifyModifierUndoCommand(SkinModel2SPtr document, SkinElementSPtr element,
                              SkinElementModifierSPtr modifiedModifier, SkinElementModifierSPtr originalModifier,
                              QUndoCommand *parent = nullptr);
    void undo() override;
    void redo() override;

private:
    void log(const char *signature) const;
    QWeakPointer<SkinModel2> m_document;
    SkinElementSPtr m_element;
    SkinElementModifierSPtr m_newModifier;
    SkinElementModifierSPtr m_oldModifier;
};

class RearrangeModifierUndoCommand : public QUndoCommand
{
public:
    RearrangeModifierUndoCommand(SkinModel2SPtr document, SkinElementSPtr element, SkinElementModifierSPtr modifier,
                                 int newIndex, QUndoCommand *parent = nullptr);
    void undo() override;
    void redo() override;

private:
    void log(const char *signature) const;
    QWeakPointer<SkinModel2> m_document;
    SkinElementSPtr m_element;
    SkinElementModifierSPtr m_modifier;
    int m_oldIndex;
    int m_newIndex;
};

class DeleteModifierUndoCommand : public QUndoCommand
{
public:
    DeleteModifierUndoCommand(SkinModel2SPtr document, SkinElementSPtr element, SkinElementModifierSPtr modifier,
                              QUndoCommand *parent = nullptr);
    void undo() override;
    void redo() override;
    int recordedIndex() const { return m_index; }

private:
    void log(const char *signature) const;
    QWeakPointer<SkinModel2> m_document;
    SkinElementSPtr m_element;
    SkinElementModifierSPtr m_modifier;
    int m_index = -1;
    bool m_removed = false;
};
