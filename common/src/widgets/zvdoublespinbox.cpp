/*
 * Extends Qt's decimal field with a signal for clicks that should enable it and with rounding
 * before a value is set.
 */
#include "widgets/zvdoublespinbox.h"

#include "widgets/zvenableonclick.h"

#include <cmath>
#include <limits>

namespace {
// The integer part in 64 bits, saturated: values beyond it cannot be told apart anyway.
qint64 integerPart(double x)
{
    // Just under 2^63, because casting a double outside the 64-bit range is undefined.
    constexpr double limit = 9.2e18;
    if (std::isnan(x))
        return 0;
    if (x >= limit)
        return std::numeric_limits<qint64>::max();
    if (x <= -limit)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(x);
}
} // namespace

ZvDoubleSpinBox::ZvDoubleSpinBox(QWidget *parent)
    : QDoubleSpinBox(parent)
{
}

bool ZvDoubleSpinBox::event(QEvent *event)
{
    if (zvEnableOnClick(this, event))
        emit signalEnable();
    return QDoubleSpinBox::event(event);
}

// Not virtual in Qt: a call through a QDoubleSpinBox pointer bypasses this rounding.
void ZvDoubleSpinBox::setValue(double value)
{
    const double factor = std::pow(10.0, decimals());
    // With 2 decimals, 1.236 becomes 123.6 + 0.5, cut to 124, so 1.24.
    const double rounded = double(integerPart(value * factor + (value > 0 ? 0.5 : -0.5))) / factor;
    if (integerPart(this->value() * factor) == integerPart(rounded * factor))
        return;
    QDoubleSpinBox::setValue(rounded);
}

void ZvDoubleSpinBox::setDecimals(int decimals)
{
    if (decimals != this->decimals())
        QDoubleSpinBox::setDecimals(decimals);
}
