/*
 * Copies the inactive group's tooltip colours into the frame's window roles for all three colour
 * groups, so that the frame looks the same whether its window is active, inactive or disabled.
 */
#include "project/elements/zvtooltipstyle.h"

#include <QFrame>
#include <QPalette>

void styleTooltipWidget(QFrame *frame)
{
    QPalette palette = frame->palette();
    QColor base = palette.color(QPalette::Inactive, QPalette::ToolTipBase);
    // Full opacity, even where the style's tooltip base is translucent.
    base.setAlpha(255);
    const QColor text = palette.color(QPalette::Inactive, QPalette::ToolTipText);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setBrush(group, QPalette::Window, QBrush(base));
        palette.setBrush(group, QPalette::WindowText, QBrush(text));
    }
    frame->setPalette(palette);
    frame->setFrameStyle(QFrame::Panel);
}
