/*
 * Keeps a row of icon tabs and translates between tab indexes and panel ids in both directions.
 * Panels are added first with their id; afterwards a tab change from the user or from
 * setActivePanel ends in activePanelChanged, which looks up the id and reports it by signal.
 */
#include "properties/objectpropertieswidget.h"

#include "properties/propspanel.h"

#include <QTabWidget>
#include <QVBoxLayout>

ObjectPropertiesWidget::ObjectPropertiesWidget(QSharedPointer<ZvObjectProjectController> controller, QWidget *parent)
    : ZvObjectWidget(controller, parent)
{
    auto *layout = new QVBoxLayout(this);
    m_tabWidget = new QTabWidget(this);
    m_tabWidget->setIconSize(QSize(30, 30));
    layout->addWidget(m_tabWidget);
    connect(m_tabWidget, &QTabWidget::currentChanged, this, &ObjectPropertiesWidget::activePanelChanged);
}

void ObjectPropertiesWidget::addPropertiesTab(PropsPanel *panel, QIcon icon, QString title, PropertiesPanel id)
{
    const int index = m_tabWidget->addTab(panel, icon, QString());
    m_tabWidget->setTabToolTip(index, title);
    m_tabs.insert(id, index);
}

void ObjectPropertiesWidget::setActivePanel(PropertiesPanel id)
{
    const auto found = m_tabs.constFind(id);
    if (found == m_tabs.constEnd())
        return;
    // Set before the tab changes, because setCurrentIndex emits nothing when that tab is already
    // current. An unknown id has returned above and changes nothing.
    m_activePanel = id;
    m_tabWidget->setCurrentIndex(found.value());
}

void ObjectPropertiesWidget::activePanelChanged(int index)
{
    m_activePanel = PanelNone;
    for (auto it = m_tabs.constBegin(); it != m_tabs.constEnd(); ++it) {
        if (it.value() == index) {
            m_activePanel = it.key();
            break;
        }
    }
    emit signalActivePanelChanged(m_activePanel, false);
}
