/*
 * Swaps an output item for its edited copy, both in the configuration's item list and under its
 * XML node, and swaps back on undo. Both directions go through replace(), which changes nothing
 * unless the expected item sits at the index found at construction. The ownership flags flip only
 * when the swap succeeds, and the destructor relies on them. The signals go out whether or not the
 * swap took place.
 */
#include "project/undo/modifyoutputundocommand.h"

#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectoutput.h"
#include "project/config/rdvconfigobjectoutputitem.h"
#include "project/model/zvobjectproject.h"

ModifyOutputUndoCommand::ModifyOutputUndoCommand(ZvObjectProjectSPtr project, RdvConfigObjectOutputItem *outputItem,
                                                 RdvConfigObjectOutputItem *modifiedItem, ObjectOutputProperty property,
                                                 QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_project(project)
    , m_old(outputItem)
    , m_new(modifiedItem)
    , m_index(project && project->config ? project->config->output->items.indexOf(outputItem) : -1)
    , m_property(property)
{
}

ModifyOutputUndoCommand::~ModifyOutputUndoCommand()
{
    if (m_ownsOld)
        delete m_old;
    if (m_ownsNew)
        delete m_new;
}

// Lists the property codes whose successive edits may merge into one step; any other code keeps
// its steps apart.
bool ModifyOutputUndoCommand::isMergingCode(int code)
{
    switch (code) {
    case 2:
    case 3:
    case 11:
    case 14:
    case 16:
    case 17:
    case 18:
    case 22:
    case 23:
    case 25:
    case 26:
    case 34:
    case 38:
    case 44:
    case 49:
    case 50:
    case 58:
    case 61:
    case 66:
    case 69:
    case 70:
    case 71:
    case 72: return true;
    default: return false;
    }
}

bool ModifyOutputUndoCommand::replace(RdvConfigObjectOutputItem *outgoing, RdvConfigObjectOutputItem *incoming)
{
    // redo() and undo() have checked the project and its config before they call this, so neither
    // is tested here.
    const ZvObjectProjectSPtr project = m_project.toStrongRef();
    RdvConfigObjectOutput *output = project->config->output;
    // An index of -1, or another item at the index, ends the call before the list or the node is
    // touched.
    if (m_index < 0 || m_index >= output->items.size() || output->items[m_index] != outgoing)
        return false;
    output->node.replaceChild(incoming->node, outgoing->node);
    output->items[m_index] = incoming;
    return true;
}

void ModifyOutputUndoCommand::redo()
{
    const ZvObjectProjectSPtr project = m_project.toStrongRef();
    if (!project || !project->config)
        return;
    if (replace(m_old, m_new)) {
        m_ownsOld = true;
        m_ownsNew = false;
    }
    m_undone = false;
    if (m_property == OutputSkinFile)
        emit project->outputSkinChanged();
    emit project->outputModified();
}

void ModifyOutputUndoCommand::undo()
{
    const ZvObjectProjectSPtr project = m_project.toStrongRef();
    if (!project || !project->config)
        return;
    if (replace(m_new, m_old)) {
        m_ownsOld = false;
        m_ownsNew = true;
    }
    m_undone = true;
    if (m_property == OutputSkinFile)
        emit project->outputSkinChanged();
    emit project->outputModified();
}

int ModifyOutputUndoCommand::id() const { return zvProjectMergeId(UndoClassOutput, m_property); }

bool ModifyOutputUndoCommand::mergeWith(const QUndoCommand *other)
{
    const auto *later = static_cast<const ModifyOutputUndoCommand *>(other);
    // Two commands with index -1 can pass this test, but their m_ownsNew is still true, so the
    // next one turns them away.
    if (!m_project.toStrongRef() || later->m_index != m_index || !isMergingCode(m_property))
        return false;
    // Only the plain chain merges: the later edit replaced this command's item and
    // its own item is the one in the list. Then the later command keeps (and frees)
    // this command's former item, and this command takes over the one in the list.
    if (m_ownsNew || later->m_ownsNew || later->m_old != m_new)
        return false;
    // With A to B followed by B to C, this command now holds A and C, and the later one frees B
    // when it is deleted.
    m_new = later->m_new;
    return true;
}
