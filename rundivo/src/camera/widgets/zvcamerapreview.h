#pragma once

#include <QImage>
#include <QSize>
#include <QWidget>

#include <array>

// One camera picture (a live view frame or a shot's review image) at a zoom, with a guide grid
// and a small RGB histogram over it, or a clipping view in its place. Passive: the host hands
// it pictures and reacts to its signals.
class ZvCameraPreview : public QWidget
{
    Q_OBJECT
public:
    enum DisplayMode { Normal = 0, Highlights = 1, Shadows = 2 };
    Q_ENUM(DisplayMode)

    explicit ZvCameraPreview(QWidget *parent = nullptr);
    ~ZvCameraPreview() override;

    // column, row and state: the grid position the picture belongs to (passed on in isReviewImage).
    void setImage(QImage image, int column, int row, int state);
    // Quarter turns clockwise of angle / 90 (0, 90, 180, 270); size and histogram stay.
    void rotateImage(int angle);
    void setDisplayMode(DisplayMode mode);
    DisplayMode displayMode() const { return m_displayMode; }
    // 0: fit into the available size.
    void setZoom(double zoom);
    double zoom() const { return m_zoom; }
    void zoomToFit();
    void updateWidgetSize();
    void setAvailableSize(QSize size);
    // The range a click on the picture is scaled into for changeFocusPoint; until it is set,
    // the source picture's size.
    void setFocusRange(QSize range);
    void toggleHistogramSize();
    bool largeHistogram() const { return m_largeHistogram != 0; }
    void clearHistogram();
    void updateHistogram();
    QImage renderHistogram() const;
    void updateModImage();

    QImage sourceImage() const { return m_sourceImage; }
    QImage displayImage() const { return m_displayImage; }
    QImage histogramImage() const { return m_histogramImage; }
    QSize shownSize() const { return m_shownSize; }

signals:
    void changeFocusPoint(int x, int y);
    void changeZoom(double v);
    void changeDisplayMode(ZvCameraPreview::DisplayMode mode);
    void isReviewImage(int column, int row, int state);
    void changeColumnRowState(int deltacolumn, int deltarow, int deltastate);

public slots:
    void setZoomMenu();
    void setDisplayModeMenu();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QSize zoomedSize() const;

    QSize m_focusRange = QSize(-1, -1);
    QSize m_shownSize = QSize(-1, -1);
    QImage m_displayImage;
    QImage m_sourceImage;
    QImage m_histogramImage;
    DisplayMode m_displayMode = Normal;
    double m_zoom = 0;
    QSize m_availableSize = QSize(100, 100);
    int m_largeHistogram = 0;
    int m_histogramPicture = 0; // counts the pictures whose histogram was asked for
    std::array<quint32, 256> m_red{};
    std::array<quint32, 256> m_green{};
    std::array<quint32, 256> m_blue{};
};
