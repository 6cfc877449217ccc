/*
 * Draws nothing until bandActive is set and bandRect is non-null, then fills the rectangle with
 * the palette's highlight colour.
 */
#include "lighttable/imagesthumbnailviewport.h"

#include <QPainter>

ImagesThumbnailViewport::ImagesThumbnailViewport(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ImagesThumbnailViewport::paintEvent(QPaintEvent *)
{
    if (!bandActive || bandRect.isNull())
        return;
    QColor color = palette().color(QPalette::Highlight);
    QPainter painter(this);
    // The pen copies the colour before its alpha drops, so only the fill turns translucent.
    painter.setPen(QPen(color, 2));
    color.setAlpha(100);
    painter.setBrush(color);
    painter.drawRect(bandRect);
}
