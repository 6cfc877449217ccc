#include "properties/projectpropertieswidget.h"

ProjectPropertiesWidget::ProjectPropertiesWidget(QSharedPointer<ZvObjectProjectController> controller,
                                                 QWidget *parent)
    : PropsPanel(controller, parent)
{
}

void ProjectPropertiesWidget::basePathChanged() {}

void ProjectPropertiesWidget::updateValues() {}
