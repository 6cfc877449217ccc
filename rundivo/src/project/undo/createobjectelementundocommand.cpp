/*
 * Redo appends the element to the project's list, and undo looks it up there and removes it. The
 * command holds on to the element the whole time, so a later redo puts back the same object with
 * its current contents. Mask elements also announce a mask change.
 */
#include "project/undo/createobjectelementundocommand.h"

#include "project/model/zvobjectproject.h"
#include "project/undo/elementundohelpers.h"

CreateObjectElementUndoCommand::CreateObjectElementUndoCommand(ZvObjectProjectSPtr project, ZvObjectElementSPtr element,
                                                               QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_project(project)
    , m_element(element)
{
}

CreateObjectElementUndoCommand::~CreateObjectElementUndoCommand() = default;

void CreateObjectElementUndoCommand::redo()
{
    const ZvObjectProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return;
    project->elements.append(m_element);
    if (ElementUndo::isMask(m_element.data()))
        emit project->masksChanged();
    emit project->activeObjectElementEdited();
}

void CreateObjectElementUndoCommand::undo()
{
    const ZvObjectProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return;
    // The position is searched now rather than remembered from redo, since the list may have
    // changed; a negative index leaves it untouched.
    const int index = ElementUndo::indexOf(*project, m_element.data());
    if (index >= 0) {
        // The element leaves the project: the panels must not keep editing it.
        if (project->activeElement == m_element)
            project->setActiveObjectElement({});
        project->elements.removeAt(index);
    }
    if (ElementUndo::isMask(m_element.data()))
        emit project->masksChanged();
    emit project->activeObjectElementEdited();
}
