#include "project/undo/replaceinputimageundocommand.h"

#include "project/model/zvobjectimage.h"
#include "project/model/zvobjectproject.h"

ReplaceInputImageUndoCommand::ReplaceInputImageUndoCommand(ZvObjectProjectSPtr project, ZvObjectImageSPtr img,
                                                           QString filename)
    : m_project(project)
    , m_image(img)
    , m_newName(filename)
    , m_oldName(img ? img->fileName : QString())
{
}

ReplaceInputImageUndoCommand::~ReplaceInputImageUndoCommand() = default;

void ReplaceInputImageUndoCommand::apply(const QString &name)
{
    const ZvObjectProjectSPtr project = m_project.toStrongRef();
    if (!project || !m_image)
        return;
    m_image->fileName = name;
    emit project->inputModified(false);
}

void ReplaceInputImageUndoCommand::undo() { apply(m_oldName); }
void ReplaceInputImageUndoCommand::redo() { apply(m_newName); }
