/*
 * Shows a warning whose tooltip, cursor and click behaviour all follow from whether a second text
 * was given.
 */
#include "widgets/zvwarningicon.h"

#include "imagehelpers/zvimagehelpers.h"

ZvWarningIcon::ZvWarningIcon(const QString &title, const QString &text, QWidget *parent)
    : QLabel(parent)
{
    setWarningText(title, text);
    setPixmap(zvHiDPIPixmap(this, QStringLiteral(":/images/warning.png"), QSize(18, 18), false));
}

void ZvWarningIcon::setWarningText(const QString &title, const QString &text)
{
    if (!text.isEmpty()) {
        // Both arguments go in at one pass, so a "%2" within the title stays as written.
        setToolTip(QStringLiteral("%1\n%2").arg(title, text));
        setCursor(Qt::PointingHandCursor);
        m_fixable = true;
    } else {
        setToolTip(title);
        setCursor(Qt::ArrowCursor);
        m_fixable = false;
    }
}

void ZvWarningIcon::mouseReleaseEvent(QMouseEvent *)
{
    if (m_fixable)
        emit fixMe();
    emit clicked();
}
