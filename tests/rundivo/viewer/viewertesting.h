#pragma once

#include "support/pipelinetesting.h"

#include "project/config/rdvconfigobjecttransformdewobble.h"
#include "project/config/rdvconfigobjecttransformindividual.h"
#include "viewer/zvobjectimageviewer.h"
#include "viewer/zvobjectimagewidget.h"

#include <QApplication>
#include <QScrollBar>
#include <QtTest>

#include <memory>

// A flat or generated picture as an 8-bit image.
inline QSharedPointer<ZvImage> viewerImage(const QImage &picture)
{
    auto image = QSharedPointer<ZvImage>::create();
    image->fromQImage(picture, ZvImageFormat8);
    return image;
}

inline QSharedPointer<ZvImage> flatImage(int width, int height, QRgb colour)
{
    QImage picture(width, height, QImage::Format_ARGB32);
    picture.fill(colour);
    return viewerImage(picture);
}

inline void setCrop(ZvObjectProject &project, const QRect &rect)
{
    RdvConfigObjectCrop *crop = project.config->imageProcessing->crop;
    crop->setEnable(true);
    crop->setXpos(rect.x());
    crop->setYpos(rect.y());
    crop->setWidth(rect.width());
    crop->setHeight(rect.height());
}

inline void setIndividualOffset(ZvObjectProject &project, int row, int column, int state, int x, int y)
{
    RdvConfigObjectTransform *t = project.config->imageProcessing->transform;
    t->setEnable(true);
    RdvConfigObjectTransformIndividual *ind = t->getIndividualTransformByRowColumnState(row, column, state);
    if (!ind)
        ind = t->addNewIndividualTransform(row, column, state);
    ind->setOffX(x);
    ind->setOffY(y);
}

// A viewer whose image widget is exactly widgetSize while no scroll bar shows.
// The viewer reads the crop when it is made: set it on the project first.
inline std::unique_ptr<ZvObjectImageViewer> shownViewer(QSharedPointer<ZvObjectProject> project, QSize widgetSize)
{
    auto viewer = std::make_unique<ZvObjectImageViewer>(project, nullptr);
    const int frame = viewer->frameWidth();
    viewer->resize(widgetSize + QSize(2 * frame, 2 * frame));
    viewer->show();
    if (!QTest::qWaitForWindowExposed(viewer.get()))
        return {};
    QApplication::processEvents();
    return viewer;
}

// The viewer's image widget rendered as the screen shows it.
inline QImage grabWidget(ZvObjectImageViewer &viewer)
{
    // Laid out first: a scroll bar that comes or goes resizes the image widget, which may take
    // the other bar with it.
    QSize size;
    do {
        size = viewer.getImageWidget()->size();
        QApplication::processEvents();
    } while (viewer.getImageWidget()->size() != size);
    return viewer.getImageWidget()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
}
