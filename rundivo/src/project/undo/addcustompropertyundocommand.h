#pragma once

#include "config/zvvariablevocabulary.h"
#include "project/model/zvundoproperties.h"

#include <QPointer>
#include <QUndoCommand>
#include <QWeakPointer>

class ZvConfigCustomProperty;

// Appends a custom-property definition. The editors refuse duplicate names before they ask.
class AddCustomPropertyUndoCommand : public QUndoCommand
{
public:
    AddCustomPropertyUndoCommand(ZvObjectProjectSPtr project, QString name, SkinVariableType type, QString description,
                                 SkinVariablePropertyType propertyType, QString defaultValue);
    ~AddCustomPropertyUndoCommand() override;
    void undo() override;
    void redo() override;
    void emitSignals();

private:
    QWeakPointer<ZvObjectProject> m_project;
    QString m_name;
    SkinVariableType m_type;
    QString m_description;
    SkinVariablePropertyType m_propertyType;
    QString m_defaultValue;
    // The definition the last redo appended: undo takes out this one, not an older one of the same name.
    QPointer<ZvConfigCustomProperty> m_added;
};
