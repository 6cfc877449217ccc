/*
 * Rewrites a stored guide from one of two private copies, new or old, and then announces the
 * change. The node is found again by id on each run.
 */
#include "project/undo/modifyguideundocommand.h"

#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectimageprocessing.h"
#include "project/model/zvguide.h"
#include "project/model/zvobjectproject.h"
#include "project/undo/guideundohelpers.h"

// The guide must not be null; it is copied, so the caller keeps its own object.
ModifyGuideUndoCommand::ModifyGuideUndoCommand(ZvObjectProjectSPtr project, ZvGuide *guide, QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_project(project)
    , m_new(new ZvGuide(*guide))
{
    if (project && project->config) {
        if (const RdvConfigObjectGuide *node = project->config->imageProcessing->getGuideById(guide->id)) {
            // Starts as a copy of the new guide, then takes the stored values, so undo writes what
            // the configuration held.
            m_old = new ZvGuide(*guide);
            GuideUndo::readGuide(node, *m_old);
        }
    }
}

ModifyGuideUndoCommand::~ModifyGuideUndoCommand()
{
    delete m_new;
    delete m_old;
}

void ModifyGuideUndoCommand::apply(const ZvGuide &guide)
{
    const ZvObjectProjectSPtr project = m_project.toStrongRef();
    if (!project || !project->config)
        return;
    if (m_old) {
        if (RdvConfigObjectGuide *node = project->config->imageProcessing->getGuideById(m_new->id))
            GuideUndo::writeGuide(node, guide);
    }
    // Sent even when no node was written, so views refresh in either case.
    emit project->guidesChanged();
}

void ModifyGuideUndoCommand::redo() { apply(*m_new); }
void ModifyGuideUndoCommand::undo()
{
    if (m_old)
        apply(*m_old);
    else
        apply(*m_new);
}
