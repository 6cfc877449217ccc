#pragma once

#include "toolbox/package/skinwidget.h"

#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QSize>
#include <QStaticText>
#include <QWidget>

class ItemsThumbnailView;

// One tile of a thumbnail view. Its pictures come from the view's picture queue, made off the
// GUI thread; a tile that is gone takes nothing, one resized meanwhile gets its new size.
class CompToolboxThumbnail : public QWidget
{
public:
    CompToolboxThumbnail(ItemsThumbnailView *view, bool darkTheme);
    ~CompToolboxThumbnail() override;

    void setIsActive(bool active);
    // The same with the theme already read: the views mark many tiles at once.
    void setIsActive(bool active, bool darkTheme);
    void setCellSize(QSize size);

    // The queue key of one of the tile's pictures.
    quint64 pictureKey(int picture) const { return (m_serial << 2) | quint64(picture); }
    virtual void pictureArrived(int picture, const QImage &image) = 0;

    ItemsThumbnailView *view = nullptr;
    bool isActive = false;
    QSize cellSize = QSize(-1, -1);
    int margin = 5;

protected:
    bool inPickGraphicMode() const;
    // The tile now shows another item: whatever comes for the keys it had is dropped.
    void renewPictureKeys();
    // Starts the drag of the item's file; the drop's result is not used.
    void runDrag(const char *mimeType, const QString &file, const QPixmap &pixmap, QPoint hotSpot);
    // The title band at the bottom of a tile.
    void paintTitle(QPainter &painter, const QString &text);
    static QPoint eventPoint(const QPointF &pos);

private:
    quint64 m_serial = 0;
    // The title as last laid out: laying out text is most of a tile's paint.
    QStaticText m_title;
    QString m_titleSource;
    QFont m_titleFont;
    int m_titleWidth = -1;
};

class WidgetThumbnail : public CompToolboxThumbnail
{
    Q_OBJECT
public:
    WidgetThumbnail(SkinWidget *widget, ItemsThumbnailView *view, bool darkTheme = true);

    void setCellSize(QSize size);
    QSize getCellImageSize() const;
    bool onImage(int x, int y) const;
    // The record's preview changed: the picture is made again.
    void refreshPicture();
    void pictureArrived(int picture, const QImage &image) override;
    bool hasPicture() const { return !m_picture.isNull(); }
    // The picture the drag shows: the preview within 100 x 70, at 150/255 of its opacity.
    static QImage dragPicture(const QImage &preview);

    SkinWidget *widget = nullptr;
    QPoint dragStartPosition;

signals:
    void activeWidgetChanged(SkinWidget *widget);
    void insertWidgetIntoSkin(SkinWidget *widget);

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void requestPicture();

    bool m_pressOnImage = false;
    bool m_pending = false;
    QPixmap m_picture; // the fitted preview at m_pictureCell and the tile's pixel ratio
    QSize m_pictureCell;
};

class IconThumbnail : public CompToolboxThumbnail
{
    Q_OBJECT
public:
    enum Picture { Normal = 0, Over = 1, Active = 2 };

    IconThumbnail(SkinIcon *icon, ItemsThumbnailView *view, bool darkTheme = true);

    void setCellSize(QSize size);
    void pictureArrived(int picture, const QImage &image) override;
    // The view reuses the tile for another icon, with the pictures it already has of it.
    void setIcon(SkinIcon *record, const QPixmap &normal, const QPixmap &over, const QPixmap &active);

    int inset = 10;
    QSize labelSize = QSize(105, 105);
    SkinIcon *icon = nullptr;
    QPixmap normalPixmap;
    QPixmap overPixmap;
    QPixmap activePixmap;
    bool isHovered = false;
    bool pixmapsGenerated = false; // the pictures were asked for
    QPoint dragStartPosition;
    // The state picture the tile shows now, inside its inset.
    const QPixmap &shownPixmap() const;
    // Every picture the tile has was made for its present size.
    bool picturesFitLabel() const;

signals:
    void activeIconChanged(SkinIcon *icon);
    void insertIconIntoSkin(SkinIcon *icon);

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    // Paints the picture itself: a child label per tile doubles the widgets that every scroll
    // shows, hides and paints, and a library holds thousands of tiles.
    void paintEvent(QPaintEvent *event) override;

private:
    void generatePixmaps();
    void showPicture(Picture picture);
    int m_pendingPictures = 0;
    Picture m_shown = Normal;
    QPixmap m_fitted; // the shown picture scaled to labelSize, when it was made at another size
};

class LottieThumbnail : public CompToolboxThumbnail
{
    Q_OBJECT
public:
    LottieThumbnail(SkinLottie *lottie, ItemsThumbnailView *view, bool darkTheme = true);

    void pictureArrived(int, const QImage &) override {}

    SkinLottie *lottie = nullptr;
    QPixmap picture;
    QPoint dragStartPosition;

signals:
    void activeLottieChanged(SkinLottie *lottie);
    void insertLottieIntoSkin(SkinLottie *lottie);

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};
