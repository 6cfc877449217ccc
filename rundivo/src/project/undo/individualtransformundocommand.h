#pragma once

#include "project/model/zvundoproperties.h"

#include <QUndoCommand>
#include <QWeakPointer>

// The offset of one image (column, row, state). An image without offset has no
// entry. Nudges of the same image merge when pushed as mergeable.
class IndividualTransformUndoCommand : public QUndoCommand
{
public:
    IndividualTransformUndoCommand(ZvObjectProjectSPtr project, int offsetX, int offsetY, int column, int row,
                                   int state, bool mergable, QUndoCommand *parent = nullptr);
    ~IndividualTransformUndoCommand() override;
    void undo() override;
    void redo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand *other) override;

private:
    void apply(int offsetX, int offsetY);

    QWeakPointer<ZvObjectProject> m_project;
    int m_newX;
    int m_newY;
    int m_oldX = 0;
    int m_oldY = 0;
    int m_column;
    int m_row;
    int m_state;
    bool m_mergable;
};
