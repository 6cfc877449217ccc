#pragma once

#include "project/model/zvundoproperties.h"
#include "widgets/zvpropspanel.h"

#include <QSharedPointer>
#include <QWeakPointer>

class ZvObjectProjectController;

// Base of the panels made of collapsible groups that edit a window's project. The
// controller and its project are owned by the window: the panel keeps weak references
// and its subclasses do nothing once they are gone.
class PropsPanel : public ZvPropsPanel
{
    Q_OBJECT
public:
    PropsPanel(QSharedPointer<ZvObjectProjectController> controller, QWidget *parent);

protected:
    QWeakPointer<ZvObjectProjectController> m_controller;
    QWeakPointer<ZvObjectProject> m_project;
};
