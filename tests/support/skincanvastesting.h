/*
 * Builds a live editor canvas on an in-memory document and turns what it paints into images whose
 * pixels can be compared. A fixture object wires document, controller, scroll area and canvas
 * together; elements are then placed in the model, and a repaint is captured whole or for one
 * exposed rectangle. Small helpers make pictures and SVG data of known colours, so an expected
 * pixel follows from the numbers passed in. Fields are written directly on the model and elements,
 * and the capture methods call the model's update first, so changes belong before the capture.
 */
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
    // The initialisers follow the declaration order of the members: the controller and the scroll
    // area both take the model, so model has to stay declared first. Destruction runs the other
    // way, scroll area before controller and model.
    CanvasFixture()
        : model(newModel())
        , controller(new ZvSkinController(model))
        , area(model)
    {
        // Stored settings outlive a test run. The key is removed before the canvas is constructed,
        // so a colour saved earlier is not there when it starts.
        QSettings().remove(QStringLiteral("skineditor/canvasbgcolor"));
        model->grid = 0;
        canvas = new SkinEditor2(controller, model, nullptr);
        area.setWidget(canvas);
        area.resize(800, 600);
        // Both signals lead to the same slot, so a change reported by the document and one
        // reported by the controller refresh the canvas alike. The connections come before the
        // first model update so that a signal from it is received.
        QObject::connect(model.data(), &SkinModel2::changed, canvas, &SkinEditor2::slotUpdateEditor);
        QObject::connect(controller.data(), &ZvSkinController::signalUpdateEditor, canvas,
                         &SkinEditor2::slotUpdateEditor);
        model->update();
    }

    // Adds a T under parent, or under the root when parent is null, then gives it its geometry.
    // The new element is already in the document when its size and position are set.
    template <typename T>
    QSharedPointer<SkinElement> place(const QString &id, float x, float y, float w, float h,
                                      QSharedPointer<SkinElement> parent = QSharedPointer<SkinElement>())
    {
        QSharedPointer<SkinElement> e = add<T>(model, parent ? parent : model->root, id);
        // Width and height are fields of the resizable base, so for an element type without that
        // base w and h are ignored and just the position is used.
        if (auto *resizable = dynamic_cast<SkinElementResizable *>(e.data())) {
            resizable->width = w;
            resizable->height = h;
        }
        e->setX(x);
        e->setY(y);
        return e;
    }

    // The canvas as the user sees it, one device pixel per image pixel.
    QImage shot()
    {
        model->update();
        return canvas->grab().toImage();
    }

    // A paint with only rect (widget pixels) exposed; pixel (0, 0) is the rectangle's corner.
    QImage partial(const QRect &rect)
    {
        model->update();
        // On a high density screen one widget pixel covers several image pixels: a 100 by 50
        // rectangle at ratio 2 needs a 200 by 100 image. Setting the ratio on the image keeps the
        // painting in widget coordinates.
        const qreal ratio = canvas->devicePixelRatioF();
        QImage image(rect.size() * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        // A new QImage has undefined contents, so it is cleared first; pixels that the render
        // leaves alone then read as transparent.
        image.fill(Qt::transparent);
        // The flags leave out DrawWindowBackground, which render includes by default, so the
        // widget background is not filled in behind the canvas's own painting.
        canvas->render(&image, QPoint(), QRegion(rect), QWidget::DrawChildren);
        return image;
    }

    void setZoom(double zoom)
    {
        // Writing the field emits no signal, so the refresh has to be called by hand.
        canvas->zoom = zoom;
        canvas->slotUpdateEditor();
    }

    QSharedPointer<SkinModel2> model;
    QSharedPointer<ZvSkinController> controller;
    EditorScrollArea area;
    // Plain pointer to the widget handed to the scroll area in the constructor; the fixture itself
    // does not delete it.
    SkinEditor2 *canvas = nullptr;
};

// Coordinates count image pixels and must lie inside the image. In a shot at ratio 2, widget point
// (10, 5) is found at (20, 10).
inline QRgb px(const QImage &image, int x, int y) { return image.pixel(x, y); }
// The value has alpha 255, so it equals a px result only where that pixel is fully opaque.
inline QRgb rgb(int r, int g, int b) { return qRgb(r, g, b); }

#include "skin/elements/skinelementbutton.h"
#include "skin/elements/skinelementcloner.h"
#include "skin/elements/skinelementcode.h"
#include "skin/elements/skinelementcontainer.h"
#include "skin/elements/skinelementexternal.h"
#include "skin/elements/skinelementhotspot.h"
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

// A picture of one colour, or of two halves (left and right) when second is valid.
inline QImage solidPicture(QSize size, QColor first, QColor second = QColor())
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(first);
    if (second.isValid()) {
        QPainter painter(&image);
        // The right part takes the remainder, so odd widths are covered too: width 16 splits into
        // 8 and 8, width 5 into 2 and 3.
        painter.fillRect(QRect(size.width() / 2, 0, size.width() - size.width() / 2, size.height()), second);
    }
    return image;
}

inline QSharedPointer<ZvSkinImage> skinPicture(const QImage &image)
{
    QSharedPointer<ZvSkinImage> picture(new ZvSkinImage());
    picture->setImage(image);
    return picture;
}

// An SVG of the given view box filled with one colour.
inline QByteArray solidSvg(int width, int height, const QString &colour)
{
    // Each numbered marker is replaced wherever it occurs, so one width and one height fill the
    // view box, the size and the rectangle alike. The colour goes in as given, without XML
    // escaping.
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 %1 %2\" width=\"%1\" "
                          "height=\"%2\"><rect width=\"%1\" height=\"%2\" fill=\"%3\"/></svg>")
        .arg(width)
        .arg(height)
        .arg(colour)
        .toUtf8();
}

// An unchecked cast: the element must be non-null and really be a T. The reference does not keep
// the element alive.
template <typename T> T &as(const QSharedPointer<SkinElement> &element) { return static_cast<T &>(*element); }

// One element of every kind the canvas draws, with containers, a cloner, a scroll area with
// clipped content, a marker showing a clone, a selection with an active element, a target
// highlight, margins and a grid.
inline void buildFixtureSkin(CanvasFixture &f)
{
    // Replaces the grid of 0 set by the fixture's constructor. The four margins differ, so mixing
    // up two sides changes the picture; on the 640 by 480 skin they leave 600 by 450.
    f.model->grid = 10;
    f.model->marginLeft = 15;
    f.model->marginTop = 12;
    f.model->marginRight = 25;
    f.model->marginBottom = 18;
    auto rect = f.place<SkinElementRectangle>(QStringLiteral("rect"), 20, 20, 120, 60);
    as<SkinElementRectangle>(rect).backgroundColor = QColor(255, 200, 120);
    as<SkinElementRectangle>(rect).borderRadius = 12;
    as<SkinElementRectangle>(rect).m_borderWidth = 3;
    auto split = f.place<SkinElementRectangle>(QStringLiteral("split"), 160, 20, 100, 50);
    as<SkinElementRectangle>(split).splitBorderWidth = true;
    // Each split list goes with its own flag. The four values in a list all differ, so a side or
    // corner drawn with its neighbour's value can be told apart.
    as<SkinElementRectangle>(split).borderWidthSplitValues = { 1, 4, 2, 6 };
    as<SkinElementRectangle>(split).splitBorderColor = true;
    as<SkinElementRectangle>(split).borderColorSplitValues = { Qt::red, Qt::green, Qt::blue, Qt::magenta };
    as<SkinElementRectangle>(split).splitBorderRadius = true;
    as<SkinElementRectangle>(split).borderRadiusSplitValues = { 0, 10, 20, 5 };
    auto text = f.place<SkinElementText>(QStringLiteral("text"), 280, 20, 150, 60);
    as<SkinElementText>(text).text = QStringLiteral("<!-- /md -->**Bold** and _soft_ text that wraps");
    as<SkinElementText>(text).wordWrap = true;
    as<SkinElementText>(text).padding = 4;
    as<SkinElementText>(text).textColor = QColor(20, 40, 160);
    auto plain = f.place<SkinElementText>(QStringLiteral("plain"), 450, 20, 150, 40);
    // Carries the same double asterisks as the text above but without its leading comment mark, so
    // the two elements cover both forms of input.
    as<SkinElementText>(plain).text = QStringLiteral("Plain **text**");
    as<SkinElementText>(plain).textAlignVert = 1;
    as<SkinElementText>(plain).defaultFont = false;
    as<SkinElementText>(plain).fontSize = 18;
    as<SkinElementText>(plain).fontWeight = ElementTextWeightBold;
    auto image = f.place<SkinElementImage>(QStringLiteral("image"), 20, 100, 64, 48);
    // The picture is a quarter of the element in both directions, 16 by 12 against 64 by 48, so
    // filling the element keeps its proportions and puts the colour change at its middle.
    as<SkinElementImage>(image).images = { skinPicture(solidPicture(QSize(16, 12), Qt::darkCyan, Qt::yellow)) };
    auto button = f.place<SkinElementButton>(QStringLiteral("button"), 100, 100, 64, 48);
    as<SkinElementButton>(button).images = { skinPicture(solidPicture(QSize(8, 8), Qt::darkRed)),
                                             skinPicture(solidPicture(QSize(8, 8), Qt::darkGreen)),
                                             skinPicture(solidPicture(QSize(8, 8), Qt::darkBlue)) };
    auto svg = f.place<SkinElementSvg>(QStringLiteral("svg"), 180, 100, 80, 48);
    // A 2 to 1 view box in an 80 by 48 element: scaled to fit in proportion it becomes 80 by 40,
    // so fitting and stretching give different pictures.
    as<SkinElementSvg>(svg).normalSvg = solidSvg(20, 10, QStringLiteral("#884400"));
    as<SkinElementSvg>(svg).overSvg = solidSvg(10, 20, QStringLiteral("#448800"));
    auto box = f.place<SkinElementContainer>(QStringLiteral("box"), 280, 100, 160, 90);
    auto inner = f.place<SkinElementRectangle>(QStringLiteral("inner"), 300, 120, 60, 30, box);
    as<SkinElementRectangle>(inner).backgroundColor = QColor(120, 200, 255);
    auto cloner = f.place<SkinElementCloner>(QStringLiteral("cloner"), 480, 100, 30, 20);
    as<SkinElementCloner>(cloner).clonerRepeat = 5;
    auto cell = f.place<SkinElementRectangle>(QStringLiteral("cell"), 482, 102, 20, 10, cloner);
    as<SkinElementRectangle>(cell).backgroundColor = QColor(200, 120, 255);
    auto area = f.place<SkinElementScrollarea>(QStringLiteral("area"), 20, 200, 140, 100);
    as<SkinElementScrollarea>(area).horScrollbar = ElementScrollbarYes;
    as<SkinElementScrollarea>(area).vertScrollbar = ElementScrollbarAuto;
    // The area spans 20 to 160 across and 200 to 300 down, while this rectangle reaches 240 and
    // 370. It therefore overhangs by 80 on the right and 70 at the bottom, which gives the
    // clipping something to cut.
    auto content = f.place<SkinElementRectangle>(QStringLiteral("content"), 40, 220, 200, 150, area);
    as<SkinElementRectangle>(content).backgroundColor = QColor(255, 120, 160);
    auto seek = f.place<SkinElementSeekbar>(QStringLiteral("seek"), 180, 220, 200, 16);
    as<SkinElementSeekbar>(seek).playheadSize = 24;
    f.place<SkinElementPdf>(QStringLiteral("pdf"), 400, 210, 90, 70);
    auto external = f.place<SkinElementExternal>(QStringLiteral("external"), 500, 210, 90, 70);
    as<SkinElementExternal>(external).backgroundColor = QColor(230, 230, 255);
    f.place<SkinElementLottie>(QStringLiteral("lottie"), 180, 300, 90, 70);
    f.place<SkinElementVideo>(QStringLiteral("video"), 290, 300, 90, 70);
    f.place<SkinElementCode>(QStringLiteral("code"), 400, 300, 90, 70);
    f.place<SkinElementHotspot>(QStringLiteral("hotspot"), 540, 330, 0, 0);
    auto timer = f.place<SkinElementTimer>(QStringLiteral("timer"), 20, 400, 120, 30);
    as<SkinElementTimer>(timer).timeout = 65400;
    auto marker = f.place<SkinElementMarker>(QStringLiteral("marker"), 300, 420, 0, 0);
    // The link is the id string, so it has to match the id given to the rectangle inside the box
    // above.
    as<SkinElementMarker>(marker).normalCloneId = QStringLiteral("inner");
    auto ghost = f.place<SkinElementRectangle>(QStringLiteral("ghost"), 560, 400, 40, 40);
    // The element stays in the document with its visibility flag off, so a shot also covers an
    // element hidden in the editor.
    ghost->guiVisible = false;
    f.model->selectElement(rect);
    f.model->selectElement(text);
    f.model->selectElement(inner);
    // The active element is set before it joins the selection, and it is one of four selected
    // elements. The target highlight goes to the button, which is not selected, so the two
    // markings fall on different elements.
    f.model->setActiveElement(split);
    f.model->selectElement(split);
    f.model->setTargetHighlightElement(button);
    // Guides are kept by the canvas rather than the document, so this entry goes straight into the
    // canvas's own map before the closing update.
    f.canvas->guideElements.insert(svg, SkinEditor2::GuideTop);
    f.model->update();
}
