#pragma once

#include "project/model/zvundoproperties.h"

#include <QUndoCommand>
#include <QWeakPointer>

// Links the project to a cloud project (empty ids unlink it). The project announces the change.
class ZvloudSetIdUndoCommand : public QUndoCommand
{
public:
    ZvloudSetIdUndoCommand(ZvObjectProjectSPtr project, QString id, QString accountId);
    ~ZvloudSetIdUndoCommand() override;
    void undo() override;
    void redo() override;

private:
    QWeakPointer<ZvObjectProject> m_project;
    QString m_id;
    QString m_accountId;
    QString m_oldId;
    QString m_oldAccountId;
};
