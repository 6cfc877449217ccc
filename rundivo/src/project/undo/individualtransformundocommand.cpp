/*
 * Sets the offset of a single image and can take it back. The constructor records the stored
 * offset, redo and undo pass the new or old pair to apply, and apply creates, updates or removes
 * the entry. Merging joins successive nudges into one step.
 */
#include "project/undo/individualtransformundocommand.h"

#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectimageprocessing.h"
#include "project/config/rdvconfigobjecttransform.h"
#include "project/config/rdvconfigobjecttransformindividual.h"
#include "project/model/zvobjectproject.h"

IndividualTransformUndoCommand::IndividualTransformUndoCommand(ZvObjectProjectSPtr project, int offsetX, int offsetY,
                                                               int column, int row, int state, bool mergable,
                                                               QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_project(project)
    , m_newX(offsetX)
    , m_newY(offsetY)
    , m_column(column)
    , m_row(row)
    , m_state(state)
    , m_mergable(mergable)
{
    // Read before the first redo overwrites it. With no entry the old offset stays 0, 0, so undo
    // removes the entry that redo added.
    if (project && project->config) {
        const RdvConfigObjectTransform *transform = project->config->imageProcessing->transform;
        // The lookup takes row before column, the reverse of this constructor's own parameter
        // order.
        if (const auto *entry = transform->getIndividualTransformByRowColumnState(row, column, state)) {
            m_oldX = entry->offX();
            m_oldY = entry->offY();
        }
    }
}

IndividualTransformUndoCommand::~IndividualTransformUndoCommand() = default;

void IndividualTransformUndoCommand::apply(int offsetX, int offsetY)
{
    const ZvObjectProjectSPtr project = m_project.toStrongRef();
    if (!project || !project->config)
        return;
    RdvConfigObjectTransform *transform = project->config->imageProcessing->transform;
    RdvConfigObjectTransformIndividual *entry =
        transform->getIndividualTransformByRowColumnState(m_row, m_column, m_state);
    // A single non-zero axis is enough to keep an entry: 0, 3 is stored, while 0, 0 removes it.
    if (offsetX != 0 || offsetY != 0) {
        if (!entry)
            entry = transform->addNewIndividualTransform(m_row, m_column, m_state);
        entry->setOffX(offsetX);
        entry->setOffY(offsetY);
    } else if (entry) {
        transform->removeIndividualTransform(entry);
    }
    project->config->imageProcessing->modified();
    emit project->transformationsChanged();
}

void IndividualTransformUndoCommand::redo() { apply(m_newX, m_newY); }
void IndividualTransformUndoCommand::undo() { apply(m_oldX, m_oldY); }

int IndividualTransformUndoCommand::id() const { return zvProjectMergeId(UndoClassIndividualTransform); }

// The undo stack calls this only for commands with equal ids, which the cast relies on. Only the
// earlier command's mergeable flag is checked.
bool IndividualTransformUndoCommand::mergeWith(const QUndoCommand *other)
{
    const auto *later = static_cast<const IndividualTransformUndoCommand *>(other);
    if (!m_project.toStrongRef() || !m_mergable || later->m_column != m_column || later->m_row != m_row ||
        later->m_state != m_state)
        return false;
    // The old offset stays untouched. Nudges from 0 to 1 and then 1 to 2 leave old 0 and new 2, so
    // one undo goes back to 0.
    m_newX = later->m_newX;
    m_newY = later->m_newY;
    return true;
}
