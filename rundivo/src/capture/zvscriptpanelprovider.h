#pragma once

class QObject;
class ZvTurntableControl;

// Where the panels of a device script come from and where they go: the Turntable Control dock's
// two grids. The host has no widgets of its own; the widgets side implements this seam.
class ZvScriptPanelProvider
{
public:
    enum Panel { ControlPanel, SetupPanel };

    virtual ~ZvScriptPanelProvider() = default;
    // A new, parentless panel object that the script sees as "control" or "setup".
    virtual QObject *createPanel(ZvTurntableControl *host, Panel panel) = 0;
    // Lays both panels out once the script's top level has run: setup first, then control.
    virtual void placePanels(QObject *setupPanel, QObject *controlPanel) = 0;
    // Empties both grids (setup, then control); the widgets in them go.
    virtual void clearPanels() = 0;
};
