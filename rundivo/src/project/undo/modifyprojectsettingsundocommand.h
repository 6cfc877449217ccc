/*
 * Declares an undo step that holds a full settings record for each direction; with neither id()
 * nor mergeWith() overridden, every edit stays a step of its own.
 */
#pragma once

#include "project/model/zvundoproperties.h"

#include <QUndoCommand>
#include <QWeakPointer>

class ZvProjectSettings;

// Language and translation settings. Owns both records.
class ModifyProjectSettingsUndoCommand : public QUndoCommand
{
public:
    ModifyProjectSettingsUndoCommand(ZvObjectProjectSPtr project, ZvProjectSettings *modifiedSettings);
    ~ModifyProjectSettingsUndoCommand() override;
    void undo() override;
    void redo() override;

private:
    QWeakPointer<ZvObjectProject> m_project;
    ZvProjectSettings *m_new = nullptr;
    ZvProjectSettings *m_old = nullptr;
};
