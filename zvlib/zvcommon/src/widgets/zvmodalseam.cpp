#include "widgets/zvmodalseam.h"

#include <QDialog>

namespace {
ZvModalSeam::Handler& handlerSlot()
{
    static ZvModalSeam::Handler handler;
    return handler;
}
}

void ZvModalSeam::setHandler(Handler handler)
{
    handlerSlot() = std::move(handler);
}

bool ZvModalSeam::hasHandler()
{
    return bool(handlerSlot());
}

int ZvModalSeam::exec(QDialog* dialog)
{
    if (!dialog)
        return 0;
    // Copy: the handler may replace itself while it runs.
    const Handler handler = handlerSlot();
    if (handler)
        return handler(dialog);
    return dialog->exec();
}
