#pragma once

#include "project/model/zvundoproperties.h"

#include <QPoint>
#include <QScrollArea>
#include <QStringList>
#include <QWeakPointer>

class ImagesThumbnailViewport;
class QMimeData;

// The scroll area around the light table. It gets the mouse events the thumbnails leave
// (rubber band, clicks into empty space) and takes image files dropped from outside.
class ImagesThumbnailScrollArea : public QScrollArea
{
    Q_OBJECT
public:
    ImagesThumbnailScrollArea(ZvObjectProjectSPtr project, QWidget *parent);

    ImagesThumbnailViewport *band() const { return m_band; }
    // The local files of a drag that hold at least one image the project can read, sorted;
    // empty when the drag offers none.
    static QStringList droppedImageFiles(const QMimeData *data);

signals:
    void signalSelectionRectChanged(QRect rect, bool ctrlPressed);
    void signalDeselect(QPoint pos);
    void signalImagesDropped(QStringList files, int x, int y);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QPoint scrollOffset() const;

    QWeakPointer<ZvObjectProject> m_project;
    ImagesThumbnailViewport *m_band = nullptr;
    QPoint m_pressPos;
    bool m_moved = false;
};
