#pragma once

#include <QRect>
#include <QWidget>

// A transparent layer over the light table's viewport that draws the rubber band.
class ImagesThumbnailViewport : public QWidget
{
    Q_OBJECT
public:
    explicit ImagesThumbnailViewport(QWidget *parent);

    QRect bandRect;
    bool bandActive = false;

protected:
    void paintEvent(QPaintEvent *event) override;
};
