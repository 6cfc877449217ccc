#pragma once

#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QWidget>

#include <functional>

class RdvConfigObjectOutputItem;
class ZvObjectProjectController;

// One cloud publishing run of an HTML5 output, started from the Output dock. The cloud client
// provides the real flow; while the application has none, no flow can be made.
class OutputPublishFlow : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Remembers the item and starts the flow; the rest runs asynchronously.
    virtual void publish(RdvConfigObjectOutputItem *item) = 0;
    // The item being published and the flow's dialog (null when gone).
    virtual RdvConfigObjectOutputItem *item() const = 0;
    virtual QWidget *dialog() const = 0;

    using Factory =
        std::function<OutputPublishFlow *(QSharedPointer<ZvObjectProjectController> controller, QWidget *parent)>;
    // Installed by the cloud client (and by tests); an empty factory removes it.
    static void setFactory(Factory factory);
    static bool hasFactory();
    // A new flow, or null without a factory.
    static OutputPublishFlow *create(QSharedPointer<ZvObjectProjectController> controller, QWidget *parent);
    // The flow started last by any Output dock, while it lives.
    static QPointer<OutputPublishFlow> &remembered();
};
