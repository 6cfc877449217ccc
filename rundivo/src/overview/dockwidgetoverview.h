#pragma once

#include "docks/zvobjectdockwidget.h"

class QLabel;
class ZvFileLabel;

// Read-only summary of the window's project: its file, the pixel count of the image grid and
// the default view. Edits nothing.
class DockWidgetOverview : public ZvObjectDockWidget
{
    Q_OBJECT
public:
    DockWidgetOverview(QSharedPointer<ZvObjectProjectController> controller, QWidget *parent);

    // "1.00 Megapixels", "999,000 Pixels", ... in the user's locale.
    static QString pixelText(qint64 pixels);

    ZvFileLabel *projectFileLabel = nullptr;
    QLabel *pixelsValue = nullptr;
    QLabel *columnValue = nullptr;
    QLabel *rowLabel = nullptr;
    QLabel *rowValue = nullptr;
    QLabel *stateLabel = nullptr;
    QLabel *stateValue = nullptr;
    // Refreshes actually made (an import of many images asks many times, refreshes few).
    int refreshCount = 0;

public slots:
    // Asks for a refresh; requests of one event-loop turn make one refresh.
    void updateValues();
    void slotVisibilityChanged(bool visible);

private:
    void refresh();

    bool m_refreshPending = false;
};
