#pragma once

#include "outputdock/outputpublishflow.h"

#include <QPointer>
#include <QWeakPointer>

class RdvConfigObjectOutputHtmlCss;
class ZvloudPublish;
class ZvObjectProjectController;

// The Output dock's publishing flow over the cloud client's: hands it the window's project, the
// output item's folder, page and file list, and the undo steps of the cloud link.
class OutputCloudPublish : public OutputPublishFlow
{
    Q_OBJECT
public:
    OutputCloudPublish(QSharedPointer<ZvObjectProjectController> controller, QWidget *parent);
    ~OutputCloudPublish() override;

    void publish(RdvConfigObjectOutputItem *item) override;
    RdvConfigObjectOutputItem *item() const override;
    QWidget *dialog() const override;
    ZvloudPublish *flow() const;

    // Makes the Output dock publish through this flow.
    static void install();

private:
    QWeakPointer<ZvObjectProjectController> m_controller;
    QPointer<RdvConfigObjectOutputHtmlCss> m_item;
    QPointer<ZvloudPublish> m_flow;
    QPointer<QWidget> m_parent;
};
