/*
 * Stores the guide text of one orientation in the application settings and puts the former text
 * back on undo, emitting guidesChanged after each write.
 */
#include "project/undo/modifyglobalguidesundocommand.h"

#include "project/model/zvobjectproject.h"

#include <QSettings>

// The old text is read from the settings here, so the command must be built before the new text is
// saved. A missing key gives an empty string.
ModifyGlobalGuidesUndoCommand::ModifyGlobalGuidesUndoCommand(ZvObjectProjectSPtr project, Qt::Orientation orientation,
                                                             QString guidesString, QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_project(project)
    , m_orientation(orientation)
    , m_new(guidesString)
    , m_old(QSettings().value(settingsKey(orientation)).toString())
{
}

ModifyGlobalGuidesUndoCommand::~ModifyGlobalGuidesUndoCommand() = default;

QString ModifyGlobalGuidesUndoCommand::settingsKey(Qt::Orientation orientation)
{
    return orientation == Qt::Horizontal ? QStringLiteral("imageprocessing/guideshor")
                                         : QStringLiteral("imageprocessing/guidesvert");
}

void ModifyGlobalGuidesUndoCommand::apply(const QString &text)
{
    const ZvObjectProjectSPtr project = m_project.toStrongRef();
    // Once the project is gone the settings stay as they are too, although they don't belong to
    // it.
    if (!project)
        return;
    QSettings().setValue(settingsKey(m_orientation), text);
    emit project->guidesChanged();
}

void ModifyGlobalGuidesUndoCommand::redo() { apply(m_new); }
void ModifyGlobalGuidesUndoCommand::undo() { apply(m_old); }
