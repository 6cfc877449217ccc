/*
 * Places items in lines and measures them with the same routine, doLayout. heightForWidth runs it
 * without moving anything; setGeometry runs it for real and keeps the size it returns. sizeHint
 * and minimumSize report that kept size, so they follow the last placement and are not worked out
 * afresh. The layout owns the items in its list.
 */
#include "widgets/zvflowlayout.h"

#include <QWidget>

ZvFlowLayout::ZvFlowLayout(QWidget *parent, int margin, int hSpacing, int vSpacing)
    : QLayout(parent)
    , m_hSpace(hSpacing)
    , m_vSpace(vSpacing)
{
    setContentsMargins(margin, margin, margin, margin);
}

ZvFlowLayout::ZvFlowLayout(int margin, int hSpacing, int vSpacing)
    : m_hSpace(hSpacing)
    , m_vSpace(vSpacing)
{
    setContentsMargins(margin, margin, margin, margin);
}

ZvFlowLayout::~ZvFlowLayout()
{
    // QLayout leaves its items to the subclass. takeAt returns null once the list is empty, which
    // ends the loop.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void ZvFlowLayout::addItem(QLayoutItem *item) { m_items.append(item); }

int ZvFlowLayout::count() const { return int(m_items.size()); }

QLayoutItem *ZvFlowLayout::itemAt(int index) const
{
    // Qt walks a layout until it gets null, so an index out of range has to return null and not
    // fail.
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem *ZvFlowLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

void ZvFlowLayout::moveItem(int from, int to)
{
    if (from == to || from < 0 || to < 0 || from >= m_items.size() || to >= m_items.size())
        return;
    m_items.move(from, to);
    // Drops cached layout data, so that the new order takes effect at the next pass.
    invalidate();
}

int ZvFlowLayout::horizontalSpacing() const
{
    return m_hSpace >= 0 ? m_hSpace : smartSpacing(QStyle::PM_LayoutHorizontalSpacing);
}

int ZvFlowLayout::verticalSpacing() const
{
    return m_vSpace >= 0 ? m_vSpace : smartSpacing(QStyle::PM_LayoutVerticalSpacing);
}

Qt::Orientations ZvFlowLayout::expandingDirections() const { return {}; }

bool ZvFlowLayout::hasHeightForWidth() const { return true; }

// The height of 0 does no harm: doLayout wraps by width alone and adds up the height itself.
int ZvFlowLayout::heightForWidth(int width) const { return doLayout(QRect(0, 0, width, 0), true).height(); }

void ZvFlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    m_size = doLayout(rect, false);
}

// Before the first pass the kept size is (-1, -1), which a widget cannot take as its minimum.
QSize ZvFlowLayout::minimumSize() const { return m_size.expandedTo(QSize(0, 0)); }

QSize ZvFlowLayout::sizeHint() const { return m_size; }

// With width 100, no margins, gaps of 10 and three 40 x 20 items, the first two go to x 0 and 50.
// The third would end at 140, so it moves to (0, 30). The result is 100 x 50, the width counting
// the gap after the second item.
QSize ZvFlowLayout::doLayout(const QRect &rect, bool testOnly) const
{
    int left = 0, top = 0, right = 0, bottom = 0;
    getContentsMargins(&left, &top, &right, &bottom);
    const QRect area = rect.adjusted(left, top, -right, -bottom);
    int x = area.x();
    int y = area.y();
    int lineHeight = 0;
    int widest = 0;
    for (QLayoutItem *item : m_items) {
        const QWidget *widget = item->widget();
        int spaceX = horizontalSpacing();
        // Still -1 when neither the caller nor the parent gave a spacing; the item's own style is
        // asked then.
        if (spaceX == -1 && widget)
            spaceX = widget->style()->layoutSpacing(QSizePolicy::PushButton, QSizePolicy::PushButton, Qt::Horizontal);
        int spaceY = verticalSpacing();
        if (spaceY == -1 && widget)
            spaceY = widget->style()->layoutSpacing(QSizePolicy::PushButton, QSizePolicy::PushButton, Qt::Vertical);
        const QSize hint = item->sizeHint();
        int nextX = x + hint.width();
        // lineHeight is 0 at the start of a line, so an item wider than the area stays there and
        // does not leave an empty line above it.
        if (nextX > area.right() && lineHeight > 0) {
            widest = qMax(widest, x);
            x = area.x();
            y += lineHeight + spaceY;
            nextX = x + hint.width();
            lineHeight = 0;
        }
        if (!testOnly)
            item->setGeometry(QRect(QPoint(x, y), hint));
        x = nextX + spaceX;
        lineHeight = qMax(lineHeight, hint.height());
    }
    // x and y already include the left and top margins, so just the right and bottom ones are
    // added.
    return QSize(qMax(widest, x) + right - rect.x(), y + lineHeight + bottom - rect.y());
}

int ZvFlowLayout::smartSpacing(QStyle::PixelMetric metric) const
{
    QObject *parentObject = parent();
    if (!parentObject)
        return -1;
    if (parentObject->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(parentObject);
        return widget->style()->pixelMetric(metric, nullptr, widget);
    }
    // The parent of a layout is a widget or another layout, which is what makes this cast valid.
    return static_cast<QLayout *>(parentObject)->spacing();
}
