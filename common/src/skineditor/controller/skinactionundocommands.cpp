#include "skineditor/controller/skinactionundocommands.h"

#include "skin/actions/skinelementaction.h"
#include "skin/actions/skinelementmodifier.h"
#include "skin/model/skinmodel2.h"
#include "skin/skinelement.h"
#include "skineditor/controller/zvskineditorlog.h"

#include <QDebug>

namespace {

QString idOf(const SkinElementSPtr &element) { return element ? element->id : QString(); }

template <typename P> void replaceItem(QList<P> &list, const P &from, const P &to)
{
    const int index = list.indexOf(from);
    if (index >= 0)
        list[index] = to;
}

// newIndex counts positions of the list before the item is taken out.
template <typename P> void moveItem(QList<P> &list, const P &item, int oldIndex, int newIndex)
{
    if (oldIndex < 0 || list.indexOf(item) != oldIndex)
        return;
    list.removeAt(oldIndex);
    const int placed = oldIndex < newIndex ? newIndex - 1 : newIndex;
    list.insert(qBound(0, placed, int(list.size())), item);
}

template <typename P> void moveItemBack(QList<P> &list, const P &item, int oldIndex)
{
    const int at = list.indexOf(item);
    if (oldIndex < 0 || at < 0)
        return;
    list.removeAt(at);
    list.insert(qBound(0, oldIndex, int(list.size())), item);
}

// Takes the item out; index tells where it stood.
template <typename P> bool removeItem(QList<P> &list, const P &item, int &index)
{
    const int at = list.indexOf(item);
    if (at < 0)
        return false;
    index = at;
    list.removeAt(at);
    return true;
}

template <typename P> void insertItem(QList<P> &list, const P &item, int index)
{
    list.insert(qBound(0, index, int(list.size())), item);
}

} // namespace

// Actions

CreateActionUndoCommand::CreateActionUndoCommand(SkinModel2SPtr document, SkinElementSPtr element,
                                                 SkinElementActionSPtr action, QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_document(document)
    , m_element(element)
    , m_action(action)
{
    log(Q_FUNC_INFO);
}

void CreateActionUndoCommand::undo()
{
    SkinModel2SPtr document = m_document.toStrongRef();
    if (!document || !m_element)
        return;
    m_element->actions.removeOne(m_action);
    document->generateElementWarnings();
    document->update();
    log(Q_FUNC_INFO);
}

void CreateActionUndoCommand::redo()
{
    SkinModel2SPtr document = m_document.toStrongRef();
    if (!document || !m_element || !m_action)
        return;
    if (!m_element->actions.contains(m_action))
        m_element->actions.append(m_action);
    document->generateElementWarnings();
    document->update();
    log(Q_FUNC_INFO);
}

void CreateActionUndoCommand::log(const char *signature) const
{
    qCDebug(zvSkinEditorLog) << "SkinUndoLog: " << signature << " | Element Id: " << idOf(m_element)
                             << " | Action Type: " << int(m_action ? m_action->actionType : ActionTypeNone);
}

ModifyActionUndoCommand::ModifyActionUndoCommand(SkinModel2SPtr document, SkinElementSPtr element,
                                                 SkinElementActionSPtr modifiedAction, int originalActionIndex,
                                                 QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_document(document)
    , m_element(element)
    , m_newAction(modifiedAction)
{
    if (m_element && originalActionIndex >= 0 && originalActionIndex < m_element->actions.size())
        m_oldAction = m_element->actions.at(originalActionIndex);
    log(Q_FUNC_INFO);
}

void ModifyActionUndoCommand::undo()
{
    SkinModel2SPtr document = m_document.toStrongRef();
    if (!document || !m_element)
        return;
    if (m_oldAction)
        replaceItem(m_element->actions, m_newAction, m_oldAction);
    document->generateElementWarnings();
    document->update();
    log(Q_FUNC_INFO);
}

void ModifyActionUndoCommand::redo()
{
    SkinModel2SPtr document = m_document.toStrongRef();
    if (!document || !m_element)
        return;
    if (m_oldAction && m_newAction)
        replaceItem(m_element->actions, m_oldAction, m_newAction);
    document->generateElementWarnings();
    document->update();
    log(Q_FUNC_INFO);
}

void ModifyActionUndoCommand::log(const char *signature) const
{
    qCDebug(zvSkinEditorLog) << "SkinUndoLog: " << signature << " | Element Id: " << idOf(m_element);
}

RearrangeActionUndoCommand::RearrangeActionUndoCommand(SkinModel2SPtr document, SkinElementSPtr element,
                                                       SkinElementActionSPtr action, int newIndex, QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_document(document)
    , m_element(element)
    , m_action(action)
    , m_oldIndex(element ? int(element->actions.indexOf(action)) : -1)
    , m_newIndex(newIndex)
{
    log(Q_FUNC_INFO);
}

void RearrangeActionUndoCommand::undo()
{
    SkinModel2SPtr document = m_document.toStrongRef();
    if (!document || !m_element)
        return;
    moveItemBack(m_element->actions, m_action, m_oldIndex);
    document->update();
    log(Q_FUNC_INFO);
}

void RearrangeActionUndoCommand::redo()
{
    SkinModel2SPtr document = m_document.toStrongRef();
    if (!document || !m_element)
        return;
    moveItem(m_element->actions, m_action, m_oldIndex, m_newIndex);
    document->update();
    log(Q_FUNC_INFO);
}

void RearrangeActionUndoCommand::log(const char *signature) const
{
    qCDebug(zvSkinEditorLog) << "SkinUndoLog: " << signature << " | Element Id: " << idOf(m_element)
                             << "| Old Index: " << m_oldIndex << " | New Index: " << m_newIndex;
}

DeleteActionUndoCommand::DeleteActionUndoCommand(SkinModel2SPtr document, SkinElementSPtr element,
                                                 SkinElementActionSPtr action, QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_document(document)
    , m_element(element)
    , m_action(action)
{
    log(Q_FUNC_INFO);
}

void DeleteActionUndoCommand::undo()
{
    SkinModel2SPtr document = m_document.toStrongRef();
    if (!document || !m_element)
        return;
    if (m_removed) {
        insertItem(m_element->actions, m_action, m_index);
        m_removed = false;
    }
    document->generateElementWarnings();
    document->update();
    log(Q_FUNC_INFO);
}

void DeleteActionUndoCommand::redo()
{
    SkinModel2SPtr document = m_document.toStrongRef();
    if (!document || !m_element)
        return;
    if (!m_removed)
        m_removed = removeItem(m_element->actions, m_action, m_index);
    document->generateElementWarnings();
    document->update();
    log(Q_FUNC_INFO);
}

void DeleteActionUndoCommand::log(const char *signature) const
{
    qCDebug(zvSkinEditorLog) << "SkinUndoLog: " << signature << " | Element Id: " << idOf(m_element)
                             << "| Action Type: " << int(m_action ? m_action->actionType : ActionTypeNone);
}

// Modifiers

CreateModifierUndoCommand::CreateModifierUndoCommand(SkinModel2SPtr document, SkinElementSPtr element,
                                                     SkinElementModifierSPtr modifier, QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_document(document)
    , m_element(element)
    , m_modifier(modifier)
{
    log(Q_FUNC_INFO);
}

void CreateModifierUndoCommand::undo()
{
    SkinModel2SPtr document = m_document.toStrongRef();
    if (!document || !m_element)
        return;
    m_element->modifiers.removeOne(m_modifier);
    document->update();
    log(Q_FUNC_INFO);
}

void CreateModifierUndoCommand::redo()
{
    SkinModel2SPtr document = m_document.toStrongRef();
    if (!document || !m_element || !m_modifier)
        return;
    if (!m_element->modifiers.contains(m_modifier))
        m_element->modifiers.append(m_modifier);
    document->update();
    log(Q_FUNC_INFO);
}

void CreateModifierUndoCommand::log(const char *signature) const
{
    qCDebug(zvSkinEditorLog) << "SkinUndoLog: " << signature << " | Element Id: " << idOf(m_element)
                             << "| Type: " << int(m_modifier ? m_modifier->type : ModifierTypeNone);
}

ModifyModifierUndoCommand::ModifyModifierUndoCommand(SkinModel2SPtr document, SkinElementSPtr element,
                                                     SkinElementModifierSPtr modifiedModifier,
                                                     SkinElementModifierSPtr originalModifier, QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_document(document)
    , m_element(element)
    , m_newModifier(modifiedModifier)
    , m_oldModifier(originalModifier)
{
    log(Q_FUNC_INFO);
}

void ModifyModifierUndoCommand::undo()
{
    SkinModel2SPtr document = m_document.toStrongRef();
    if (!document || !m_element)
        return;
    if (m_oldModifier)
        replaceItem(m_element->modifiers, m_newModifier, m_oldModifier);
    document->update();
    log(Q_FUNC_INFO);
}

void ModifyModifierUndoCommand::redo()
{
    SkinModel2SPtr document = m_document.toStrongRef();
    if (!document || !m_element)
        return;
    if (m_newModifier)
        replaceItem(m_element->modifiers, m_oldModifier, m_newModifier);
    document->update();
    log(Q_FUNC_INFO);
}

void ModifyModifierUndoCommand::log(const char *signature) const
{
    qCDebug(zvSkinEditorLog) << "SkinUndoLog: " << signature << " | Element Id: " << idOf(m_element);
}

RearrangeModifierUndoCommand::RearrangeModifierUndoCommand(SkinModel2SPtr document, SkinElementSPtr element,
                                                           SkinElementModifierSPtr modifier, int newIndex,
                                                           QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_document(document)
    , m_element(element)
    , m_modifier(modifier)
    , m_oldIndex(element ? int(element->modifiers.indexOf(modifier)) : -1)
    , m_newIndex(newIndex)
{
    log(Q_FUNC_INFO);
}

void RearrangeModifierUndoCommand::undo()
{
    SkinModel2SPtr document = m_document.toStrongRef();
    if (!document || !m_element)
        return;
    moveItemBack(m_element->modifiers, m_modifier, m_oldIndex);
    document->update();
    log(Q_FUNC_INFO);
}

void RearrangeModifierUndoCommand::redo()
{
    SkinModel2SPtr document = m_document.toStrongRef();
    if (!document || !m_element)
        return;
    moveItem(m_element->modifiers, m_modifier, m_oldIndex, m_newIndex);
    document->update();
    log(Q_FUNC_INFO);
}

void RearrangeModifierUndoCommand::log(const char *signature) const
{
    qCDebug(zvSkinEditorLog) << "SkinUndoLog: " << signature << " | Element Id: " << idOf(m_element)
                             << " | Old Index: " << m_oldIndex << " | New Index: " << m_newIndex;
}

DeleteModifierUndoCommand::DeleteModifierUndoCommand(SkinModel2SPtr document, SkinElementSPtr element,
                                                     SkinElementModifierSPtr modifier, QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_document(document)
    , m_element(element)
    , m_modifier(modifier)
{
    log(Q_FUNC_INFO);
}

void DeleteModifierUndoCommand::undo()
{
    SkinModel2SPtr document = m_document.toStrongRef();
    if (!document || !m_element)
        return;
    if (m_removed) {
        insertItem(m_element->modifiers, m_modifier, m_index);
        m_removed = false;
    }
    document->update();
    log(Q_FUNC_INFO);
}

void DeleteModifierUndoCommand::redo()
{
    SkinModel2SPtr document = m_document.toStrongRef();
    if (!document || !m_element)
        return;
    if (!m_removed)
        m_removed = removeItem(m_element->modifiers, m_modifier, m_index);
    document->update();
    log(Q_FUNC_INFO);
}

void DeleteModifierUndoCommand::log(const char *signature) const
{
    qCDebug(zvSkinEditorLog) << "SkinUndoLog: " << signature << " | Element Id: " << idOf(m_element)
                             << " | Type: " << int(m_modifier ? m_modifier->type : ModifierTypeNone);
}
