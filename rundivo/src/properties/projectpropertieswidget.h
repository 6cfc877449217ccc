#ifndef PROJECTPROPERTIESWIDGET_H
#define PROJECTPROPERTIESWIDGET_H

#include "properties/propspanel.h"

// The project's grid dimensions, input type and image-sequence setup, and its translation settings.
class ProjectPropertiesWidget : public PropsPanel
{
    Q_OBJECT
public:
    ProjectPropertiesWidget(QSharedPointer<ZvObjectProjectController> controller, QWidget *parent);

public slots:
    void basePathChanged();
    void updateValues();
};

#endif // PROJECTPROPERTIESWIDGET_H
