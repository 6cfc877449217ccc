#pragma once

#include "project/model/zvobjectimage.h"
#include "project/model/zvundoproperties.h"

#include <QHash>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QTimer>
#include <QVector>
#include <QWeakPointer>
#include <QWidget>

class DockWidgetLightTable;
class ZvObjectImage;

// The light table's sheet of thumbnails: one line per row of a state (or per state when the
// grid has one row), one cell per column. Selection is the images' own flag and changes
// without undo; every change of the grid leaves as a signal with its undo text.
class ImagesThumbnailView : public QWidget
{
    Q_OBJECT
public:
    ImagesThumbnailView(ZvObjectProjectSPtr project, DockWidgetLightTable *dock);

    // The image at a view position, or none. Without anyPosition the point must lie strictly
    // inside the thumbnail square; with it every point of a cell counts.
    ZvObjectImageSPtr imageForPos(int x, int y, bool anyPosition) const;
    // True when x lies in the front part of its cell (a drop goes before that image).
    bool mouseOverFrontHalfOfImage(int x, int y) const;

    int thumbnailSize() const { return m_thumbnailSize; }
    int margin() const { return m_margin; }
    int pitch() const { return m_thumbnailSize + 2 * m_margin; }
    bool showStates() const { return m_showStates; }
    int viewState() const { return m_viewState; }
    // The rectangle of the cell that shows the image at flat index i; null when it is not shown.
    QRect cellRectOfIndex(int index) const;

signals:
    void signalSwapImages(QString text, ZvObjectImageSPtr img1, ZvObjectImageSPtr img2);
    void signalMoveImages(QString text, ZvObjectImages images, int index);
    void signalSetCurrentView(int column, int row, int state);
    void signalBeginUndoMacro(QString text);
    void signalEndUndoMacro();

public slots:
    void setThumbnailSize(int size);
    // Fits the view to the grid and repaints what changed since the last paint.
    void updateSize();
    void setShowStates(bool v);
    void setViewState(int v);
    void setSelectionRect(QRect selRect, bool ctrlPressed);
    void deselect(QPoint pos);
    // Files are looked at again on the next paint (after a project was opened or replaced).
    void forgetFileChecks();

private slots:
    void showContextMenu(QPoint pos);
    void invertOrder();
    void sortFilenames();
    void openInFinder();
    void thumbnailArrived();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;

private:
    // What a cell showed when it was last painted; a refresh repaints only the cells that differ.
    struct CellState
    {
        const ZvObjectImage *image = nullptr;
        bool framed = false;
        bool empty = true;
        bool missing = false;
        qint64 thumbnailKey = 0;
        bool operator==(const CellState &o) const
        {
            return image == o.image && framed == o.framed && empty == o.empty && missing == o.missing &&
                   thumbnailKey == o.thumbnailKey;
        }
        bool operator!=(const CellState &o) const { return !(*this == o); }
    };
    // A thumbnail scaled for the current square, kept until the thumbnail or the size changes.
    struct Scaled
    {
        qint64 sourceKey = 0;
        QPixmap pixmap;
    };

    int lineCount(const ZvObjectProject &project) const;
    ZvObjectImageSPtr cellImage(const ZvObjectProject &project, int column, int line) const;
    QRect cellRect(int column, int line) const;
    CellState cellState(const ZvObjectProject &project, int column, int line, int selectedCount) const;
    // Repaints the cells whose state changed, or everything when the layout changed.
    void refreshCells();
    void repaintAll();
    const QPixmap &scaledThumbnail(const ZvObjectImage *image, const QImage &thumbnail, int projectThumbnailSize);
    // The image shows no picture and names a file that is not there or cannot be read (the
    // file is checked once per name).
    bool isMissing(const ZvObjectImage &image) const;

    QWeakPointer<ZvObjectProject> m_project;
    DockWidgetLightTable *m_dock = nullptr;
    int m_thumbnailSize = 120;
    int m_margin = 10;
    bool m_showStates = false;
    int m_viewState = 0;
    ZvObjectImageSPtr m_pressImage;
    ZvObjectImageSPtr m_hoverImage;
    QRect m_selRect;
    bool m_pressed = false;
    bool m_dragOver = false;
    bool m_frontHalf = false;

    // Layout of the last paint: columns, lines and the state of every cell in line order.
    int m_paintedColumns = -1;
    int m_paintedLines = -1;
    QVector<CellState> m_painted;
    QHash<const ZvObjectImage *, Scaled> m_scaled;
    mutable QHash<QString, bool> m_missing;
    int m_scaledSize = -1;
    // While the cell size moves, thumbnails are drawn scaled by the painter; once it rests,
    // the scaled copies are made for the new size.
    QTimer m_sizeSettled;
};
