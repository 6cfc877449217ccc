/*
 * Counts the colour levels of the current image in a background job and draws them as 256 bars
 * above three draggable handles. setImage() raises the generation and either starts a count or
 * leaves the image waiting; countFinished() accepts a result only if its generation is still
 * current, then starts the waiting one. Painting and mouse handling read black, gamma and white
 * afresh through storedLevels(), while a drag keeps its own position in m_dragValue. Levels are
 * never written here, only asked for with signalLevelsChanged.
 */
#include "properties/histogramwidget.h"

#include "core/zvimage.h"
#include "core/zvrun.h"
#include "imagehelpers/zvimagehelpers.h"
#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectimageprocessing.h"
#include "project/config/rdvconfigobjectlevels.h"
#include "project/model/zvobjectproject.h"
#include "system/zvgeneralsettings.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

// Handle centres sit on an axis below the bars; a press within this band hits them.
constexpr int axisOffset = 5;
constexpr int handleSize = 16;

int nearest(double value) { return int(std::lround(value)); }

} // namespace

HistogramWidget::HistogramWidget(QSharedPointer<ZvObjectProjectController> controller, QWidget *parent)
    : ZvObjectWidget(controller, parent)
{
    const QString paths[3] = { QStringLiteral(":/images/blackpoint.png"), QStringLiteral(":/images/gamma.png"),
                               QStringLiteral(":/images/whitepoint.png") };
    // The order black, gamma, white is relied on by paintEvent(), which picks the pictures by
    // index.
    for (int i = 0; i < 3; ++i) {
        m_handles[i] = zvHiDPIPixmap(this, paths[i], QSize(handleSize, handleSize), true).toImage();
        m_handlesDisabled[i] = m_handles[i].convertToFormat(QImage::Format_ARGB32);
        fadeImage(m_handlesDisabled[i], 0.4f);
    }
    // Leaves 10 pixels on each side, so a 16 pixel handle centred on level 0 starts at x = 2 and
    // is not cut off.
    m_width = width() - 20;
    connect(&m_watcher, &QFutureWatcher<Result>::finished, this, &HistogramWidget::countFinished);
}

HistogramWidget::~HistogramWidget()
{
    // The worker holds its own image; the widget only waits so the watcher is not left behind.
    m_watcher.disconnect(this);
    // The finished signal is already disconnected, so countFinished() cannot run on a widget that
    // is being destroyed.
    m_watcher.waitForFinished();
}

// Ten to the power of the constant is 0.5, so the handle sits at black + (white - black) *
// 0.5^gamma. With 0 and 255, gamma 1 gives 127.5, cut to 127, and gamma 2 gives 63.
int HistogramWidget::gammaAsValue(double gamma, int black, int white)
{
    return int(black + (white - black) * std::pow(10.0, gamma * -0.3010299956639812));
}

// The inverse of gammaAsValue(), apart from the fraction cut off there: 127 between 0 and 255
// comes back as about 1.006. It needs black < value < white, as the logarithm of zero and a
// division by zero lie beyond.
double HistogramWidget::gammaFromValue(int value, int black, int white)
{
    return std::log(double(value - black) / double(white - black)) / -0.6931471805599453;
}

HistogramWidget::Counts HistogramWidget::countImage(const QSharedPointer<ZvImage> &image)
{
    Counts counts{};
    unsigned channels[4][256] = {};
    image->getHistogram(channels);
    // The first term is widened before the addition, so three large 32-bit counts cannot wrap. The
    // fourth channel is left out of the sum.
    for (int i = 0; i < 256; ++i)
        counts[i] = quint64(channels[0][i]) + channels[1][i] + channels[2][i];
    return counts;
}

void HistogramWidget::setImage()
{
    const ZvObjectProjectSPtr current = project();
    const QSharedPointer<ZvImage> image = current ? current->currentImage : QSharedPointer<ZvImage>();
    // Raised even when there is no image, so that a count still running for the previous one is
    // dropped when it ends.
    ++m_generation;
    if (!image) {
        m_pending.reset();
        m_histogram.fill(0);
        m_secondHighest = 0;
        m_hasHistogram = false;
        update();
        return;
    }
    if (m_counting) {
        // One count at a time: the newest image waits, older waiting ones are dropped.
        m_pending = image;
        m_pendingGeneration = m_generation;
        return;
    }
    startCount(image, m_generation);
}

void HistogramWidget::startCount(QSharedPointer<ZvImage> image, quint64 generation)
{
    // Call this only when no count is running, since the watcher follows a single future. The job
    // captures the image and generation by value and not the widget, so it shares no member with
    // the GUI thread.
    m_counting = true;
    m_watcher.setFuture(zvRun(ZvJobKind::Background, [image, generation] {
        Result result;
        result.generation = generation;
        result.counts = countImage(image);
        return result;
    }));
}

void HistogramWidget::countFinished()
{
    m_counting = false;
    zvTsanPooledFinished();
    const Result result = m_watcher.result();
    // A result with an older generation belongs to an image that has since been replaced or
    // removed.
    if (result.generation == m_generation) {
        m_histogram = result.counts;
        quint64 highest = 0;
        m_secondHighest = 0;
        // The bars are scaled to the second highest bin, so one dominant level does not flatten
        // the rest. With counts 900, 100 and 80 the scale is 100: the first bar is capped at 120
        // pixels and the last gets 96.
        for (quint64 count : m_histogram) {
            if (count > highest) {
                m_secondHighest = highest;
                highest = count;
            } else if (count > m_secondHighest) {
                m_secondHighest = count;
            }
        }
        m_hasHistogram = true;
        update();
    }
    // Done for outdated results too, or the waiting image would never be counted. The swap empties
    // m_pending before the next count starts.
    if (m_pending) {
        QSharedPointer<ZvImage> next;
        next.swap(m_pending);
        startCount(next, m_pendingGeneration);
    }
}

// Without a project the arguments stay untouched, so paintEvent() goes on with its defaults of 0,
// 1.0 and 255.
bool HistogramWidget::storedLevels(int &black, double &gamma, int &white) const
{
    const ZvObjectProjectSPtr current = project();
    if (!current)
        return false;
    const RdvConfigObjectLevels *levels = current->config->imageProcessing->levels;
    black = levels->blackPoint();
    gamma = levels->gamma();
    white = levels->whitePoint();
    return true;
}

// The inner width stands for 256 levels: at a width of 256, level 128 lies at x = 138.
double HistogramWidget::levelX(int level) const { return m_width * level / 256.0 + 10; }

// Gamma is tested first because it is drawn last and lies on top when handles overlap. The level
// is set only on a hit.
HistogramWidget::Handle HistogramWidget::hitHandle(const QPoint &pos, int &level) const
{
    int black = 0;
    int white = 255;
    double gamma = 1.0;
    if (!storedLevels(black, gamma, white))
        return NoHandle;
    const int height = histogramHeight;
    const auto hits = [&](int value) {
        // The centre lies axisOffset + handleSize / 2 = 13 below the bars, so y from 126 to 140
        // hits. These numbers must follow if either constant changes.
        return std::abs(pos.x() - levelX(value)) < 8 && std::abs(pos.y() - (height + 13)) <= 7;
    };
    const int gammaLevel = gammaAsValue(gamma, black, white);
    if (hits(gammaLevel)) {
        level = gammaLevel;
        return GammaHandle;
    }
    if (hits(white)) {
        level = white;
        return WhiteHandle;
    }
    if (hits(black)) {
        level = black;
        return BlackHandle;
    }
    return NoHandle;
}

void HistogramWidget::paintEvent(QPaintEvent *)
{
    int black = 0;
    int white = 255;
    double gamma = 1.0;
    storedLevels(black, gamma, white);
    // The dragged position replaces the stored level, so the handle follows the mouse whether or
    // not the request was taken up. The gamma handle is then placed between the replaced points.
    if (m_dragging == BlackHandle)
        black = m_dragValue;
    if (m_dragging == WhiteHandle)
        white = m_dragValue;
    const int gammaLevel = m_dragging == GammaHandle ? m_dragValue : gammaAsValue(gamma, black, white);

    const bool dark = zvGeneralSetting(QStringLiteral("darktheme"), true).toBool();
    const bool enabled = isEnabled();
    const QColor frameA =
        enabled ? QColor(Qt::darkGray) : (dark ? QColor(Qt::darkGray).darker(150) : QColor(Qt::lightGray));
    const QColor frameB = dark ? QColor(0x55, 0x55, 0x55) : QColor(Qt::white);
    const QColor bars =
        !enabled ? QColor(Qt::gray) : (dark ? QColor(Qt::lightGray).lighter(120) : QColor(0x55, 0x55, 0x55));
    const int w = m_width;
    const int h = histogramHeight;

    QPainter painter(this);
    painter.setPen(QPen(frameA, 1));
    painter.drawLine(9, 0, w + 10, 0);
    painter.drawLine(9, 0, 9, h);
    painter.setPen(QPen(frameB, 1));
    painter.drawLine(w + 10, 1, w + 10, h);
    painter.drawLine(10, h, w + 10, h);
    painter.setPen(QPen(frameA, 1));
    painter.drawLine(10, h + axisOffset, w + 9, h + axisOffset);

    const QImage *images = enabled ? m_handles : m_handlesDisabled;
    const auto drawHandle = [&](const QImage &image, int level) {
        const double ratio = image.devicePixelRatio() > 0 ? image.devicePixelRatio() : 1.0;
        // The picture's width is in device pixels: 32 pixels at a ratio of 2 give a half width of
        // 8.
        const int left = int(w * level / 256.0 + 10 - image.width() / (2 * ratio));
        painter.drawImage(QRect(left, h + axisOffset, handleSize, handleSize), image);
    };
    drawHandle(images[0], black);
    drawHandle(images[2], white);
    drawHandle(images[1], gammaLevel);

    // Without an image there is nothing to count: no bars rather than full-height ones.
    if (!m_hasHistogram)
        return;
    // Rounded up so that no gaps show between bars: at a width of 300 each bar is 2 pixels wide
    // and may overlap its neighbour.
    const int barWidth = int(std::ceil(w / 256.0));
    for (int i = 0; i < 256; ++i) {
        const int x = int(std::floor(w * i / 256.0)) + 10;
        const int barHeight = m_secondHighest == 0
                                  ? h
                                  : int(std::min(float(h) * float(m_histogram[i]) / float(m_secondHighest), float(h)));
        if (barHeight > 0)
            painter.fillRect(QRect(QPoint(x, h - barHeight), QPoint(x + barWidth - 1, h - 1)), bars);
    }
}

void HistogramWidget::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos(nearest(event->position().x()), nearest(event->position().y()));
    int level = 0;
    const Handle hit = hitHandle(pos, level);
    if (hit == NoHandle)
        return;
    m_dragging = hit;
    // Moves are measured from this level and position, so a handle gripped off its centre does not
    // jump.
    m_startValue = level;
    m_dragValue = level;
    m_dragStart = pos;
}

void HistogramWidget::mouseMoveEvent(QMouseEvent *event)
{
    // The width is zero or negative in a widget of 20 pixels or less, and the scaling below
    // divides by it.
    if (m_dragging == NoHandle || m_width <= 0)
        return;
    int black = 0;
    int white = 255;
    double gamma = 1.0;
    if (!storedLevels(black, gamma, white))
        return;
    const int dx = nearest(event->position().x()) - m_dragStart.x();
    // Turns pixels into levels: at a width of 512, a move of 100 pixels from level 20 gives 70.
    int value = int(256.0 / m_width * dx + m_startValue);
    switch (m_dragging) {
    case BlackHandle:
        value = std::max(value, 0);
        // Keeps black at least 10 levels below white: with white at 200 it stops at 190.
        value = std::min(value, white - 10);
        m_dragValue = value;
        if (value != black)
            emit signalLevelsChanged(value, gamma, white);
        break;
    case WhiteHandle:
        value = std::min(value, 255);
        value = std::max(value, black + 10);
        m_dragValue = value;
        if (value != white)
            emit signalLevelsChanged(black, gamma, value);
        break;
    case GammaHandle: {
        // Together with the limit below, this keeps gamma strictly between points that are at
        // least 2 apart, as gammaFromValue() needs.
        if (value <= black)
            value = black + 1;
        value = std::min(value, white - 1);
        m_dragValue = value;
        const double asked = gammaFromValue(value, black, white);
        if (asked != gamma)
            emit signalLevelsChanged(black, asked, white);
        break;
    }
    case NoHandle: break;
    }
    update();
}

void HistogramWidget::mouseReleaseEvent(QMouseEvent *) { m_dragging = NoHandle; }

// Puts the handle that was hit back to its neutral level. The base handler, which would treat this
// as another press, is not called, so no drag begins here.
void HistogramWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    int black = 0;
    int white = 255;
    double gamma = 1.0;
    if (!storedLevels(black, gamma, white))
        return;
    int level = 0;
    switch (hitHandle(QPoint(nearest(event->position().x()), nearest(event->position().y())), level)) {
    case GammaHandle:
        if (gamma != 1.0)
            emit signalLevelsChanged(black, 1.0, white);
        break;
    case WhiteHandle:
        if (white != 255)
            emit signalLevelsChanged(black, gamma, 255);
        break;
    case BlackHandle:
        if (black != 0)
            emit signalLevelsChanged(0, gamma, white);
        break;
    case NoHandle: break;
    }
}

void HistogramWidget::resizeEvent(QResizeEvent *event)
{
    m_width = event->size().width() - 20;
    ZvObjectWidget::resizeEvent(event);
}
