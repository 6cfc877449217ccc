/*
 * Declares an undo step that keeps the old and new texts of one custom property, addressed by
 * name.
 */
#pragma once

#include "project/model/zvundoproperties.h"

#include <QUndoCommand>
#include <QWeakPointer>

// Writes description and default value of a definition together, whichever of them was edited.
class ModifyCustomPropertyUndoCommand : public QUndoCommand
{
public:
    ModifyCustomPropertyUndoCommand(ZvObjectProjectSPtr project, QString name, QString description,
                                    QString defaultValue);
    ~ModifyCustomPropertyUndoCommand() override;
    void undo() override;
    void redo() override;
    // Announces the change without writing anything.
    void emitSignals();

private:
    void apply(const QString &description, const QString &defaultValue);

    // Weak, so the command does not keep a closed project alive.
    QWeakPointer<ZvObjectProject> m_project;
    QString m_name;
    QString m_description;
    QString m_defaultValue;
    // Filled at construction, before the first redo.
    QString m_oldDescription;
    QString m_oldDefaultValue;
};
