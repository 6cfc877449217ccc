/*
 * Edits the texts of a custom property definition and restores them on undo. The definition is
 * looked up by name each time instead of being held by pointer, so a definition that was removed
 * or recreated in between is handled. After a write, listeners are told according to the
 * property's type.
 */
#include "project/undo/modifycustompropertyundocommand.h"

#include "config/zvconfigcustomproperty.h"
#include "project/config/rdvconfigobject.h"
#include "project/model/zvobjectproject.h"
#include "project/undo/custompropertyundohelpers.h"

namespace {
// Null when the project has no configuration; callers must test the result.
ZvConfigCustomProperty *definition(const ZvObjectProject &project, const QString &name)
{
    return project.config ? project.config->findCustomProperty(name) : nullptr;
}
} // namespace

ModifyCustomPropertyUndoCommand::ModifyCustomPropertyUndoCommand(ZvObjectProjectSPtr project, QString name,
                                                                 QString description, QString defaultValue)
    : m_project(project)
    , m_name(name)
    , m_description(description)
    , m_defaultValue(defaultValue)
{
    // Both old texts are taken together, because apply writes both. Without a definition they stay
    // empty.
    if (const ZvConfigCustomProperty *property = project ? definition(*project, name) : nullptr) {
        m_oldDescription = property->description();
        m_oldDefaultValue = property->defaultValue();
    }
}

ModifyCustomPropertyUndoCommand::~ModifyCustomPropertyUndoCommand() = default;

void ModifyCustomPropertyUndoCommand::apply(const QString &description, const QString &defaultValue)
{
    const ZvObjectProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return;
    ZvConfigCustomProperty *property = definition(*project, m_name);
    // Nothing is written and no signal goes out when the name is no longer defined.
    if (!property)
        return;
    property->setDescription(description);
    property->setDefaultValue(defaultValue);
    emitSignals();
}

void ModifyCustomPropertyUndoCommand::redo() { apply(m_description, m_defaultValue); }
void ModifyCustomPropertyUndoCommand::undo() { apply(m_oldDescription, m_oldDefaultValue); }

// Finds the definition again to get its type, so it also works when called on its own.
void ModifyCustomPropertyUndoCommand::emitSignals()
{
    const ZvObjectProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return;
    if (const ZvConfigCustomProperty *property = definition(*project, m_name))
        CustomPropertyUndo::emitChanged(*project, property->propertyType());
}
