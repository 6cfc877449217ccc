/*
 * Replaces the project's user-data texts with those of the edited record on redo and of the former
 * record on undo. The former record is built from the project in the constructor, so the command
 * has to exist before the texts change.
 */
#include "project/undo/modifyuserdataundocommand.h"

#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectuserdata.h"
#include "project/model/zvobjectproject.h"
#include "project/undo/zvuserdata.h"

ModifyUserdataUndoCommand::ModifyUserdataUndoCommand(ZvObjectProjectSPtr project, ZvUserdata *userdata,
                                                     QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_project(project)
    , m_new(userdata)
    , m_old(new ZvUserdata(project))
{
}

ModifyUserdataUndoCommand::~ModifyUserdataUndoCommand()
{
    delete m_new;
    delete m_old;
}

void ModifyUserdataUndoCommand::apply(const ZvUserdata &userdata)
{
    // Once the project or its config is gone, undo and redo do nothing and send no signal.
    const ZvObjectProjectSPtr project = m_project.toStrongRef();
    if (!project || !project->config)
        return;
    RdvConfigObjectUserdata *node = project->config->userdata;
    node->setTitle(userdata.title);
    node->setDescription(userdata.description);
    node->setAuthor(userdata.author);
    node->setDateTime(userdata.datetime);
    node->setCopyright(userdata.copyright);
    node->setSource(userdata.source);
    node->setInformation(userdata.information);
    node->setComment(userdata.comment);
    emit project->userdataUpdated();
}

void ModifyUserdataUndoCommand::redo() { apply(*m_new); }
void ModifyUserdataUndoCommand::undo() { apply(*m_old); }
