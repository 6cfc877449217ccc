#pragma once

#include "support/skincontrollertestutil.h"

#include "skin/elements/skinelementresizable.h"
#include "skineditor/canvas/editorscrollarea.h"
#include "skineditor/canvas/skineditor2.h"
#include "skineditor/controller/zvskincontroller.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QRegion>
#include <QSettings>
#include <QSharedPointer>

// The canvas as the editor window builds it: a real document and controller, the canvas
// inside its scroll area, on a 640 by 480 skin with the grid off unless a test sets it.
struct CanvasFixture
{
    CanvasFixture()
        : model(newModel())
        , controller(new ZvSkinController(model))
        , area(model)
    {
        QSettings().remove(QStringLiteral("skineditor/canvasbgcolor"));
        model->grid = 0;
        canvas = new SkinEditor2(controller, model, nullptr);
        area.setWidget(canvas);
        area.resize(800, 600);
        QObject::connect(model.data(), &SkinModel2::changed, canvas, &SkinEditor2::slotUpdateEditor);
        QObject::connect(controller.data(), &ZvSkinController::signalUpdateEditor, canvas,
                         &SkinEditor2::slotUpdateEditor);
        model->update();
    }

    template <typename T>
    QSharedPointer<SkinElement> place(const QString &id, float x, float y, float w, float h,
                                      QSharedPointer<SkinElement> parent = QSharedPointer<SkinElement>())
    {
        QSharedPointer<SkinElement> e = add<T>(model, parent ? parent : model->root, id);
        e->setX(x);
        e->setY(y);
        if (auto *resizable = dynamic_cast<SkinElementResizable *>(e.data())) {
            resizable->width = w;
            resizable->height = h;
        }
        return e;
    }

    // The canvas as the user sees it, one device pixel per image pixel.
    QImage shot()
    {
        model->update();
        return canvas->grab().toImage();
    }

    // Only rect (widget pixels) exposed; the rest stays transparent.
    QImage partial(const QRect &rect)
    {
        model->update();
        QImage image(canvas->size() * canvas->devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(canvas->devicePixelRatioF());
        image.fill(Qt::transparent);
        canvas->render(&image, QPoint(), QRegion(rect), QWidget::DrawChildren);
        return image;
    }

    void setZoom(double zoom)
    {
        canvas->zoom = zoom;
        canvas->slotUpdateEditor();
    }

    QSharedPointer<SkinModel2> model;
    QSharedPointer<ZvSkinController> controller;
    EditorScrollArea area;
    SkinEditor2 *canvas = nullptr;
};

inline QRgb px(const QImage &image, int x, int y) { return image.pixel(x, y); }
inline QRgb rgb(int r, int g, int b) { return qRgb(r, g, b); }
