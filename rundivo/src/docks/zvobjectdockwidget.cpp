/*
 * Gives project docks access to their controller and project through weak references, and puts
 * tall content into a scroll area.
 */
#include "docks/zvobjectdockwidget.h"

#include "controller/zvobjectprojectcontroller.h"

#include <QScrollArea>

ZvObjectDockWidget::ZvObjectDockWidget(QSharedPointer<ZvObjectProjectController> controller, QString title,
                                       QString iconPath, QWidget *parent)
    : ZvDockWidget(title, iconPath, parent)
    , m_controller(controller)
    , m_project(controller->project())
{
}

ZvObjectDockWidget::~ZvObjectDockWidget()
{
    m_project.clear();
    m_controller.clear();
}

QSharedPointer<ZvObjectProjectController> ZvObjectDockWidget::controller() const { return m_controller.toStrongRef(); }

// Asks the controller rather than m_project, so a controller that has since taken another project
// answers with the new one.
ZvObjectProjectSPtr ZvObjectDockWidget::project() const
{
    const QSharedPointer<ZvObjectProjectController> owner = m_controller.toStrongRef();
    return owner ? owner->project() : ZvObjectProjectSPtr();
}

// The scroll area takes ownership of content and, being resizable, stretches it to the width and
// height available.
QScrollArea *ZvObjectDockWidget::setScrolledContent(QWidget *content)
{
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    setWidget(scroll);
    return scroll;
}
