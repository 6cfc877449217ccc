#pragma once

#include "skineditor/canvas/skincanvascache.h"
#include "skineditor/controller/skineditortools.h"
#include "skineditor/controller/skinundotypes.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QMap>
#include <QPen>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QRectF>
#include <QRegion>
#include <QSharedPointer>
#include <QWeakPointer>
#include <QWidget>

class ZvSkinEditorWindowBase;
class QMimeData;
class QPainter;
class SkinElement;
class ZvSkinController;

// The skin canvas: draws the edited skin at a zoom, with the editor's selection marks,
// guides, grid and margins. The editor window writes the public view state (tool, zoom,
// display state, snapping) directly and repaints.
//
// Painting works in canvas units on a painter scaled by the zoom. A paint touches only the
// elements whose drawing meets the exposed region, and keeps laid-out texts, SVG renderers
// and placeholder pictures between paints; setPaintSavings(false) paints everything anew,
// pixel for pixel the same.
class SkinEditor2 : public QWidget, public SkinEditorTools
{
    Q_OBJECT

public:
    // The line of an element that a smart guide follows.
    enum GuideType : int {
        GuideLeft = 0,
        GuideHorCenter = 1,
        GuideRight = 2,
        GuideTop = 3,
        GuideVertCenter = 4,
        GuideBottom = 5
    };

    SkinEditor2(QSharedPointer<ZvSkinController> controller, QSharedPointer<SkinModel2> model,
                ZvSkinEditorWindowBase *window);
    ~SkinEditor2() override;

    // Offset of the shown rectangle: skin pixels plus the offset are canvas units.
    QPoint getCurrentOffset() const;
    // Widget pixels to skin pixels.
    void getMouseCoordinates(QPoint pos, int &x, int &y) const;
    bool isCurrentToolResizable() const;
    static bool isToolResizable(int tool);
    // visible is in canvas units (the part of the canvas the scroll area shows).
    bool isElementVisibleInCanvas(QSharedPointer<SkinElement> element, QRect visible) const;
    void setShowOffCanvasElements(bool show);

    // A picture of the whole skin (window size, on white) or of the selection (with a
    // transparent margin of 20), one pixel per canvas unit, without selection marks.
    QImage paintWidgetPreview(bool selectionOnly);

    // "mm:ss:mmm" of a timer's timeout.
    static QString timerText(int milliseconds);

    // The element under a skin point: the topmost one, never the root or the expanded element.
    QSharedPointer<SkinElement> findElement(int x, int y, bool precise);
    void changeActiveElement(QSharedPointer<SkinElement> element);

    // Snapping. roundToGrid needs a grid size other than 0; invert is the Control modifier.
    int roundToGrid(int value) const;
    QPoint snapPointToGrid(QPoint point, bool invert) const;
    QPoint snapPointToGuides(QPoint point, bool invert);

    // The drag formats a drop may carry, checked before use.
    static bool acceptsDrag(const QMimeData *data);

    // Painting steps, in canvas units on the zoom-scaled painter.
    void paintGrid(QPainter *painter, int offsetX, int offsetY);
    void paintMargins(QPainter *painter);
    void paintCanvasBorders(QPainter *painter);
    void paintGuides(QPainter *painter);
    void paintSkinElement(QPainter *painter, QSharedPointer<SkinElement> element, bool showSelection, QPoint offset,
                          float scale, bool markerPreview);

    // Culling and caches on (the default) or off; the pixels are the same.
    void setPaintSavings(bool on);
    bool paintSavings() const { return m_savings; }
    SkinCanvasCache &paintCache() { return m_cache; }

    ElementTool currentTool = ToolSelect;
    double zoom = 1.0;
    int displayState = 0;
    bool snapToGrid = false;
    bool snapToGuides = false;

    int canvasWidth = 640;
    int canvasHeight = 480;
    int gridSize = 1;
    bool paintingScrollContent = false;
    // The rubber band or the rectangle of a new element, in skin pixels.
    bool dragRectVisible = false;
    QRect dragRect;
    // The elements the smart guides of the current drag follow, and the window centre lines
    // it snapped to. Pointer editing fills them; painting only reads them.
    QMap<QSharedPointer<SkinElement>, GuideType> guideElements;
    bool windowCenterGuideH = false;
    bool windowCenterGuideV = false;

    // The pointer gesture under way (see the mouse handlers).
    bool mouseDown = false;
    QPoint pressPosition;
    bool movingElements = false;
    bool resizingElement = false;
    int resizeHandle = -1;
    int resizeDelta[4] = { 0, 0, 0, 0 }; // dx, dy, dw, dh
    QMap<QSharedPointer<SkinElement>, QRectF> startRects;
    QMap<QSharedPointer<SkinElement>, QPoint> moveOffsets;
    QSharedPointer<SkinElement> pressedElement;
    QList<QSharedPointer<SkinElement>> rubberBandSelection;
    bool ignoreNextRelease = false;
    bool spaceHeld = false;
    bool panning = false;
    QPoint panLastGlobalPos;

signals:
    void signalResetTool();
    void signalSelectionChanged();
    void signalAddDragDropMarker(SkinElementSPtr parent, QString markerId, int x, int y);
    void signalAddDragDropWidget(SkinElementSPtr parent, QString widgetFile, int x, int y);
    void signalAddDragDropIcon(SkinElementSPtr parent, QString iconFile, int x, int y);
    void signalAddDragDropLottie(SkinElementSPtr parent, QString lottieFile, int x, int y);
    void signalLoadDroppedFile(QString filename);
    void signalRequestMoveCanvas(int dx, int dy);
    void signalFocusTree();
    void signalEditSkinElementText();

public slots:
    void slotUpdateEditor();
    void showContextMenu(QPoint pos);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    // Tab reaches the key handler instead of moving the focus.
    bool focusNextPrevChild(bool next) override;

private:
    // Kinds that hold other elements, and the rectangle operations the kinds share.
    void paintSkinElementContainer(const SkinElement &element, QPainter *painter, QPoint offset);
    void paintSkinElementCloner(const SkinElement &element, QPainter *painter, QPoint offset);
    void paintSkinElementScrollarea(SkinElement &element, QPainter *painter, bool showSelection, QPoint offset);
    void paintSkinElementRectangle(const SkinElement &element, QPainter *painter, QPoint offset);
    void paintRectangle(const SkinElement &element, QPainter *painter, QPoint offset);
    void paintAbstractRectangle(const SkinElement &element, QPainter *painter, QPoint offset);
    void setPlaceholderBrush(const SkinElement &element, QPoint offset, QPainter *painter, const QPixmap &picture);

    // The element kinds.
    void paintSkinElementButton(const SkinElement &element, QPainter *painter, QPoint offset);
    void paintSkinElementImage(const SkinElement &element, QPainter *painter, QPoint offset);
    void paintSkinElementText(const SkinElement &element, QPainter *painter, QPoint offset);
    void paintSkinElementExternal(const SkinElement &element, QPainter *painter, QPoint offset);
    void paintSkinElementSeekbar(const SkinElement &element, QPainter *painter, QPoint offset);
    void paintSkinElementPdf(const SkinElement &element, QPainter *painter, QPoint offset);
    void paintSkinElementSvg(SkinElement &element, QPainter *painter, QPoint offset);
    void paintSkinElementLottie(const SkinElement &element, QPainter *painter, QPoint offset);
    void paintSkinElementHotspot(const SkinElement &element, QPainter *painter, QPoint offset);
    void paintSkinElementVideo(const SkinElement &element, QPainter *painter, QPoint offset);
    void paintSkinElementCode(const SkinElement &element, QPainter *painter, QPoint offset);
    void paintSkinElementTimer(const SkinElement &element, QPainter *painter, QPoint offset);
    void paintSkinElementMarker(SkinElement &element, QPainter *painter, bool showSelection, QPoint offset, float scale,
                                bool markerPreview);

    void paintWhitePlaceholder(const SkinElement &element, QPainter *painter, QPoint offset,
                               SkinCanvasCache::Placeholder kind);
    void paintStatePicture(const QImage &picture, const SkinElement &element, QPainter *painter, QPoint offset);
    QPixmap placeholderPicture(SkinCanvasCache::Placeholder kind);
    // Everything an element draws itself (marks and kind, not its children), in canvas units
    // without the offset; null when it is not worth a bound (always painted).
    QRectF paintBound(SkinElement &element, bool markerPreview) const;
    // The same, wider, from fewer position reads: for skipping elements while painting.
    QRectF cullBound(SkinElement &element) const;
    QRectF withKindAndPens(SkinElement &element, QRectF bound, float x, float y) const;
    bool extendedMode(const SkinModel2 &model) const;
    void updateCanvasSize(const SkinModel2 &model, bool extended);
    QColor readBackgroundColor() const;

    // Pointer editing (skineditor2mouse.cpp, skineditor2resize.cpp, skineditor2snap.cpp).
    // What a gesture's preview may write, as stored at the press, so that it can be put back
    // exactly: setX and setY re-round percent offsets and the unforced size setters ignore
    // sizes of 5 or less.
    struct StoredGeometry
    {
        double dx = 0;
        double dy = 0;
        int xUnit = 0;
        int yUnit = 0;
        bool resizable = false;
        float width = 0;
        float height = 0;
        int wUnit = 0;
        int hUnit = 0;
    };
    QPoint mapEvent(const QPointF &position) const;
    bool gridSnaps(Qt::KeyboardModifiers modifiers) const;
    void startPanning(QMouseEvent *event);
    void updateRubberBand(bool add);
    void clickSelection(QPoint point, Qt::KeyboardModifiers modifiers);
    void createFromDragRect(Qt::KeyboardModifiers modifiers);
    QList<QSharedPointer<SkinElement>> movedElements(const SkinModel2 &document) const;
    QPoint moveOffsetFor(QPoint current, Qt::KeyboardModifiers modifiers);
    void movePreview(QPoint current, Qt::KeyboardModifiers modifiers);
    void storeGeometry(const QList<QSharedPointer<SkinElement>> &elements);
    void restoreGeometry();
    void endGesture();
    // Escape while the button is held: the gesture ends without an edit, the geometry and the
    // selection are as at the press, and the release that follows is swallowed.
    void cancelGesture();
    // Resize handles.
    int handleAt(const SkinElement &element, QPoint point) const;
    bool outsideScrollAncestor(const SkinModel2 &document, const SkinElement &element, QPoint point) const;
    bool grabHandle(const SkinModel2 &document, QPoint point);
    void resizePreview(QPoint current, Qt::KeyboardModifiers modifiers);
    void commitResize();
    void hoverCursor(QPoint point);
    Qt::CursorShape idleCursor() const;
    // What a drag repaints: the moved elements with their marks, and the guide lines, in
    // widget pixels. Empty when only a whole repaint will do.
    QRegion gestureRegion(bool *whole) const;
    void repaintGesture(const QRegion &before, bool wholeBefore);
    // While a gesture is under way no key but the modifiers reaches a handler or a shortcut:
    // an edit under the preview would spoil the take-back. Escape cancels the gesture.
    void holdKeys(bool hold);
    // Drops (skineditor2drops.cpp).
    QSharedPointer<SkinElement> dropTarget(const SkinModel2 &document, int x, int y);

    QMap<QSharedPointer<SkinElement>, StoredGeometry> m_pressGeometry;
    // The selection and active element before the press, for a cancel.
    QList<QSharedPointer<SkinElement>> m_pressSelection;
    QSharedPointer<SkinElement> m_pressActive;
    QPointer<QObject> m_keyHold;

    QWeakPointer<ZvSkinController> controller;
    QWeakPointer<SkinModel2> model;
    ZvSkinEditorWindowBase *editorWindow = nullptr;

    bool m_savings = true;
    // What a paint must cover, in widget pixels; while m_culling is off everything paints. A
    // drag exposes scattered strips (the moved elements, the guide lines and the elements they
    // follow): testing the strips rather than their bounding box leaves the rest alone.
    // Inside a scroll area the painter is moved by m_cullOrigin (canvas units) and clipped to
    // m_cullClip (canvas units, null for none).
    // The pixels one grid line covers around its place at a whole scale (see paintGrid).
    struct GridBand
    {
        bool valid = false;
        int from = 0;
        int to = 0;
    };
    GridBand gridBand(int scale, const QPen &pen);
    QHash<int, GridBand> m_gridBands;

    bool m_culling = false;
    QRegion m_cullRegion;
    QPointF m_cullOrigin;
    QRectF m_cullClip;
    // Whether r (canvas units in the current painter's coordinates) meets the exposed part.
    bool exposed(const QRectF &r) const;
    QColor m_backgroundColor;
    SkinCanvasCache m_cache;
};
