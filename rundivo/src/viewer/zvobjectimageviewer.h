#pragma once

#include "project/model/zvundoproperties.h"
#include "project/processing/zvobjectprocessing.h"
#include "viewer/zvimagebin.h"
#include "viewer/zvviewermodes.h"

#include <QColor>
#include <QFrame>
#include <QPoint>
#include <QRect>
#include <QSharedPointer>
#include <QWeakPointer>

class QGridLayout;
class QScrollBar;
class QTimer;
class ZvGuide;
class ZvImage;
class ZvObjectImageWidget;
class ZvObjectProject;
class ZvObjectThreeWidget;
class ZvViewerLevels;

// The scrolling, zooming container of the image widget. It holds the current
// image and the helper (back) image of offset and dewobble editing, decides
// which part of the image is on screen, has only that part processed at the
// screen's scale, and relays the image widget's edit requests. It never
// changes the project.
class ZvObjectImageViewer : public QFrame
{
    Q_OBJECT
public:
    // What the viewer recomputed since construction; a seam for tests and benchmarks.
    struct Counters
    {
        int scrollExtent = 0;
        int rulerLimits = 0;
        int visibleImages = 0;
        int backImages = 0;
        int rectMoves = 0;
        QPoint lastRectMove;
        // Pictures put together from the last one and the part that came into view.
        int keptPictures = 0;
        // Pictures shown again as they were: nothing they depend on had changed.
        int reusedPictures = 0;
    };

    ZvObjectImageViewer(QSharedPointer<ZvObjectProject> project, QWidget *parent);
    ~ZvObjectImageViewer() override;

    void setImage(QSharedPointer<ZvImage> image);
    void setDewobbleBackImage(QSharedPointer<ZvImage> image);
    void setZoom(float zoom);
    void updateImage();
    void setScrollBars();
    void setEyedropperMode(bool on);
    void setColumnRowState(int column, int row, int state);
    void setCurrentMaskPolys();
    // A nudge of the crop or the offsets by the panel's column and row steps.
    void moveRect(int dx, int dy);
    int getMargin() const;
    // The image widget's size changed (the viewer's own, or a scroll bar came or went).
    void viewportResized();
    void generateVisibleImage(bool regenerate);
    // The 3D model view in place of the image widget, made on first use; the project tells it the model.
    bool load3dModel(QString fileName);
    void setViewerMode3d(bool on);
    bool viewerMode3d() const { return mode3d; }
    ZvObjectThreeWidget *getThreeWidget() const { return threeWidget; }

    ZvObjectImageWidget *getImageWidget() const { return imageWidget; }
    QScrollBar *horizontalBar() const { return hScrollBar; }
    QScrollBar *verticalBar() const { return vScrollBar; }
    ZvViewerLevels *imageLevels() const { return levels; }

    // Read by the image widget and the panel.
    ViewerMode viewerMode = ViewerModeNormal;
    DewobbleType dewobbleType = DewobbleNone;

    QSharedPointer<ZvImage> image;
    QSharedPointer<ZvImage> visibleImage;
    QSharedPointer<ZvImage> dewobbleBackImage;
    QSharedPointer<ZvImage> visibleBackImage;
    float zoom = 1.0f;
    QRect cropRect;
    int totalWidth = 0;
    int totalHeight = 0;
    int viewportHeight = 0;
    int scrollX = 0;
    int scrollY = 0;
    DisplayMode displayMode = DisplayNormal;
    Counters counters;

public slots:
    void setViewerMode(ViewerMode mode);
    void setDewobbleMode(bool dewobbleMode, DewobbleType dewobbleType);
    void setPointHsHints(bool columns, bool rows);
    void setHelperAlpha(int alpha);
    void setDisplayMode(DisplayMode displayMode);
    void setCropRectangle();
    void slotDewobbleTransformChanged();
    void slotCreateObjectElement(QString text, ZvObjectElementSPtr objectEl);
    void slotDeleteObjectElement(QString text, ZvObjectElementSPtr objectEl);
    void slotModifyObjectElement(QString text, ZvObjectElementSPtr objectEl, ZvObjectElementSPtr modifiedObjectElement,
                                 ObjectElementProperty modifiedProp);
    void slotIndTransChanged();
    void slotAddNewGuide(ZvGuide *guide);
    void slotMoveGuide(QString id, double position);
    void slotClearGuides();
    void slotShowGuides(bool show);

protected slots:
    void scrollBarsChanged();
    void slotEmitCropChanged(int x, int y, int width, int height, CropProperty modifiedProp);
    void slotCropChanging(QRect cropRect);
    void slotEmitModifyIndividualTransform(QString text, int x, int y, int row, int column, int state, bool mergable);
    void slotIndTransChanging();
    void slotEmitModifyDewobbleTransform(QString text, int anchorImage, int majorX, int majorY, int minorX, int minorY,
                                         int rowX, int rowY, int row, int state, bool mergable);
    void slotEmitColorSampled(QColor unprocessedColor, QColor processedColor);
    void slotEmitDontShowContextMenu();
    void slotEmitObjectClicked();
    void generateVisibleBackImage();

signals:
    void signalZoomIn();
    void signalZoomOut();
    void signalCropChanged(int x, int y, int width, int height, CropProperty modifiedProp);
    void signalCropChanging(QRect cropRect);
    void signalRulersCropMode(bool crop);
    void signalCreateObjectElement(QString text, ZvObjectElementSPtr objectEl);
    void signalDeleteObjectElement(QString text, ZvObjectElementSPtr objectEl);
    void signalModifyObjectElement(QString text, ZvObjectElementSPtr objectEl, ZvObjectElementSPtr modifiedObjectEl,
                                   ObjectElementProperty modifiedProp);
    void signalModifyIndividualTransform(QString text, int x, int y, int row, int column, int state, bool mergable);
    void signalModifyDewobbleTransform(QString text, int anchorImage, int majorX, int majorY, int minorX, int minorY,
                                       int rowX, int rowY, int row, int state, bool mergable);
    void signalColorSampled(QColor unprocessedColor, QColor processedColor);
    void signalRulerLimitsHor(int low, int high, int offset);
    void signalRulerLimitsVert(int low, int high, int offset);
    void signalRulerZoom(float zoom);
    void signalDontShowContextMenu();
    void signalObjectClicked();
    // The viewer itself changed its size: a fitted view fits again.
    void signalResized();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The on-screen geometry shared by the visible and the back image.
    struct Region
    {
        int originX = 0;
        int originY = 0;
        int srcX0 = 0;
        int srcY0 = 0;
        int visW = 0;
        int visH = 0;
        int srcW = 0;
        int srcH = 0;
    };
    Region computeRegion(bool wholeImage, int contentW, int contentH) const;
    bool wholeImageLayout(bool transformOn) const;
    bool wholeImageRegion(bool transformOn) const;
    bool transformEnabled(const ZvObjectProject &project) const;
    void enableHScrollbar(bool on);
    void enableVScrollbar(bool on);
    // The region of source (zoom below 1 from its reduced picture) processed for the grid position.
    QSharedPointer<ZvImage> buildPicture(ZvObjectProject &project, ZvViewerLevels *levels,
                                         QSharedPointer<ZvImage> source, int srcX, int srcY, int srcW, int srcH,
                                         int visW, int visH, int column, int row, int state, bool copyMeta);
    QSharedPointer<ZvImage> highlights(QSharedPointer<ZvImage> picture);
    void scheduleRefine();
    // How far beyond a pixel the processing reaches (sharpening, feather), or -1 where a
    // picture depends on its region's edges (masks along the borders).
    int processingReach(const ZvObjectProject &project) const;
    // The processed picture of view (reduced-picture pixels below zoom 1) as the whole
    // content would give it: processed with reach around it, within content. A scroll
    // processes only what came into view and keeps the rest of the last picture.
    QSharedPointer<ZvImage> exactPicture(const ZvObjectProcessing &settings, const QRect &view, const QRect &content,
                                         int reach, int column, int row, int state);
    // With at, the part as processed (reach around want) and where want lies in it; without,
    // cut to want.
    QSharedPointer<ZvImage> exactPart(const ZvObjectProcessing &settings, const QRect &want, const QRect &content,
                                      int reach, int column, int row, int state, bool *complete, QPoint *at = nullptr);

    QWeakPointer<ZvObjectProject> project;
    ZvObjectImageWidget *imageWidget = nullptr;
    QScrollBar *hScrollBar = nullptr;
    QScrollBar *vScrollBar = nullptr;
    QGridLayout *layout = nullptr;
    QPoint lastMousePos;
    bool updatingScrollBars = false;
    // The image widget's size that the scroll extent and the content's place were made for.
    QSize laidOutFor;
    ZvViewerLevels *levels = nullptr;
    ZvViewerLevels *backLevels = nullptr;
    QTimer *refineTimer = nullptr;
    // Refinements since the view last changed; a tile that never arrives must not keep the view busy.
    int refineRounds = 0;
    bool refining = false;
    // The last exact picture and what it was made for.
    struct Kept
    {
        QSharedPointer<ZvImage> picture;
        QRect rect;
        QSharedPointer<ZvImage> image;
        float zoom = 0;
        int column = 0;
        int row = 0;
        int state = 0;
        int levelsReady = 0;
        int reach = 0;
        QRect content;
        ZvObjectProcessing settings;
        bool complete = false; // no tile was missing
        QRect coarse;          // around what was drawn from coarser levels while tiles were missing
        // Made from the same image, view of it and processing (the picture's rectangle aside).
        bool sameSource(const Kept &o) const
        {
            return image == o.image && zoom == o.zoom && column == o.column && row == o.row && state == o.state &&
                   levelsReady == o.levelsReady && reach == o.reach && content == o.content &&
                   settings.samePictures(o.settings);
        }
    };
    Kept kept;
    // How the last picture was put together from the one before (for the screen's copy).
    struct Moved
    {
        QSharedPointer<ZvImage> picture;
        QSharedPointer<ZvImage> from;
        QPoint shift;
        QRect fresh;
        QSharedPointer<ZvImage> freshPixels;
        QPoint freshAt;
    };
    Moved moved;
    // A picture that nobody holds any more gives its pixels to the next one of its size: a
    // scroll step writes every pixel of its picture, where a new block would be cleared and
    // faulted in first.
    ZvImageBin pictureBin;
    QSharedPointer<ZvImage> newPicture(QSize size, const ZvImage &like);
    ZvObjectThreeWidget *threeWidget = nullptr;
    bool mode3d = false;
};
