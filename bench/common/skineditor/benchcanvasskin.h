/*
 * Fills a caller's SkinModel2 with elements of many kinds, drawing sizes, positions, colors and
 * parents from one seeded generator. generate() makes the holders and scroll areas first, because
 * later elements are parented to them, and ends with the selection, which picks from the elements
 * already made. Elements pass through make(), which links them to a parent and places them, while
 * the picture and icon helpers supply their content from memory. Adding, removing or reordering a
 * random draw shifts everything generated after it.
 */
#pragma once

// The 500-element skin of the canvas bench (a 1280 x 800 window, every kind, pictures kept
// decoded only), generated from a seed; shared by the canvas and preview benches.
#include "skin/elements/skinelementbutton.h"
#include "skin/elements/skinelementcloner.h"
#include "skin/elements/skinelementcode.h"
#include "skin/elements/skinelementcontainer.h"
#include "skin/elements/skinelementexternal.h"
#include "skin/elements/skinelementhotspot.h"
#include "skin/elements/skinelementimage.h"
#include "skin/elements/skinelementlottie.h"
#include "skin/elements/skinelementmarker.h"
#include "skin/elements/skinelementpdf.h"
#include "skin/elements/skinelementrectangle.h"
#include "skin/elements/skinelementscrollarea.h"
#include "skin/elements/skinelementseekbar.h"
#include "skin/elements/skinelementsvg.h"
#include "skin/elements/skinelementtext.h"
#include "skin/elements/skinelementtimer.h"
#include "skin/elements/skinelementvideo.h"
#include "skin/elements/zvskinimage.h"
#include "skin/model/skinmodel2.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>

namespace benchskin {

// Timings are comparable only between runs that use the same value, since it decides the whole
// layout.
inline constexpr quint32 kSeed = 20261218;

// T needs a constructor that takes the model. The new element gets its own pointer and id before
// it joins the parent.
template <typename T>
QSharedPointer<SkinElement> make(const QSharedPointer<SkinModel2> &model, QSharedPointer<SkinElement> parent,
                                 const QString &id, QRectF box)
{
    QSharedPointer<SkinElement> e(new T(model));
    e->self = e;
    e->id = id;
    parent->addElement(e);
    // Kinds that don't derive from SkinElementResizable take only the position from the box; its
    // size is ignored.
    if (auto *r = dynamic_cast<SkinElementResizable *>(e.data())) {
        r->width = float(box.width());
        r->height = float(box.height());
    }
    e->setX(float(box.x()));
    e->setY(float(box.y()));
    return e;
}

// Takes two draws, one per hue. The gradient fades from opaque to alpha 60 and the ellipse leaves
// an 8 pixel transparent margin, so painting it needs real blending. Decoded, it holds 256 * 256 *
// 4 bytes, or 256 KiB.
inline QImage picture(QRandomGenerator &random)
{
    QImage image(256, 256, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 256, 256);
    gradient.setColorAt(0, QColor::fromHsv(random.bounded(360), 200, 230, 255));
    gradient.setColorAt(1, QColor::fromHsv(random.bounded(360), 200, 230, 60));
    painter.setBrush(gradient);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRect(8, 8, 240, 240));
    return image;
}

inline QSharedPointer<ZvSkinImage> skinPicture(const QImage &image)
{
    QSharedPointer<ZvSkinImage> p(new ZvSkinImage());
    p->setImage(image);
    return p;
}

// The color differs for each n used here, so no two icons have the same text even when radius and
// line repeat. For n = 1 the radius is 5, the color #254381 and the line runs from y 5 to y 19.
inline QByteArray icon(int n)
{
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\"><circle cx=\"12\" "
                          "cy=\"12\" r=\"%1\" fill=\"#%2\"/><path d=\"M4 %3 L20 %4\" stroke=\"#222\" "
                          "stroke-width=\"2\"/></svg>")
        .arg(4 + n % 7)
        .arg(QString::number(0x204080 + n * 0x050301, 16).right(6))
        .arg(4 + n % 16)
        .arg(20 - n % 16)
        .toUtf8();
}

// The generated skin: a 1280 x 800 window and 500 elements.
inline void generate(const QSharedPointer<SkinModel2> &model, bool plainOnly)
{
    QRandomGenerator random(kSeed);
    model->setWindowWidth(1280);
    model->setWindowHeight(800);
    model->grid = 10;
    model->marginLeft = model->marginRight = model->marginTop = model->marginBottom = 20;
    const QSharedPointer<SkinElement> root = model->root;
    // The upper bound is exclusive, so the box stays inside the window; w must be below 1280 and h
    // below 800.
    const auto box = [&random](int w, int h) {
        return QRectF(random.bounded(1280 - w), random.bounded(800 - h), w, h);
    };
    int n = 0;
    const auto id = [&n]() { return QStringLiteral("e%1").arg(n++); };
    // The plain variant has only borderless rectangles directly under the root, and returns with
    // nothing selected, active or highlighted.
    if (plainOnly) {
        for (int i = 0; i < 500; ++i) {
            auto e =
                make<SkinElementRectangle>(model, root, id(), box(20 + random.bounded(120), 20 + random.bounded(80)));
            static_cast<SkinElementRectangle &>(*e).m_borderWidth = 0;
        }
        return;
    }
    QList<QSharedPointer<SkinElement>> holders, areas, all;
    for (int i = 0; i < 40; ++i)
        holders << make<SkinElementContainer>(model, root, id(), box(200, 150));
    for (int i = 0; i < 10; ++i) {
        auto c = make<SkinElementCloner>(model, root, id(), box(60, 40));
        static_cast<SkinElementCloner &>(*c).clonerRepeat = 3;
        holders << c;
    }
    for (int i = 0; i < 4; ++i)
        areas << make<SkinElementScrollarea>(model, root, id(), box(300, 200));
    int placed = 0;
    // The first 60 calls go round the four scroll areas, 15 each, so these hold only rectangles.
    // After that every fifth call picks a random container or cloner (60, 65, 70 and so on), and
    // the rest go to the root.
    const auto parentFor = [&]() {
        const int k = placed++;
        if (k < 60)
            return areas.at(k % 4);
        if (k % 5 == 0)
            return holders.at(random.bounded(int(holders.size())));
        return root;
    };
    // Child positions are offset from the parent's own x and y, not from zero. In a 300 x 200
    // scroll area the largest rectangle ends at most at 119 + 159 = 278 across and 89 + 99 = 188
    // down, so it fits; in a smaller holder a child may stick out.
    const auto inside = [&](const QSharedPointer<SkinElement> &parent, int w, int h) {
        if (parent == root)
            return box(w, h);
        return QRectF(parent->x() + random.bounded(120), parent->y() + random.bounded(90), w, h);
    };
    for (int i = 0; i < 150; ++i) {
        auto parent = parentFor();
        auto e = make<SkinElementRectangle>(model, parent, id(),
                                            inside(parent, 40 + random.bounded(120), 20 + random.bounded(80)));
        auto &r = static_cast<SkinElementRectangle &>(*e);
        r.backgroundColor = QColor::fromHsv(random.bounded(360), 120, 240);
        if (i % 3 == 1)
            r.borderRadius = 4 + random.bounded(12);
        // A third of the rectangles get a different width and color on each side.
        if (i % 3 == 2) {
            r.splitBorderWidth = true;
            r.borderWidthSplitValues = { 1, 2, 3, 4 };
            r.splitBorderColor = true;
            r.borderColorSplitValues = { Qt::red, Qt::green, Qt::blue, Qt::black };
        }
        all << e;
    }
    for (int i = 0; i < 100; ++i) {
        auto parent = parentFor();
        auto e = make<SkinElementText>(model, parent, id(),
                                       inside(parent, 120 + random.bounded(100), 40 + random.bounded(40)));
        auto &t = static_cast<SkinElementText &>(*e);
        t.text = i % 3 == 0 ? QStringLiteral("<!-- /md -->**Title %1** with _some_ words that wrap").arg(i)
                            : QStringLiteral("Label %1 with a few words that wrap").arg(i);
        t.wordWrap = true;
        t.padding = 4;
        all << e;
    }
    for (int i = 0; i < 60; ++i) {
        auto parent = parentFor();
        auto e = make<SkinElementImage>(model, parent, id(), inside(parent, 64, 64));
        static_cast<SkinElementImage &>(*e).images = { skinPicture(picture(random)) };
        all << e;
    }
    for (int i = 0; i < 30; ++i) {
        auto parent = parentFor();
        auto e = make<SkinElementButton>(model, parent, id(), inside(parent, 48, 48));
        static_cast<SkinElementButton &>(*e).images = { skinPicture(picture(random)), skinPicture(picture(random)),
                                                        skinPicture(picture(random)) };
        all << e;
    }
    for (int i = 0; i < 30; ++i) {
        auto parent = parentFor();
        auto e = make<SkinElementSvg>(model, parent, id(), inside(parent, 32, 32));
        static_cast<SkinElementSvg &>(*e).normalSvg = icon(i);
        all << e;
    }
    // From here on the elements stay out of the list, so they are never selected or cloned by a
    // marker.
    for (int i = 0; i < 4; ++i) {
        make<SkinElementPdf>(model, root, id(), box(120, 90));
        make<SkinElementExternal>(model, root, id(), box(120, 90));
        make<SkinElementLottie>(model, root, id(), box(120, 90));
        make<SkinElementVideo>(model, root, id(), box(120, 90));
        make<SkinElementCode>(model, root, id(), box(120, 90));
    }
    for (int i = 0; i < 6; ++i) {
        make<SkinElementTimer>(model, root, id(), box(100, 30));
        make<SkinElementSeekbar>(model, root, id(), box(200, 16));
        make<SkinElementHotspot>(model, root, id(), box(0, 0));
    }
    for (int i = 0; i < 2; ++i) {
        auto m = make<SkinElementMarker>(model, root, id(), box(0, 0));
        // Ids are handed out in creation order: 40 containers, 10 cloners and 4 scroll areas take
        // e0 to e53, so the two markers point at rectangles e54 and e55.
        static_cast<SkinElementMarker &>(*m).normalCloneId = all.at(i)->id;
    }
    // Indexes 0 to 273 in steps of 7 reach rectangles, texts and images. The active element, 7, is
    // one of them; the highlighted one, 100, is not, and sits in a container or cloner.
    for (int i = 0; i < 40; ++i)
        model->selectElement(all.at(i * 7));
    model->setActiveElement(all.at(7));
    model->setTargetHighlightElement(all.at(100));
}

} // namespace benchskin
