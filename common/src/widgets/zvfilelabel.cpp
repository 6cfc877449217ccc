#include "widgets/zvfilelabel.h"

#include "commonwidgets/zvmodalseam.h"
#include "system/zvsystemtools.h"
#include "widgets/zvfilepathtools.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

ZvFileLabel::ZvFileLabel(const QString &text, QWidget *parent, Qt::WindowFlags flags, bool clickable)
    : QLabel(text, parent, flags)
    , m_clickable(clickable)
{
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    setMinimumSize(50, fontMetrics().height());
    if (clickable)
        setCursor(Qt::PointingHandCursor);
}

void ZvFileLabel::setFile(QString path)
{
    m_file = path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    setToolTip(m_file);
}

void ZvFileLabel::openInFinder()
{
    if (!m_file.isEmpty())
        showInFinder(this, m_file);
}

void ZvFileLabel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    if (m_clickable && event->button() == Qt::LeftButton && text() != QLatin1String("-"))
        emit linkActivated(text());
}

void ZvFileLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_clickable)
        painter.setPen(palette().color(QPalette::Link));
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideMiddle, width());
    painter.drawText(QRect(0, 0, width(), height()), Qt::AlignLeft | Qt::AlignVCenter, shown);
}

void ZvFileLabel::contextMenuEvent(QContextMenuEvent *event)
{
    if (m_file.isEmpty())
        return;
    QMenu menu;
    QAction *reveal = menu.addAction(ZvFilePath::openInFinderText());
    QPointer<ZvFileLabel> self(this);
    if (ZvModalSeam::execMenu(&menu, event->globalPos()) == reveal && self)
        openInFinder();
}
