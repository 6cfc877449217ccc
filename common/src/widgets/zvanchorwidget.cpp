/*
 * Maps mouse positions to a grid id and paints the grid with the chosen square highlighted.
 * Presses and left-button drags go through selectAt to selectId, the one place that changes the
 * stored id, and it emits idChanged only on a real change. Painting reads the id through
 * currentId, so the highlight follows the axes in use.
 */
#include "widgets/zvanchorwidget.h"

#include <QMouseEvent>
#include <QPainter>

ZvAnchorWidget::ZvAnchorWidget(QWidget *parent)
    : QWidget(parent)
{
    // Three 7-pixel squares at a pitch of 8: 2 * 8 + 7 = 23.
    setFixedSize(23, 23);
}

int ZvAnchorWidget::currentId() const
{
    // No selection stays no selection when an axis is reduced.
    if (m_currentId < 0)
        return m_currentId;
    // Id 5 is row 1, column 2: without the horizontal axis it reads as 3, without the vertical one
    // as 2, without both as 0.
    int id = m_currentId;
    if (!m_horizontal)
        id = (id / 3) * 3;
    if (!m_vertical)
        id = id % 3;
    return id;
}

void ZvAnchorWidget::selectId(int id)
{
    int r = m_horizontal ? id : (id / 3) * 3;
    if (!m_vertical)
        r = r % 3;
    const int newId = (r >= 0 && r <= 8) ? r : -1;
    if (newId != m_currentId) {
        m_currentId = newId;
        emit idChanged(newId);
    }
}

void ZvAnchorWidget::setCurrentId(int id)
{
    selectId(id);
    update();
}

void ZvAnchorWidget::setHorizontalEnabled(bool enabled)
{
    // The stored id is kept and idChanged is not emitted; currentId reduces on reading, so
    // enabling the axis again brings the old column back.
    m_horizontal = enabled;
    update();
}

void ZvAnchorWidget::setVerticalEnabled(bool enabled)
{
    m_vertical = enabled;
    update();
}

void ZvAnchorWidget::setCenterColumnEnabled(bool enabled)
{
    m_centerColumn = enabled;
    update();
}

void ZvAnchorWidget::setCenterRowEnabled(bool enabled)
{
    m_centerRow = enabled;
    update();
}

void ZvAnchorWidget::selectAt(const QPointF &position)
{
    const QPoint p = position.toPoint();
    // A drag that leaves the grid selects nothing rather than wrapping into another row.
    if (p.x() >= 0 && p.y() >= 0) {
        // Position (17, 9) gives column 2, row 1 and so id 5. The one-pixel gap counts with the
        // square before it.
        int column = p.x() / 8;
        int row = p.y() / 8;
        if (!m_horizontal)
            column = 0;
        if (!m_vertical)
            row = 0;
        // A press where the hidden middle column would be falls to the first column; the row below
        // works alike.
        if (!m_centerColumn && column == 1)
            column = 0;
        if (!m_centerRow && row == 1)
            row = 0;
        // A drag past the right or bottom edge, such as x = 24 giving column 3, leaves the
        // selection alone.
        if (column <= 2 && row <= 2)
            selectId(row * 3 + column);
    }
    update();
}

void ZvAnchorWidget::mousePressEvent(QMouseEvent *event) { selectAt(event->position()); }

void ZvAnchorWidget::mouseReleaseEvent(QMouseEvent *event) { event->accept(); }

void ZvAnchorWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton)
        selectAt(event->position());
}

void ZvAnchorWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int shown = currentId();
    const QPalette &pal = palette();
    for (int c = 0; c < (m_horizontal ? 3 : 1); ++c) {
        if (m_horizontal && !m_centerColumn && c == 1)
            continue;
        for (int r = 0; r < (m_vertical ? 3 : 1); ++r) {
            if (m_vertical && !m_centerRow && r == 1)
                continue;
            QColor colour;
            if (!isEnabled())
                colour = pal.color(QPalette::Mid);
            else if (r * 3 + c == shown)
                colour = pal.color(QPalette::WindowText);
            else
                colour = pal.color(QPalette::Dark);
            // A reduced axis stretches its single square across all 23 pixels.
            const QRect square(m_horizontal ? 8 * c : 0, m_vertical ? 8 * r : 0, m_horizontal ? 7 : 23,
                               m_vertical ? 7 : 23);
            painter.fillRect(square, QBrush(colour));
        }
    }
}
