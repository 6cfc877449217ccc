/*
 * Removes a stored guide by its id on redo and appends it again from a private copy on undo. The
 * copy is made in the constructor, and only if the project stores a guide with that id; without it
 * both steps just emit the signal.
 */
#include "project/undo/deleteguideundocommand.h"

#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectguide.h"
#include "project/config/rdvconfigobjectimageprocessing.h"
#include "project/model/zvguide.h"
#include "project/model/zvobjectproject.h"
#include "project/undo/guideundohelpers.h"

DeleteGuideUndoCommand::DeleteGuideUndoCommand(ZvObjectProjectSPtr project, ZvGuide *guide, QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_project(project)
{
    if (project && project->config) {
        if (const RdvConfigObjectGuide *node = project->config->imageProcessing->getGuideById(guide->id)) {
            // The passed guide is copied, not taken over, so it stays with the caller. A guide
            // stored at 120 and dragged to -5 is copied with -5 and then set back to 120.
            m_guide = new ZvGuide(*guide);
            // Dragged off the ruler to delete it: it comes back where it was stored.
            m_guide->position = node->position();
        }
    }
}

DeleteGuideUndoCommand::~DeleteGuideUndoCommand() { delete m_guide; }

void DeleteGuideUndoCommand::redo()
{
    const ZvObjectProjectSPtr project = m_project.toStrongRef();
    if (!project || !project->config)
        return;
    RdvConfigObjectImageProcessing *processing = project->config->imageProcessing;
    if (m_guide) {
        if (RdvConfigObjectGuide *node = processing->getGuideById(m_guide->id))
            processing->removeGuide(node);
    }
    emit project->guidesChanged();
}

void DeleteGuideUndoCommand::undo()
{
    const ZvObjectProjectSPtr project = m_project.toStrongRef();
    if (!project || !project->config)
        return;
    if (m_guide)
        GuideUndo::appendGuide(project->config->imageProcessing, *m_guide);
    emit project->guidesChanged();
}
