/*
 * Gives a script host real widgets to fill: two group boxes stacked in one window, each with an
 * empty grid, handed over through the panel area.
 */
#pragma once

// The Turntable Control dock's two group boxes and grids, with a script host that places its
// panels there.

#include "capture/widgets/zvscriptui.h"
#include "capture/zvturntablecontrol.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>
#include <QWidget>

struct ScriptPanelDock
{
    ScriptPanelDock()
    {
        // The layout belongs to the window, and adding the boxes makes them its children, so the
        // window deletes them.
        auto *layout = new QVBoxLayout(&window);
        setupBox = new QGroupBox(QStringLiteral("Table Setup"));
        controlBox = new QGroupBox(QStringLiteral("Table Control"));
        layout->addWidget(setupBox);
        layout->addWidget(controlBox);
        area.setupWidget = setupBox;
        area.controlWidget = controlBox;
        area.setupLayout = new QGridLayout(setupBox);
        area.controlLayout = new QGridLayout(controlBox);
        host.setPanelProvider(&area);
    }
    // Runs before any member is destroyed, so the script unloads while its boxes and grids still
    // exist.
    ~ScriptPanelDock() { host.unloadScript(); }

    QWidget window;
    QGroupBox *setupBox = nullptr;
    QGroupBox *controlBox = nullptr;
    ZvScriptPanelArea area;
    ZvTurntableControl host;
};
