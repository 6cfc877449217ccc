#pragma once

#include "project/model/zvundoproperties.h"

#include <QSharedPointer>
#include <QWeakPointer>
#include <QWidget>

class ZvObjectProjectController;

// Base of the property panels that are plain widgets: weak references to the window's
// controller and its project, null once they are gone.
class ZvObjectWidget : public QWidget
{
public:
    // The controller must not be null: its project is read here.
    ZvObjectWidget(QSharedPointer<ZvObjectProjectController> controller, QWidget *parent);
    ~ZvObjectWidget() override;

    QSharedPointer<ZvObjectProjectController> controller() const;
    // The controller's project at the time of the call.
    ZvObjectProjectSPtr project() const;

protected:
    QWeakPointer<ZvObjectProjectController> m_controller;
    // The project the controller held when the panel was built.
    QWeakPointer<ZvObjectProject> m_project;
};
