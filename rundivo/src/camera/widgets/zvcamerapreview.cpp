/*
 * Shows one picture at a zoom, with an image derived from it for painting and a histogram laid on
 * top. A new picture enters through setImage, which sizes the widget, counts the histogram and
 * rebuilds the displayed image before asking for a repaint. A zoom of 0 means that the size
 * follows the available area. paintEvent records the size the picture took on screen, and
 * mousePressEvent relies on that record to turn a click into a focus point. Large pictures are
 * counted in a background job, so their histogram arrives after setImage has returned.
 */
#include "camera/widgets/zvcamerapreview.h"

#include "commonwidgets/zvmodalseam.h"
#include "core/zvimage.h"
#include "core/zvrun.h"
#include "imagehelpers/zvimagehelpers.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include <vector>

ZvCameraPreview::ZvCameraPreview(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(640, 480);
    // Strong focus lets the widget take the keyboard by click or Tab, which the arrow keys in
    // keyPressEvent depend on.
    setFocusPolicy(Qt::StrongFocus);
}

ZvCameraPreview::~ZvCameraPreview() = default;

void ZvCameraPreview::setImage(QImage image, int column, int row, int state)
{
    // A directly connected receiver runs before the picture is replaced, so sourceImage() still
    // gives it the previous one.
    emit isReviewImage(column, row, state);
    m_sourceImage = image;
    if (m_zoom == 0)
        zoomToFit();
    else if (!m_sourceImage.isNull())
        setFixedSize(zoomedSize());
    updateHistogram();
    updateModImage();
    update();
}

// Rounds to the nearest pixel exactly as paintEvent does, so that widget and drawn picture agree:
// a width of 1001 at zoom 0.25 is 250.25 and becomes 250.
QSize ZvCameraPreview::zoomedSize() const
{
    return QSize(int(std::floor(m_sourceImage.width() * m_zoom + 0.5)),
                 int(std::floor(m_sourceImage.height() * m_zoom + 0.5)));
}

namespace {

QImage rotated(const QImage &image, int quarters)
{
    if (image.isNull())
        return image;
    ZvImage source;
    source.fromQImage(image, ZvImageFormat8);
    return source.rotate(quarters, QSharedPointer<ZvProgress>())->toQImage();
}

} // namespace

void ZvCameraPreview::rotateImage(int angle)
{
    // The division drops the remainder, so 100 counts as one quarter turn. 360 gives 4 and is
    // ignored, like -90, which gives -1.
    const int quarters = angle / 90;
    if (quarters < 0 || quarters > 3)
        return;
    // The displayed image is turned as well instead of being derived again, so a clipping mask
    // stays in step with its source.
    m_sourceImage = rotated(m_sourceImage, quarters);
    m_displayImage = rotated(m_displayImage, quarters);
    update();
}

void ZvCameraPreview::setDisplayMode(DisplayMode mode)
{
    if (mode == m_displayMode)
        return;
    m_displayMode = mode;
    updateModImage();
    update();
}

// The early return for an equal value also ends a loop: a host may feed changeZoom back into
// setZoom, and the second call stops here without a signal.
void ZvCameraPreview::setZoom(double zoom)
{
    if (zoom == m_zoom)
        return;
    m_zoom = zoom;
    if (m_zoom != 0) {
        if (!m_sourceImage.isNull())
            setFixedSize(zoomedSize());
    } else {
        zoomToFit();
    }
    update();
    emit changeZoom(m_zoom);
}

// Compares the aspect ratios to find the side that limits the size. A 600x400 picture (1.5) in
// 800x400 (2.0) is limited by height and stays 600x400; in 800x800 (1.0) the width limits it and
// it becomes 800x533. Without a picture the widget keeps its size.
void ZvCameraPreview::zoomToFit()
{
    if (m_sourceImage.isNull())
        return;
    const int sw = m_sourceImage.width();
    const int sh = m_sourceImage.height();
    const int aw = m_availableSize.width();
    const int ah = m_availableSize.height();
    if (float(aw) / float(ah) > float(sw) / float(sh))
        setFixedSize(int(float(sw) * (float(ah) / float(sh))), ah);
    else
        setFixedSize(aw, int(float(sh) * (float(aw) / float(sw))));
}

void ZvCameraPreview::updateWidgetSize()
{
    if (m_zoom == 0)
        zoomToFit();
    else if (!m_sourceImage.isNull())
        setFixedSize(zoomedSize());
}

void ZvCameraPreview::setAvailableSize(QSize size)
{
    // Stored at every zoom but applied only at 0; after a fixed zoom, the next zoomToFit picks it
    // up.
    m_availableSize = size;
    if (m_zoom == 0)
        zoomToFit();
}

void ZvCameraPreview::setFocusRange(QSize range) { m_focusRange = range; }

void ZvCameraPreview::toggleHistogramSize()
{
    // The channel counts are kept, so switching the size only draws the histogram again and never
    // recounts the picture.
    m_largeHistogram = m_largeHistogram ? 0 : 1;
    m_histogramImage = renderHistogram();
    update();
}

void ZvCameraPreview::clearHistogram()
{
    m_red.fill(0);
    m_green.fill(0);
    m_blue.fill(0);
}

namespace {

struct HistogramCounts
{
    std::array<quint32, 256> red{};
    std::array<quint32, 256> green{};
    std::array<quint32, 256> blue{};
};

// Counts rows first to last - 1. The scan lines are read as QRgb, so the caller must pass a 32-bit
// image; alpha is ignored.
void countRows(const QImage &image, int first, int last, HistogramCounts &counts)
{
    const int width = image.width();
    for (int y = first; y < last; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb p = line[x];
            ++counts.red[(p >> 16) & 0xFF];
            ++counts.green[(p >> 8) & 0xFF];
            ++counts.blue[p & 0xFF];
        }
    }
}

bool countedAtOnce(const QImage &picture) { return qint64(picture.width()) * picture.height() <= 4'000'000; }

// A live view frame is counted in one pass; a review picture of many megapixels in bands of
// rows side by side, each band with counters of its own.
HistogramCounts countPicture(const QImage &picture)
{
    const QImage image = picture.format() == QImage::Format_ARGB32 || picture.format() == QImage::Format_RGB32
                             ? picture
                             : picture.convertToFormat(QImage::Format_ARGB32);
    const int height = image.height();
    const int bands = countedAtOnce(image) ? 1 : std::max(1, QThread::idealThreadCount());
    std::vector<HistogramCounts> counts(static_cast<size_t>(bands));
    if (bands == 1) {
        countRows(image, 0, height, counts[0]);
    } else {
        std::vector<int> indices(static_cast<size_t>(bands));
        std::iota(indices.begin(), indices.end(), 0);
        // Each job writes only to its own element of a vector that is already at full size, so the
        // counters need no lock. The locals are captured by reference, which relies on this call
        // blocking until the bands are done.
        zvRunMapBlocking(ZvJobKind::Background, indices, [&](int band) {
            // Neighbouring bands share a bound, so no row is lost or counted twice: 1000 rows in 3
            // bands split at 0, 333, 666 and 1000.
            countRows(image, int(qint64(height) * band / bands), int(qint64(height) * (band + 1) / bands),
                      counts[size_t(band)]);
        });
    }
    HistogramCounts sum;
    for (const HistogramCounts &band : counts) {
        for (int i = 0; i < 256; ++i) {
            sum.red[i] += band.red[i];
            sum.green[i] += band.green[i];
            sum.blue[i] += band.blue[i];
        }
    }
    return sum;
}

} // namespace

void ZvCameraPreview::updateHistogram()
{
    clearHistogram();
    // Only the last picture's counts are shown: an older one still being counted is dropped.
    const int picture = ++m_histogramPicture;
    const auto show = [this](const HistogramCounts &counts) {
        m_red = counts.red;
        m_green = counts.green;
        m_blue = counts.blue;
        m_histogramImage = renderHistogram();
    };
    // The picture number has already been raised, so a large picture still being counted cannot
    // later replace the result of a small one shown here.
    if (countedAtOnce(m_sourceImage)) {
        show(countPicture(m_sourceImage));
        return;
    }
    // A review picture takes a while to count: the window goes on meanwhile, its histogram empty.
    m_histogramImage = renderHistogram();
    // The job holds its own reference to the implicitly shared pixels, so m_sourceImage may be
    // replaced while it counts.
    const QImage source = m_sourceImage;
    zvOnFinished(zvRun(ZvJobKind::Background, [source] { return countPicture(source); }), this,
                 [this, picture, show](const HistogramCounts &counts) {
                     if (picture != m_histogramPicture)
                         return;
                     show(counts);
                     update();
                 });
}

// The large form has one column for each value, the small one adds two neighbours: column 10 holds
// values 20 and 21. Three channels are scaled together, so their heights can be compared.
QImage ZvCameraPreview::renderHistogram() const
{
    const bool large = m_largeHistogram != 0;
    const int width = large ? 256 : 128;
    const int height = large ? 128 : 64;
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(0x80000000u);

    std::array<std::array<quint32, 256>, 3> columns{};
    const std::array<const std::array<quint32, 256> *, 3> counts = { &m_red, &m_green, &m_blue };
    quint32 peak = 0;
    for (int c = 0; c < 3; ++c) {
        for (int k = 0; k < width; ++k) {
            columns[c][k] = large ? (*counts[c])[k] : (*counts[c])[2 * k] + (*counts[c])[2 * k + 1];
            peak = std::max(peak, columns[c][k]);
        }
    }
    // Caps the scale at a tenth of the pixels, or a single spike would flatten everything else.
    // For 640x480 the cap is 30720, and any higher column is cut to full height.
    const quint32 limit = quint32(m_sourceImage.width()) * quint32(m_sourceImage.height()) / 10u;
    const quint32 scale = std::min(peak, limit);
    // Reached with empty counts, and it keeps the division below from dividing by zero.
    if (scale == 0)
        return image;

    const quint32 top = quint32(height - 1);
    // Byte of each channel in a 0xAARRGGBB pixel, as stored in memory.
    const int shift[3] = { 16, 8, 0 };
    for (int c = 0; c < 3; ++c) {
        for (int k = 0; k < width; ++k) {
            // In the small form top is 63: at a scale of 30720 a column of 15360 gives a bar of
            // 31, which fills rows 32 to 62.
            const quint32 bar = std::min(columns[c][k], scale) * top / scale;
            if (bar == 0)
                continue;
            for (int row = int(top - bar); row < int(top); ++row) {
                auto *line = reinterpret_cast<QRgb *>(image.scanLine(row));
                // Setting bits lets overlapping bars mix, red and green to yellow, while the
                // half-transparent alpha of the background stays.
                line[k] |= 0xFFu << shift[c];
            }
        }
    }
    return image;
}

void ZvCameraPreview::updateModImage()
{
    switch (m_displayMode) {
    case Normal: m_displayImage = m_sourceImage; break; // shared until either side is written
    case Highlights:
    case Shadows:
        if (m_sourceImage.isNull()) {
            m_displayImage = QImage();
            break;
        }
        // The last mask's memory takes the next frame of the same size.
        if (m_displayImage.constBits() == m_sourceImage.constBits())
            m_displayImage = QImage();
        if (m_displayMode == Highlights)
            highKeyMask(m_sourceImage, m_displayImage);
        else
            lowKeyMask(m_sourceImage, m_displayImage);
        break;
    }
}

// Works only as the slot of a QAction, whose data holds the zoom; called directly, it finds no
// sender and does nothing.
void ZvCameraPreview::setZoomMenu()
{
    auto *action = qobject_cast<QAction *>(sender());
    if (!action)
        return;
    setZoom(action->data().toDouble());
}

void ZvCameraPreview::setDisplayModeMenu()
{
    auto *action = qobject_cast<QAction *>(sender());
    if (!action)
        return;
    const auto mode = DisplayMode(action->data().toInt());
    if (mode != m_displayMode) {
        m_displayMode = mode;
        updateModImage();
        update();
    }
    // Sent even if the chosen mode was already active, whereas setDisplayMode sends no signal at
    // all.
    emit changeDisplayMode(mode);
}

void ZvCameraPreview::paintEvent(QPaintEvent *)
{
    // Left, top, right and bottom are inclusive pixel positions, hence the - 1 here and the + 1 in
    // the sizes below.
    int l = 0, t = 0, r = 0, b = 0;
    const int w = width();
    const int h = height();
    const int dw = m_displayImage.width();
    const int dh = m_displayImage.height();
    if (m_zoom != 0) {
        r = int(std::floor(dw * m_zoom + 0.5)) - 1;
        b = int(std::floor(dh * m_zoom + 0.5)) - 1;
    } else if (m_displayImage.isNull()) {
        r = w - 1;
        b = h - 1;
    } else if (qint64(w) * dh / dw > h) {
        const int s = int(qint64(h) * dw / dh);
        l = (w - s) / 2;
        r = l + s - 1;
        b = h - 1;
    } else {
        const int s = int(qint64(w) * dh / dw);
        t = (h - s) / 2;
        b = t + s - 1;
        r = w - 1;
    }
    const int e = r - l + 1;
    const int f = b - t + 1;

    QPainter painter(this);
    if (!m_displayImage.isNull() && e > 0 && f > 0)
        painter.drawImage(QRect(l, t, e, f), m_displayImage);

    QPen pen(QColor(0, 255, 0, 128));
    pen.setStyle(Qt::DashDotLine);
    painter.setPen(pen);
    for (int x : { l + e / 4, l + 3 * e / 4 })
        painter.drawLine(x, t, x, b + 1);
    for (int y : { t + f / 4, t + 3 * f / 4 })
        painter.drawLine(l, y, r + 1, y);
    pen.setColor(QColor(255, 0, 0, 128));
    pen.setStyle(Qt::DashLine);
    painter.setPen(pen);
    painter.drawLine(l + e / 2, t, l + e / 2, b + 1);
    painter.drawLine(l, t + f / 2, r + 1, t + f / 2);

    painter.drawImage(QPoint(r - m_histogramImage.width() - 7, t + 7), m_histogramImage);
    // Clicks are mapped with this size, so until the first paint they are ignored.
    m_shownSize = QSize(e, f);
}

void ZvCameraPreview::mousePressEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton) || m_shownSize.width() <= 0 || m_shownSize.height() <= 0)
        return;
    const QPoint pos = event->position().toPoint();
    const int shownW = m_shownSize.width();
    const int shownH = m_shownSize.height();
    // Repeats the centring done in paintEvent to get a position relative to the picture's corner.
    const int px = pos.x() - (width() - shownW) / 2;
    const int py = pos.y() - (height() - shownH) / 2;
    // Tested before the picture, since the histogram lies over it. With the small histogram on a
    // picture 640 wide, the area starts beyond x 505 and ends above y 71.
    if (px > shownW - m_histogramImage.width() - 7 && py < m_histogramImage.height() + 7) {
        toggleHistogramSize();
        return;
    }
    // The focus point is in the picture's frame: a click beside a letterboxed picture is none.
    if (px < 0 || py < 0 || px >= shownW || py >= shownH)
        return;
    const QSize range = m_focusRange.isValid() ? m_focusRange : m_sourceImage.size();
    if (range.isEmpty())
        return;
    // Position 320 of 640 in a range of 6000 gives 3000. As px is below shownW, the result stays
    // below the range.
    emit changeFocusPoint(int(qint64(px) * range.width() / shownW), int(qint64(py) * range.height() / shownH));
}

void ZvCameraPreview::mouseReleaseEvent(QMouseEvent *) {}

void ZvCameraPreview::mouseMoveEvent(QMouseEvent *) {}

void ZvCameraPreview::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left: emit changeColumnRowState(-1, 0, 0); break;
    case Qt::Key_Up: emit changeColumnRowState(0, 1, 0); break;
    case Qt::Key_Right: emit changeColumnRowState(1, 0, 0); break;
    case Qt::Key_Down: emit changeColumnRowState(0, -1, 0); break;
    default: break;
    }
    // Accepts every key, so even unused ones do not travel on to the parent.
    event->accept();
}

void ZvCameraPreview::contextMenuEvent(QContextMenuEvent *event)
{
    std::unique_ptr<QMenu> menu(new QMenu());
    QMenu *zoomMenu = menu->addMenu(tr("Zoom"));
    for (double value : { 0.0, 0.05, 0.1, 0.25, 0.5, 1.0, 2.0, 4.0 }) {
        const QString text = value == 0 ? tr("Fit") : tr("%1%").arg(QString::number(value * 100, 'g'));
        QAction *action = zoomMenu->addAction(text);
        action->setData(value);
        action->setCheckable(true);
        // A zoom that is not in the list, such as 0.33, leaves every entry unchecked.
        action->setChecked(value == m_zoom);
        connect(action, &QAction::triggered, this, &ZvCameraPreview::setZoomMenu);
    }
    QMenu *modeMenu = menu->addMenu(tr("Display mode"));
    const QStringList modes = { tr("Normal"), tr("Highlights"), tr("Shadows") };
    // The list position is stored and later cast to DisplayMode, so the names must keep the order
    // of the enum.
    for (int mode = 0; mode < modes.size(); ++mode) {
        QAction *action = modeMenu->addAction(modes.at(mode));
        action->setData(mode);
        action->setCheckable(true);
        action->setChecked(mode == int(m_displayMode));
        connect(action, &QAction::triggered, this, &ZvCameraPreview::setDisplayModeMenu);
    }
    ZvModalSeam::execMenu(menu.get(), event->globalPos());
}

void ZvCameraPreview::resizeEvent(QResizeEvent *event) { QWidget::resizeEvent(event); }
