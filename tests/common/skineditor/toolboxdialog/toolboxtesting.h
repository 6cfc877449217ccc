#pragma once

#include "support/componenttestutil.h"
#include "toolbox/package/componentpackage.h"
#include "toolbox/package/skinwidget.h"

#include <QApplication>
#include <QBuffer>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QUrl>

// A component record as the library makes it, with a full picture in its PNG bytes.
inline SkinWidget makeComponentRecord(const QString &title, const QString &category, const QImage &picture,
                                      bool readOnly = false)
{
    SkinWidget w;
    w.title = title;
    w.category = category;
    w.readOnly = readOnly;
    w.filename = QStringLiteral("/nowhere/%1/%2.zvskc").arg(category, title);
    QBuffer buffer(&w.previewPng);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    w.preview = picture;
    return w;
}

// A picture with detail in every part, so a blurred or shifted copy differs.
inline QImage detailedPicture(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((x * 7) % 256, (y * 5) % 256, ((x / 8 + y / 8) % 2) * 255));
    }
    return image;
}

inline QMimeData *urlData(const QStringList &files)
{
    auto *data = new QMimeData;
    QList<QUrl> urls;
    for (const QString &file : files)
        urls << QUrl::fromLocalFile(file);
    data->setUrls(urls);
    return data;
}

// Sends a drag enter with these data; whether the widget took it.
inline bool dragEnter(QWidget *widget, QMimeData *data)
{
    QDragEnterEvent event(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    event.setAccepted(false);
    QApplication::sendEvent(widget, &event);
    return event.isAccepted();
}

inline void drop(QWidget *widget, QMimeData *data)
{
    QDropEvent event(QPointF(5, 5), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}
