/*
 * Draws the tiles of a toolbox view and handles their mouse input, for components, icons and
 * Lottie animations. Component and icon tiles ask the view's queue for pictures once they are
 * visible, under keys made from the tile's serial; results return through pictureArrived, are kept
 * as pixmaps and trigger a repaint. Lottie tiles share one built-in picture and bypass the queue.
 * Clicks leave as signals carrying the item's record, and a press with enough movement starts a
 * drag holding the item's file name. Tiles keep plain pointers to view and record, so both must
 * stay valid while the tile uses them.
 */
#include "skineditor/toolboxdialog/comptoolboxthumbnail.h"

#include "commonwidgets/zvmodalseam.h"
#include "imagehelpers/zvimagehelpers.h"
#include "skineditor/toolboxdialog/itemsthumbnailview.h"
#include "system/zvgeneralsettings.h"
#include "toolbox/package/componentpicturequeue.h"
#include "toolbox/package/componentpictures.h"

#include <QApplication>
#include <QDrag>
#include <QFileInfo>
#include <QHelpEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace {

// Each tile gets a new number, starting at 1, so a late picture for a deleted tile does not match
// a newer one. pictureKey shifts it by two bits to make room for the picture index: serial 5 with
// picture 2 gives 22.
quint64 nextTileSerial()
{
    static quint64 serial = 0; // GUI thread only
    return ++serial;
}

bool darkTheme() { return zvGeneralSetting(QStringLiteral("darktheme"), true).toBool(); }

// A file name as a tooltip: rich text holding the escaped name, so no name reads as markup.
QString plainToolTip(const QString &text)
{
    return QStringLiteral("<p style='white-space:pre'>%1</p>").arg(text.toHtmlEscaped());
}

} // namespace

// Born inside the view: a tile made top-level first and moved there costs a window's set-up, and a
// library holds thousands of them.
CompToolboxThumbnail::CompToolboxThumbnail(ItemsThumbnailView *owner, bool dark)
    : QWidget(owner ? owner->tileSheet() : nullptr)
    , view(owner)
    , m_serial(nextTileSerial())
{
    // The background role shows only because Qt fills the widget before paintEvent; the paint code
    // draws no background itself.
    setAutoFillBackground(true);
    setBackgroundRole(dark ? QPalette::Base : QPalette::Dark);
}

CompToolboxThumbnail::~CompToolboxThumbnail()
{
    // Without this the view would keep a pointer to a deleted tile.
    if (view)
        view->unregisterTile(this);
}

void CompToolboxThumbnail::setIsActive(bool active) { setIsActive(active, darkTheme()); }

void CompToolboxThumbnail::setIsActive(bool active, bool dark)
{
    isActive = active;
    if (active)
        setBackgroundRole(dark ? QPalette::Mid : QPalette::Window);
    else
        setBackgroundRole(dark ? QPalette::Base : QPalette::Dark);
    update();
}

// This is not virtual: a call through the base type sets the size but skips the picture handling
// that the component and icon tiles add in their own versions.
void CompToolboxThumbnail::setCellSize(QSize size)
{
    cellSize = size;
    setFixedSize(size);
}

bool CompToolboxThumbnail::inPickGraphicMode() const { return view && view->pickGraphicMode; }

void CompToolboxThumbnail::renewPictureKeys()
{
    // The order matters because the keys come from the serial: the tile leaves under its old keys,
    // takes a new serial and is entered again under the new ones.
    if (view)
        view->unregisterTile(this);
    m_serial = nextTileSerial();
    if (view)
        view->registerTile(this);
}

void CompToolboxThumbnail::runDrag(const char *mimeType, const QString &file, const QPixmap &pixmap, QPoint hotSpot)
{
    // The mime data belongs to the drag once it is set. The file name travels as UTF-8 bytes, so a
    // drop target has to decode it the same way.
    auto *drag = new QDrag(this);
    auto *data = new QMimeData;
    data->setData(QString::fromLatin1(mimeType), file.toUtf8());
    drag->setMimeData(data);
    if (!pixmap.isNull())
        drag->setPixmap(pixmap);
    drag->setHotSpot(hotSpot);
    ZvModalSeam::execDrag(drag, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction);
    drag->deleteLater();
}

void CompToolboxThumbnail::paintTitle(QPainter &painter, const QString &text)
{
    const int w = width();
    const int h = height();
    // The laid-out title depends on text, width and font, so a change in one of them renews it.
    // The height affects just the position, which is worked out on each paint.
    if (text != m_titleSource || w != m_titleWidth || painter.font() != m_titleFont) {
        m_titleSource = text;
        m_titleWidth = w;
        m_titleFont = painter.font();
        m_title.setTextFormat(Qt::PlainText);
        m_title.setText(painter.fontMetrics().elidedText(text, Qt::ElideMiddle, w - 2 * margin));
    }
    // A QRect made from two points includes both corners, hence the -1. With width 120 and margin
    // 5 the band runs from x 5 to 114, which is the 110 pixels the text was shortened to.
    const QRect band(QPoint(margin, h - 20), QPoint(w - margin - 1, h - 1));
    const QSizeF size = m_title.size();
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawStaticText(QPointF(band.x() + qRound((band.width() - size.width()) / 2),
                                   band.y() + qRound((band.height() - size.height()) / 2)),
                           m_title);
}

QPoint CompToolboxThumbnail::eventPoint(const QPointF &pos) { return pos.toPoint(); }

// --- components ---

WidgetThumbnail::WidgetThumbnail(SkinWidget *record, ItemsThumbnailView *owner, bool dark)
    : CompToolboxThumbnail(owner, dark)
    , widget(record)
{
}

void WidgetThumbnail::setCellSize(QSize size)
{
    // Setting the same size again would otherwise throw away a picture that still fits.
    if (size == cellSize)
        return;
    CompToolboxThumbnail::setCellSize(size);
    // A picture for another size is never scaled at paint time: the new one is made.
    m_picture = QPixmap();
    // A request already waiting is changed to the new size under its key. With none waiting, a
    // visible tile asks at once and a hidden one leaves it to showEvent.
    if (m_pending && view)
        view->pictureQueue()->resize(pictureKey(0), size, devicePixelRatioF());
    else if (isVisible())
        requestPicture();
}

QSize WidgetThumbnail::getCellImageSize() const { return ComponentPictures::componentPictureArea(size()).size(); }

bool WidgetThumbnail::onImage(int x, int y) const
{
    return ComponentPictures::onComponentPicture(size(), QPoint(x, y));
}

void WidgetThumbnail::refreshPicture()
{
    m_picture = QPixmap();
    m_pictureCell = QSize();
    if (isVisible())
        requestPicture();
    update();
}

void WidgetThumbnail::requestPicture()
{
    // Without a preview nothing is requested and the tile shows just its title. A cellSize that
    // was not set yet is (-1, -1), which counts as empty.
    if (!view || !widget || widget->preview.isNull() || cellSize.isEmpty())
        return;
    ComponentPictureQueue::Request request;
    request.kind = ComponentPictureQueue::FittedPreview;
    request.source = widget->preview;
    request.size = cellSize;
    request.ratio = devicePixelRatioF();
    request.shown = true;
    m_pending = true;
    view->pictureQueue()->request(pictureKey(0), request);
}

void WidgetThumbnail::pictureArrived(int, const QImage &image)
{
    m_pending = false;
    m_picture = QPixmap::fromImage(image);
    // setCellSize passes each new size on to a waiting request, so the arriving image is taken to
    // be for the present cell.
    m_pictureCell = cellSize;
    update();
}

void WidgetThumbnail::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Scrolling shows tiles again and again; a new request is made only if none is waiting and the
    // picture is absent or of another size.
    if (!m_pending && (m_picture.isNull() || m_pictureCell != cellSize))
        requestPicture();
}

QImage WidgetThumbnail::dragPicture(const QImage &preview)
{
    if (preview.isNull())
        return QImage();
    // The ratio is kept, so the result may be smaller than the box: a 400 x 200 preview becomes
    // 100 x 50.
    const QImage scaled = preview.scaled(100, 70, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QImage out(scaled.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and drawing half-transparently over them would show
    // them.
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setOpacity(150.0 / 255.0);
    painter.drawImage(0, 0, scaled);
    return out;
}

bool WidgetThumbnail::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip && widget) {
        auto *help = static_cast<QHelpEvent *>(event);
        if (onImage(help->pos().x(), help->pos().y())) {
            // Package texts come from anyone: shown as text inside our own markup.
            const QString title = widget->title.toHtmlEscaped();
            const QString text =
                widget->description.isEmpty()
                    ? QStringLiteral("<b>%1</b>").arg(title)
                    : QStringLiteral("<b>%1</b><br>%2").arg(title, widget->description.toHtmlEscaped());
            QToolTip::showText(help->globalPos(), text);
            return true;
        }
        // Away from the picture an open tooltip is closed. Returning true ends the handling here,
        // so the default tooltip code does not run.
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    return QWidget::event(event);
}

void WidgetThumbnail::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton)
        return;
    const QPoint p = eventPoint(event->position());
    // A drag may start just from the picture, so a press on the title or the border clears the
    // flag and later moves are ignored.
    m_pressOnImage = onImage(p.x(), p.y());
    if (m_pressOnImage)
        dragStartPosition = p;
}

void WidgetThumbnail::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::RightButton && !isActive)
        emit activeWidgetChanged(widget);
}

void WidgetThumbnail::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::RightButton)
        emit insertWidgetIntoSkin(widget);
}

void WidgetThumbnail::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() == Qt::NoButton || !m_pressOnImage || inPickGraphicMode() || !widget)
        return;
    // The distance is the sum of both axes: 3 right and 4 down make 7. Below the platform's limit
    // the movement still counts as part of a click.
    if ((eventPoint(event->position()) - dragStartPosition).manhattanLength() < QApplication::startDragDistance())
        return;
    // Cleared before the drag runs, so more moves of the same press do not start another one.
    m_pressOnImage = false;
    const QImage picture = dragPicture(widget->preview);
    runDrag("kalvero/skinwidget", widget->filename, QPixmap::fromImage(picture),
            QPoint(picture.width() / 2, picture.height() / 2));
}

void WidgetThumbnail::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // After a resize the old picture is not drawn; the tile shows its title until the new one
    // arrives.
    if (!m_picture.isNull() && m_pictureCell == cellSize) {
        const QRect area = ComponentPictures::componentPictureArea(size());
        painter.drawPixmap(area.topLeft(), m_picture);
    }
    if (widget)
        paintTitle(painter, widget->title);
}

// --- icons ---

IconThumbnail::IconThumbnail(SkinIcon *record, ItemsThumbnailView *owner, bool dark)
    : CompToolboxThumbnail(owner, dark)
    , icon(record)
{
}

void IconThumbnail::setCellSize(QSize size)
{
    CompToolboxThumbnail::setCellSize(size);
    // The inset is taken off on both sides: a cell of 125 with inset 10 leaves 105.
    labelSize = QSize(size.width() - 2 * inset, size.height() - 2 * inset);
    m_fitted = QPixmap();
    if (m_pendingPictures > 0 && view) {
        // The counter does not tell which of the three pictures are still awaited, so all three
        // keys get the new size.
        for (int p = Normal; p <= Active; ++p)
            view->pictureQueue()->resize(pictureKey(p), labelSize, devicePixelRatioF());
    }
}

void IconThumbnail::setIcon(SkinIcon *record, const QPixmap &normal, const QPixmap &over, const QPixmap &active)
{
    // This comes first, so pictures still being made for the former icon no longer match the tile.
    // For the same reason the pending count can start again at 0.
    renewPictureKeys();
    icon = record;
    normalPixmap = normal;
    overPixmap = over;
    activePixmap = active;
    m_pendingPictures = 0;
    // Allows a new round of requests; generatePixmaps then asks just for the pictures that were
    // not handed in.
    pixmapsGenerated = false;
    isHovered = false;
    m_shown = Normal;
    m_fitted = QPixmap();
    if (isVisible())
        generatePixmaps();
    update();
}

void IconThumbnail::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!pixmapsGenerated)
        generatePixmaps();
}

const QPixmap &IconThumbnail::shownPixmap() const
{
    return m_shown == Over ? overPixmap : m_shown == Active ? activePixmap : normalPixmap;
}

namespace {

bool fits(const QPixmap &pixmap, QSize label, qreal ratio)
{
    // Sizes are compared in device pixels, cut to whole numbers: 105 at ratio 1.5 is 157.
    // paintEvent has to round the same way, or a matching picture would look wrong-sized.
    return pixmap.size() == QSize(int(label.width() * ratio), int(label.height() * ratio)) &&
           qFuzzyCompare(pixmap.devicePixelRatio(), ratio);
}

} // namespace

bool IconThumbnail::picturesFitLabel() const
{
    const qreal ratio = devicePixelRatioF();
    for (const QPixmap *p : { &normalPixmap, &overPixmap, &activePixmap }) {
        // Pictures not there yet are passed over, so a tile without pictures counts as fitting.
        if (!p->isNull() && !fits(*p, labelSize, ratio))
            return false;
    }
    return true;
}

void IconThumbnail::paintEvent(QPaintEvent *)
{
    const QPixmap &pixmap = shownPixmap();
    if (pixmap.isNull() || labelSize.isEmpty())
        return;
    QPainter painter(this);
    const QPoint at(inset, inset);
    const qreal ratio = devicePixelRatioF();
    const QSize pixels(int(labelSize.width() * ratio), int(labelSize.height() * ratio));
    if (fits(pixmap, labelSize, ratio)) {
        painter.drawPixmap(at, pixmap);
        return;
    }
    // A picture made for another size (the size changed after it arrived) is scaled once.
    if (m_fitted.size() != pixels) {
        m_fitted = pixmap.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // With its ratio set, a 210-pixel picture at ratio 2 covers 105 units; without it, it
        // would be drawn 210 wide.
        m_fitted.setDevicePixelRatio(ratio);
    }
    painter.drawPixmap(at, m_fitted);
}

void IconThumbnail::generatePixmaps()
{
    if (!view || !icon)
        return;
    // Set after the check above, so a tile without view or icon tries again the next time it is
    // shown.
    pixmapsGenerated = true;
    // Both arrays follow the order of the Picture enum, whose values serve as index and as part of
    // the key.
    const QString files[] = { icon->filename, icon->overFilename, icon->activeFilename };
    const QPixmap *had[] = { &normalPixmap, &overPixmap, &activePixmap };
    for (int p = Normal; p <= Active; ++p) {
        if (files[p].isEmpty() || !had[p]->isNull())
            continue;
        ComponentPictureQueue::Request request;
        request.kind = ComponentPictureQueue::IconState;
        request.file = files[p];
        request.type = icon->fileType;
        request.size = labelSize;
        request.ratio = devicePixelRatioF();
        request.shown = true;
        ++m_pendingPictures;
        view->pictureQueue()->request(pictureKey(p), request);
    }
}

void IconThumbnail::pictureArrived(int picture, const QImage &image)
{
    m_pendingPictures = qMax(0, m_pendingPictures - 1);
    const QPixmap pixmap = QPixmap::fromImage(image);
    if (picture == Normal)
        normalPixmap = pixmap;
    else if (picture == Over)
        overPixmap = pixmap;
    else
        activePixmap = pixmap;
    // Going through showPicture also drops the scaled copy of the former pixmap. A picture for a
    // state not on show is just stored.
    if (picture == m_shown)
        showPicture(m_shown);
}

void IconThumbnail::showPicture(Picture picture)
{
    m_shown = picture;
    // The scaled copy belongs to one picture. paintEvent compares only its size, so without this
    // reset it would keep drawing the former state's picture.
    m_fitted = QPixmap();
    update();
}

bool IconThumbnail::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip && icon) {
        auto *help = static_cast<QHelpEvent *>(event);
        QToolTip::showText(help->globalPos(), plainToolTip(QFileInfo(icon->filename).fileName()));
        return true;
    }
    return QWidget::event(event);
}

void IconThumbnail::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    isHovered = true;
    // The tile changes only if the icon has a hover file; if that picture has not arrived yet, the
    // tile stays empty until it does.
    if (icon && !icon->overFilename.isEmpty())
        showPicture(Over);
}

void IconThumbnail::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    isHovered = false;
    showPicture(Normal);
}

void IconThumbnail::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton)
        return;
    if (icon && !icon->activeFilename.isEmpty())
        showPicture(Active);
    dragStartPosition = eventPoint(event->position());
}

void IconThumbnail::mouseReleaseEvent(QMouseEvent *)
{
    // A release over the tile goes back to the hover picture rather than to the normal one, if the
    // icon has such a file.
    showPicture(isHovered && icon && !icon->overFilename.isEmpty() ? Over : Normal);
    if (!isActive)
        emit activeIconChanged(icon);
}

void IconThumbnail::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::RightButton)
        emit insertIconIntoSkin(icon);
}

void IconThumbnail::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() == Qt::NoButton || inPickGraphicMode() || !icon)
        return;
    if ((eventPoint(event->position()) - dragStartPosition).manhattanLength() < QApplication::startDragDistance())
        return;
    // The drag picture is read from the icon's file at its own size. If it can't be loaded the
    // pixmap is null, and runDrag starts without one.
    runDrag("kalvero/skinicon", icon->filename, QPixmap(icon->filename), QPoint(0, 0));
}

// --- Lottie animations ---

LottieThumbnail::LottieThumbnail(SkinLottie *record, ItemsThumbnailView *owner, bool dark)
    : CompToolboxThumbnail(owner, dark)
    , lottie(record)
{
    // Every Lottie tile shows the same picture: loaded once.
    static QPixmap shared;
    // A different pixel ratio loads the picture again for this tile and later ones; tiles made
    // earlier keep the pixmap they hold.
    if (shared.isNull() || !qFuzzyCompare(shared.devicePixelRatio(), devicePixelRatioF()))
        shared = zvHiDPIPixmap(this, QStringLiteral(":/images/lottie.png"), QSize(256, 256), false);
    picture = shared;
}

bool LottieThumbnail::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip && lottie) {
        auto *help = static_cast<QHelpEvent *>(event);
        QToolTip::showText(help->globalPos(), plainToolTip(QFileInfo(lottie->filename).fileName()));
        return true;
    }
    return QWidget::event(event);
}

void LottieThumbnail::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton)
        return;
    dragStartPosition = eventPoint(event->position());
}

void LottieThumbnail::mouseReleaseEvent(QMouseEvent *)
{
    if (!isActive)
        emit activeLottieChanged(lottie);
}

void LottieThumbnail::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::RightButton)
        emit insertLottieIntoSkin(lottie);
}

void LottieThumbnail::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() == Qt::NoButton || inPickGraphicMode() || !lottie)
        return;
    if ((eventPoint(event->position()) - dragStartPosition).manhattanLength() < QApplication::startDragDistance())
        return;
    QImage small = picture.toImage().scaled(100, 100, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Ratio 1 makes the 100 pixels count as 100 units, whatever ratio the tile's picture had.
    small.setDevicePixelRatio(1);
    runDrag("kalvero/skinlottie", lottie->filename, QPixmap::fromImage(small), QPoint(0, 0));
}

void LottieThumbnail::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The one shared picture is scaled to the tile at each paint, so smooth scaling is switched
    // on; the other tiles draw pictures already made to size.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(ComponentPictures::lottieSquare(size()), picture);
    if (lottie)
        paintTitle(painter, lottie->name);
}
