#ifndef SHARPENPROPERTIESWIDGET_H
#define SHARPENPROPERTIESWIDGET_H

#include "docks/zvobjectwidget.h"

class SharpenPropertiesWidget : public ZvObjectWidget
{
    Q_OBJECT
public:
    SharpenPropertiesWidget(QSharedPointer<ZvObjectProjectController> controller, QWidget *parent)
        : ZvObjectWidget(controller, parent)
    {
    }

public slots:
    void updateValues() {}
};

#endif
