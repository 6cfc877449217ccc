#include "project/undo/removeoutputundocommand.h"

#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectoutput.h"
#include "project/config/rdvconfigobjectoutputitem.h"
#include "project/model/zvobjectproject.h"

RemoveOutputUndoCommand::RemoveOutputUndoCommand(ZvObjectProjectSPtr project, RdvConfigObjectOutputItem *item,
                                                 QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_project(project)
    , m_item(item)
    , m_node(item ? item->node : QDomNode())
{
}

RemoveOutputUndoCommand::~RemoveOutputUndoCommand()
{
    if (m_detached)
        delete m_item;
}

void RemoveOutputUndoCommand::redo()
{
    const ZvObjectProjectSPtr project = m_project.toStrongRef();
    if (!project || !project->config)
        return;
    RdvConfigObjectOutput *output = project->config->output;
    const int index = output->items.indexOf(m_item);
    if (!m_detached && index >= 0) {
        m_index = index;
        output->items.removeAt(index);
        output->node.removeChild(m_node);
        m_detached = true;
    }
    emit project->outputModified();
}

void RemoveOutputUndoCommand::undo()
{
    const ZvObjectProjectSPtr project = m_project.toStrongRef();
    if (!project || !project->config)
        return;
    RdvConfigObjectOutput *output = project->config->output;
    if (m_detached) {
        const int index = qBound(0, m_index, int(output->items.size()));
        if (index < output->items.size())
            output->node.insertBefore(m_node, output->items[index]->node);
        else
            output->node.appendChild(m_node);
        output->items.insert(index, m_item);
        m_detached = false;
    }
    emit project->outputModified();
}
