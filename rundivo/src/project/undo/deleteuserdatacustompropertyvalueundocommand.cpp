/*
 * Removes the user data's stored value for one custom property and recreates it on undo. Redo
 * deletes the value object, so only its text is kept, and undo fills a new object with the name
 * and that text.
 */
#include "project/undo/deleteuserdatacustompropertyvalueundocommand.h"

#include "config/zvconfigcustompropsvalues.h"
#include "config/zvconfigcustompropvalue.h"
#include "project/model/zvobjectproject.h"
#include "project/undo/custompropertyundohelpers.h"

DeleteUserdataCustomPropertyValueUndoCommand::DeleteUserdataCustomPropertyValueUndoCommand(ZvObjectProjectSPtr project,
                                                                                           QString name)
    : m_project(project)
    , m_name(name)
{
}

DeleteUserdataCustomPropertyValueUndoCommand::~DeleteUserdataCustomPropertyValueUndoCommand() = default;

void DeleteUserdataCustomPropertyValueUndoCommand::redo()
{
    // Reset before the early returns, so that a redo which finds no value leaves undo nothing to
    // restore.
    m_removed = false;
    const ZvObjectProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return;
    ZvConfigCustomPropsValues *values = CustomPropertyUndo::userdataValues(*project);
    ZvConfigCustomPropValue *node = values ? values->findCustomPropValue(m_name) : nullptr;
    if (!node)
        return;
    // Has to be read before the object is deleted below.
    m_oldValue = node->propValue();
    values->removeCustomPropValue(node);
    delete node;
    m_removed = true;
}

void DeleteUserdataCustomPropertyValueUndoCommand::undo()
{
    const ZvObjectProjectSPtr project = m_project.toStrongRef();
    if (!project || !m_removed)
        return;
    if (ZvConfigCustomPropsValues *values = CustomPropertyUndo::userdataValues(*project)) {
        ZvConfigCustomPropValue *node = values->addNewCustomPropValue();
        node->setVariableName(m_name);
        node->setPropValue(m_oldValue);
    }
    // A repeated undo would otherwise add a second value for the same name.
    m_removed = false;
}
