#pragma once

#include "project/model/zvundoproperties.h"

#include <QUndoCommand>
#include <QWeakPointer>

class ZvGuide;

// Adds one project guide; owns the record it was given.
class AddGuideUndoCommand : public QUndoCommand
{
public:
    AddGuideUndoCommand(ZvObjectProjectSPtr project, ZvGuide *guide, QUndoCommand *parent = nullptr);
    ~AddGuideUndoCommand() override;
    void undo() override;
    void redo() override;

private:
    QWeakPointer<ZvObjectProject> m_project;
    ZvGuide *m_guide = nullptr;
};
