/*
 * Wraps a base style and changes only how the entries of one menu, found by its accessible name,
 * are painted.
 */
#include "app/gui/zvcustomstyle.h"

#include <QStyleOptionMenuItem>
#include <QWidget>

ZvCustomStyle::ZvCustomStyle(QStyle *style)
    : QProxyStyle(style)
{
}

void ZvCustomStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                                const QWidget *widget) const
{
    if (element == CE_MenuItem && widget && widget->accessibleName() == QLatin1String("categoriesMenu")) {
        const auto *menuItem = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
        QStyleOptionMenuItem shifted = menuItem ? *menuItem : QStyleOptionMenuItem();
        // With 16 pixel icons the left edge moves to -20. setLeft() keeps the right edge, so the
        // leading column falls outside the widget and is clipped.
        if (menuItem)
            shifted.rect.setLeft(-(pixelMetric(PM_SmallIconSize, option, widget) + 4));
        QProxyStyle::drawControl(element, &shifted, painter, widget);
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}
