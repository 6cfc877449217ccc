#include "skineditor/variables/imagelabel.h"

ImageLabel::ImageLabel(QWidget *parent)
    : QLabel(parent)
{
    setFixedHeight(24);
    setMinimumWidth(24);
}

void ImageLabel::setImagePixmap(const QPixmap &pixmap, bool flag)
{
    Q_UNUSED(flag)
    setPixmap(pixmap);
    emit signalImageChanged();
}
