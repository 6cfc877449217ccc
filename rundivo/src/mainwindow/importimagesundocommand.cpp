/*
 * Tracks in one flag whether the children are applied, so redo runs them only after an undo.
 */
#include "mainwindow/importimagesundocommand.h"

ImportImagesUndoCommand::ImportImagesUndoCommand(const QString &text)
    : QUndoCommand(text)
{
}

void ImportImagesUndoCommand::redo()
{
    if (m_applied)
        return;
    QUndoCommand::redo();
    m_applied = true;
}

void ImportImagesUndoCommand::undo()
{
    QUndoCommand::undo();
    m_applied = false;
}
