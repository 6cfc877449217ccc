#pragma once

#include "docks/zvobjectwidget.h"

#include <QFutureWatcher>
#include <QImage>

#include <array>

class ZvImage;

// The tonal histogram of the image the viewer shows, with black, gamma and white handles
// below it. It changes nothing itself: a drag or double-click reports the levels it asks for.
// The image is counted on a worker; only the newest image's count is ever shown.
class HistogramWidget : public ZvObjectWidget
{
    Q_OBJECT
public:
    using Counts = std::array<quint64, 256>;

    HistogramWidget(QSharedPointer<ZvObjectProjectController> controller, QWidget *parent);
    ~HistogramWidget() override;

    static int gammaAsValue(double gamma, int black, int white);
    static double gammaFromValue(int value, int black, int white);
    // Red, green and blue summed per bin.
    static Counts countImage(const QSharedPointer<ZvImage> &image);

    static constexpr int histogramHeight = 120;
    int histogramWidth() const { return m_width; }
    // What the bars show: no image shows no bars.
    bool hasHistogram() const { return m_hasHistogram; }
    const Counts &histogram() const { return m_histogram; }
    quint64 fullScale() const { return m_secondHighest; }
    // Until the newest count has been taken over (the future ends before its signal arrives).
    bool isCounting() const { return m_counting; }

signals:
    void signalLevelsChanged(int black, double gamma, int white);

public slots:
    void setImage();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    enum Handle { NoHandle, BlackHandle, GammaHandle, WhiteHandle };
    struct Result
    {
        quint64 generation = 0;
        Counts counts{};
    };
    bool storedLevels(int &black, double &gamma, int &white) const;
    Handle hitHandle(const QPoint &pos, int &level) const;
    void startCount(QSharedPointer<ZvImage> image, quint64 generation);
    void countFinished();
    double levelX(int level) const;

    Counts m_histogram{};
    quint64 m_secondHighest = 0;
    bool m_hasHistogram = false;
    int m_width = 0;

    QImage m_handles[3];
    QImage m_handlesDisabled[3];

    Handle m_dragging = NoHandle;
    QPoint m_dragStart;
    int m_startValue = 0;
    int m_dragValue = 0;

    // The newest request; a result of an older one is dropped.
    quint64 m_generation = 0;
    QSharedPointer<ZvImage> m_pending;
    quint64 m_pendingGeneration = 0;
    bool m_counting = false;
    QFutureWatcher<Result> m_watcher;
};
