#pragma once

#include "project/model/zvundoproperties.h"

#include <QUndoCommand>
#include <QWeakPointer>

// Puts one image into the grid; every redo inserts the same image object.
class InsertInputImageUndoCommand : public QUndoCommand
{
public:
    InsertInputImageUndoCommand(ZvObjectProjectSPtr project, ZvObjectImageSPtr img, int index, bool columnOverflow,
                                QUndoCommand *parent = nullptr);
    ~InsertInputImageUndoCommand() override;
    void undo() override;
    void redo() override;

private:
    QWeakPointer<ZvObjectProject> m_project;
    ZvObjectImageSPtr m_image;
    QString m_expandedName;
    int m_index;
    bool m_columnOverflow;
    bool m_undone = false;
};
