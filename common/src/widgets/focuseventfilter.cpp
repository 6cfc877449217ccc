/*
 * Emits signalFocusIn on a mouse press before the watched object handles it, and blocks no event.
 */
#include "widgets/focuseventfilter.h"

#include <QEvent>

FocusEventFilter::FocusEventFilter(QObject *parent)
    : QObject(parent)
{
}

bool FocusEventFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress)
        emit signalFocusIn();
    return QObject::eventFilter(watched, event);
}
