/*
 * Gives plain property panels access to the window's controller and project without keeping either
 * alive.
 */
#include "docks/zvobjectwidget.h"

#include "controller/zvobjectprojectcontroller.h"

ZvObjectWidget::ZvObjectWidget(QSharedPointer<ZvObjectProjectController> controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_project(controller->project())
{
}

ZvObjectWidget::~ZvObjectWidget()
{
    m_project.clear();
    m_controller.clear();
}

QSharedPointer<ZvObjectProjectController> ZvObjectWidget::controller() const { return m_controller.toStrongRef(); }

// Goes through the controller, so the answer may differ from m_project, which stays as it was at
// construction.
ZvObjectProjectSPtr ZvObjectWidget::project() const
{
    const QSharedPointer<ZvObjectProjectController> owner = m_controller.toStrongRef();
    return owner ? owner->project() : ZvObjectProjectSPtr();
}
