#pragma once

#include "project/model/zvundoproperties.h"

#include <QUndoCommand>
#include <QWeakPointer>

// Removes the user data's value of one custom property. Emits nothing: it runs inside the
// definition's delete step, whose command tells the panels.
class DeleteUserdataCustomPropertyValueUndoCommand : public QUndoCommand
{
public:
    DeleteUserdataCustomPropertyValueUndoCommand(ZvObjectProjectSPtr project, QString name);
    ~DeleteUserdataCustomPropertyValueUndoCommand() override;
    void undo() override;
    void redo() override;

private:
    QWeakPointer<ZvObjectProject> m_project;
    QString m_name;
    QString m_oldValue;
    bool m_removed = false;
};
