#pragma once

#include "project/model/zvundoproperties.h"

#include <QUndoCommand>
#include <QWeakPointer>

// Takes one image out of the grid; undo puts a fresh image with its name back.
class RemoveInputImageUndoCommand : public QUndoCommand
{
public:
    RemoveInputImageUndoCommand(ZvObjectProjectSPtr project, ZvObjectImageSPtr img, QUndoCommand *parent = nullptr);
    ~RemoveInputImageUndoCommand() override;
    void undo() override;
    void redo() override;

private:
    QWeakPointer<ZvObjectProject> m_project;
    ZvObjectImageSPtr m_image;
    int m_index;
    QString m_expandedName;
};
