#pragma once

#include "project/model/zvundoproperties.h"

#include <QUndoCommand>
#include <QWeakPointer>

class ZvGuide;

// Changes one stored project guide, found by its id; keeps copies of both states.
class ModifyGuideUndoCommand : public QUndoCommand
{
public:
    ModifyGuideUndoCommand(ZvObjectProjectSPtr project, ZvGuide *guide, QUndoCommand *parent = nullptr);
    ~ModifyGuideUndoCommand() override;
    void undo() override;
    void redo() override;

private:
    QWeakPointer<ZvObjectProject> m_project;
    void apply(const ZvGuide &guide);

    ZvGuide *m_new = nullptr;
    ZvGuide *m_old = nullptr; // null: no stored guide has the id, nothing changes
};
