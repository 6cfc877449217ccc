/*
 * Sets a named custom property value in the project's user data and can take it back. redo() looks
 * the name up afresh each time and records whether it found or made the node; undo() uses that
 * record either to restore the old value or to remove the node.
 */
#include "project/undo/modifyuserdatacustompropertyvalueundocommand.h"

#include "config/zvconfigcustompropsvalues.h"
#include "config/zvconfigcustompropvalue.h"
#include "project/model/zvobjectproject.h"
#include "project/undo/custompropertyundohelpers.h"

ModifyUserdataCustomPropertyValueUndoCommand::ModifyUserdataCustomPropertyValueUndoCommand(ZvObjectProjectSPtr project,
                                                                                           QString name, QString value)
    : m_project(project)
    , m_name(name)
    , m_value(value)
{
}

ModifyUserdataCustomPropertyValueUndoCommand::~ModifyUserdataCustomPropertyValueUndoCommand() = default;

void ModifyUserdataCustomPropertyValueUndoCommand::redo()
{
    const ZvObjectProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return;
    if (ZvConfigCustomPropsValues *values = CustomPropertyUndo::userdataValues(*project)) {
        m_node = values->findCustomPropValue(m_name);
        m_created = !m_node;
        if (m_node) {
            m_oldValue = m_node->propValue();
            m_node->setPropValue(m_value);
        } else {
            m_node = values->addNewCustomPropValue();
            m_node->setVariableName(m_name);
            m_node->setPropValue(m_value);
        }
    }
    emit project->userdataUpdated();
}

void ModifyUserdataCustomPropertyValueUndoCommand::undo()
{
    const ZvObjectProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return;
    ZvConfigCustomPropsValues *values = CustomPropertyUndo::userdataValues(*project);
    // m_node turns null if the node was deleted elsewhere, and the list check covers a node that
    // has left the list; in both cases undo() leaves the values alone.
    if (values && m_node && values->customPropValues.contains(m_node.data())) {
        if (m_created) {
            ZvConfigCustomPropValue *node = m_node;
            // The node leaves the list before it is deleted, so the list does not keep a dangling
            // pointer.
            values->removeCustomPropValue(node);
            delete node;
        } else {
            m_node->setPropValue(m_oldValue);
        }
    }
    m_node.clear();
    emit project->userdataUpdated();
}
