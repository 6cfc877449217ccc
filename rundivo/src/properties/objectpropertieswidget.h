/*
 * Declares a tab widget wrapper that addresses its pages by panel id, with PanelNone standing for
 * no known panel.
 */
#pragma once

#include "docks/zvobjectwidget.h"
#include "properties/propertiespanel.h"

#include <QIcon>
#include <QMap>

class PropsPanel;
class QTabWidget;

// The icon tabs of the panels that belong to the project as a whole.
class ObjectPropertiesWidget : public ZvObjectWidget
{
    Q_OBJECT
public:
    ObjectPropertiesWidget(QSharedPointer<ZvObjectProjectController> controller, QWidget *parent);

    void addPropertiesTab(PropsPanel *panel, QIcon icon, QString title, PropertiesPanel id);
    void setActivePanel(PropertiesPanel id);
    PropertiesPanel activePanel() const { return m_activePanel; }
    QTabWidget *tabWidget() const { return m_tabWidget; }

signals:
    void signalActivePanelChanged(PropertiesPanel panel, bool updateValues);

public slots:
    void activePanelChanged(int index);

private:
    QTabWidget *m_tabWidget = nullptr;
    // Holds the index addTab returned for each id. Removing or moving a tab later would leave
    // these indexes pointing at the wrong page.
    QMap<PropertiesPanel, int> m_tabs;
    PropertiesPanel m_activePanel = PanelNone;
};
