/*
 * Sets the dewobble offsets stored for one row and state, and restores the earlier ones on undo.
 * The constructor reads the old values, and both directions then run through the same apply step,
 * which creates, updates or removes the entry. Successive mergeable edits of the same row and
 * state collapse into one undo step.
 */
#include "project/undo/dewobbleundocommand.h"

#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectimageprocessing.h"
#include "project/config/rdvconfigobjecttransform.h"
#include "project/config/rdvconfigobjecttransformdewobble.h"
#include "project/model/zvobjectproject.h"

bool DewobbleUndoCommand::Values::isZero() const
{
    return anchorImage == 0 && majorOffX == 0 && majorOffY == 0 && minorOffX == 0 && minorOffY == 0 && rowOffX == 0 &&
           rowOffY == 0;
}

DewobbleUndoCommand::DewobbleUndoCommand(ZvObjectProjectSPtr project, int anchorImage, int majorOffX, int majorOffY,
                                         int minorOffX, int minorOffY, int rowOffX, int rowOffY, int row, int state,
                                         bool mergable, QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_project(project)
    , m_new{ anchorImage, majorOffX, majorOffY, minorOffX, minorOffY, rowOffX, rowOffY }
    , m_row(row)
    , m_state(state)
    , m_mergable(mergable)
{
    // Read here because pushing a command onto a QUndoStack runs redo, which overwrites the entry.
    if (project && project->config) {
        const RdvConfigObjectTransform *transform = project->config->imageProcessing->transform;
        if (const auto *entry = transform->getDewobbleTransformByRowState(row, state)) {
            m_old = { entry->anchorImage(), entry->majorOffX(), entry->majorOffY(), entry->minorOffX(),
                      entry->minorOffY(),   entry->rowOffX(),   entry->rowOffY() };
        }
    }
}

DewobbleUndoCommand::~DewobbleUndoCommand() = default;

void DewobbleUndoCommand::apply(const Values &values)
{
    const ZvObjectProjectSPtr project = m_project.toStrongRef();
    if (!project || !project->config)
        return;
    RdvConfigObjectTransform *transform = project->config->imageProcessing->transform;
    RdvConfigObjectTransformDewobble *entry = transform->getDewobbleTransformByRowState(m_row, m_state);
    // All zeros are stored as no entry at all. Setting majorOffX to 5 where none exists adds an
    // entry; applying zeros later removes it.
    if (!values.isZero()) {
        if (!entry)
            entry = transform->addNewDewobbleTransform(m_row, m_state);
        entry->setAnchorImage(values.anchorImage);
        entry->setMajorOffX(values.majorOffX);
        entry->setMajorOffY(values.majorOffY);
        entry->setMinorOffX(values.minorOffX);
        entry->setMinorOffY(values.minorOffY);
        entry->setRowOffX(values.rowOffX);
        entry->setRowOffY(values.rowOffY);
    } else if (entry) {
        transform->removeDewobbleTransform(entry);
    }
    project->config->imageProcessing->modified();
    emit project->transformationsChanged();
}

void DewobbleUndoCommand::redo() { apply(m_new); }
void DewobbleUndoCommand::undo() { apply(m_old); }

int DewobbleUndoCommand::id() const { return zvProjectMergeId(UndoClassDewobble); }

bool DewobbleUndoCommand::mergeWith(const QUndoCommand *other)
{
    // QUndoStack offers only commands with the same id for merging, which the static cast relies
    // on.
    const auto *later = static_cast<const DewobbleUndoCommand *>(other);
    if (!m_project.toStrongRef() || !m_mergable || later->m_row != m_row || later->m_state != m_state)
        return false;
    // m_old stays as it was: edits from 0 to 3 and from 3 to 7 become one step from 0 to 7, and a
    // single undo returns to 0. Nothing is applied here, since the stack has already run the later
    // command's redo.
    m_new = later->m_new;
    return true;
}
