/*
 * Takes an element out of the project's list on redo and inserts it again on undo. The command
 * keeps the element meanwhile, and the index found by redo tells undo whether and where to insert.
 */
#include "project/undo/deleteobjectelementundocommand.h"

#include "project/model/zvobjectproject.h"
#include "project/undo/elementundohelpers.h"

DeleteObjectElementUndoCommand::DeleteObjectElementUndoCommand(ZvObjectProjectSPtr project, ZvObjectElementSPtr element,
                                                               QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_project(project)
    , m_element(element)
{
}

DeleteObjectElementUndoCommand::~DeleteObjectElementUndoCommand() = default;

void DeleteObjectElementUndoCommand::redo()
{
    const ZvObjectProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return;
    // Searched at every redo, as the list may have changed since the last one.
    m_index = ElementUndo::indexOf(*project, m_element.data());
    if (m_index >= 0) {
        if (project->activeElement == m_element)
            project->setActiveObjectElement({});
        project->elements.removeAt(m_index);
    }
    if (ElementUndo::isMask(m_element.data()))
        emit project->masksChanged();
    emit project->activeObjectElementEdited();
}

void DeleteObjectElementUndoCommand::undo()
{
    const ZvObjectProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return;
    // The index is capped at the list's size: an element removed from index 4 goes to the end if
    // only two are left.
    if (m_index >= 0)
        project->elements.insert(qMin(m_index, project->elements.size()), m_element);
    if (ElementUndo::isMask(m_element.data()))
        emit project->masksChanged();
    emit project->activeObjectElementEdited();
}
