#pragma once

#include <QLabel>

// The small preview of an element's picture in the properties panel.
class ImageLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ImageLabel(QWidget *parent = nullptr);

    // The flag is the caller's; the label shows the pixmap either way.
    void setImagePixmap(const QPixmap &pixmap, bool flag);

signals:
    void signalImageChanged();
};
