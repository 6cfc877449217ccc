/*
 * Writes one of two sharpening records into the configuration, the edited one on redo and the
 * former one on undo, then signals the change and an image update. Both directions run through
 * apply(), which does nothing once the project or its config is gone. Merged edits overwrite the
 * new record and leave the old one alone.
 */
#include "project/undo/modifysharpenundocommand.h"

#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectimageprocessing.h"
#include "project/config/rdvconfigobjectsharpen.h"
#include "project/model/zvobjectproject.h"
#include "project/undo/zvobjectsharpen.h"

ModifySharpenUndoCommand::ModifySharpenUndoCommand(ZvObjectProjectSPtr project, ZvObjectSharpen *modifiedSharpen,
                                                   SharpenProperty modifiedProp, QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_project(project)
    , m_new(modifiedSharpen)
    , m_old(new ZvObjectSharpen(project))
    , m_property(modifiedProp)
{
}

ModifySharpenUndoCommand::~ModifySharpenUndoCommand()
{
    delete m_new;
    delete m_old;
}

void ModifySharpenUndoCommand::apply(const ZvObjectSharpen &sharpen)
{
    const ZvObjectProjectSPtr project = m_project.toStrongRef();
    if (!project || !project->config)
        return;
    RdvConfigObjectImageProcessing *processing = project->config->imageProcessing;
    RdvConfigObjectSharpen *node = processing->sharpen;
    node->setEnable(sharpen.enable);
    node->setAmount(sharpen.amount);
    node->setRadius(sharpen.radius);
    node->setThreshold(sharpen.threshold);
    // The setters above address only the sharpen child, so the enclosing image-processing node
    // gets its own call.
    processing->modified();
    emit project->sharpenChanged();
    emit project->updateImage(false);
}

void ModifySharpenUndoCommand::redo() { apply(*m_new); }
void ModifySharpenUndoCommand::undo() { apply(*m_old); }

int ModifySharpenUndoCommand::id() const { return zvProjectMergeId(UndoClassSharpen, m_property); }

bool ModifySharpenUndoCommand::mergeWith(const QUndoCommand *other)
{
    // An edit of the enable switch stays a step of its own. Amount edits from 10 to 20 and from 20
    // to 30 merge, and undo returns to 10.
    if (!m_project.toStrongRef() || m_property == SharpenEnable)
        return false;
    *m_new = *static_cast<const ModifySharpenUndoCommand *>(other)->m_new;
    return true;
}
