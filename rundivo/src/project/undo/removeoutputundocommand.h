#pragma once

#include "project/model/zvundoproperties.h"

#include <QDomNode>
#include <QUndoCommand>
#include <QWeakPointer>

class RdvConfigObjectOutputItem;

// Takes an output item and its element out of the project file; undo puts both
// back at their place. The command owns the item while it is out of the list.
class RemoveOutputUndoCommand : public QUndoCommand
{
public:
    RemoveOutputUndoCommand(ZvObjectProjectSPtr project, RdvConfigObjectOutputItem *item,
                            QUndoCommand *parent = nullptr);
    ~RemoveOutputUndoCommand() override;
    void undo() override;
    void redo() override;

private:
    QWeakPointer<ZvObjectProject> m_project;
    RdvConfigObjectOutputItem *m_item = nullptr;
    QDomNode m_node;
    int m_index = -1;
    bool m_detached = false;
};
