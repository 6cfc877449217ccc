#pragma once

#include "project/model/zvundoproperties.h"

#include <QHash>
#include <QUndoCommand>
#include <QWeakPointer>

// Moves a group of images to one grid index, in list order. Images pushed past a
// row's end go on into the next row rather than out of the grid, and undo puts
// back the whole grid as it was before the move.
class MoveInputImagesUndoCommand : public QUndoCommand
{
public:
    MoveInputImagesUndoCommand(ZvObjectProjectSPtr project, ZvObjectImages images, int index,
                               QUndoCommand *parent = nullptr);
    ~MoveInputImagesUndoCommand() override;
    void undo() override;
    void redo() override;

private:
    QWeakPointer<ZvObjectProject> m_project;
    ZvObjectImages m_images;
    int m_index;
    QHash<ZvObjectImage *, int> m_formerIndexes;
    ZvObjectImages m_gridBefore; // the grid as the last redo found it
};
