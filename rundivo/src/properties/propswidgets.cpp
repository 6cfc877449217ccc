/*
 * Sets spin boxes without needless change signals, and copies output items by testing their
 * runtime type.
 */
#include "properties/propswidgets.h"

#include "project/config/rdvconfigobjectoutputflash.h"
#include "project/config/rdvconfigobjectoutputhtmlcss.h"

#include <QDoubleSpinBox>

#include <algorithm>
#include <cmath>

void setDoubleSpinBoxNewValue(QDoubleSpinBox *box, double value)
{
    const double current = box->value();
    // The tolerance is relative: around 100, a difference up to 1e-10 counts as equal. When either
    // side is 0, only an exact match skips the call.
    if (std::abs(current - value) * 1e12 <= std::min(std::abs(current), std::abs(value)))
        return;
    box->setValue(value);
}

RdvConfigObjectOutputItem *copyOutputItem(const RdvConfigObjectOutputItem *item)
{
    if (qobject_cast<const RdvConfigObjectOutputHtmlCss *>(item))
        return new RdvConfigObjectOutputHtmlCss(item->node.cloneNode(true));
    if (qobject_cast<const RdvConfigObjectOutputFlash *>(item))
        return new RdvConfigObjectOutputFlash(item->node.cloneNode(true));
    return nullptr;
}
