#pragma once

#include "config/zvvariablevocabulary.h"
#include "project/model/zvundoproperties.h"

#include <QUndoCommand>
#include <QWeakPointer>

// Removes a definition; undo appends it again at the end. Values stored for it stay.
class DeleteCustomPropertyUndoCommand : public QUndoCommand
{
public:
    DeleteCustomPropertyUndoCommand(ZvObjectProjectSPtr project, QString name);
    ~DeleteCustomPropertyUndoCommand() override;
    void undo() override;
    void redo() override;
    void emitSignals();

private:
    QWeakPointer<ZvObjectProject> m_project;
    QString m_name;
    SkinVariableType m_type = VariableTypeText;
    QString m_description;
    SkinVariablePropertyType m_propertyType = VariablePropertyTypeUserData;
    QString m_defaultValue;
    bool m_removed = false; // undo restores only what a redo took out
};
