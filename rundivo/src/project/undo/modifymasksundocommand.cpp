/*
 * Writes a complete set of mask settings into the configuration, from the new record on redo and
 * the old one on undo. The changed property plays no part in the writing; it decides which edits
 * may merge.
 */
#include "project/undo/modifymasksundocommand.h"

#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectimageprocessing.h"
#include "project/config/rdvconfigobjectmasks.h"
#include "project/model/zvobjectproject.h"
#include "project/undo/zvobjectmasks.h"

// Takes ownership of modifiedMasks; the old record is a snapshot of the project before the first
// redo.
ModifyMasksUndoCommand::ModifyMasksUndoCommand(ZvObjectProjectSPtr project, ZvObjectMasks *modifiedMasks,
                                               MasksProperty modifiedProp, QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_project(project)
    , m_new(modifiedMasks)
    , m_old(new ZvObjectMasks(project))
    , m_property(modifiedProp)
{
}

ModifyMasksUndoCommand::~ModifyMasksUndoCommand()
{
    delete m_new;
    delete m_old;
}

void ModifyMasksUndoCommand::apply(const ZvObjectMasks &masks)
{
    const ZvObjectProjectSPtr project = m_project.toStrongRef();
    if (!project || !project->config)
        return;
    RdvConfigObjectImageProcessing *processing = project->config->imageProcessing;
    RdvConfigObjectMasks *node = processing->masks;
    node->setEnable(masks.enable);
    node->setFeather(masks.feather);
    node->setColor(masks.color);
    node->setMaskTop(masks.top);
    node->setMaskBottom(masks.bottom);
    node->setMaskLeft(masks.left);
    node->setMaskRight(masks.right);
    // Marked and announced after the last setter, so listeners read a complete set.
    processing->modified();
    emit project->masksChanged();
    emit project->updateImage(false);
}

void ModifyMasksUndoCommand::redo() { apply(*m_new); }
void ModifyMasksUndoCommand::undo() { apply(*m_old); }

int ModifyMasksUndoCommand::id() const { return zvProjectMergeId(UndoClassMasks, m_property); }

bool ModifyMasksUndoCommand::mergeWith(const QUndoCommand *other)
{
    // Only feather changes merge: steps 2 to 3 and 3 to 4 become one from 2 to 4, since the old
    // record is kept.
    if (!m_project.toStrongRef() || m_property != MasksFeather)
        return false;
    *m_new = *static_cast<const ModifyMasksUndoCommand *>(other)->m_new;
    return true;
}
