#include "project/undo/swapinputimagesundocommand.h"

#include "project/model/zvobjectimage.h"
#include "project/model/zvobjectproject.h"

SwapInputImagesUndoCommand::SwapInputImagesUndoCommand(ZvObjectProjectSPtr project, ZvObjectImageSPtr img1,
                                                       ZvObjectImageSPtr img2, QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_project(project)
    , m_first(img1)
    , m_second(img2)
{
}

SwapInputImagesUndoCommand::~SwapInputImagesUndoCommand() = default;

void SwapInputImagesUndoCommand::redo()
{
    const ZvObjectProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return;
    project->swapImages(m_first, m_second);
    emit project->inputModified(false);
}

void SwapInputImagesUndoCommand::undo() { redo(); }
