/*
 * Builds a skin model in memory whose root holds the requested number of image elements, each with
 * its own 1000 by 1000 JPEG of random pixels. The fixed seed gives the same pixels on every run,
 * so timings can be compared.
 */
#pragma once

// A large skin file for timing the code that reads one: pictures of noise, which do not
// compress, about 1 MB of JPEG each.

#include "skin/elements/skinelementimage.h"
#include "skin/model/skinmodel2.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QRandomGenerator>
#include <QSharedPointer>

inline QSharedPointer<SkinModel2> noisePictureSkin(int pictures)
{
    auto model = QSharedPointer<SkinModel2>::create();
    model->setSkinWPtr(model);
    model->clear();
    QRandomGenerator random(7);
    for (int i = 0; i < pictures; ++i) {
        QImage picture(1000, 1000, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y) {
            auto *line = reinterpret_cast<quint32 *>(picture.scanLine(y));
            // The random value fills the colour bits, while the mask forces the top byte to 0xff,
            // as Format_RGB32 expects.
            for (int x = 0; x < picture.width(); ++x)
                line[x] = random.generate() | 0xff000000u;
        }
        QByteArray bytes;
        QBuffer buffer(&bytes);
        // The buffer writes through to bytes, which therefore holds the whole JPEG once save()
        // returns.
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "JPEG", 90);
        auto image = QSharedPointer<SkinElementImage>::create(model);
        image->self = image;
        image->id = QStringLiteral("picture %1").arg(i);
        image->images.first()->setRawImage(bytes, QStringLiteral("p.jpg"));
        model->root->addElement(image);
    }
    return model;
}
