/*
 * Removes a custom-property definition by name and rebuilds it on undo. Redo deletes the object,
 * so the constructor copies its fields beforehand and undo creates a new definition from them.
 * Pointers to the old object do not survive that round trip.
 */
#include "project/undo/deletecustompropertyundocommand.h"

#include "config/zvconfigcustomproperty.h"
#include "project/config/rdvconfigobject.h"
#include "project/model/zvobjectproject.h"
#include "project/undo/custompropertyundohelpers.h"

DeleteCustomPropertyUndoCommand::DeleteCustomPropertyUndoCommand(ZvObjectProjectSPtr project, QString name)
    : m_project(project)
    , m_name(name)
{
    const ZvConfigCustomProperty *property =
        project && project->config ? project->config->findCustomProperty(name) : nullptr;
    // Without a match the members keep their defaults, and the property type among them still
    // decides which signal goes out.
    if (property) {
        m_type = property->type();
        m_description = property->description();
        m_propertyType = property->propertyType();
        m_defaultValue = property->defaultValue();
    }
}

DeleteCustomPropertyUndoCommand::~DeleteCustomPropertyUndoCommand() = default;

void DeleteCustomPropertyUndoCommand::redo()
{
    const ZvObjectProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return;
    if (project->config) {
        // Looked up by name at every redo, because an undo in between has put a different object
        // in the list.
        if (ZvConfigCustomProperty *property = project->config->findCustomProperty(m_name)) {
            project->config->removeCustomProperty(property);
            delete property;
            m_removed = true;
        }
    }
    emitSignals();
}

void DeleteCustomPropertyUndoCommand::undo()
{
    const ZvObjectProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return;
    if (project->config && m_removed)
        project->config->addNewCustomProperty(m_name, m_type, m_description, m_propertyType, m_defaultValue);
    // Cleared so that another undo without a redo that removes something cannot append the
    // definition twice.
    m_removed = false;
    emitSignals();
}

void DeleteCustomPropertyUndoCommand::emitSignals()
{
    if (const ZvObjectProjectSPtr project = m_project.toStrongRef())
        CustomPropertyUndo::emitChanged(*project, m_propertyType);
}
