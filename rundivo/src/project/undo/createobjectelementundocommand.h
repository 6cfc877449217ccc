/*
 * Declares the undo step that adds one element to a project.
 */
#pragma once

#include "project/model/zvundoproperties.h"

#include <QUndoCommand>
#include <QWeakPointer>

// Appends an element to the project's element list.
class CreateObjectElementUndoCommand : public QUndoCommand
{
public:
    CreateObjectElementUndoCommand(ZvObjectProjectSPtr project, ZvObjectElementSPtr element,
                                   QUndoCommand *parent = nullptr);
    ~CreateObjectElementUndoCommand() override;
    void undo() override;
    void redo() override;

private:
    // Weak, so that a command left on an undo stack does not keep the project alive.
    QWeakPointer<ZvObjectProject> m_project;
    ZvObjectElementSPtr m_element;
};
