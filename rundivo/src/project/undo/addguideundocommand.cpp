/*
 * Redo hands the command's guide record to the shared append helper, and undo removes the stored
 * guide that carries the same id. The record stays with the command in between, so the two steps
 * can alternate.
 */
#include "project/undo/addguideundocommand.h"

#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectimageprocessing.h"
#include "project/model/zvguide.h"
#include "project/model/zvobjectproject.h"
#include "project/undo/guideundohelpers.h"

AddGuideUndoCommand::AddGuideUndoCommand(ZvObjectProjectSPtr project, ZvGuide *guide, QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_project(project)
    , m_guide(guide)
{
}

AddGuideUndoCommand::~AddGuideUndoCommand() { delete m_guide; }

void AddGuideUndoCommand::redo()
{
    const ZvObjectProjectSPtr project = m_project.toStrongRef();
    if (!project || !project->config)
        return;
    GuideUndo::appendGuide(project->config->imageProcessing, *m_guide);
    emit project->guidesChanged();
}

void AddGuideUndoCommand::undo()
{
    const ZvObjectProjectSPtr project = m_project.toStrongRef();
    if (!project || !project->config)
        return;
    RdvConfigObjectImageProcessing *processing = project->config->imageProcessing;
    // No pointer to the stored guide is kept from redo, so it is looked up afresh; an unknown id
    // removes nothing.
    if (RdvConfigObjectGuide *node = processing->getGuideById(m_guide->id))
        processing->removeGuide(node);
    emit project->guidesChanged();
}
