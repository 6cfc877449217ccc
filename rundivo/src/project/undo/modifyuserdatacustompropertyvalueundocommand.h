#pragma once

#include "project/model/zvundoproperties.h"

#include <QPointer>
#include <QUndoCommand>
#include <QWeakPointer>

class ZvConfigCustomPropValue;

// Sets the user data's value of one custom property, creating the value when there is none.
class ModifyUserdataCustomPropertyValueUndoCommand : public QUndoCommand
{
public:
    ModifyUserdataCustomPropertyValueUndoCommand(ZvObjectProjectSPtr project, QString name, QString value);
    ~ModifyUserdataCustomPropertyValueUndoCommand() override;
    void undo() override;
    void redo() override;

private:
    QWeakPointer<ZvObjectProject> m_project;
    QString m_name;
    QString m_value;
    QString m_oldValue;
    QPointer<ZvConfigCustomPropValue> m_node; // found or made by the last redo
    bool m_created = false;                   // the last redo made the node
};
