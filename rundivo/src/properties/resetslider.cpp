/*
 * Resets the slider to 0 when a double-click lands on the handle, whose place is worked out from
 * the value.
 */
#include "properties/resetslider.h"

#include <QMouseEvent>

#include <cmath>

void ResetSlider::mouseDoubleClickEvent(QMouseEvent *event)
{
    const int x = int(std::lround(event->position().x()));
    const int y = int(std::lround(event->position().y()));
    // An empty range would make the step below divide by zero.
    if (maximum() == minimum())
        return;
    // With width 216, range 0 to 100 and value 50, the handle spans 16 pixels from x = 100.
    const int left = int(float(width() - 16) / float(maximum() - minimum()) * float(value() - minimum()));
    if (left < x && x < left + 16 && y > height() / 2)
        setValue(0);
}
