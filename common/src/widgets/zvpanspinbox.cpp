/*
 * Holds an angle and brings values from outside the range back into it. Values set by the program
 * are wrapped in setValue; typed text is trimmed and judged by validate, and what it leaves as
 * Intermediate is wrapped by fixup. With the fixup switched off, these steps let values and text
 * through, apart from the clamp to the wide range.
 */
#include "widgets/zvpanspinbox.h"

#include <QLocale>

namespace {
// Adds or takes off a single turn, so the result is in range for inputs above -540 up to 540.
// Examples: 190 becomes -170, and -180 becomes 180.
double wrapAngle(double x)
{
    if (x <= -180)
        x += 360;
    if (x > 180)
        x -= 360;
    return x;
}
} // namespace

ZvPanSpinBox::ZvPanSpinBox(QWidget *parent)
    : QDoubleSpinBox(parent)
{
    // -179.99 is the lowest two-decimal value above -180, so a direction can't be held as both
    // -180 and 180.
    setRange(-179.99, 180);
    setSuffix(QString(QChar(0x00B0)));
    setDecimals(2);
    setWrapping(true);
}

void ZvPanSpinBox::setDoValueFixup(bool on)
{
    m_doValueFixup = on;
    if (on)
        setRange(-179.99, 180);
    else
        setRange(-100000, 100000);
}

// Hides the base class's non-virtual setValue; a call through a QDoubleSpinBox pointer skips the
// wrapping.
void ZvPanSpinBox::setValue(double value)
{
    if (m_doValueFixup)
        value = wrapAngle(value);
    // Clamp here: with wrapping on, Qt would turn a value above the range into the minimum.
    QDoubleSpinBox::setValue(qBound(minimum(), value, maximum()));
}

double ZvPanSpinBox::numberOf(const QString &text) const
{
    QString number = text;
    number.chop(suffix().length());
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    return number.toDouble();
}

QValidator::State ZvPanSpinBox::validate(QString &input, int &) const
{
    if (!m_doValueFixup)
        return QValidator::Acceptable;
    if (input.startsWith(QLatin1String("-180"))) {
        input.replace(QLatin1String("-180"), QLatin1String("-"));
        return QValidator::Acceptable;
    }
    if (input.length() == 2 && (input.startsWith(QLatin1Char('+')) || input.startsWith(QLatin1Char('-'))))
        return QValidator::Intermediate;
    const QString sfx = suffix();
    for (const QChar separator : { QLatin1Char(','), QLatin1Char('.') }) {
        input.replace(QString(2, separator), QString(separator));
        if (!input.contains(separator))
            continue;
        // With "12.345°" the separator is at 2 and the length is 7; 2 < 3, so the first five
        // characters and the suffix remain: "12.34°".
        const int first = input.indexOf(separator);
        // A third decimal digit just typed is dropped.
        if (input.contains(sfx) && first < input.length() - 4)
            input = input.left(input.length() - 2) + sfx;
        else if (!input.contains(sfx) && first < input.length() - 3)
            input.chop(1);
    }
    const double number = numberOf(input);
    // Intermediate, not Invalid, lets an out-of-range number be typed to its end; Qt then calls
    // fixup, which turns 190 into -170.
    return (number <= -180 || number > 180) ? QValidator::Intermediate : QValidator::Acceptable;
}

void ZvPanSpinBox::fixup(QString &input) const
{
    if (!m_doValueFixup)
        return;
    input = QLocale().toString(wrapAngle(numberOf(input)), 'f', decimals()) + suffix();
}
