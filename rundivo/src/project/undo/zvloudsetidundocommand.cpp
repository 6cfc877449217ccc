#include "project/undo/zvloudsetidundocommand.h"

#include "project/model/zvobjectproject.h"

ZvloudSetIdUndoCommand::ZvloudSetIdUndoCommand(ZvObjectProjectSPtr project, QString id, QString accountId)
    : m_project(project)
    , m_id(id)
    , m_accountId(accountId)
{
    if (project) {
        m_oldId = project->zvloudId();
        m_oldAccountId = project->zvloudAccountId();
    }
}

ZvloudSetIdUndoCommand::~ZvloudSetIdUndoCommand() = default;

void ZvloudSetIdUndoCommand::redo()
{
    if (const ZvObjectProjectSPtr project = m_project.toStrongRef())
        project->setZvloudId(m_id, m_accountId);
}

void ZvloudSetIdUndoCommand::undo()
{
    if (const ZvObjectProjectSPtr project = m_project.toStrongRef())
        project->setZvloudId(m_oldId, m_oldAccountId);
}
