#include "skineditor/controller/skinvariableundocommands.h"

#include "skin/logic/skinelementlogicblock.h"
#include "skin/model/skinmodel2.h"
#include "skin/resources/skinvariable.h"
#include "skineditor/controller/zvskineditorlog.h"

#include <QDebug>

namespace {

void warningsAndUpdate(SkinModel2 &document)
{
    document.generateElementWarnings();
    document.generateVariableWarnings();
    document.update();
}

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

ModifyVariableUndoCommand::ModifyVariableUndoCommand(SkinModel2SPtr document, SkinVariable *variable,
                                                     SkinVariable *modified, QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_document(document)
    , m_oldVariable(variable)
    , m_newVariable(modified)
    , m_mergeId(modified ? int(modified->type) : -1)
    , m_name(variable ? variable->name : QString())
    , m_valueOnly(variable && modified && variable->initValue != modified->initValue &&
                  variable->name == modified->name && variable->type == modified->type &&
                  variable->description == modified->description && variable->propertyType == modified->propertyType &&
                  variable->expose == modified->expose && variable->logicBlock == modified->logicBlock)
{
    qCDebug(zvSkinEditorLog) << "SkinUndoLog: " << Q_FUNC_INFO << " | Variable Name: " << m_name;
}

ModifyVariableUndoCommand::~ModifyVariableUndoCommand()
{
    if (m_applied)
        delete m_oldVariable;
    else
        delete m_newVariable;
}

void ModifyVariableUndoCommand::undo()
{
    if (m_applied && swap(m_newVariable, m_oldVariable, Q_FUNC_INFO))
        m_applied = false;
}

void ModifyVariableUndoCommand::redo()
{
    if (!m_applied && m_newVariable && swap(m_oldVariable, m_newVariable, Q_FUNC_INFO))
        m_applied = true;
}

bool ModifyVariableUndoCommand::swap(SkinVariable *out, SkinVariable *in, const char *signature)
{
    SkinModel2SPtr document = m_document.toStrongRef();
    if (!document)
        return false;
    const int index = document->variables.indexOf(out);
    if (index >= 0) {
        document->variables[index] = in;
        // The copy shares the block; its owner is whichever variable is listed.
        if (m_oldVariable && m_oldVariable->logicBlock)
            m_oldVariable->logicBlock->variable = in;
    }
    warningsAndUpdate(*document);
    qCDebug(zvSkinEditorLog) << "SkinUndoLog: " << signature << " | Variable Name: " << m_name;
    return index >= 0;
}

int ModifyVariableUndoCommand::id() const { return m_mergeId; }

bool ModifyVariableUndoCommand::mergeWith(const QUndoCommand *other)
{
    const auto *later = dynamic_cast<const ModifyVariableUndoCommand *>(other);
    if (!later || !m_newVariable || !later->m_newVariable || !m_applied || !later->m_applied)
        return false;
    if (m_newVariable->type != VariableTypeNumber || later->m_oldVariable != m_newVariable)
        return false;
    // A rename, or any other change, next to a value change stays a step of its own.
    if (!m_valueOnly || !later->m_valueOnly)
        return false;
    // The later command keeps the intermediate copy (its old variable) and deletes it when the
    // stack drops it right after this.
    m_newVariable = later->m_newVariable;
    m_mergeId = later->m_mergeId;
    return true;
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
