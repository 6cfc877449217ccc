#pragma once

#include "project/model/zvundoproperties.h"

#include <QUndoCommand>
#include <QWeakPointer>

// Exchanges the grid places of two images; its own inverse.
class SwapInputImagesUndoCommand : public QUndoCommand
{
public:
    SwapInputImagesUndoCommand(ZvObjectProjectSPtr project, ZvObjectImageSPtr img1, ZvObjectImageSPtr img2,
                               QUndoCommand *parent = nullptr);
    ~SwapInputImagesUndoCommand() override;
    void undo() override;
    void redo() override;

private:
    QWeakPointer<ZvObjectProject> m_project;
    ZvObjectImageSPtr m_first;
    ZvObjectImageSPtr m_second;
};
