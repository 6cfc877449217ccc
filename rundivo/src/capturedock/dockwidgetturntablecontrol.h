#pragma once

#include "capture/widgets/zvscriptui.h"
#include "docks/zvobjectdockwidget.h"

#include <QPointer>

class QGridLayout;
class QGroupBox;
class ZvTurntableControl;

// The floating panel in which the loaded turntable script builds its controls: two empty grids,
// "Table Setup" and "Table Control", handed to the script host before the script loads.
class DockWidgetTurntableControl : public ZvObjectDockWidget
{
    Q_OBJECT
public:
    DockWidgetTurntableControl(QSharedPointer<ZvObjectProjectController> controller, ZvTurntableControl *host,
                               QWidget *parent);
    ~DockWidgetTurntableControl() override;

    ZvTurntableControl *host() const;

private:
    QPointer<ZvTurntableControl> m_host;
    ZvScriptPanelArea m_area;
};
