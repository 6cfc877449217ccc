/*
 * Turns mouse and drop events into signals in the coordinates of the scrolled content. A press
 * starts a rubber band, moves send its growing rectangle, and the release ends it, or counts as a
 * click if nothing moved. The overlay that draws the band works in viewport coordinates, so the
 * scroll offset is added for the signals and taken off for drawing.
 */
#include "lighttable/imagesthumbnailscrollarea.h"

#include "core/zvimage.h"
#include "lighttable/imagesthumbnailviewport.h"
#include "project/model/zvobjectproject.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QUrl>

ImagesThumbnailScrollArea::ImagesThumbnailScrollArea(ZvObjectProjectSPtr project, QWidget *parent)
    : QScrollArea(parent)
    , m_project(project)
{
    m_band = new ImagesThumbnailViewport(this);
    m_band->setGeometry(viewport()->geometry());
    m_band->raise();
    // Shown only while a band is drawn: over the sheet it would keep scrolling from moving
    // what is already painted.
    m_band->hide();
    viewport()->setMouseTracking(true);
    setAcceptDrops(true);
}

QPoint ImagesThumbnailScrollArea::scrollOffset() const
{
    return QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

QStringList ImagesThumbnailScrollArea::droppedImageFiles(const QMimeData *data)
{
    if (!data || !data->hasUrls())
        return {};
    const QStringList suffixes = ZvImage::imageFileExtentions();
    QStringList files;
    bool anyImage = false;
    // Files of other kinds stay in the list once one image is among them: a.jpg with notes.txt
    // gives both, notes.txt alone gives nothing.
    for (const QUrl &url : data->urls()) {
        if (!url.isLocalFile())
            continue;
        const QString file = url.toLocalFile();
        if (file.isEmpty())
            continue;
        files << file;
        anyImage = anyImage || suffixes.contains(QFileInfo(file).suffix().toLower());
    }
    if (!anyImage)
        return {};
    files.sort(Qt::CaseSensitive);
    return files;
}

void ImagesThumbnailScrollArea::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    m_band->setGeometry(viewport()->geometry());
}

void ImagesThumbnailScrollArea::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton)
        return;
    const QPoint pos = event->position().toPoint();
    m_pressPos = pos + scrollOffset();
    m_band->bandActive = true;
    m_band->bandRect = QRect(pos, QSize(0, 0));
    m_band->show();
    // A rectangle of size 0 x 0 is null to Qt, so the view neither selects nor clears anything on
    // the press alone.
    emit signalSelectionRectChanged(QRect(m_pressPos, QSize(0, 0)), event->modifiers() & Qt::ControlModifier);
    m_band->update();
}

void ImagesThumbnailScrollArea::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_band->bandActive)
        return;
    m_moved = true;
    const QPoint current = event->position().toPoint() + scrollOffset();
    // The smaller and larger coordinates are paired so that the band may grow in any direction:
    // from (100,80) to (40,120) it spans (40,80) to (100,120).
    const QRect rect(QPoint(qMin(m_pressPos.x(), current.x()), qMin(m_pressPos.y(), current.y())),
                     QPoint(qMax(m_pressPos.x(), current.x()), qMax(m_pressPos.y(), current.y())));
    emit signalSelectionRectChanged(rect, event->modifiers() & Qt::ControlModifier);
    m_band->bandRect = rect.translated(-scrollOffset());
    m_band->update();
}

void ImagesThumbnailScrollArea::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton)
        return;
    // Releases that began on a thumbnail get here too, since the view ignores them; its deselect()
    // keeps the selection when the point hits an image.
    if (!m_moved)
        emit signalDeselect(event->position().toPoint() + scrollOffset());
    m_band->bandRect = QRect();
    // Clears the rectangle the view remembers; while that is set, the view's release handler does
    // not treat the release as a click.
    emit signalSelectionRectChanged(QRect(), false);
    m_band->bandActive = false;
    m_moved = false;
    m_band->hide();
}

void ImagesThumbnailScrollArea::dragEnterEvent(QDragEnterEvent *event)
{
    const ZvObjectProjectSPtr project = m_project.toStrongRef();
    // Without acceptance here Qt delivers no drop.
    if (!project || project->inputType() != InputTypeImages || droppedImageFiles(event->mimeData()).isEmpty())
        return;
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void ImagesThumbnailScrollArea::dropEvent(QDropEvent *event)
{
    const QStringList files = droppedImageFiles(event->mimeData());
    if (files.isEmpty())
        return;
    const QPoint pos = event->position().toPoint();
    emit signalImagesDropped(files, pos.x() + horizontalScrollBar()->value(), pos.y() + verticalScrollBar()->value());
    event->setDropAction(Qt::CopyAction);
    event->accept();
}
