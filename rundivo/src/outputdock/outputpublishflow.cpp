/*
 * Keeps the one factory and the last flow in function-local statics, built on first use, so
 * setFactory() can be called at any point during startup without depending on initialization
 * order.
 */
#include "outputdock/outputpublishflow.h"

namespace {
OutputPublishFlow::Factory &factory()
{
    static OutputPublishFlow::Factory f;
    return f;
}
} // namespace

void OutputPublishFlow::setFactory(Factory f) { factory() = std::move(f); }

bool OutputPublishFlow::hasFactory() { return bool(factory()); }

OutputPublishFlow *OutputPublishFlow::create(QSharedPointer<ZvObjectProjectController> controller, QWidget *parent)
{
    return factory() ? factory()(controller, parent) : nullptr;
}

QPointer<OutputPublishFlow> &OutputPublishFlow::remembered()
{
    static QPointer<OutputPublishFlow> flow;
    return flow;
}
