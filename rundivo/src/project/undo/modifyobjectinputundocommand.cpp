/*
 * Applies one input setting to the project's configuration and keeps the image grid in step with
 * it. redo() saves the grid's file names before it writes the setting and rebuilds the grid;
 * undo() writes the former setting, rebuilds the former grid and only then fills the names in
 * again. Base-path edits use a string of their own, while the other edits write the whole input
 * record. A merged command also remembers the names that the last edit left, so that one redo ends
 * in the same grid.
 */
#include "project/undo/modifyobjectinputundocommand.h"

#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectinput.h"
#include "project/model/zvobjectimage.h"
#include "project/model/zvobjectproject.h"
#include "project/undo/zvobjectinput.h"

namespace {

void writeInput(RdvConfigObjectInput *node, const ZvObjectInput &input)
{
    node->setColumns(input.columns);
    node->setRows(input.rows);
    node->setStates(input.states);
    node->setAnimations(input.animations);
    node->setInputType(input.inputType);
    node->setSequencePattern(input.sequencePattern);
    node->setModelFilename(input.modelFilename);
}

} // namespace

ModifyObjectInputUndoCommand::ModifyObjectInputUndoCommand(ZvObjectProjectSPtr project, ZvObjectInput *editedInput,
                                                           InputProperty modifiedProp, QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_project(project)
    , m_new(editedInput)
    , m_property(modifiedProp)
{
    // A base-path edit leaves m_old null, so undo() must not read m_old on that path.
    if (modifiedProp == InputBasePath)
        m_oldBasePath = project && project->config ? project->config->basePath() : QString();
    else
        m_old = new ZvObjectInput(project);
}

ModifyObjectInputUndoCommand::~ModifyObjectInputUndoCommand()
{
    delete m_new;
    delete m_old;
}

bool ModifyObjectInputUndoCommand::changesGrid() const
{
    return m_property >= InputDimensions && m_property <= InputStates;
}

// An image sequence names its images from the pattern: those names replace the grid's.
bool ModifyObjectInputUndoCommand::keepsNames() const { return changesGrid() || m_new->inputType == InputTypeSequence; }

void ModifyObjectInputUndoCommand::redo()
{
    const ZvObjectProjectSPtr project = m_project.toStrongRef();
    if (!project || !project->config)
        return;
    if (keepsNames()) {
        // These are still the old dimensions, as init() runs further down: shrinking 36 x 2 x 1 x
        // 1 to 24 columns saves 72 names, not 48.
        const int count = project->columns * project->rows * project->states * project->animations;
        m_savedNames = QStringList();
        m_savedNames.resize(count);
        for (int i = 0; i < count; ++i) {
            // A cell without an image keeps the null string that resize() put there, so positions
            // still match.
            if (const ZvObjectImageSPtr image = project->image(i))
                m_savedNames[i] = image->fileName;
        }
    }
    if (m_property == InputBasePath)
        project->config->setBasePath(m_new->basePath);
    else
        writeInput(project->config->input, *m_new);
    if (changesGrid()) {
        project->init(m_new->columns, m_new->rows, m_new->states, m_new->animations);
        // Merged edits each dropped what their grid had no room for; one redo from
        // the first grid must drop the same.
        const int count = qMin(project->images.size(), m_mergedNames.size());
        // Without a merge m_mergedNames is empty, count is 0 and the grid stays as init() left it.
        for (int i = 0; i < count; ++i)
            project->images[i]->fileName = m_mergedNames[i];
    }
    // This has to come after the grid has its new size; the pattern's names also win over the
    // names restored above.
    if (m_new->inputType == InputTypeSequence) {
        project->setSequenceImageFilenames();
        project->updateThumbnails();
    }
    emit project->inputModified(false);
}

void ModifyObjectInputUndoCommand::undo()
{
    const ZvObjectProjectSPtr project = m_project.toStrongRef();
    if (!project || !project->config)
        return;
    if (m_property == InputBasePath)
        project->config->setBasePath(m_oldBasePath);
    else
        writeInput(project->config->input, *m_old);
    if (changesGrid())
        project->init(m_old->columns, m_old->rows, m_old->states, m_old->animations);
    if (keepsNames()) {
        // The smaller of the two sizes bounds the loop, so neither list is read past its end.
        const int count = qMin(project->images.size(), m_savedNames.size());
        for (int i = 0; i < count; ++i) {
            if (const ZvObjectImageSPtr image = project->image(i))
                image->fileName = m_savedNames[i];
        }
        if (m_new->inputType == InputTypeSequence)
            project->updateThumbnails();
    }
    emit project->inputModified(false);
}

int ModifyObjectInputUndoCommand::id() const { return zvProjectMergeId(UndoClassObjectInput, m_property); }

bool ModifyObjectInputUndoCommand::mergeWith(const QUndoCommand *other)
{
    const ZvObjectProjectSPtr project = m_project.toStrongRef();
    if (!project || !(m_property >= InputColumns && m_property <= InputStates))
        return false;
    // m_old and m_savedNames stay those of the first edit, so a single undo goes back past all the
    // merged ones.
    const auto *later = static_cast<const ModifyObjectInputUndoCommand *>(other);
    *m_new = *later->m_new;
    // The later edit has just run: the grid shows its result.
    m_mergedNames.clear();
    for (const ZvObjectImageSPtr &image : std::as_const(project->images))
        m_mergedNames << image->fileName;
    return true;
}
