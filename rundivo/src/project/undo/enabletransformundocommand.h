#pragma once

#include "project/model/zvundoproperties.h"

#include <QUndoCommand>
#include <QWeakPointer>

// Switches the transformations on or off; undo writes the opposite switch.
class EnableTransformUndoCommand : public QUndoCommand
{
public:
    EnableTransformUndoCommand(ZvObjectProjectSPtr project, bool enabled, QUndoCommand *parent = nullptr);
    ~EnableTransformUndoCommand() override;
    void undo() override;
    void redo() override;

private:
    void apply(bool enabled);

    QWeakPointer<ZvObjectProject> m_project;
    bool m_enabled;
};
