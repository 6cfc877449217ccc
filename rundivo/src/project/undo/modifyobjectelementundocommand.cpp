/*
 * Undoes and redoes one property edit of an object element by assigning whole-element snapshots to
 * the live element. The constructor clones the element's state from before and after the edit.
 * undo() goes through apply(), and so does a redo() that follows an undo(); m_undone tells that
 * redo from the first one. Nothing happens once the weakly held project is gone.
 */
#include "project/undo/modifyobjectelementundocommand.h"

#include "project/elements/zvobjectelement.h"
#include "project/model/zvobjectproject.h"
#include "project/undo/elementundohelpers.h"

ModifyObjectElementUndoCommand::ModifyObjectElementUndoCommand(ZvObjectProjectSPtr project, ZvObjectElementSPtr before,
                                                               ZvObjectElementSPtr element,
                                                               ObjectElementProperty property, QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_project(project)
    , m_element(element)
    , m_old(before->cloneElement())
    , m_new(element->cloneElement())
    , m_property(property)
{
}

ModifyObjectElementUndoCommand::~ModifyObjectElementUndoCommand() = default;

void ModifyObjectElementUndoCommand::apply(const ZvObjectElementSPtr &snapshot)
{
    const ZvObjectProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return;
    // An element that is no longer in the project is left as it is, though the signals below still
    // go out.
    if (ElementUndo::indexOf(*project, m_element.data()) >= 0)
        ElementUndo::assign(m_element.data(), snapshot.data());
    emit project->activeObjectElementEdited();
    if (ElementUndo::isMask(m_element.data()))
        emit project->masksChanged();
}

void ModifyObjectElementUndoCommand::redo()
{
    const ZvObjectProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return;
    if (m_undone) {
        apply(m_new);
    } else {
        // The editor changed the element already.
        emit project->activeObjectElementEdited();
        if (ElementUndo::isMask(m_element.data()))
            emit project->masksChanged();
    }
    m_undone = false;
}

void ModifyObjectElementUndoCommand::undo()
{
    if (!m_project.toStrongRef())
        return;
    apply(m_old);
    m_undone = true;
}

int ModifyObjectElementUndoCommand::id() const { return zvProjectMergeId(UndoClassObjectElement, m_property); }

bool ModifyObjectElementUndoCommand::mergeWith(const QUndoCommand *other)
{
    // QUndoStack offers only commands with an equal id() for merging, and this cast relies on
    // that.
    const auto *later = static_cast<const ModifyObjectElementUndoCommand *>(other);
    if (!m_project.toStrongRef() || later->m_element != m_element)
        return false;
    // Only these codes merge; any other property keeps one undo step per edit.
    switch (int(m_property)) {
    case 1:
    case 2:
    case ElementDescription:
    case 24:
    case 25:
    case 26:
    case 27: break;
    default: return false;
    }
    // m_old stays, so edits from 1 to 2 and from 2 to 3 become one step whose undo returns to 1.
    ElementUndo::assign(m_new.data(), later->m_new.data());
    return true;
}
