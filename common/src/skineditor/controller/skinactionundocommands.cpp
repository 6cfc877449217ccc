/*
 * Binds the generic list commands to the actions and modifiers of a single element. Each
 * constructor turns the element into a reference to one of its lists, hands that to its base class
 * together with the item, and then stores the element and writes a debug line. The base classes
 * carry out the edits, so what differs here is the list chosen, the kind of warnings requested and
 * the text logged. The helpers accept a null element or item, which lets the constructors and log
 * methods use them without checks of their own.
 */
#include "skineditor/controller/skinactionundocommands.h"

#include "skin/actions/skinelementaction.h"
#include "skin/actions/skinelementmodifier.h"
#include "skin/model/skinmodel2.h"
#include "skin/skinelement.h"
#include "skineditor/controller/zvskineditorlog.h"

#include <QDebug>

namespace {

// A null element logs as an empty id.
QString idOf(const SkinElementSPtr &element) { return element ? element->id : QString(); }

// Taking the list as a pointer to member lets one template serve both lists. The reference is
// built from the address of the element's own list, not from a copy, so edits made through it land
// in the element.
template <typename T> SkinListRef<T> listOf(const SkinElementSPtr &element, QList<QSharedPointer<T>> SkinElement::*list)
{
    // Without an element the reference is default-constructed and points at no list.
    return element ? SkinListRef<T>(&(element.data()->*list)) : SkinListRef<T>();
}

SkinListRef<SkinElementAction> actionsOf(const SkinElementSPtr &element)
{
    return listOf(element, &SkinElement::actions);
}

SkinListRef<SkinElementModifier> modifiersOf(const SkinElementSPtr &element)
{
    return listOf(element, &SkinElement::modifiers);
}

// Turns an index into the action itself and yields null when there is none, because QList::at()
// requires a valid index. With three actions, 2 gives the last one, while 3 and -1 give null.
SkinElementActionSPtr actionAt(const SkinElementSPtr &element, int index)
{
    if (element && index >= 0 && index < element->actions.size())
        return element->actions.at(index);
    return {};
}

// A missing action is reported as ActionTypeNone, so the log methods can pass on whatever the base
// class holds.
int actionType(const SkinElementAction *action) { return int(action ? action->actionType : ActionTypeNone); }

int modifierType(const SkinElementModifier *modifier) { return int(modifier ? modifier->type : ModifierTypeNone); }

} // namespace

// Actions

CreateActionUndoCommand::CreateActionUndoCommand(SkinModel2SPtr document, SkinElementSPtr element,
                                                 SkinElementActionSPtr action, QUndoCommand *parent)
    : InsertIntoListUndoCommand(document, actionsOf(element), action, SkinUndoWarnings::Elements, parent)
    , m_element(element)
{
    // Logging waits for the constructor body because log() reads m_element, which is initialised
    // after the base class.
    log(Q_FUNC_INFO);
}

void CreateActionUndoCommand::log(const char *signature) const
{
    qCDebug(zvSkinEditorLog) << "SkinUndoLog: " << signature << " | Element Id: " << idOf(m_element)
                             << " | Action Type: " << actionType(m_entry.entry());
}

ModifyActionUndoCommand::ModifyActionUndoCommand(SkinModel2SPtr document, SkinElementSPtr element,
                                                 SkinElementActionSPtr modifiedAction, int originalActionIndex,
                                                 QUndoCommand *parent)
    : ReplaceInListUndoCommand(document, actionsOf(element), modifiedAction, actionAt(element, originalActionIndex),
                               SkinUndoWarnings::Elements, parent)
    , m_element(element)
{
    // The index was resolved to an action in the initialiser above, so a later change in the
    // list's order does not alter which action this command replaces.
    log(Q_FUNC_INFO);
}

void ModifyActionUndoCommand::log(const char *signature) const
{
    qCDebug(zvSkinEditorLog) << "SkinUndoLog: " << signature << " | Element Id: " << idOf(m_element);
}

RearrangeActionUndoCommand::RearrangeActionUndoCommand(SkinModel2SPtr document, SkinElementSPtr element,
                                                       SkinElementActionSPtr action, int newIndex, QUndoCommand *parent)
    : MoveItemInListUndoCommand(document, actionsOf(element), action, newIndex, SkinUndoWarnings::None, parent)
    , m_element(element)
{
    // The action is identified by its pointer and the destination by an index, so the caller needs
    // no old index.
    log(Q_FUNC_INFO);
}

void RearrangeActionUndoCommand::log(const char *signature) const
{
    // Both indexes are held by the base class; this class adds just the element's id to the line.
    qCDebug(zvSkinEditorLog) << "SkinUndoLog: " << signature << " | Element Id: " << idOf(m_element)
                             << "| Old Index: " << m_oldIndex << " | New Index: " << m_newIndex;
}

DeleteActionUndoCommand::DeleteActionUndoCommand(SkinModel2SPtr document, SkinElementSPtr element,
                                                 SkinElementActionSPtr action, QUndoCommand *parent)
    : RemoveFromListUndoCommand(document, actionsOf(element), action, SkinUndoWarnings::Elements, parent)
    , m_element(element)
{
    log(Q_FUNC_INFO);
}

void DeleteActionUndoCommand::log(const char *signature) const
{
    // The type is read from the entry kept by the command, so it can be logged even when the
    // action is no longer in the element's list.
    qCDebug(zvSkinEditorLog) << "SkinUndoLog: " << signature << " | Element Id: " << idOf(m_element)
                             << "| Action Type: " << actionType(m_entry.entry());
}

// Modifiers

CreateModifierUndoCommand::CreateModifierUndoCommand(SkinModel2SPtr document, SkinElementSPtr element,
                                                     SkinElementModifierSPtr modifier, QUndoCommand *parent)
    : InsertIntoListUndoCommand(document, modifiersOf(element), modifier, SkinUndoWarnings::None, parent)
    , m_element(element)
{
    // Unlike the creation of an action, this asks for no warnings, and the other modifier commands
    // do the same.
    log(Q_FUNC_INFO);
}

void CreateModifierUndoCommand::log(const char *signature) const
{
    qCDebug(zvSkinEditorLog) << "SkinUndoLog: " << signature << " | Element Id: " << idOf(m_element)
                             << "| Type: " << modifierType(m_entry.entry());
}

ModifyModifierUndoCommand::ModifyModifierUndoCommand(SkinModel2SPtr document, SkinElementSPtr element,
                                                     SkinElementModifierSPtr modifiedModifier,
                                                     SkinElementModifierSPtr originalModifier, QUndoCommand *parent)
    : ReplaceInListUndoCommand(document, modifiersOf(element), modifiedModifier, originalModifier,
                               SkinUndoWarnings::None, parent)
    , m_element(element)
{
    // The original arrives as a pointer here, whereas the action counterpart looks it up by index.
    // It has to be the object in the list, since an equal copy would not match by identity.
    log(Q_FUNC_INFO);
}

void ModifyModifierUndoCommand::log(const char *signature) const
{
    // Names the element alone; neither the old nor the new modifier is described.
    qCDebug(zvSkinEditorLog) << "SkinUndoLog: " << signature << " | Element Id: " << idOf(m_element);
}

RearrangeModifierUndoCommand::RearrangeModifierUndoCommand(SkinModel2SPtr document, SkinElementSPtr element,
                                                           SkinElementModifierSPtr modifier, int newIndex,
                                                           QUndoCommand *parent)
    : MoveItemInListUndoCommand(document, modifiersOf(element), modifier, newIndex, SkinUndoWarnings::None, parent)
    , m_element(element)
{
    // Order of construction matters as in the other commands: the list reference is taken from the
    // parameter, because m_element is not yet set when the base class is built.
    log(Q_FUNC_INFO);
}

void RearrangeModifierUndoCommand::log(const char *signature) const
{
    qCDebug(zvSkinEditorLog) << "SkinUndoLog: " << signature << " | Element Id: " << idOf(m_element)
                             << " | Old Index: " << m_oldIndex << " | New Index: " << m_newIndex;
}

DeleteModifierUndoCommand::DeleteModifierUndoCommand(SkinModel2SPtr document, SkinElementSPtr element,
                                                     SkinElementModifierSPtr modifier, QUndoCommand *parent)
    : RemoveFromListUndoCommand(document, modifiersOf(element), modifier, SkinUndoWarnings::None, parent)
    , m_element(element)
{
    // The shared pointer passed to the base class lets undo put the same modifier object back
    // instead of a copy.
    log(Q_FUNC_INFO);
}

void DeleteModifierUndoCommand::log(const char *signature) const
{
    // Goes through modifierType(), so a null entry logs as ModifierTypeNone.
    qCDebug(zvSkinEditorLog) << "SkinUndoLog: " << signature << " | Element Id: " << idOf(m_element)
                             << " | Type: " << modifierType(m_entry.entry());
}
