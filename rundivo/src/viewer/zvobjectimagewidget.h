#pragma once

#include "project/elements/zvobjectelement.h"
#include "project/model/zvundoproperties.h"
#include "viewer/zvviewermodes.h"

#include <QColor>
#include <QCursor>
#include <QElapsedTimer>
#include <QImage>
#include <QList>
#include <QPair>
#include <QPoint>
#include <QPointF>
#include <QPolygon>
#include <QRect>
#include <QSharedPointer>
#include <QSize>
#include <QWeakPointer>
#include <QWidget>

class QFocusEvent;
class QKeyEvent;
class QMouseEvent;
class QPainter;
class QResizeEvent;
class ZvGuide;
class ZvImage;
class ZvObjectElementHotspot;
class ZvObjectElementMaskPoly;
class ZvObjectElementPointHotspot;
class ZvObjectElementPolyHotspot;
class ZvObjectImageViewer;
class ZvObjectProject;

// The surface of the image viewer: paints the visible image that the viewer
// made with the crop, offset and dewobble overlays, masks, hotspots and guides.
// Coordinates: widget = inset + (image - origin - scroll) * zoom, where the
// origin is (0, 0) in the whole-image modes and the crop corner otherwise;
// toWidget and zoomedFromWidget are the only places that say so.
class ZvObjectImageWidget : public QWidget
{
    Q_OBJECT
public:
    ZvObjectImageWidget(QSharedPointer<ZvObjectProject> project, ZvObjectImageViewer *viewer);
    ~ZvObjectImageWidget() override;

    void setColumnRowState(int column, int row, int state);
    void setVisibleImage(QSharedPointer<ZvImage> image);
    // A visible image that shows the last one moved: its pixel p is from's pixel p + shift,
    // except in fresh, whose pixels are freshPixels' from freshAt on. When from is what the
    // screen shows, only fresh is converted for the screen and the rest of the screen's picture
    // is moved.
    void setVisibleImageMoved(QSharedPointer<ZvImage> image, QSharedPointer<ZvImage> from, QPoint shift, QRect fresh,
                              QSharedPointer<ZvImage> freshPixels, QPoint freshAt = QPoint());
    void setUnprocessedImage(QSharedPointer<ZvImage> image);
    void setVisibleDewobbleBackImage(QSharedPointer<ZvImage> image);
    void setHelperAlpha(int percent);
    void setImageDimensions(int width, int height);
    void setZoom(float zoom);
    void setEyedropperMode(bool on);
    void setPointHsHints(bool column, bool row);
    void setDewobbleMode(bool on, DewobbleType type);
    void setDewobbleTransform();
    void setCurrentMaskPolys();
    void setIndividualOffsets();

    void getIndOff(int &x, int &y) const;
    void getDewobbleOffset(int &x, int &y) const;
    void getDewobbleIndOffset(int &x, int &y) const;
    void getDewobbleBackIndOffset(int &x, int &y) const;
    // Row -1: the current view (column and state are then ignored).
    QRect getEnabledCropRect(bool clipToImage, int row = -1, int column = -1, int state = -1) const;
    QRect getZoomedAndPannedEnabledCropRect() const;
    QRect getZoomedCropRect() const;
    void getMouseCoordinatesOnImage(int &x, int &y, QPoint widgetPos, bool toImage) const;

    // Where image point p (full-image pixels) of content whose top-left corner is origin lies on
    // the widget; toPainter, after the painter moved to the visible image's corner.
    QPointF toWidget(QPointF p, QPointF origin) const;
    QPointF toPainter(QPointF p, QPointF origin) const;
    // The inverse: widget position pos in zoomed pixels from the corner of the image whose content
    // begins at origin.
    QPointF zoomedFromWidget(QPointF pos, QPointF origin) const;

    void addNewGuide(ZvGuide *guide);
    void moveGuide(const QString &id, double position);
    void clearGuides();

    // Whether a hotspot position stored for (column, row, state) shows in the current view.
    bool appliesToView(const ZvObjectElementHotspot &hotspot, int column, int row, int state) const;

    // Hit tests in full-image pixels (editing in zvobjectimagewidgetediting.cpp).
    bool pointHsClickTest(QSharedPointer<ZvObjectElementPointHotspot> hotspot, int x, int y, int &index) const;
    bool polyHsClickTest(QSharedPointer<ZvObjectElementPolyHotspot> hotspot, int x, int y, int &itemIndex,
                         int &polygonIndex) const;
    bool polyPickTest(QPolygon *polygon, int x, int y) const;
    // Whether (px, py) lies beside the segment (ax, ay)-(bx, by), within 5 screen pixels.
    bool lineClickTest(int ax, int ay, int bx, int by, int px, int py) const;
    void sampleColor(QMouseEvent *event);
    void stopDrawingPoly();
    // A nudge of the crop or of the offset of the current mode by the panel's steps.
    void moveRect(int dx, int dy);

    int currentColumn() const { return column; }
    int currentRow() const { return row; }
    int currentState() const { return state; }

    // State read by the viewer and by the editing code.
    QSharedPointer<ZvImage> visibleImage;
    QSharedPointer<ZvImage> unprocessedImage;
    QSharedPointer<ZvImage> dewobbleBackImage;
    float helperAlpha = 0.3f;
    int margin = 20;
    // Widget pixels before the content at scroll 0: the margin, or more on an axis where the
    // content is smaller than the view and stands in its middle. Set by the viewer.
    QPoint inset = QPoint(20, 20);
    int imageWidth = 0;
    int imageHeight = 0;
    float zoom = 1.0f;
    int scrollX = 0;
    int scrollY = 0;
    int imageOffsetX = 20;
    int imageOffsetY = 20;
    bool eyedropperMode = false;
    QRect cropRect;
    int indOffX = 0;
    int indOffY = 0;
    QList<QSharedPointer<ZvObjectElementMaskPoly>> maskPolys;
    QPolygon *activePolygon = nullptr;
    bool drawingPoly = false;
    QPoint mousePoint;
    QSharedPointer<ZvObjectElementMaskPoly> newMaskPoly;
    QSharedPointer<ZvObjectElementPolyHotspot> polyHotspotCopy;
    QPolygon *drawingPolygon = nullptr;
    bool pointHsHintsColumn = false;
    bool pointHsHintsRow = false;
    // Whether hotspots show outside the hotspot tools: read from the settings once, then set by
    // the viewer panel's switches.
    bool showPointHotspots = true;
    bool showPolyHotspots = true;
    int anchorImage = 0;
    int majorOffX = 0;
    int majorOffY = 0;
    int minorOffX = 0;
    int minorOffY = 0;
    int rowOffX = 0;
    int rowOffY = 0;
    int dewobbleBackRow = 0;
    int dewobbleBackColumn = 0;
    int dewobbleIndOffX = 0;
    int dewobbleIndOffY = 0;
    int dewobbleBackIndOffX = 0;
    int dewobbleBackIndOffY = 0;
    QList<ZvGuide *> guides; // not owned
    bool showGuides = false;
    QWidget *tooltipWidget = nullptr;
    bool tooltipShown = false;
    QCursor eyedropperCursor;

    // Crop and offset gestures.
    QPoint pressPoint; // zoomed image coordinates
    QRect cropRectAtPress;
    bool gripTopLeft = false;
    bool gripTopRight = false;
    bool gripBottomLeft = false;
    bool gripBottomRight = false;
    bool gripTop = false;
    bool gripLeft = false;
    bool gripRight = false;
    bool gripBottom = false;
    bool gripMove = false;
    bool drawingCrop = false; // a press outside the crop draws a new one from here
    bool panning = false;     // a press with Control handed the drag to the viewer
    bool draggingIndividualOffset = false;
    QPoint individualOffsetAtPress;
    bool draggingDewobble = false;
    QPoint dewobbleOffsetAtPress;

    // Hotspot and polygon gestures.
    bool movingPointHotspot = false;
    QElapsedTimer placedByClick; // a double-click whose first press placed the hotspot leaves it be
    bool resizingPointHotspot = false;
    QPoint hotspotPressPoint; // image pixels
    QPoint pointHotspotPosAtPress;
    QSize customImageSizeAtPress;
    double customImageRatio = 1.0;
    // Every position of the view at the press, by index: reuse flags can show several.
    QList<QPair<int, QPoint>> pointHotspotPositionsAtPress;
    bool draggingPolygonPoint = false;
    int draggedPointIndex = 0;
    QSharedPointer<ZvObjectElementMaskPoly> maskPolyCopy;
    // The polygon hotspot a drawing began in, and whether its item was made for it.
    QSharedPointer<ZvObjectElementPolyHotspot> drawingHotspot;
    bool drawingItemMade = false;

    // Screen conversions made since construction (one per visible image and screen profile).
    int screenConversions = 0;
    // Screen pictures moved from the last one, with only the part that came into view converted.
    int screenMoves = 0;
    // The screen's copy of the visible image and the picture it was made from.
    const QImage &screenPicture() const { return screenImageConverted; }
    QSharedPointer<ZvImage> screenPictureSource() const { return screenImageSource; }
    // The pixel rows of a plain image in memory; null for any other kind.
    static uchar *plainRows(const ZvImage &image);
    // Whether, in a picture of size, the pixels beside kept on its rows all lie in fresh: then one
    // copy over kept's span (rows of one length) puts every kept pixel in place, and what it
    // leaves beside them is overwritten by fresh.
    static bool spanMoveFits(QSize size, const QRect &kept, const QRect &fresh);
    // memmove in pieces of 64 KB, in the order that reads each before it is overwritten: one call
    // over a whole picture, the source a row or a few pixels away, took twice as long.
    static void moveSpan(uchar *dst, const uchar *src, qsizetype bytes);

public slots:
    void setCropRectangle();
    void slotIndTransChanged();

private slots:
    void hideTooltip();

signals:
    void signalCropChanged(int x, int y, int width, int height, CropProperty modifiedProp);
    void signalCropChanging(QRect cropRect);
    void signalCreateObjectElement(QString text, ZvObjectElementSPtr objectEl);
    void signalDeleteObjectElement(QString text, ZvObjectElementSPtr objectEl);
    void signalModifyObjectElement(QString text, ZvObjectElementSPtr objectEl, ZvObjectElementSPtr modifiedObjectEl,
                                   ObjectElementProperty modifiedProp);
    void signalModifyIndividualTransform(QString text, int x, int y, int row, int column, int state, bool mergable);
    void signalModifyDewobbleTransform(QString text, int anchorImage, int majorX, int majorY, int minorX, int minorY,
                                       int rowX, int rowY, int row, int state, bool mergable);
    void signalDewobbleChanged();
    void signalIndOffChanged();
    void signalColorSampled(QColor unprocessedColor, QColor processedColor);
    void signalDontShowContextMenu();
    void signalObjectClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

    void mouseDoubleClickEventHotspots(QMouseEvent *event);
    bool mousePressEventPointHotspots(QMouseEvent *event);
    // Places the active point hotspot at ip in this view when it has no place here yet.
    bool placeActivePointHotspot(const QPoint &ip);
    void mouseMoveEventPointHotspots(QMouseEvent *event);
    void mouseReleaseEventPointHotspot(QMouseEvent *event);

    void paintHotspots(bool showPoint, bool showPoly, QPainter *painter);
    void drawRectOverlay(QRect rect, QPainter *painter);
    void drawGuides(QRect rect, QPainter *painter);
    void drawOffsetOverlay(QRect rect, int dx, int dy, QPainter *painter, bool strong);
    void drawPolygon(QPolygon *polygon, bool active, bool drawing, QPainter *painter, int row, int column, int state);
    void drawRulerGuides(QPainter &painter, bool transformEnabled, QRect &zoomedCrop);

private:
    ViewerMode mode() const;
    QPoint imagePoint(QMouseEvent *event) const;
    QPoint zoomedPoint(QMouseEvent *event) const;
    // The drag since the press in image pixels, rounded, with Shift's axis lock when asked.
    QPoint dragDelta(QMouseEvent *event, bool axisLock) const;
    bool anyCropGrip() const;
    // Which grip a press at p (zoomed image coordinates) takes: corners, edge middles, inside, none.
    int cropGripAt(const QPoint &p) const;
    // The crop, individual offset or dewobble axis moved by (dx, dy); false when the mode has none.
    bool nudge(int dx, int dy, bool fromKey);
    void clearCropGrips();
    void cropPress(QMouseEvent *event);
    void cropDrag(QMouseEvent *event);
    void cropHover(QMouseEvent *event);
    // The selected dewobble offset of the current axis, by reference.
    int *dewobbleTarget(DewobbleType type, int which);
    bool polygonPress(QMouseEvent *event, const QSharedPointer<ZvObjectProject> &p);
    void polygonMove(QMouseEvent *event);
    void polygonRelease(const QSharedPointer<ZvObjectProject> &p);
    // Forgets an active polygon that no longer lies in the active element (after an undo, say).
    void checkActivePolygon(const QSharedPointer<ZvObjectProject> &p);
    void dropHotspotDrawing();
    bool handlesKey(QKeyEvent *event) const;
    bool tooltipEvent(QEvent *event);
    // The "enable" switches of crop, transformation and masks.
    static void readSwitches(const ZvObjectProject &project, bool &crop, bool &transform, bool &masks);
    DewobbleType dewobbleType() const;
    // The visible image (or back image) for the screen, converted once per image and profile.
    // Premultiplied, it is drawn with a plain copy: straight alpha goes through the painter's
    // general path, split over the global pool's threads and waited for on every paint.
    const QImage &screenImage(QSharedPointer<ZvImage> image, QSharedPointer<ZvImage> &convertedFrom, QImage &converted,
                              bool premultiplied = false);
    void refreshScreenProfile();
    bool individualOffset(int row, int column, int state, int &x, int &y) const;

    ZvObjectImageViewer *viewer;
    QWeakPointer<ZvObjectProject> project;
    int column = 0;
    int row = 0;
    int state = 0;

    QImage resizeHandleImage;
    QImage hotspotBlue;
    QImage hotspotRed;
    QImage hotspotGrey;
    QImage hintImage; // grey marker at the hints' size, made once
    QCursor *cursors[5] = {};

    QByteArray screenProfile;
    QSharedPointer<ZvImage> screenImageSource;
    QImage screenImageConverted;
    QSharedPointer<ZvImage> screenBackSource;
    QImage screenBackConverted;
};
