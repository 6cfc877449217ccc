#pragma once

#include "app/docks/zvdockwidget.h"
#include "project/model/zvundoproperties.h"

#include <QSharedPointer>
#include <QWeakPointer>

class QScrollArea;
class ZvObjectProjectController;

// Base of the docks of a project window. The window owns the controller and the controller
// the project, so a dock only keeps weak references and answers null once they are gone.
class ZvObjectDockWidget : public ZvDockWidget
{
public:
    // The controller must not be null: its project is read here.
    ZvObjectDockWidget(QSharedPointer<ZvObjectProjectController> controller, QString title, QString iconPath,
                       QWidget *parent);
    ~ZvObjectDockWidget() override;

    QSharedPointer<ZvObjectProjectController> controller() const;
    // The controller's project at the time of the call.
    ZvObjectProjectSPtr project() const;

protected:
    // Shows content in a scroll area that fills the dock, so that a tall dock scrolls instead of
    // making the window taller. Returns the scroll area.
    QScrollArea *setScrolledContent(QWidget *content);

    QWeakPointer<ZvObjectProjectController> m_controller;
    // The project the controller held when the dock was built.
    QWeakPointer<ZvObjectProject> m_project;
};
