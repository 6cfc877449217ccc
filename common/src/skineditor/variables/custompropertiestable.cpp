/*
 * Lists the project's custom properties for which the skin model has no variable of the same name
 * yet. The constructor copies the definitions once into records owned by the table;
 * slotUpdateEditTable then works out which of them show and keeps their indexes in visibleRows.
 * Row numbers are valid only through that list, so reading a cell or the selection goes by way of
 * it. Until the first update the list is empty.
 */
#include "skineditor/variables/custompropertiestable.h"

#include "app/core/zvoutputprojectdata.h"
#include "app/core/zvproject.h"
#include "config/zvconfigcustomproperty.h"
#include "skin/model/skinmodel2.h"
#include "skin/resources/skinvariable.h"

#include <QSet>

CustomPropertiesTable::CustomPropertiesTable(QSharedPointer<SkinModel2> model, QSharedPointer<ZvProject> project,
                                             QWidget *parent)
    : ZvEditTable(parent)
    , skinModel(model)
    , project(project)
{
    addColumn(tr("Name"), 100);
    addColumn(tr("Type"), 70);
    addColumn(tr("Description"), 150);
    multiSelection = true;
    showAddRow = false;
    showDeleteIcons = false;
    showRowHandles = false;
    leftMargin = 1;
    rightMargin = 1;
    // The panel's button takes the focus: the selection must survive that click.
    keepSelection = true;

    // Only the object project holds custom-property definitions.
    const auto *data = dynamic_cast<const ZvOutputProjectData *>(project.data());
    // A null project ends here too. The columns are already set up, so the table is just empty.
    if (!data)
        return;
    QSet<QString> names;
    for (const ZvConfigCustomProperty *definition : data->outputCustomProperties()) {
        if (!definition)
            continue;
        const QString name = definition->variableName();
        // Names are unique in the table: of several definitions with one variable name, the first
        // is kept.
        if (names.contains(name))
            continue;
        names.insert(name);
        customProperties.append(new CustomProperty{ name, definition->description(), definition->type(),
                                                    definition->propertyType(), definition->defaultValue() });
    }
}

CustomPropertiesTable::~CustomPropertiesTable() { qDeleteAll(customProperties); }

QString CustomPropertiesTable::getValueForRowColumn(int row, int column)
{
    if (row < 0 || row >= visibleRows.size())
        return QString();
    // Maps the table row to its record. With properties a, b, c and an existing variable b,
    // visibleRows is [0, 2], so row 1 shows c.
    const CustomProperty *property = customProperties.value(visibleRows.at(row));
    if (!property)
        return QString();
    switch (column) {
    case 0: return property->variableName;
    case 1: return variableTypeName.value(property->type);
    case 2: return property->description;
    default: return QString();
    }
}

// This and the next two do nothing, which keeps the table read-only.
void CustomPropertiesTable::openEditor(int) {}

void CustomPropertiesTable::deleteElement(int) {}

void CustomPropertiesTable::rearrangeElement(int, int) {}

void CustomPropertiesTable::slotUpdateEditTable()
{
    const QSharedPointer<SkinModel2> model = skinModel.toStrongRef();
    if (!model)
        return;
    // Kept to notice a change between empty and filled: going from 0 to 3 rows emits
    // signalChangeVisibility, going from 3 to 2 does not.
    const int oldCount = rowCount;
    visibleRows.clear();
    QSet<QString> variableNames;
    for (const SkinVariable *variable : qAsConst(model->variables)) {
        if (variable)
            variableNames.insert(variable->name);
    }
    for (int i = 0; i < customProperties.size(); ++i) {
        if (!variableNames.contains(customProperties.at(i)->variableName))
            visibleRows.append(i);
    }
    rowCount = int(visibleRows.size());
    updateTableHeight();
    if ((oldCount == 0) != (rowCount == 0))
        emit signalChangeVisibility();
    // Selected row numbers refer to the previous visibleRows and could now point at other
    // properties, so the selection is dropped on every update.
    selectedRows.clear();
    selectionAnchor = -1;
    update();
    emit selectionChanged();
}

// The records still belong to the table and die with it, so callers must not delete them. Rows
// outside the current list are skipped.
QList<CustomPropertiesTable::CustomProperty *> CustomPropertiesTable::getSelectedCustomProperties()
{
    QList<CustomProperty *> records;
    for (int row : qAsConst(selectedRows)) {
        if (row >= 0 && row < visibleRows.size())
            records.append(customProperties.value(visibleRows.at(row)));
    }
    return records;
}
