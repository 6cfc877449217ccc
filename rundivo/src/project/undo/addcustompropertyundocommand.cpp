/*
 * Appends a custom-property definition to the project's configuration on redo and takes it out
 * again on undo. Redo remembers the object it appended, and undo prefers that pointer to the name,
 * because the list may hold an older definition of the same name. The project is held weakly: once
 * it is gone both steps do nothing, otherwise they end by telling the panels.
 */
#include "project/undo/addcustompropertyundocommand.h"

#include "config/zvconfigcustomproperty.h"
#include "project/config/rdvconfigobject.h"
#include "project/model/zvobjectproject.h"
#include "project/undo/custompropertyundohelpers.h"

AddCustomPropertyUndoCommand::AddCustomPropertyUndoCommand(ZvObjectProjectSPtr project, QString name,
                                                           SkinVariableType type, QString description,
                                                           SkinVariablePropertyType propertyType, QString defaultValue)
    : m_project(project)
    , m_name(name)
    , m_type(type)
    , m_description(description)
    , m_propertyType(propertyType)
    , m_defaultValue(defaultValue)
{
}

AddCustomPropertyUndoCommand::~AddCustomPropertyUndoCommand() = default;

void AddCustomPropertyUndoCommand::redo()
{
    const ZvObjectProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return;
    if (project->config)
        m_added = project->config->addNewCustomProperty(m_name, m_type, m_description, m_propertyType, m_defaultValue);
    emitSignals();
}

void AddCustomPropertyUndoCommand::undo()
{
    const ZvObjectProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return;
    if (project->config) {
        ZvConfigCustomProperty *property = m_added;
        QList<ZvConfigCustomProperty *> &list = project->config->customProperties;
        if (!property || !list.contains(property)) {
            // Replaced meanwhile by a restored copy: that one was appended last.
            property = nullptr;
            // Searching from the back, with names A, B, A the last A is taken and the first stays.
            for (auto it = list.crbegin(); it != list.crend() && !property; ++it) {
                if ((*it)->variableName() == m_name)
                    property = *it;
            }
        }
        if (property) {
            // The list has to let go of the object before the delete, or it would keep a dangling
            // pointer.
            project->config->removeCustomProperty(property);
            delete property;
        }
        m_added.clear();
    }
    emitSignals();
}

void AddCustomPropertyUndoCommand::emitSignals()
{
    if (const ZvObjectProjectSPtr project = m_project.toStrongRef())
        CustomPropertyUndo::emitChanged(*project, m_propertyType);
}
