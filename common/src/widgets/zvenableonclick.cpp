#include "widgets/zvenableonclick.h"

#include <QEvent>
#include <QWidget>

bool zvEnableOnClick(QWidget *widget, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonRelease || widget->isEnabled())
        return false;
    widget->setEnabled(true);
    widget->setFocus(Qt::OtherFocusReason);
    return true;
}
