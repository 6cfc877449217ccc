/*
 * Loads both pictures once and swaps them as the state changes.
 */
#include "widgets/zvswitchwidget.h"

#include "imagehelpers/zvimagehelpers.h"

ZvSwitchWidget::ZvSwitchWidget(QWidget *parent)
    : QLabel(parent)
{
    m_onPixmap = zvHiDPIPixmap(this, QStringLiteral(":/images/switch_on.png"), QSize(32, 32), false);
    m_offPixmap = zvHiDPIPixmap(this, QStringLiteral(":/images/switch_off.png"), QSize(32, 32), false);
    setPixmap(m_offPixmap);
}

void ZvSwitchWidget::setOn(bool on)
{
    m_isOn = on;
    setPixmap(m_isOn ? m_onPixmap : m_offPixmap);
}

// Releasing any mouse button flips the switch. The state is set before the signal, so a receiver
// calling isOn() reads the new value.
void ZvSwitchWidget::mouseReleaseEvent(QMouseEvent *)
{
    setOn(!m_isOn);
    emit toggled(m_isOn);
}
