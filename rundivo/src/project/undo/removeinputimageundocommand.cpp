#include "project/undo/removeinputimageundocommand.h"

#include "project/model/zvobjectimage.h"
#include "project/model/zvobjectproject.h"

#include <QFileInfo>

RemoveInputImageUndoCommand::RemoveInputImageUndoCommand(ZvObjectProjectSPtr project, ZvObjectImageSPtr img,
                                                         QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_project(project)
    , m_image(img)
    , m_index(project ? project->imageIndexOf(img) : -1)
    , m_expandedName(img ? img->expandFilename() : QString())
{
}

RemoveInputImageUndoCommand::~RemoveInputImageUndoCommand() = default;

void RemoveInputImageUndoCommand::redo()
{
    const ZvObjectProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return;
    project->removeImage(m_image);
    emit project->inputModified(false);
}

void RemoveInputImageUndoCommand::undo()
{
    const ZvObjectProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return;
    m_image = ZvObjectImageSPtr::create(project.data());
    m_image->fileName =
        project->projectFilename().isEmpty() ? m_expandedName : project->getRelativeFilename(m_expandedName);
    project->lastImageFolder = QFileInfo(m_expandedName).absolutePath();
    project->insertImage(m_image, m_index, true);
    emit project->inputModified(false);
}
