#include "skineditor/controller/skinvariableundocommands.h"

#include "skin/logic/skinelementlogicblock.h"
#include "skin/model/skinmodel2.h"
#include "skin/resources/skinvariable.h"
#include "skineditor/controller/zvskineditorlog.h"

#include <QDebug>

namespace {

SkinListRef<SkinVariable> variablesOf(const SkinModel2SPtr &document)
{
    return document ? SkinListRef<SkinVariable>(&document->variables) : SkinListRef<SkinVariable>();
}

} // namespace

// Create

CreateVariableUndoCommand::CreateVariableUndoCommand(SkinModel2SPtr document, SkinVariable *variable,
                                                     QUndoCommand *parent)
    : InsertIntoListUndoCommand(document, variablesOf(document), variable, SkinUndoWarnings::ElementsAndVariables,
                                parent)
    , m_name(variable ? variable->name : QString())
{
    log(Q_FUNC_INFO);
}

void CreateVariableUndoCommand::log(const char *signature) const
{
    qCDebug(zvSkinEditorLog) << "SkinUndoLog: " << signature << " | Variable Name: " << m_name;
}

// Modify

namespace {

bool onlyValueDiffers(const SkinVariable *variable, const SkinVariable *modified)
{
    return variable && modified && variable->initValue != modified->initValue && variable->name == modified->name &&
           variable->type == modified->type && variable->description == modified->description &&
           variable->propertyType == modified->propertyType && variable->expose == modified->expose &&
           variable->logicBlock == modified->logicBlock;
}

} // namespace

// The merge id is the new variable's type, kept: the stack asks for it when the variable may be gone.
ModifyVariableUndoCommand::ModifyVariableUndoCommand(SkinModel2SPtr document, SkinVariable *variable,
                                                     SkinVariable *modified, QUndoCommand *parent)
    : MergingUndoCommand(modified ? int(modified->type) : -1, document, variablesOf(document), modified, variable,
                         SkinUndoWarnings::ElementsAndVariables, parent)
    , m_name(variable ? variable->name : QString())
    , m_valueOnly(onlyValueDiffers(variable, modified))
{
    log(Q_FUNC_INFO);
}

// The copy shares the block; its owner is whichever variable is listed.
void ModifyVariableUndoCommand::replaced(SkinModel2 &, SkinVariable *in)
{
    SkinVariable *old = m_oldEntry.entry();
    if (old->logicBlock)
        old->logicBlock->variable = in;
}

// A rename, or any other change, next to a value change stays a step of its own. The later
// command keeps the intermediate copy (its old variable) and deletes it when the stack drops it.
bool ModifyVariableUndoCommand::joins(const ModifyVariableUndoCommand &later) const
{
    return m_newEntry.entry()->type == VariableTypeNumber && m_valueOnly && later.m_valueOnly;
}

void ModifyVariableUndoCommand::log(const char *signature) const
{
    qCDebug(zvSkinEditorLog) << "SkinUndoLog: " << signature << " | Variable Name: " << m_name;
}

// Delete

DeleteVariableUndoCommand::DeleteVariableUndoCommand(SkinModel2SPtr document, SkinVariable *variable,
                                                     QUndoCommand *parent)
    : RemoveFromListUndoCommand(document, variablesOf(document), variable, SkinUndoWarnings::ElementsAndVariables,
                                parent)
    , m_name(variable ? variable->name : QString())
{
    log(Q_FUNC_INFO);
}

void DeleteVariableUndoCommand::log(const char *signature) const
{
    qCDebug(zvSkinEditorLog) << "SkinUndoLog: " << signature << " | Variable Name: " << m_name;
}

// Rearrange

RearrangeVariableUndoCommand::RearrangeVariableUndoCommand(SkinModel2SPtr document, int oldIndex, int newIndex,
                                                           QUndoCommand *parent)
    : MoveIndexInListUndoCommand(document, variablesOf(document), oldIndex, newIndex, SkinUndoWarnings::None, parent)
{
    log(Q_FUNC_INFO);
}

void RearrangeVariableUndoCommand::log(const char *signature) const
{
    qCDebug(zvSkinEditorLog) << "SkinUndoLog: " << signature << " | Old Index: " << m_oldIndex
                             << " | New Index: " << m_newIndex;
}
