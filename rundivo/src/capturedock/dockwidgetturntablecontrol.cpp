#include "capturedock/dockwidgetturntablecontrol.h"

#include "capture/zvturntablecontrol.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

DockWidgetTurntableControl::DockWidgetTurntableControl(QSharedPointer<ZvObjectProjectController> controller,
                                                       ZvTurntableControl *host, QWidget *parent)
    : ZvObjectDockWidget(controller, tr("Turntable Control"), QStringLiteral(":/images/Toolbar_Turntable.png"), parent)
    , m_host(host)
{
    setObjectName(QStringLiteral("dockWidgetTurntableControl"));
    setAllowedAreas(Qt::AllDockWidgetAreas);
    auto *content = new QWidget(this);
    auto *layout = new QVBoxLayout(content);
    // Both scroll bars as needed, the content resizable.
    setScrolledContent(content);

    auto *setup = new QGroupBox(tr("Table Setup"), content);
    setup->setObjectName(QStringLiteral("tableSetup"));
    auto *control = new QGroupBox(tr("Table Control"), content);
    control->setObjectName(QStringLiteral("tableControl"));
    layout->addWidget(setup);
    layout->addWidget(control);
    layout->addStretch();
    m_area.setupWidget = setup;
    m_area.setupLayout = new QGridLayout(setup);
    m_area.controlWidget = control;
    m_area.controlLayout = new QGridLayout(control);
    if (host)
        host->setPanelProvider(&m_area);

    resize(600, 400);
}

DockWidgetTurntableControl::~DockWidgetTurntableControl()
{
    // The host may outlive its panel (the window is taken apart in any order): it must not
    // reach grids that are gone.
    if (m_host && m_host->panelProvider() == &m_area)
        m_host->setPanelProvider(nullptr);
}

ZvTurntableControl *DockWidgetTurntableControl::host() const { return m_host; }
