/*
 * Writes the transform switch into the project's configuration, marks the image processing as
 * modified and then tells listeners, with redo and undo sharing one path.
 */
#include "project/undo/enabletransformundocommand.h"

#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectimageprocessing.h"
#include "project/config/rdvconfigobjecttransform.h"
#include "project/model/zvobjectproject.h"

EnableTransformUndoCommand::EnableTransformUndoCommand(ZvObjectProjectSPtr project, bool enabled, QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_project(project)
    , m_enabled(enabled)
{
}

EnableTransformUndoCommand::~EnableTransformUndoCommand() = default;

void EnableTransformUndoCommand::apply(bool enabled)
{
    // The project may be gone while the command still sits on a stack; then nothing is written or
    // emitted.
    const ZvObjectProjectSPtr project = m_project.toStrongRef();
    if (!project || !project->config)
        return;
    project->config->imageProcessing->modified();
    project->config->imageProcessing->transform->setEnable(enabled);
    emit project->transformationsChanged();
}

void EnableTransformUndoCommand::redo() { apply(m_enabled); }
// No earlier value is stored, so this restores the former state when the redo really flipped the
// switch.
void EnableTransformUndoCommand::undo() { apply(!m_enabled); }
