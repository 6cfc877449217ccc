#pragma once

#include "skineditor/canvas/skincanvascache.h"
#include "skineditor/controller/skineditortools.h"
#include "skineditor/controller/skinundotypes.h"

#include <QColor>
#include <QImage>
#include <QMap>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QSharedPointer>
#include <QWeakPointer>
#include <QWidget>

class ZvSkinEditorWindowBase;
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

protected:
    void paintEvent(QPaintEvent *event) override;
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
    bool extendedMode(const SkinModel2 &model) const;
    void updateCanvasSize(const SkinModel2 &model, bool extended);
    QColor readBackgroundColor() const;

    QWeakPointer<ZvSkinController> controller;
    QWeakPointer<SkinModel2> model;
    ZvSkinEditorWindowBase *editorWindow = nullptr;

    bool m_savings = true;
    // The exposed part in the current painter's coordinates; null while everything paints.
    QRectF m_cull;
    QColor m_backgroundColor;
    SkinCanvasCache m_cache;
};
