/*
 * Filters events for spin and combo boxes, adjusting the focus policy at whatever event comes
 * first, so controls need no registration.
 */
#include "app/gui/zvdisablewheeloncontrols.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>

ZvDisableWheelOnControls::ZvDisableWheelOnControls(QObject *parent)
    : QObject(parent)
{
}

bool ZvDisableWheelOnControls::eventFilter(QObject *object, QEvent *event)
{
    QWidget *control = qobject_cast<QAbstractSpinBox *>(object);
    if (!control)
        control = qobject_cast<QComboBox *>(object);
    if (!control)
        return QObject::eventFilter(object, event);
    // Taking focus by the wheel would defeat the rule below.
    if (control->focusPolicy() != Qt::StrongFocus)
        control->setFocusPolicy(Qt::StrongFocus);
    if (event->type() != QEvent::Wheel)
        return QObject::eventFilter(object, event);
    if (control->hasFocus()) {
        event->accept();
        return false;
    }
    // Returning true keeps the event from the control, while the ignored state makes Qt offer the
    // wheel to the parent widget.
    event->ignore();
    return true;
}
