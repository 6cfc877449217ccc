#ifndef OUTPUTPROPERTIESWIDGET_H
#define OUTPUTPROPERTIESWIDGET_H

#include "project/config/rdvconfigobjectoutputitem.h"
#include "properties/propspanel.h"

#include <QPointer>

// Stand-in until the real panel lands: the slots and signals the properties dock uses,
// and nothing behind them.
class OutputPropertiesWidget : public PropsPanel
{
    Q_OBJECT
public:
    OutputPropertiesWidget(QSharedPointer<ZvObjectProjectController> controller, QWidget *parent) : PropsPanel(controller, parent) {}

    RdvConfigObjectOutputItem *activeOutput() const { return m_output.data(); }

public slots:
    void activeOutputChanged(RdvConfigObjectOutputItem *activeOutput) { m_output = activeOutput; }
    void updateValues() {}

private:
    QPointer<RdvConfigObjectOutputItem> m_output;
};

#endif // OUTPUTPROPERTIESWIDGET_H
