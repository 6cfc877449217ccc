#pragma once

#include "project/model/zvundoproperties.h"

#include <QDomNode>
#include <QUndoCommand>
#include <QWeakPointer>

class RdvConfigObjectOutputItem;

// Adds an output item and its element to the project file. The command owns the
// item while it is out of the list.
class CreateOutputUndoCommand : public QUndoCommand
{
public:
    CreateOutputUndoCommand(ZvObjectProjectSPtr project, RdvConfigObjectOutputItem *item, QDomNode node,
                            QUndoCommand *parent = nullptr);
    ~CreateOutputUndoCommand() override;
    void undo() override;
    void redo() override;

private:
    QWeakPointer<ZvObjectProject> m_project;
    RdvConfigObjectOutputItem *m_item = nullptr;
    QDomNode m_node;
    bool m_detached = true;
};
