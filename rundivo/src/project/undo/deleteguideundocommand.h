#pragma once

#include "project/model/zvundoproperties.h"

#include <QUndoCommand>
#include <QWeakPointer>

class ZvGuide;

// Removes one stored project guide; undo appends it again at its stored position.
class DeleteGuideUndoCommand : public QUndoCommand
{
public:
    DeleteGuideUndoCommand(ZvObjectProjectSPtr project, ZvGuide *guide, QUndoCommand *parent = nullptr);
    ~DeleteGuideUndoCommand() override;
    void undo() override;
    void redo() override;

private:
    QWeakPointer<ZvObjectProject> m_project;
    ZvGuide *m_guide = nullptr; // null: no stored guide has the id, nothing changes
};
