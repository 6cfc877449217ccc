/*
 * Composes tooltip, cursor and pixmap once in the constructor; releasing a mouse button over the
 * icon shows that tooltip at once and emits clicked, without itself opening helpPage.
 */
#include "widgets/zvinfoicon.h"

#include "imagehelpers/zvimagehelpers.h"

#include <QToolTip>

ZvInfoIcon::ZvInfoIcon(const QString &text, const QString &helpPage, const QString &helpAnchor, QWidget *parent)
    : QLabel(parent)
    , helpPage(helpPage)
    , helpAnchor(helpAnchor)
{
    QString tip = text;
    if (!helpPage.isEmpty()) {
        setCursor(Qt::PointingHandCursor);
        // With an empty text the hint stands alone, without a blank line above it.
        if (!tip.isEmpty())
            tip += QLatin1Char('\n');
        tip += tr("(Click the info icon to see the documentation.)");
    } else {
        setCursor(Qt::WhatsThisCursor);
    }
    setToolTip(tip);
    setPixmap(zvHiDPIPixmap(this, QStringLiteral(":/images/about.png"), QSize(18, 18), false));
}

void ZvInfoIcon::mouseReleaseEvent(QMouseEvent *)
{
    QToolTip::showText(mapToGlobal(QPoint(0, 0)), toolTip());
    emit clicked();
}
