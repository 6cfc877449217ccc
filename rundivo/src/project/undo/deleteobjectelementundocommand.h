#pragma once

#include "project/model/zvundoproperties.h"

#include <QUndoCommand>
#include <QWeakPointer>

// Takes an element out of the list; undo puts it back at its place.
class DeleteObjectElementUndoCommand : public QUndoCommand
{
public:
    DeleteObjectElementUndoCommand(ZvObjectProjectSPtr project, ZvObjectElementSPtr element,
                                   QUndoCommand *parent = nullptr);
    ~DeleteObjectElementUndoCommand() override;
    void undo() override;
    void redo() override;

private:
    QWeakPointer<ZvObjectProject> m_project;
    ZvObjectElementSPtr m_element;
    int m_index = -1; // where it stood when last removed; -1: nothing was removed
};
