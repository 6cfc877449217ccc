/*
 * Sets up the shared panel base, taking the project from the controller, or null without one.
 */
#include "properties/propspanel.h"

#include "controller/zvobjectprojectcontroller.h"

PropsPanel::PropsPanel(QSharedPointer<ZvObjectProjectController> controller, QWidget *parent)
    : ZvPropsPanel(parent)
    , m_controller(controller)
    , m_project(controller ? controller->project() : nullptr)
{
}
