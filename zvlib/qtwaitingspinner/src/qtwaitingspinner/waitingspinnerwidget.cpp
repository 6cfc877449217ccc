/*
 * Draws a ring of spokes and lets a timer pass the opaque one round it. start() shows the widget
 * and runs the timer; each timeout calls rotate(), which moves m_currentCounter on by one and
 * requests a repaint, and paintEvent() colours the spokes by their distance behind that counter.
 * Setters that change the radius or spoke length recompute the fixed size, while those for speed
 * and spoke count recompute the timer interval. stop() hides the widget and enables the parent
 * again if start() was to disable it.
 */
#include "qtwaitingspinner/waitingspinnerwidget.h"

#include <QPainter>
#include <QtMath>
#include <algorithm>

WaitingSpinnerWidget::WaitingSpinnerWidget(QWidget *parent, bool centerOnParent, bool disableParentWhenSpinning)
    : QWidget(parent)
    , m_centerOnParent(centerOnParent)
    , m_disableParentWhenSpinning(disableParentWhenSpinning)
{
    initialize();
}

WaitingSpinnerWidget::WaitingSpinnerWidget(Qt::WindowModality modality, QWidget *parent, bool centerOnParent,
                                           bool disableParentWhenSpinning)
    : QWidget(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_centerOnParent(centerOnParent)
    , m_disableParentWhenSpinning(disableParentWhenSpinning)
{
    initialize();
    setWindowModality(modality);
    setAttribute(Qt::WA_TranslucentBackground);
}

void WaitingSpinnerWidget::initialize()
{
    // Must exist before updateTimer() runs, which dereferences it.
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &WaitingSpinnerWidget::rotate);
    updateSize();
    updateTimer();
    // An explicit hide keeps a child spinner from appearing along with its parent before start()
    // is called.
    hide();
}

void WaitingSpinnerWidget::paintEvent(QPaintEvent *)
{
    // Centring again at each paint lets the spinner follow a parent that was resized after
    // start().
    updatePosition();
    QPainter painter(this);
    painter.fillRect(rect(), Qt::transparent);
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (m_currentCounter >= m_numberOfLines)
        m_currentCounter = 0;
    painter.setPen(Qt::NoPen);
    const qreal centre = m_innerRadius + m_lineLength;
    for (int i = 0; i < m_numberOfLines; ++i) {
        painter.save();
        // Puts the origin at the ring's centre, turns the axes and steps out to the inner radius,
        // so the same rectangle serves for each spoke. With 20 lines, spoke 5 is turned by 5 * 360
        // / 20 = 90 degrees. The transformations add up, hence the save and restore around each
        // spoke.
        painter.translate(centre, centre);
        painter.rotate(qreal(i) * 360.0 / qreal(m_numberOfLines));
        painter.translate(m_innerRadius, 0);
        const int distance = lineCountDistanceFromPrimary(i, m_currentCounter, m_numberOfLines);
        const QColor color =
            currentLineColor(distance, m_numberOfLines, m_trailFadePercentage, m_minimumTrailOpacity, m_color);
        painter.setBrush(color);
        painter.drawRoundedRect(QRect(0, -(m_lineWidth / 2), m_lineLength, m_lineWidth), m_roundness, m_roundness,
                                Qt::RelativeSize);
        painter.restore();
    }
}

void WaitingSpinnerWidget::start()
{
    updatePosition();
    m_isSpinning = true;
    show();
    if (parentWidget() && m_disableParentWhenSpinning)
        parentWidget()->setEnabled(false);
    // Calling start() while already spinning leaves the animation where it is instead of jumping
    // back to spoke 0.
    if (!m_timer->isActive()) {
        m_timer->start();
        m_currentCounter = 0;
    }
}

void WaitingSpinnerWidget::stop()
{
    m_isSpinning = false;
    hide();
    if (parentWidget() && m_disableParentWhenSpinning)
        parentWidget()->setEnabled(true);
    if (m_timer->isActive()) {
        m_timer->stop();
        m_currentCounter = 0;
    }
}

void WaitingSpinnerWidget::setNumberOfLines(int lines)
{
    m_numberOfLines = lines;
    m_currentCounter = 0;
    updateTimer();
}

void WaitingSpinnerWidget::setLineLength(int length)
{
    m_lineLength = length;
    updateSize();
}

void WaitingSpinnerWidget::setLineWidth(int width)
{
    m_lineWidth = width;
    updateSize();
}

void WaitingSpinnerWidget::setInnerRadius(int radius)
{
    m_innerRadius = radius;
    updateSize();
}

QColor WaitingSpinnerWidget::color() { return m_color; }
qreal WaitingSpinnerWidget::roundness() { return m_roundness; }
qreal WaitingSpinnerWidget::minimumTrailOpacity() { return m_minimumTrailOpacity; }
qreal WaitingSpinnerWidget::trailFadePercentage() { return m_trailFadePercentage; }
qreal WaitingSpinnerWidget::revolutionsPersSecond() { return m_revolutionsPerSecond; }
int WaitingSpinnerWidget::numberOfLines() { return m_numberOfLines; }
int WaitingSpinnerWidget::lineLength() { return m_lineLength; }
int WaitingSpinnerWidget::lineWidth() { return m_lineWidth; }
int WaitingSpinnerWidget::innerRadius() { return m_innerRadius; }
bool WaitingSpinnerWidget::isSpinning() const { return m_isSpinning; }

// Clamped to 0..100 because paintEvent() uses it as a percentage, through Qt::RelativeSize.
void WaitingSpinnerWidget::setRoundness(qreal roundness) { m_roundness = std::max(0.0, std::min(100.0, roundness)); }

void WaitingSpinnerWidget::setColor(QColor color) { m_color = color; }

void WaitingSpinnerWidget::setRevolutionsPerSecond(qreal revolutionsPerSecond)
{
    m_revolutionsPerSecond = revolutionsPerSecond;
    updateTimer();
}

void WaitingSpinnerWidget::setTrailFadePercentage(qreal trail) { m_trailFadePercentage = trail; }

void WaitingSpinnerWidget::setMinimumTrailOpacity(qreal minimumTrailOpacity)
{
    m_minimumTrailOpacity = minimumTrailOpacity;
}

void WaitingSpinnerWidget::rotate()
{
    ++m_currentCounter;
    if (m_currentCounter >= m_numberOfLines)
        m_currentCounter = 0;
    update();
}

void WaitingSpinnerWidget::updateSize()
{
    // Twice the outer radius, so the spokes just reach the edge: (10 + 10) * 2 = 40 pixels with
    // the defaults.
    const int size = (m_innerRadius + m_lineLength) * 2;
    setFixedSize(size, size);
}

void WaitingSpinnerWidget::updateTimer()
{
    // A non-positive speed or line count would divide by zero; keep the timer as it was.
    const qreal perSecond = m_numberOfLines * m_revolutionsPerSecond;
    // 20 lines at 1.5 revolutions per second make 30 steps a second, and 1000 / 30 is cut to 33
    // ms.
    if (perSecond > 0)
        m_timer->setInterval(int(1000.0 / perSecond));
}

void WaitingSpinnerWidget::updatePosition()
{
    if (parentWidget() && m_centerOnParent)
        move(parentWidget()->width() / 2 - width() / 2, parentWidget()->height() / 2 - height() / 2);
}

int WaitingSpinnerWidget::lineCountDistanceFromPrimary(int current, int primary, int totalNrOfLines)
{
    // Counts the steps since the opaque spoke stood at this index, wrapping past zero: with 20
    // lines and primary 2, spoke 18 gives -16, then 4.
    int distance = primary - current;
    if (distance < 0)
        distance += totalNrOfLines;
    return distance;
}

QColor WaitingSpinnerWidget::currentLineColor(int countDistance, int totalNrOfLines, qreal trailFadePerc,
                                              qreal minOpacity, QColor color)
{
    if (countDistance == 0)
        return color;
    const qreal minAlphaF = minOpacity / 100.0;
    // Distances up to this one fade, and those beyond it get the minimum opacity. With 20 lines
    // and 80 percent, 19 * 0.8 = 15.2 rounds up to 16.
    const int distanceThreshold = int(qCeil((totalNrOfLines - 1) * trailFadePerc / 100.0));
    if (countDistance > distanceThreshold) {
        color.setAlphaF(minAlphaF);
    } else {
        const qreal alphaDiff = color.alphaF() - minAlphaF;
        // The extra step keeps the last fading spoke above the minimum. For an opaque colour, a
        // threshold of 16 and a minimum of 15 percent, the gradient is 0.85 / 17 = 0.05, so
        // distance 1 gets 0.95 and distance 16 gets 0.20.
        const qreal gradient = alphaDiff / qreal(distanceThreshold + 1);
        qreal resultAlpha = color.alphaF() - gradient * countDistance;
        resultAlpha = std::min(1.0, std::max(0.0, resultAlpha));
        color.setAlphaF(resultAlpha);
    }
    return color;
}
