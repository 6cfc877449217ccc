/*
 * Draws a clickable title strip and keeps the visibility of its content in step with the open
 * state. A press changes the state, updates the content and reports it by signals; releasing or
 * leaving restores the frame. Solo mode and open-all are only announced here, and the setters emit
 * nothing, so an owner can answer a signal by calling them on any header without starting a loop.
 */
#include "widgets/zvcollapseheader.h"
#include "system/zvgeneralsettings.h"

#include "imagehelpers/zvimagehelpers.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTextOption>
#include <QToolTip>
#include <QTransform>

ZvCollapseHeader::ZvCollapseHeader(const QString &title, QWidget *content, QWidget *parent)
    : QFrame(parent)
    , m_content(content)
    , m_title(title)
    , m_rightToLeft(QGuiApplication::layoutDirection() == Qt::RightToLeft)
{
    const bool darkTheme = zvGeneralSetting(QStringLiteral("darktheme"), true).toBool();
    m_soloIcon =
        QImage(darkTheme ? QStringLiteral(":/images/solomode_bright.png") : QStringLiteral(":/images/solomode.png"));
    m_closedArrow = zvHiDPIPixmap(this, QStringLiteral(":/images/triangle.png"), QSize(12, 12), false).toImage();
    // The open arrow is the closed one turned a quarter clockwise. For right-to-left a further
    // quarter turn gives the closed arrow, half a turn from the source image, so the open arrow
    // has to be made first.
    QTransform quarter;
    quarter.rotate(90);
    m_openArrow = m_closedArrow.transformed(quarter, Qt::SmoothTransformation);
    m_openArrow.setDevicePixelRatio(m_closedArrow.devicePixelRatio());
    if (m_rightToLeft) {
        m_closedArrow = m_openArrow.transformed(quarter, Qt::SmoothTransformation);
        m_closedArrow.setDevicePixelRatio(m_openArrow.devicePixelRatio());
    }
    setFixedHeight(25);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Delivers move events with no button held, which the solo icon's tooltip depends on.
    setAttribute(Qt::WA_MouseTracking);
    setAutoFillBackground(true);
    if (darkTheme)
        setBackgroundRole(QPalette::Base);
}

void ZvCollapseHeader::setSoloMode(bool solo)
{
    m_soloMode = solo;
    setHeaderStyle();
}

void ZvCollapseHeader::setIsOpen(bool open, bool show)
{
    m_isOpen = open;
    if (m_content && (show || !open))
        m_content->setVisible(open);
    setHeaderStyle();
}

void ZvCollapseHeader::setHeaderStyle()
{
    // In solo mode a closed group looks flat.
    setFrameStyle(!m_soloMode || m_isOpen ? QFrame::Panel | QFrame::Raised : QFrame::Panel | QFrame::Plain);
    update();
}

// Hiding takes the content along but keeps m_isOpen, so showing the header again reveals the
// content only if the group was open.
void ZvCollapseHeader::setVisible(bool visible)
{
    QFrame::setVisible(visible);
    if (m_content)
        m_content->setVisible(visible && m_isOpen);
}

bool ZvCollapseHeader::inSoloZone(const QPointF &position) const
{
    const QPoint p = position.toPoint();
    const int w = width();
    // At height 25 top is 6, so y from 7 to 17 counts. At width 200 the x range is 181 to 191,
    // over the icon painted from 180; right-to-left it is 9 to 19, over the icon painted from 8.
    const int top = (height() - 1 - 11) / 2;
    if (p.y() <= top || p.y() >= top + 12)
        return false;
    if (m_rightToLeft)
        return p.x() >= 9 && p.x() <= 19;
    return p.x() > w - 20 && p.x() < w - 8;
}

void ZvCollapseHeader::mousePressEvent(QMouseEvent *event)
{
    // Ctrl wins over the solo icon and Alt. This header does not change itself; it asks for the
    // opposite of its own state and waits for the owner to apply it.
    if (event->modifiers() & Qt::ControlModifier) {
        emit toggleAllOpen(!m_isOpen);
        return;
    }
    if (inSoloZone(event->position())) {
        m_soloMode = !m_soloMode;
        emit toggleSoloMode(m_soloMode);
        // The icon opens the group even when it switches solo mode off.
        m_isOpen = true;
    } else if (event->modifiers() & Qt::AltModifier) {
        m_soloMode = !m_soloMode;
        emit toggleSoloMode(m_soloMode);
        // Alt-click opens the group on entering solo mode but flips it on leaving: an open group
        // in solo mode ends up closed. toggleSoloMode goes out before m_isOpen is updated, toggled
        // last with the final state.
        m_isOpen = m_soloMode ? true : !m_isOpen;
    } else {
        m_isOpen = !m_isOpen;
    }
    if (m_content)
        m_content->setVisible(m_isOpen);
    // Looks pressed until mouseReleaseEvent or leaveEvent calls setHeaderStyle.
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    emit toggled(m_isOpen);
}

void ZvCollapseHeader::mouseReleaseEvent(QMouseEvent *) { setHeaderStyle(); }

void ZvCollapseHeader::mouseMoveEvent(QMouseEvent *event)
{
    if (inSoloZone(event->position()))
        QToolTip::showText(event->globalPosition().toPoint(), tr("Toggle Solo Mode"));
    else
        QToolTip::showText(event->globalPosition().toPoint(), QString());
}

void ZvCollapseHeader::enterEvent(QEnterEvent *)
{
    m_hovered = true;
    update();
}

void ZvCollapseHeader::leaveEvent(QEvent *)
{
    setHeaderStyle();
    m_hovered = false;
    update();
}

void ZvCollapseHeader::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const int w = width();
    const int h = height();
    const QRect arrowRect(m_rightToLeft ? w - 17 : 5, (h - 1 - 11) / 2, 12, 12);
    painter.drawImage(arrowRect, m_isOpen ? m_openArrow : m_closedArrow);
    painter.setPen(palette().color(QPalette::ButtonText));
    const int titleTop = (h - 1 - 14) / 2;
    if (m_rightToLeft) {
        // The mirror of the left-to-right rectangle, so the title ends clear of the arrow.
        QTextOption option(Qt::AlignVCenter);
        option.setTextDirection(Qt::RightToLeft);
        painter.drawText(QRectF(25, titleTop, w - 50, 15), m_title, option);
    } else {
        // Margins of 25 on both sides keep the title off the arrow and the solo icon: at width 200
        // it spans 25 to 174, and the icon starts at 180.
        painter.drawText(QRect(25, titleTop, w - 50, 15), Qt::AlignLeft | Qt::AlignVCenter, m_title);
    }
    if (m_hovered)
        painter.drawImage(QRect(m_rightToLeft ? 8 : w - 20, (h - 12) / 2, 12, 12), m_soloIcon);
}
