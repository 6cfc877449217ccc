#pragma once

#include "toolbox/package/skinwidget.h"

#include <QImage>
#include <QLabel>

// The still picture of the selected component or icon, fitted to the pane. A writable
// component takes a new preview picture from the menu or a dropped PNG or JPEG file.
class PreviewWidget : public QLabel
{
    Q_OBJECT
public:
    explicit PreviewWidget(QWidget *parent);

    void setWidget(SkinWidget *widget);
    void setIcon(SkinIcon *icon);
    // An icon's strip, which comes later from the picture queue.
    void setIconPicture(const QImage &strip);
    void setLottie(SkinLottie *lottie);
    void fitImage();
    // The size the picture is shown at in a pane of that size; empty when nothing shows.
    static QSize fitSize(const QSize &picture, const QSize &pane);

    SkinWidget *currentWidget = nullptr;
    QImage previewImage;

signals:
    void imageChanged(QString imageFile);

public slots:
    void showContextMenu(QPoint pos);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
};
