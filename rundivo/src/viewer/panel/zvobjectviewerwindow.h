#pragma once

class QAction;

// What the viewer panel needs of its project window: two docks and the actions
// of its context menu. The project window implements it.
class ZvObjectViewerWindow
{
public:
    virtual ~ZvObjectViewerWindow() = default;
    virtual void openProperties() = 0;
    virtual void openHotspotList() = 0;
    virtual QAction *undoAction() const = 0;
    virtual QAction *redoAction() const = 0;
    virtual QAction *goToDefaultViewAction() const = 0;
    virtual QAction *setDefaultViewAction() const = 0;
};
