/*
 * Moves an output item into the project on redo and back out on undo, keeping the item list and
 * the XML tree in step. The command starts out detached, so the first redo does the insertion.
 */
#include "project/undo/createoutputundocommand.h"

#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectoutput.h"
#include "project/config/rdvconfigobjectoutputitem.h"
#include "project/model/zvobjectproject.h"

CreateOutputUndoCommand::CreateOutputUndoCommand(ZvObjectProjectSPtr project, RdvConfigObjectOutputItem *item,
                                                 QDomNode node, QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_project(project)
    , m_item(item)
    , m_node(node)
{
}

CreateOutputUndoCommand::~CreateOutputUndoCommand()
{
    // An attached item is still in the project's list, which would be left with a dangling
    // pointer.
    if (m_detached)
        delete m_item;
}

void CreateOutputUndoCommand::redo()
{
    const ZvObjectProjectSPtr project = m_project.toStrongRef();
    if (!project || !project->config)
        return;
    RdvConfigObjectOutput *output = project->config->output;
    if (m_detached) {
        output->items.append(m_item);
        output->node.appendChild(m_node);
        m_detached = false;
    }
    emit project->outputModified();
}

void CreateOutputUndoCommand::undo()
{
    const ZvObjectProjectSPtr project = m_project.toStrongRef();
    if (!project || !project->config)
        return;
    RdvConfigObjectOutput *output = project->config->output;
    // If the item is no longer in the list, its node is left alone and ownership does not return
    // to the command.
    if (!m_detached && output->items.removeOne(m_item)) {
        output->node.removeChild(m_node);
        m_detached = true;
    }
    emit project->outputModified();
}
