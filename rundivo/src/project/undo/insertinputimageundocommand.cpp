/*
 * Inserts an image into the project's grid and removes it again on undo, reporting the changed
 * input after each step. The command shares ownership of the image, so the object outlives its
 * removal and can be inserted again.
 */
#include "project/undo/insertinputimageundocommand.h"

#include "project/model/zvobjectimage.h"
#include "project/model/zvobjectproject.h"

#include <QFileInfo>

InsertInputImageUndoCommand::InsertInputImageUndoCommand(ZvObjectProjectSPtr project, ZvObjectImageSPtr img, int index,
                                                         bool columnOverflow, QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_project(project)
    , m_image(img)
    , m_expandedName(img ? img->expandFilename() : QString())
    , m_index(index)
    , m_columnOverflow(columnOverflow)
{
}

InsertInputImageUndoCommand::~InsertInputImageUndoCommand() = default;

void InsertInputImageUndoCommand::redo()
{
    const ZvObjectProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return;
    // Only a redo that follows an undo sets the last image folder; the first one leaves it alone.
    // The path was expanded at construction.
    if (m_undone)
        project->lastImageFolder = QFileInfo(m_expandedName).absolutePath();
    project->insertImage(m_image, m_index, m_columnOverflow);
    emit project->inputModified(false);
}

void InsertInputImageUndoCommand::undo()
{
    const ZvObjectProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return;
    project->removeImage(m_image);
    // Set once and never cleared, so later redos also take the folder branch.
    m_undone = true;
    emit project->inputModified(false);
}
