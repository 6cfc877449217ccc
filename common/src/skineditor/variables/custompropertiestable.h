#pragma once

#include "config/zvvariablevocabulary.h"
#include "widgets/zvedittable.h"

#include <QList>
#include <QSharedPointer>
#include <QString>
#include <QWeakPointer>

class SkinModel2;
class ZvProject;

// The project's custom properties that the skin has no variable for yet, read-only, so that
// the properties panel can turn the selected ones into skin variables. The definitions are
// read once, when the table is built; each refresh only recomputes which are shown.
class CustomPropertiesTable : public ZvEditTable
{
    Q_OBJECT
public:
    struct CustomProperty
    {
        QString variableName;
        QString description;
        SkinVariableType type = VariableTypeNumber;
        SkinVariablePropertyType propertyType = VariablePropertyTypeUserData;
        QString defaultValue;
    };

    // A project that offers no custom properties (or none) gives an empty table.
    CustomPropertiesTable(QSharedPointer<SkinModel2> model, QSharedPointer<ZvProject> project, QWidget *parent);
    ~CustomPropertiesTable() override;

    QString getValueForRowColumn(int row, int column) override;
    void openEditor(int row) override;
    void deleteElement(int row) override;
    void rearrangeElement(int from, int target) override;

    QWeakPointer<SkinModel2> skinModel;
    QWeakPointer<ZvProject> project;
    // In definition order, one per variable name; owned by the table.
    QList<CustomProperty *> customProperties;
    // Per shown row, its index into customProperties.
    QList<int> visibleRows;

signals:
    // The table went from no rows to some, or back.
    void signalChangeVisibility();

public slots:
    void slotUpdateEditTable();
    // The records of the selected rows, in selection order; they stay the table's.
    QList<CustomPropertiesTable::CustomProperty *> getSelectedCustomProperties();
};
