#pragma once

#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectcrop.h"
#include "project/config/rdvconfigobjectimageprocessing.h"
#include "project/config/rdvconfigobjectlevels.h"
#include "project/config/rdvconfigobjectmasks.h"
#include "project/config/rdvconfigobjectsharpen.h"
#include "project/config/rdvconfigobjecttransform.h"
#include "project/model/zvobjectproject.h"
#include "viewer/panel/zvobjectviewerwindow.h"

#include <QAction>
#include <QStringList>
#include <QTest>

// The project window as the panel sees it, recording what it was asked.
class RecordingWindow : public ZvObjectViewerWindow
{
public:
    void openProperties() override { calls << QStringLiteral("properties"); }
    void openHotspotList() override { calls << QStringLiteral("hotspots"); }
    QAction *undoAction() const override { return undo; }
    QAction *redoAction() const override { return redo; }
    QAction *goToDefaultViewAction() const override { return goTo; }
    QAction *setDefaultViewAction() const override { return setDefault; }

    QStringList calls;
    // Created without a parent, so the window owns these actions and its destructor deletes them;
    // pointers from the getters die with it.
    QAction *undo = new QAction(QStringLiteral("Undo"));
    QAction *redo = new QAction(QStringLiteral("Redo"));
    QAction *goTo = new QAction(QStringLiteral("Go to Default View"));
    QAction *setDefault = new QAction(QStringLiteral("Set Default View"));
    ~RecordingWindow() override { qDeleteAll(QList<QAction *>{ undo, redo, goTo, setDefault }); }
};

// A fresh grid with every processing step switched off.
inline void prepare(ZvObjectProject &project, int columns, int rows, int states)
{
    // A failed QVERIFY returns from this helper alone; the calling test runs on.
    QVERIFY(project.load(QStringLiteral(":/resources/new_project.rdvx"), {}));
    project.init(columns, rows, states, 1);
    RdvConfigObjectImageProcessing *p = project.config->imageProcessing;
    p->crop->setEnable(false);
    p->levels->setEnable(false);
    p->sharpen->setEnable(false);
    p->masks->setEnable(false);
    p->transform->setEnable(false);
}
