#pragma once

#include "support/projecttesting.h"

#include "core/zvimage.h"
#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectcrop.h"
#include "project/config/rdvconfigobjectimageprocessing.h"
#include "project/config/rdvconfigobjectlevels.h"
#include "project/config/rdvconfigobjectmasks.h"
#include "project/config/rdvconfigobjectsharpen.h"
#include "project/config/rdvconfigobjecttransform.h"
#include "project/config/rdvconfigobjecttransformdewobble.h"
#include "project/config/rdvconfigobjecttransformindividual.h"
#include "project/model/zvobjectimage.h"
#include "project/model/zvobjectproject.h"

#include <QColor>
#include <QImage>
#include <QSharedPointer>

// A project made from the built-in template: every section present, crop,
// levels, sharpening, masks and transformations off.
inline QSharedPointer<ZvObjectProject> newTestProject(int columns = 1, int rows = 1, int states = 1)
{
    auto project = QSharedPointer<ZvObjectProject>::create();
    (void)project->load(QStringLiteral(":/resources/new_project.rdvx"), {});
    project->init(columns, rows, states, 1);
    RdvConfigObjectImageProcessing *p = project->config->imageProcessing;
    p->crop->setEnable(false);
    p->levels->setEnable(false);
    p->sharpen->setEnable(false);
    p->masks->setEnable(false);
    p->transform->setEnable(false);
    return project;
}

// A picture with a different colour in every quadrant and a gradient, so that
// cuts, turns and scaling show.
inline QImage testPicture(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool right = x >= width / 2;
            const bool bottom = y >= height / 2;
            const int g = width > 1 ? 255 * x / (width - 1) : 0;
            image.setPixel(x, y, qRgb(right ? 220 : 30, g, bottom ? 200 : 40));
        }
    }
    return image;
}

// Writes the picture (format by suffix) and names the grid cell after it.
inline QString addTestImage(ZvObjectProject &project, int index, const QString &path, const QImage &picture)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!picture.save(path, nullptr, 95))
        return QString();
    project.images[index]->fileName = path;
    return path;
}
