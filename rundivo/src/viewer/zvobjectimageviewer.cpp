/*
 * Shows a project's image, zoomed and scrolled, in an inner widget and builds the processed
 * picture of just the visible part. Layout changes go through setScrollBars, which sets the bars
 * and ends in generateVisibleImage; that finds the region, sends the ruler limits and makes the
 * picture, by extending the last one (exactPicture) or in one go (buildPicture). Scroll positions
 * are kept in image pixels, bar values in screen pixels. The level objects supply reduced or tiled
 * pixels and report finer ones, which leads to a rebuild through refineTimer. The project is held
 * weakly, so drawing stops when it is gone.
 */
#include "viewer/zvobjectimageviewer.h"

#include "core/zvimage.h"
#include "imagehelpers/zvimagehelpers.h"
#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectimageprocessing.h"
#include "project/config/rdvconfigobjectmasks.h"
#include "project/config/rdvconfigobjectsharpen.h"
#include "project/config/rdvconfigobjecttransform.h"
#include "project/model/zvobjectproject.h"
#include "viewer/three/zvobjectthreewidget.h"
#include "viewer/zvobjectimagewidget.h"
#include "viewer/zvviewerlevels.h"

#include <QGridLayout>
#include <QMouseEvent>
#include <QRegion>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <cmath>
#include <cstring>

namespace {
// The full-size pipeline over rect of the image; a tiled image gives only the tiles under it.
QSharedPointer<ZvImage> processFullSize(const ZvObjectProcessing &settings, const ZvViewerLevels &levels,
                                        const QSharedPointer<ZvImage> &image, const QRect &rect, int column, int row,
                                        int state)
{
    // A part starts at its own (0, 0), so its place in the image goes along as the last argument:
    // for a rect at (1000, 800) sized 600x400 the pixels are read from (0, 0) and the offset is
    // (1000, 800). Without a part the image itself is read at rect and the offset is zero.
    if (const QSharedPointer<ZvImage> part = levels.plainPart(rect))
        return settings.processImage(part, QRect(QPoint(0, 0), rect.size()), 1.0f, column, row, state,
                                     QPointF(rect.topLeft()));
    return settings.processImage(image, rect, 1.0f, column, row, state, QPointF(0, 0));
}
// The kept part (overlap, in out's pixels, read from from at fromAt) and the new strip put
// into out. Between pictures of one width the kept part goes as one span and the strip after
// it: a sideways step copied row by row, in short pieces, cost about twice as much. Otherwise
// row by row, each row written once. False for other than plain images.
bool composeRows(ZvImage &out, const ZvImage &from, QPoint fromAt, const QRect &overlap, const ZvImage *strip,
                 const QRect &stripAt, QPoint stripFrom)
{
    uchar *dst = ZvObjectImageWidget::plainRows(out);
    const uchar *src = ZvObjectImageWidget::plainRows(from);
    const uchar *add = strip ? ZvObjectImageWidget::plainRows(*strip) : nullptr;
    // These checks come before the first write, so after false out is untouched and the caller can
    // fill it with copyFrom. Copying bytes needs the same pixel format in all the pictures.
    if (!dst || !src || (strip && !add) || from.format() != out.format() || (strip && strip->format() != out.format()))
        return false;
    const qsizetype pixel = out.pixelBytes();
    // The strip's picture can have a border of extra pixels around the strip; stripFrom skips it,
    // so add points at the first wanted pixel.
    if (add)
        add += stripFrom.y() * qsizetype(strip->rowBytes()) + stripFrom.x() * pixel;
    const qsizetype stride = qsizetype(out.rowBytes());
    if (!overlap.isEmpty() && stride == qsizetype(from.rowBytes()) &&
        ZvObjectImageWidget::spanMoveFits(QSize(out.width(), out.height()), overlap, add ? stripAt : QRect())) {
        // The span also carries the bytes between one row's overlap and the next. Take 100x50
        // pictures of 4 bytes a pixel, stride 400, scrolled 10 to the right: the overlap is 90
        // wide, begin is 0, end is 49 * 400 + 360 = 19960, and reading from byte 40 ends exactly
        // at the source's 20000. Columns 90 to 99 hold wrong pixels until the strip is written
        // over them, so the strip has to come second.
        const qsizetype begin = overlap.top() * stride + overlap.left() * pixel;
        const qsizetype end = overlap.bottom() * stride + (overlap.right() + 1) * pixel;
        ZvObjectImageWidget::moveSpan(dst + begin, src + fromAt.y() * stride + fromAt.x() * pixel, end - begin);
        if (add)
            for (int y = stripAt.top(); y <= stripAt.bottom(); ++y)
                std::memcpy(dst + y * stride + stripAt.left() * pixel,
                            add + (y - stripAt.top()) * qsizetype(strip->rowBytes()), size_t(stripAt.width() * pixel));
        out.m_iccProfile = from.m_iccProfile;
        return true;
    }
    for (int y = 0; y < out.height(); ++y) {
        uchar *row = dst + y * stride;
        if (y >= overlap.top() && y <= overlap.bottom())
            std::memcpy(row + overlap.left() * pixel,
                        src + (y - overlap.top() + fromAt.y()) * qsizetype(from.rowBytes()) + fromAt.x() * pixel,
                        size_t(overlap.width() * pixel));
        if (add && y >= stripAt.top() && y <= stripAt.bottom())
            std::memcpy(row + stripAt.left() * pixel, add + (y - stripAt.top()) * qsizetype(strip->rowBytes()),
                        size_t(stripAt.width() * pixel));
    }
    out.m_iccProfile = from.m_iccProfile;
    return true;
}
} // namespace

// Gives a picture of this size in the format of like, reusing the bin's spare when there is one
// and it takes the new size. Treat its pixels as undefined: the caller has to write every one.
// While exactPicture composes from the last picture, kept still holds that one, so the spare can't
// be the picture being read.
QSharedPointer<ZvImage> ZvObjectImageViewer::newPicture(QSize size, const ZvImage &like)
{
    std::unique_ptr<ZvImage> picture = pictureBin.take();
    if (!picture || !picture->initForOverwrite(size.width(), size.height(), like.format()))
        picture = std::make_unique<ZvImage>(size.width(), size.height(), like.format(), ZvColor(0, 0, 0, -1));
    return pictureBin.share(std::move(picture));
}

ZvObjectImageViewer::ZvObjectImageViewer(QSharedPointer<ZvObjectProject> p, QWidget *parent)
    : QFrame(parent)
    , project(p)
{
    displayMode = DisplayNormal;
    updatingScrollBars = false;
    viewerMode = ViewerModeNormal;
    // A rectangle of zero size is filled in by setImage, once the image's size is known.
    if (p)
        cropRect = p->getCropRect({});

    layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    imageWidget = new ZvObjectImageWidget(p, this);
    connect(imageWidget, &ZvObjectImageWidget::signalCropChanged, this, &ZvObjectImageViewer::slotEmitCropChanged);
    connect(imageWidget, &ZvObjectImageWidget::signalCreateObjectElement, this,
            &ZvObjectImageViewer::slotCreateObjectElement);
    connect(imageWidget, &ZvObjectImageWidget::signalDeleteObjectElement, this,
            &ZvObjectImageViewer::slotDeleteObjectElement);
    connect(imageWidget, &ZvObjectImageWidget::signalModifyObjectElement, this,
            &ZvObjectImageViewer::slotModifyObjectElement);
    connect(imageWidget, &ZvObjectImageWidget::signalModifyIndividualTransform, this,
            &ZvObjectImageViewer::slotEmitModifyIndividualTransform);
    connect(imageWidget, &ZvObjectImageWidget::signalModifyDewobbleTransform, this,
            &ZvObjectImageViewer::slotEmitModifyDewobbleTransform);
    // Two slots on one signal: the back image is rebuilt before the ruler limits.
    connect(imageWidget, &ZvObjectImageWidget::signalDewobbleChanged, this,
            &ZvObjectImageViewer::generateVisibleBackImage);
    connect(imageWidget, &ZvObjectImageWidget::signalDewobbleChanged, this, &ZvObjectImageViewer::slotIndTransChanging);
    connect(imageWidget, &ZvObjectImageWidget::signalIndOffChanged, this,
            &ZvObjectImageViewer::generateVisibleBackImage);
    connect(imageWidget, &ZvObjectImageWidget::signalIndOffChanged, this, &ZvObjectImageViewer::slotIndTransChanging);
    connect(imageWidget, &ZvObjectImageWidget::signalColorSampled, this, &ZvObjectImageViewer::slotEmitColorSampled);
    connect(imageWidget, &ZvObjectImageWidget::signalCropChanging, this, &ZvObjectImageViewer::slotCropChanging);
    connect(imageWidget, &ZvObjectImageWidget::signalDontShowContextMenu, this,
            &ZvObjectImageViewer::slotEmitDontShowContextMenu);
    connect(imageWidget, &ZvObjectImageWidget::signalObjectClicked, this, &ZvObjectImageViewer::slotEmitObjectClicked);

    layout->addWidget(imageWidget, 0, 0);
    vScrollBar = new QScrollBar(Qt::Vertical, this);
    vScrollBar->hide();
    connect(vScrollBar, &QScrollBar::valueChanged, this, &ZvObjectImageViewer::scrollBarsChanged);
    layout->addWidget(vScrollBar, 0, 1);
    hScrollBar = new QScrollBar(this);
    hScrollBar->hide();
    hScrollBar->setOrientation(Qt::Horizontal);
    connect(hScrollBar, &QScrollBar::valueChanged, this, &ZvObjectImageViewer::scrollBarsChanged);
    layout->addWidget(hScrollBar, 1, 0);

    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    setFrameStyle(QFrame::StyledPanel);
    setLineWidth(1);

    // Pictures refine as finer levels or tiles arrive; one rebuild per burst.
    levels = new ZvViewerLevels(this);
    backLevels = new ZvViewerLevels(this);
    refineTimer = new QTimer(this);
    refineTimer->setSingleShot(true);
    refineTimer->setInterval(15);
    connect(levels, &ZvViewerLevels::refined, this, &ZvObjectImageViewer::scheduleRefine);
    connect(backLevels, &ZvViewerLevels::refined, this, &ZvObjectImageViewer::scheduleRefine);
    connect(refineTimer, &QTimer::timeout, this, [this]() {
        // A rebuild asks the levels for pixels again, which can bring further refined signals. The
        // limit ends such a chain; a rebuild for another reason, such as a scroll, sets the count
        // back to 0.
        if (refineRounds >= 100)
            return;
        ++refineRounds;
        // exactPicture reads this flag to tell a rebuild for finer pixels from a scroll. It holds
        // for this one call, which runs to its end before the flag is cleared.
        refining = true;
        generateVisibleImage(true);
        refining = false;
    });
}

ZvObjectImageViewer::~ZvObjectImageViewer()
{
    // Deleted here, while the viewer's members still exist; as an ordinary child it would go after
    // them. The null pointer makes getMargin answer 0 from then on.
    delete imageWidget;
    imageWidget = nullptr;
}

// A running timer is left alone, not restarted, so a steady stream of signals can't put the
// rebuild off: signals at 0, 5 and 10 ms give one rebuild at about 15 ms.
void ZvObjectImageViewer::scheduleRefine()
{
    if (!refineTimer->isActive())
        refineTimer->start();
}

bool ZvObjectImageViewer::transformEnabled(const ZvObjectProject &p) const
{
    return p.config && p.config->imageProcessing && p.config->imageProcessing->transform &&
           p.config->imageProcessing->transform->enable();
}

// Decides how far one can scroll, while wholeImageRegion decides which pixels are drawn. The two
// differ in one case: dewobble mode with the transform on and the type DewobbleNone scrolls over
// the whole image but draws the crop.
bool ZvObjectImageViewer::wholeImageLayout(bool transformOn) const
{
    return viewerMode == ViewerModeCrop ||
           (transformOn && (viewerMode == ViewerModeDewobble || viewerMode == ViewerModeIndividualOffset));
}

bool ZvObjectImageViewer::wholeImageRegion(bool transformOn) const
{
    return viewerMode == ViewerModeCrop ||
           (transformOn && (viewerMode == ViewerModeIndividualOffset ||
                            (viewerMode == ViewerModeDewobble && dewobbleType != DewobbleNone)));
}

void ZvObjectImageViewer::setImage(QSharedPointer<ZvImage> newImage)
{
    kept = {}; // the last picture belongs to the old image (and keeps it)
    image = newImage;
    if (!image)
        return;
    imageWidget->setImageDimensions(image->width(), image->height());
    imageWidget->setUnprocessedImage(image);
    if (cropRect.width() == 0 && cropRect.height() == 0)
        cropRect = QRect(cropRect.topLeft(), QSize(image->width(), image->height()));
    // The levels must have the new image before setScrollBars runs, because that call already
    // builds a picture from them.
    levels->setImage(image);
    setScrollBars();
}

// Stores the image and hands it to its levels; the picture shown is made by the next
// generateVisibleBackImage. Null instead clears what the widget shows at once.
void ZvObjectImageViewer::setDewobbleBackImage(QSharedPointer<ZvImage> back)
{
    dewobbleBackImage = back;
    backLevels->setImage(back);
    if (!back)
        imageWidget->setVisibleDewobbleBackImage({});
}

// The zoom must be above zero, since bar values are divided by it. scrollX and scrollY are left
// alone: as image pixels they keep the same part of the image at the top left, and setScrollBars
// turns them into new bar values. A scrollX of 100 is bar value 50 at zoom 0.5 and 200 at zoom 2.
void ZvObjectImageViewer::setZoom(float z)
{
    zoom = z;
    imageWidget->setZoom(z);
    emit signalRulerZoom(z);
    setScrollBars();
}

void ZvObjectImageViewer::updateImage() { setScrollBars(); }

// Lays out the content, the bars and the inset, then rebuilds the picture. The horizontal bar goes
// first because it corrects viewportHeight, from which the vertical bar takes its range; the
// vertical bar in turn corrects the horizontal range. The inset needs both bars settled, and the
// picture needs all of it.
void ZvObjectImageViewer::setScrollBars()
{
    QSharedPointer<ZvObjectProject> p = project.toStrongRef();
    if (!p || !image)
        return;
    ++counters.scrollExtent;
    const bool transformOn = transformEnabled(*p);
    const QRect crop = imageWidget->getEnabledCropRect(true, -1, -1, -1);
    const int m = getMargin();
    if (wholeImageLayout(transformOn)) {
        totalWidth = qRound(zoom * float(image->width())) + 2 * m;
        totalHeight = qRound(zoom * float(image->height())) + 2 * m;
    } else {
        // The extent includes the margin on both sides. A crop 400 wide in an image 1000 wide, at
        // zoom 0.5 with margin 10, gives 200 + 20 = 220; laid out as a whole image it is 500 + 20
        // = 520.
        totalWidth = qRound(qMin(float(crop.width()) * zoom, float(image->width()) * zoom)) + 2 * m;
        totalHeight = qRound(qMin(float(crop.height()) * zoom, float(image->height()) * zoom)) + 2 * m;
    }
    viewportHeight = imageWidget->height();
    enableHScrollbar(totalWidth > imageWidget->width());
    enableVScrollbar(totalHeight > imageWidget->height());
    // An axis without a bar shows all of the content: it stands in the middle of the view.
    imageWidget->inset = QPoint(hScrollBar->isHidden() ? qMax(m, (imageWidget->width() - totalWidth) / 2 + m) : m,
                                vScrollBar->isHidden() ? qMax(m, (viewportHeight - totalHeight) / 2 + m) : m);
    laidOutFor = imageWidget->size();
    // A range that shrank below the position clamped the bar: follow the bar.
    if (!hScrollBar->isHidden() && hScrollBar->value() != int(float(scrollX) * zoom)) {
        // The test above truncates just as the setValue call did, so a difference means that the
        // bar was clamped, not that a value was rounded.
        scrollX = qRound(double(hScrollBar->value()) / double(zoom));
        imageWidget->scrollX = scrollX;
    }
    if (!vScrollBar->isHidden() && vScrollBar->value() != int(float(scrollY) * zoom)) {
        scrollY = qRound(double(vScrollBar->value()) / double(zoom));
        imageWidget->scrollY = scrollY;
    }
    generateVisibleImage(true);
}

void ZvObjectImageViewer::enableHScrollbar(bool on)
{
    const bool wasVisible = !hScrollBar->isHidden();
    if (on) {
        // A new range or value makes the bar send valueChanged. With the flag set
        // scrollBarsChanged ignores it; otherwise scrollX would be read back from a half-set bar
        // and a picture built in the middle of the layout.
        updatingScrollBars = true;
        hScrollBar->setMinimum(0);
        hScrollBar->setMaximum(totalWidth - imageWidget->width());
        hScrollBar->setPageStep(imageWidget->width());
        hScrollBar->setValue(int(float(scrollX) * zoom));
        updatingScrollBars = false;
        // The image widget still has its height from before the bar shows, so a new bar's height
        // is taken off by hand: 600 with a bar of 16 leaves 584. A bar that was there before is
        // already missing from the widget's height.
        if (!wasVisible)
            viewportHeight -= hScrollBar->sizeHint().height();
    } else {
        scrollX = 0;
        imageWidget->scrollX = 0;
        if (wasVisible)
            viewportHeight += hScrollBar->sizeHint().height();
    }
    hScrollBar->setVisible(on);
}

void ZvObjectImageViewer::enableVScrollbar(bool on)
{
    const bool wasVisible = !vScrollBar->isHidden();
    const bool hVisible = !hScrollBar->isHidden();
    updatingScrollBars = true;
    if (on) {
        vScrollBar->setMinimum(0);
        vScrollBar->setMaximum(totalHeight - viewportHeight);
        vScrollBar->setPageStep(viewportHeight);
        vScrollBar->setValue(int(float(scrollY) * zoom));
        if (!wasVisible && hVisible) {
            // The new vertical bar will take its width from the view, so the horizontal range
            // grows by that width; without this the last columns could not be scrolled into view.
            hScrollBar->setMaximum(hScrollBar->maximum() + vScrollBar->sizeHint().width());
            hScrollBar->setValue(int(float(scrollX) * zoom)); // may have been clamped by the narrower range
        }
    } else {
        scrollY = 0;
        imageWidget->scrollY = 0;
        if (wasVisible && hVisible)
            hScrollBar->setMaximum(hScrollBar->maximum() - vScrollBar->sizeHint().width());
    }
    updatingScrollBars = false;
    vScrollBar->setVisible(on);
}

// Runs when the user moves a bar and when mouseMoveEvent sets one. Going back to image pixels
// rounds: at zoom 2 the bar value 31 gives 16, so a single step of the bar need not move the
// picture by exactly one screen pixel.
void ZvObjectImageViewer::scrollBarsChanged()
{
    if (updatingScrollBars)
        return;
    if (!hScrollBar->isHidden())
        scrollX = qRound(double(hScrollBar->value()) / double(zoom));
    if (!vScrollBar->isHidden())
        scrollY = qRound(double(vScrollBar->value()) / double(zoom));
    imageWidget->scrollX = scrollX;
    imageWidget->scrollY = scrollY;
    generateVisibleImage(true);
}

void ZvObjectImageViewer::setEyedropperMode(bool on) { imageWidget->setEyedropperMode(on); }

void ZvObjectImageViewer::setColumnRowState(int column, int row, int state)
{
    imageWidget->setColumnRowState(column, row, state);
}

void ZvObjectImageViewer::setCurrentMaskPolys() { imageWidget->setCurrentMaskPolys(); }

void ZvObjectImageViewer::moveRect(int dx, int dy)
{
    ++counters.rectMoves;
    counters.lastRectMove = QPoint(dx, dy);
    imageWidget->moveRect(dx, dy);
}

int ZvObjectImageViewer::getMargin() const { return imageWidget ? imageWidget->margin : 0; }

void ZvObjectImageViewer::viewportResized()
{
    // setScrollBars notes the size it worked with, so a second call for the same size costs
    // nothing.
    if (imageWidget->size() != laidOutFor)
        setScrollBars();
}

void ZvObjectImageViewer::setViewerMode(ViewerMode mode)
{
    viewerMode = mode;
    // Cleared so that a later change to ViewerModeDewobble through this method does not start with
    // the type of an earlier one.
    if (mode != ViewerModeDewobble)
        dewobbleType = DewobbleNone;
    setScrollBars();
    if (mode == ViewerModeCrop)
        imageWidget->setFocus(Qt::OtherFocusReason);
    if (mode == ViewerModeIndividualOffset)
        generateVisibleBackImage();
    emit signalRulersCropMode(viewerMode == ViewerModeCrop);
    update();
    imageWidget->update();
}

void ZvObjectImageViewer::setDewobbleMode(bool on, DewobbleType type)
{
    viewerMode = on ? ViewerModeDewobble : ViewerModeNormal;
    dewobbleType = type;
    // The widget rereads the axis offsets first: the back image is placed by them.
    imageWidget->setDewobbleMode(on, type);
    if (on)
        generateVisibleBackImage();
    update();
    imageWidget->update();
    emit signalRulersCropMode(false);
}

void ZvObjectImageViewer::setPointHsHints(bool columns, bool rows)
{
    imageWidget->setPointHsHints(columns, rows);
    imageWidget->update();
}

void ZvObjectImageViewer::setHelperAlpha(int alpha)
{
    imageWidget->setHelperAlpha(alpha);
    generateVisibleBackImage();
    imageWidget->update();
}

void ZvObjectImageViewer::setDisplayMode(DisplayMode mode)
{
    displayMode = mode;
    generateVisibleImage(true);
}

void ZvObjectImageViewer::setCropRectangle()
{
    QSharedPointer<ZvObjectProject> p = project.toStrongRef();
    if (!p)
        return;
    // cropRect must be renewed before the signal and the layout: generateVisibleImage takes the
    // rulers' zero from it in the modes that show the whole image.
    cropRect = p->getCropRect({});
    imageWidget->setCropRectangle();
    emit signalCropChanging(cropRect);
    setScrollBars();
}

void ZvObjectImageViewer::slotDewobbleTransformChanged()
{
    imageWidget->setDewobbleTransform();
    // False sends new ruler limits and leaves the front picture as it is; the back picture is then
    // rebuilt for the new offsets.
    generateVisibleImage(false);
    generateVisibleBackImage();
    imageWidget->update();
}

void ZvObjectImageViewer::slotCreateObjectElement(QString text, ZvObjectElementSPtr objectEl)
{
    // Slots connected directly to this signal have run when it returns, so the picture made next
    // already shows what they changed in the project.
    emit signalCreateObjectElement(text, objectEl);
    generateVisibleImage(true);
}

void ZvObjectImageViewer::slotDeleteObjectElement(QString text, ZvObjectElementSPtr objectEl)
{
    emit signalDeleteObjectElement(text, objectEl);
    generateVisibleImage(true);
}

void ZvObjectImageViewer::slotModifyObjectElement(QString text, ZvObjectElementSPtr objectEl,
                                                  ZvObjectElementSPtr modifiedObjectElement,
                                                  ObjectElementProperty modifiedProp)
{
    emit signalModifyObjectElement(text, objectEl, modifiedObjectElement, modifiedProp);
    generateVisibleImage(true);
}

void ZvObjectImageViewer::slotIndTransChanged()
{
    imageWidget->slotIndTransChanged();
    generateVisibleImage(false);
    generateVisibleBackImage();
    imageWidget->update();
}

void ZvObjectImageViewer::slotAddNewGuide(ZvGuide *guide)
{
    imageWidget->addNewGuide(guide);
    imageWidget->update();
}

void ZvObjectImageViewer::slotMoveGuide(QString id, double position)
{
    imageWidget->moveGuide(id, position);
    imageWidget->update();
}

void ZvObjectImageViewer::slotClearGuides()
{
    imageWidget->clearGuides();
    imageWidget->update();
}

void ZvObjectImageViewer::slotShowGuides(bool show) { imageWidget->showGuides = show; }

void ZvObjectImageViewer::slotEmitCropChanged(int x, int y, int width, int height, CropProperty modifiedProp)
{
    emit signalCropChanged(x, y, width, height, modifiedProp);
}

void ZvObjectImageViewer::slotCropChanging(QRect rect)
{
    // During a drag of the crop only the ruler limits follow, and no picture is made. The
    // rectangle is stored first because those limits are counted from its centre.
    cropRect = rect;
    generateVisibleImage(false);
    emit signalCropChanging(cropRect);
}

void ZvObjectImageViewer::slotEmitModifyIndividualTransform(QString text, int x, int y, int row, int column, int state,
                                                            bool mergable)
{
    emit signalModifyIndividualTransform(text, x, y, row, column, state, mergable);
}

void ZvObjectImageViewer::slotIndTransChanging() { generateVisibleImage(false); }

void ZvObjectImageViewer::slotEmitModifyDewobbleTransform(QString text, int anchorImage, int majorX, int majorY,
                                                          int minorX, int minorY, int rowX, int rowY, int row,
                                                          int state, bool mergable)
{
    emit signalModifyDewobbleTransform(text, anchorImage, majorX, majorY, minorX, minorY, rowX, rowY, row, state,
                                       mergable);
}

void ZvObjectImageViewer::slotEmitColorSampled(QColor unprocessedColor, QColor processedColor)
{
    emit signalColorSampled(unprocessedColor, processedColor);
}

void ZvObjectImageViewer::slotEmitDontShowContextMenu() { emit signalDontShowContextMenu(); }

void ZvObjectImageViewer::slotEmitObjectClicked() { emit signalObjectClicked(); }

// Finds which content pixels are in view (the src values, in image pixels) and where they land on
// the widget (the origin and vis values, in screen pixels). Starts are counted from the content's
// own corner, so a caller that shows the crop adds the crop's corner. It relies on the totals, the
// inset and viewportHeight from the last setScrollBars.
ZvObjectImageViewer::Region ZvObjectImageViewer::computeRegion(bool wholeImage, int contentW, int contentH) const
{
    Region r;
    const float z = zoom;
    const int m = getMargin();
    // With a bar the inset is just the margin, without one it centres the content: a view 500 wide
    // with 300 of content and margin 10 has (500 - 320) / 2 + 10 = 100, so the content lies from
    // 100 to 400.
    const QPoint inset = imageWidget->inset;
    const int w = imageWidget->width();
    // Where the content's left edge lies on the widget, below zero once it is scrolled out. An
    // inset of 10, scrollX 20 and zoom 2 give 10 - 40 = -30, so the picture starts at 0 and the
    // source at 20 - 5 = 15: those 15 pixels are the 30 hidden on the screen.
    const int left = int(float(inset.x()) - float(scrollX) * z);
    const int top = int(float(inset.y()) - float(scrollY) * z);
    r.originX = qMax(0, left);
    r.originY = qMax(0, top);
    // How far the view reaches past the content's far edge (the margin there, at the scroll's end).
    const int overshootRight = int(qMax(0.0f, float(w) + float(scrollX) * z - float(inset.x() + totalWidth - 2 * m)));
    const int overshootBottom =
        int(qMax(0.0f, float(viewportHeight) + float(scrollY) * z - float(inset.y() + totalHeight - 2 * m)));
    r.srcX0 = left > 0 ? 0 : scrollX - qRound(float(inset.x()) / z);
    r.srcY0 = top > 0 ? 0 : scrollY - qRound(float(inset.y()) / z);
    const int fullW = wholeImage ? image->width() : contentW;
    const int fullH = wholeImage ? image->height() : contentH;
    if (!hScrollBar->isHidden()) {
        // At the end of the scroll the overshoot is the margin. A view 500 wide with margin 10
        // then shows 490 pixels, which at zoom 2 come from 245 image pixels.
        r.visW = w - r.originX - overshootRight;
        r.srcW = qRound(float(r.visW) / z);
    } else {
        r.srcW = fullW;
        r.visW = qRound(float(fullW) * z);
    }
    if (!vScrollBar->isHidden()) {
        r.visH = viewportHeight - r.originY - overshootBottom;
        r.srcH = qRound(float(r.visH) / z);
    } else {
        r.srcH = fullH;
        r.visH = qRound(float(fullH) * z);
    }
    return r;
}

// Makes the picture of one region from the start, without looking at kept. It serves the back
// image, zooms above 1, the whole-image modes and the cases where exactPicture gives nothing. The
// src values are image pixels, the vis values screen pixels, and an empty size gives null. The
// levels passed as reduced must hold the same image as source.
QSharedPointer<ZvImage> ZvObjectImageViewer::buildPicture(ZvObjectProject &p, ZvViewerLevels *reduced,
                                                          QSharedPointer<ZvImage> source, int srcX, int srcY, int srcW,
                                                          int srcH, int visW, int visH, int column, int row, int state,
                                                          bool copyMeta)
{
    if (visW <= 0 || visH <= 0 || srcW <= 0 || srcH <= 0)
        return {};
    if (zoom < 1.0f) {
        // The region of the reduced picture, processed at the zoom; the masks
        // land where they would on the whole reduced image.
        const QRect rect(int(float(srcX) * zoom), int(float(srcY) * zoom), visW, visH);
        QPoint at;
        const QSharedPointer<ZvImage> part = reduced->region(zoom, rect, &at);
        if (!part)
            return {};
        // at is where part begins in the reduced image. With zoom 0.5, srcX 101 and a part
        // beginning at 48, rect starts at int(50.5) = 50, which is 2 within part, and the offset
        // passed on is 48 / 0.5 = 96 image pixels.
        return p.processImage(part, rect.translated(-at), zoom, column, row, state,
                              QPointF(at.x() / double(zoom), at.y() / double(zoom)));
    }
    const QRect rect(srcX, srcY, srcW, srcH);
    if (reduced->mustWaitFor(rect)) {
        // Tiles still on their way: the coarser levels for now, at the screen's size;
        // the exact picture follows when they have arrived.
        const QSharedPointer<ZvImage> part = reduced->interim(rect, QSize(visW, visH));
        return p.processImage(part, QRect(0, 0, visW, visH), zoom, column, row, state, QPointF(srcX, srcY));
    }
    QSharedPointer<ZvImage> out = processFullSize(p.processingSettings(), *reduced, source, rect, column, row, state);
    // Above zoom 1 the processing has run on the image's own pixels and its result is enlarged
    // afterwards, so the processing settings act as they do at zoom 1.
    if (zoom > 1.0f && out) {
        auto enlarged = QSharedPointer<ZvImage>::create();
        enlarged->fastScaled(out, {}, unsigned(visW), unsigned(visH));
        if (copyMeta)
            enlarged->copyMetaData(image);
        out = enlarged;
    }
    return out;
}

// Tells how many extra pixels a part needs on each side so that its inner pixels come out as they
// would in a larger picture. Without a processing configuration that is 0. The answer -1 means
// that parts are not to be processed alone; generateVisibleImage then drops the kept picture and
// calls buildPicture.
int ZvObjectImageViewer::processingReach(const ZvObjectProject &p) const
{
    const RdvConfigObjectImageProcessing *ip = p.config ? p.config->imageProcessing : nullptr;
    if (!ip)
        return 0;
    int reach = 1;
    // A sharpen radius of 1.5 gives ceil(2 * 2.5) = 5, halved to 2, plus 1, so the reach becomes
    // 4. A mask feather of 3 at zoom 0.5 then adds ceil(1.5) + 1 = 3, for 7 in all. The feather
    // shrinks with the zoom because the reach counts pixels of the reduced picture.
    if (ip->sharpen->enable())
        reach += int(std::ceil(2.0 * (double(ip->sharpen->radius()) + 1.0))) / 2 + 1;
    if (ip->masks->enable()) {
        if (ip->masks->maskLeft() || ip->masks->maskTop() || ip->masks->maskRight() || ip->masks->maskBottom())
            return -1;
        reach += int(std::ceil(double(ip->masks->feather()) * double(qMin(zoom, 1.0f)))) + 1;
    }
    return reach;
}

// Processes want with a border of reach pixels, so that no seam shows where it meets kept pixels.
// Null means that it could not be made exactly. complete is only ever turned false here, so the
// caller sets it to true first. With at given the bordered picture is returned as it is, which
// saves a copy; without it the border is cut off.
QSharedPointer<ZvImage> ZvObjectImageViewer::exactPart(const ZvObjectProcessing &settings, const QRect &want,
                                                       const QRect &content, int reach, int column, int row, int state,
                                                       bool *complete, QPoint *at)
{
    // For want at (100, 50) sized 20x400 and reach 4, grown is at (96, 46) sized 28x408 and the
    // strip lies at (4, 4) in it. At the content's edge the border is cut short, since nothing
    // beyond it counts.
    const QRect grown = want.adjusted(-reach, -reach, reach, reach) & content;
    QSharedPointer<ZvImage> processed;
    if (zoom < 1.0f) {
        QPoint at;
        const QSharedPointer<ZvImage> part = levels->region(zoom, grown, &at);
        if (!part)
            return {};
        *complete = *complete && levels->regionComplete();
        processed = settings.processImage(part, grown.translated(-at), zoom, column, row, state,
                                          QPointF(at.x() / double(zoom), at.y() / double(zoom)));
    } else {
        // While tiles are on their way the answer is null, and the caller ends up in buildPicture,
        // which shows the coarser levels meanwhile.
        if (levels->mustWaitFor(grown))
            return {};
        processed = processFullSize(settings, *levels, image, grown, column, row, state);
    }
    // The positions worked out below hold only for a result of exactly the size asked for.
    if (!processed || processed->width() != grown.width() || processed->height() != grown.height())
        return {};
    if (at)
        *at = want.topLeft() - grown.topLeft();
    if (grown == want || at)
        return processed;
    auto cut = QSharedPointer<ZvImage>::create(want.width(), want.height(), processed->format(), ZvColor(0, 0, 0, -1));
    cut->copyFrom(processed, want.left() - grown.left(), want.top() - grown.top(), want.width(), want.height(), 0, 0);
    cut->copyImageProfileData(processed);
    cut->copyMetaData(processed);
    return cut;
}

// Returns the processed picture of view, using as much of the last one as still holds. There are
// three ways: the same picture again, a copy of the overlap plus one newly processed strip, or the
// full view. view, content and the kept rectangles are in pixels of the picture at the current
// zoom; they can be compared because the zoom is part of the key.
QSharedPointer<ZvImage> ZvObjectImageViewer::exactPicture(const ZvObjectProcessing &settings, const QRect &view,
                                                          const QRect &content, int reach, int column, int row,
                                                          int state)
{
    // What the pixels depend on apart from the view's place. readyLevels is part of it, so a newly
    // ready level makes the old pixels count as outdated.
    Kept key;
    key.image = image;
    key.zoom = zoom;
    key.column = column;
    key.row = row;
    key.state = state;
    key.levelsReady = levels->readyLevels();
    key.reach = reach;
    key.content = content;
    key.settings = settings;
    const bool same = kept.picture && kept.sameSource(key);
    if (same && view == kept.rect && kept.complete) {
        // Nothing the picture depends on has changed (a refresh, or a step at the fitting zoom).
        ++counters.reusedPictures;
        return kept.picture;
    }
    bool complete = true;
    QRect coarse;
    QSharedPointer<ZvImage> out;
    // A picture with tiles missing still serves a scroll; when the tiles arrive, the part drawn
    // from coarser levels is made again and the rest kept.
    const bool refine = same && refining && !kept.complete && view == kept.rect && view.contains(kept.coarse);
    // When refining, the overlap is the whole view and only the coarse rectangle is made again. A
    // refining pass that can't work this way gets an empty overlap and so a full rebuild, while a
    // scroll may carry coarse pixels along.
    const QRect overlap = same && (kept.complete || !refining || refine) ? view & kept.rect : QRect();
    const QRegion missing = refine ? QRegion(kept.coarse) : QRegion(view).subtracted(QRegion(kept.rect));
    // Moving an 800x600 view by (30, 0) uncovers one 30x600 strip. Moving it by (30, 20) uncovers
    // an L of two rectangles, and then the full view is processed. No rectangle at all means that
    // the view lies inside the kept one, and a copy is enough.
    if (!overlap.isEmpty() && missing.rectCount() <= 1) {
        // Only what came into view (or is still coarse) is processed.
        const QRect strip = missing.boundingRect();
        QSharedPointer<ZvImage> part;
        QPoint partAt; // where the strip lies in part
        if (!strip.isEmpty())
            part = exactPart(settings, strip, content, reach, column, row, state, &complete, &partAt);
        if (strip.isEmpty() || (part && part->format() == kept.picture->format())) {
            out = newPicture(view.size(), *kept.picture); // the kept part and the strip cover it
            const QPoint from = overlap.topLeft() - kept.rect.topLeft();
            const QRect placed = overlap.translated(-view.topLeft());
            if (!composeRows(*out, *kept.picture, from, placed, part.data(), strip.translated(-view.topLeft()),
                             partAt)) {
                out->copyFrom(kept.picture, from.x(), from.y(), overlap.width(), overlap.height(), placed.left(),
                              placed.top());
                if (part)
                    out->copyFrom(part, partAt.x(), partAt.y(), strip.width(), strip.height(),
                                  strip.left() - view.left(), strip.top() - view.top());
            }
            out->copyImageProfileData(kept.picture);
            out->copyMetaData(kept.picture);
            // What is still coarse afterwards: the old coarse area as far as it is in view, united
            // with the new strip if that is incomplete. The result is one bounding rectangle, so
            // it can cover some exact pixels too; refining makes those again.
            coarse = (refine ? QRect() : kept.coarse & view) | (complete ? QRect() : strip);
            complete = coarse.isEmpty();
            // Tells generateVisibleImage how this picture came from the last one, so that the
            // widget can be given the shift and the fresh strip along with it.
            moved = { out,
                      kept.picture,
                      view.topLeft() - kept.rect.topLeft(),
                      part ? strip.translated(-view.topLeft()) : QRect(),
                      part,
                      partAt };
            ++counters.keptPictures;
        }
    }
    if (!out) {
        // The strip attempt may have turned this false, so it starts anew for the full view.
        complete = true;
        out = exactPart(settings, view, content, reach, column, row, state, &complete);
        coarse = complete ? QRect() : view;
    }
    // Emptied first, so that a failure leaves nothing kept and the next call starts from the
    // beginning.
    kept = {};
    if (out) {
        kept = key;
        kept.picture = out;
        kept.rect = view;
        kept.complete = complete;
        kept.coarse = coarse;
    }
    return out;
}

// Passes the picture through unless highlights are shown. The overlay is a separate object, so
// generateVisibleImage no longer finds it equal to moved.picture and hands it to the widget as an
// entirely new picture.
QSharedPointer<ZvImage> ZvObjectImageViewer::highlights(QSharedPointer<ZvImage> picture)
{
    if (!picture || displayMode != DisplayHighlights)
        return picture;
    // A new image: the processed picture may share its pixels with the source image.
    // The overlay is in the screen's colours already, so it carries no profile.
    const QImage screen = picture->toQImageCms(ZvImage::getScreenIccProfile(this));
    auto overlay = QSharedPointer<ZvImage>::create();
    overlay->fromQImage(highKeyMask(screen), ZvImageFormat8);
    overlay->copyMetaData(picture);
    return overlay;
}

// Works out the visible region and sends the ruler limits; with regenerate it also makes the
// picture and gives it to the widget. With false it is cheap enough to follow a drag. The layout
// values must be current, so changes of zoom, image or extent come here through setScrollBars.
void ZvObjectImageViewer::generateVisibleImage(bool regenerate)
{
    QSharedPointer<ZvObjectProject> p = project.toStrongRef();
    if (!p || !image)
        return;
    ++counters.rulerLimits;
    const QRect crop = imageWidget->getEnabledCropRect(true, -1, -1, -1);
    const bool transformOn = transformEnabled(*p);
    const int column = imageWidget->currentColumn();
    const int row = imageWidget->currentRow();
    const int state = imageWidget->currentState();
    int offX = 0;
    int offY = 0;
    p->getCombinedOffsets(offX, offY, row, column, state);
    const bool whole = wholeImageRegion(transformOn);
    const int cropW = crop.right() - crop.left() + 1;
    const int cropH = crop.bottom() - crop.top() + 1;
    const Region r = computeRegion(whole, cropW, cropH);
    int srcX;
    int srcY;
    if (!whole) {
        // computeRegion counts from the crop's corner here, so the corner is added to reach image
        // pixels. Crop mode adds the frame's combined offsets instead, and the other whole-image
        // modes read the image unshifted.
        srcX = r.srcX0 + crop.left();
        srcY = r.srcY0 + crop.top();
    } else if (viewerMode == ViewerModeCrop) {
        srcX = r.srcX0 + offX;
        srcY = r.srcY0 + offY;
    } else {
        srcX = r.srcX0;
        srcY = r.srcY0;
    }

    // Ruler units: image pixels with zero at the centre of the crop.
    const int cx1 = cropRect.left();
    const int cy1 = cropRect.top();
    const int cW = cropRect.width();
    const int cH = cropRect.height();
    int lowX;
    int lowY;
    if (!whole) {
        // With a crop 400 wide and a view starting at its pixel 50, the ruler begins at 50 - 200 =
        // -150; 300 visible pixels end it at 150.
        lowX = r.srcX0 - cropW / 2;
        lowY = r.srcY0 - cropH / 2;
    } else if (viewerMode == ViewerModeCrop) {
        lowX = r.srcX0 - cx1 - cW / 2;
        lowY = r.srcY0 - cy1 - cH / 2;
    } else {
        int ix = 0, iy = 0, dx = 0, dy = 0, ex = 0, ey = 0, jx = 0, jy = 0;
        // The widget holds the offsets being edited, the project the stored ones. The zero point
        // moves with the sum that applies to the type being edited; the row offset comes from the
        // project in individual offset mode and from the widget in row offset mode.
        imageWidget->getIndOff(ix, iy);
        p->getDewobbleOffset(dx, dy, row, column, state);
        imageWidget->getDewobbleOffset(ex, ey);
        imageWidget->getDewobbleIndOffset(jx, jy);
        if (viewerMode == ViewerModeIndividualOffset ||
            (viewerMode == ViewerModeDewobble && dewobbleType == DewobbleRowOffset)) {
            int rx = ex;
            int ry = ey;
            if (viewerMode == ViewerModeIndividualOffset)
                p->getDewobbleRowOffset(rx, ry, row, column, state);
            lowX = r.srcX0 - cW / 2 - (cx1 + ix + dx + rx);
            lowY = r.srcY0 - cH / 2 - (cy1 + iy + dy + ry);
        } else if (dewobbleType == DewobbleMajor) {
            lowX = r.srcX0 - cW / 2 - (cx1 + ex + jx);
            lowY = r.srcY0 - cH / 2 - (cy1 + ey + jy);
        } else {
            lowX = r.srcX0 - cW / 2 - (cx1 + ex);
            lowY = r.srcY0 - cH / 2 - (cy1 + ey);
        }
    }
    emit signalRulerLimitsHor(lowX, lowX + r.srcW, r.originX);
    emit signalRulerLimitsVert(lowY, lowY + r.srcH, r.originY);
    if (!regenerate)
        return;

    ++counters.visibleImages;
    if (!refining)
        refineRounds = 0;
    visibleImage.reset();
    moved = {};
    QSharedPointer<ZvImage> picture;
    // Parts of pictures are reused only for crop views up to zoom 1; -1 sends the rest to
    // buildPicture.
    const int reach = whole || zoom > 1.0f ? -1 : processingReach(*p);
    if (reach >= 0 && r.visW > 0 && r.visH > 0 && r.srcW > 0 && r.srcH > 0) {
        // The crop is what the output processes; below zoom 1 in the reduced picture's pixels.
        QRect view(srcX, srcY, r.srcW, r.srcH);
        QRect content = crop;
        if (zoom < 1.0f) {
            view = QRect(int(float(srcX) * zoom), int(float(srcY) * zoom), r.visW, r.visH);
            // Rounded outwards so that pixels partly in the crop count as content: left 101 and
            // right 300 at zoom 0.5 give floor(50.5) = 50 and ceil(150.5) - 1 = 150.
            const QPoint first(int(std::floor(float(crop.left()) * zoom)), int(std::floor(float(crop.top()) * zoom)));
            const QPoint last(int(std::ceil(float(crop.right() + 1) * zoom)) - 1,
                              int(std::ceil(float(crop.bottom() + 1) * zoom)) - 1);
            content = QRect(first, last);
        }
        // The view's rounding can differ from the crop's by a pixel. The union keeps the view
        // inside the content; otherwise exactPart would cut off pixels that were asked for.
        picture = exactPicture(p->processingSettings(), view, content.united(view), reach, column, row, state);
    } else {
        kept = {};
    }
    if (!picture)
        picture = buildPicture(*p, levels, image, srcX, srcY, r.srcW, r.srcH, r.visW, r.visH, column, row, state, true);
    visibleImage = highlights(picture);
    // Without bars the content is in view already, so there is nothing around it to load ahead.
    if (!hScrollBar->isHidden() || !vScrollBar->isHidden())
        levels->prefetch(zoom, QRect(srcX, srcY, r.srcW, r.srcH));
    imageWidget->imageOffsetX = r.originX;
    imageWidget->imageOffsetY = r.originY;
    if (visibleImage && visibleImage == moved.picture)
        imageWidget->setVisibleImageMoved(visibleImage, moved.from, moved.shift, moved.fresh, moved.freshPixels,
                                          moved.freshAt);
    else
        imageWidget->setVisibleImage(visibleImage);
    // Lets go of the previous picture, which can go back to the bin once its last holder has
    // dropped it.
    moved = {};
    if ((viewerMode == ViewerModeDewobble || viewerMode == ViewerModeIndividualOffset) && transformOn)
        generateVisibleBackImage();
    update();
    imageWidget->update();
}

// Makes the picture of the neighbouring frame that is laid against the current one, over the same
// view region. The source start is shifted by the difference between the two frames' offsets, so
// that both line up as they would in the output.
void ZvObjectImageViewer::generateVisibleBackImage()
{
    QSharedPointer<ZvObjectProject> p = project.toStrongRef();
    if (!p || !dewobbleBackImage || !image)
        return;
    ++counters.backImages;
    Region r = computeRegion(true, image->width(), image->height());
    // Truncation in computeRegion can leave a start below zero: inset 10, scrollX 38 and zoom 0.25
    // give left = int(0.5) = 0 and a start of 38 - 40 = -2.
    r.srcX0 = qMax(0, r.srcX0);
    r.srcY0 = qMax(0, r.srcY0);
    const int column = imageWidget->currentColumn();
    const int row = imageWidget->currentRow();
    const int state = imageWidget->currentState();
    int ix = 0, iy = 0, dx = 0, dy = 0, ex = 0, ey = 0;
    imageWidget->getIndOff(ix, iy);
    p->getDewobbleOffset(dx, dy, row, column, state);
    imageWidget->getDewobbleOffset(ex, ey);
    int srcX;
    int srcY;
    if (viewerMode == ViewerModeDewobble && (dewobbleType == DewobbleMajor || dewobbleType == DewobbleMinor)) {
        int bx = 0, by = 0;
        imageWidget->getDewobbleBackIndOffset(bx, by);
        // The edited offset counts twice here: with ex 5 and bx 0 the back picture starts 10 image
        // pixels further left.
        srcX = r.srcX0 - 2 * ex + bx;
        srcY = r.srcY0 - 2 * ey + by;
    } else if (viewerMode == ViewerModeDewobble) {
        int cx = 0, cy = 0;
        // The row before this one, wrapping round: row 0 of 3 takes row 2. A project with rows 0
        // counts as having one row, which gives row 0.
        const int upRow = row == 0 ? qMax(1, p->rows) - 1 : row - 1;
        p->getCombinedOffsets(cx, cy, upRow, column, state);
        srcX = r.srcX0 + cx - (ix + dx + ex);
        srcY = r.srcY0 + cy - (iy + dy + ey);
    } else {
        int cx = 0, cy = 0, rx = 0, ry = 0;
        // The same wrap for columns: column 0 of 36 is compared with column 35.
        const int backColumn = column == 0 ? qMax(1, p->columns) - 1 : column - 1;
        p->getCombinedOffsets(cx, cy, row, backColumn, state);
        p->getDewobbleRowOffset(rx, ry, row, column, state);
        srcX = r.srcX0 + cx - (ix + dx + rx);
        srcY = r.srcY0 + cy - (iy + dy + ry);
    }
    visibleBackImage.reset();
    visibleBackImage =
        highlights(buildPicture(*p, backLevels, dewobbleBackImage, srcX, srcY, r.srcW, r.srcH, r.visW, r.visH,
                                imageWidget->dewobbleBackColumn, imageWidget->dewobbleBackRow, state, false));
    imageWidget->setVisibleDewobbleBackImage(visibleBackImage);
}

void ZvObjectImageViewer::mousePressEvent(QMouseEvent *event)
{
    // Dragging scrolls only with Ctrl held; without it the event is ignored and so offered to the
    // parent widget.
    if (!(event->modifiers() & Qt::ControlModifier)) {
        event->ignore();
        return;
    }
    setCursor(Qt::ClosedHandCursor);
    lastMousePos = event->position().toPoint();
}

void ZvObjectImageViewer::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        event->ignore();
        return;
    }
    const QPoint old = lastMousePos;
    const QPoint pos = event->position().toPoint();
    lastMousePos = pos;
    // The bar moves against the mouse, so the content follows the pointer: 10 pixels to the left
    // raise the value by 10. Each bar whose value changes sends its own signal, so a diagonal drag
    // normally makes two pictures, each a step along one axis that exactPicture can serve with a
    // single strip.
    if (!vScrollBar->isHidden())
        vScrollBar->setValue(vScrollBar->value() + (old.y() - pos.y()));
    if (!hScrollBar->isHidden())
        hScrollBar->setValue(hScrollBar->value() + (old.x() - pos.x()));
}

void ZvObjectImageViewer::mouseReleaseEvent(QMouseEvent *) { setCursor(Qt::ArrowCursor); }

void ZvObjectImageViewer::wheelEvent(QWheelEvent *event)
{
    // Zooming is the zoom box's and the zoom keys'; the wheel over the image does nothing.
    event->accept();
}

void ZvObjectImageViewer::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // The layout has resized the image widget before: it may have laid out already.
    viewportResized();
    emit signalResized();
}

bool ZvObjectImageViewer::load3dModel(QString fileName)
{
    Q_UNUSED(fileName); // the view reads the model from the project
    // The result is true whatever the name, and calling this again while the 3D view is showing
    // changes nothing.
    setViewerMode3d(true);
    return true;
}

void ZvObjectImageViewer::setViewerMode3d(bool on)
{
    if (on == mode3d)
        return;
    // Made at the first change to 3D and then kept, so going back and forth does not create it
    // again. It starts without a parent; adding it to the layout below makes it a child of the
    // viewer, which then deletes it.
    if (!threeWidget)
        threeWidget = new ZvObjectThreeWidget(project.toStrongRef(), nullptr);
    mode3d = on;
    QWidget *leaving = on ? static_cast<QWidget *>(imageWidget) : threeWidget;
    QWidget *coming = on ? static_cast<QWidget *>(threeWidget) : imageWidget;
    // Both widgets use the same grid cell, so the leaving one is taken out and hidden before the
    // other is put in. It stays a child of the viewer and keeps its state for the way back.
    layout->removeWidget(leaving);
    leaving->hide();
    layout->addWidget(coming, 0, 0);
    coming->show();
}
