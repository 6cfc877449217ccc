/*
 * Lays the project's images out as a grid of square cells, paints them and turns mouse actions
 * into selection changes or edit signals. Selection flags are written straight into the images,
 * while swaps and moves are only signalled and carried out elsewhere. After a change,
 * refreshCells() compares a snapshot of the cells with the one in m_painted and asks for a repaint
 * of those that differ. paintEvent() then draws from the project itself, using cached scaled
 * thumbnails and cached file checks. The geometry helpers serve painting, hit tests and drops
 * alike, so a change to the cell layout has to suit all three.
 */
#include "lighttable/imagesthumbnailview.h"

#include "lighttable/dockwidgetlighttable.h"

#include "commonwidgets/zvmodalseam.h"
#include "project/model/zvobjectimage.h"
#include "project/model/zvobjectproject.h"
#include "system/zvsystemtools.h"

#include <QContextMenuEvent>
#include <QFileInfo>
#include <QHelpEvent>
#include <QLinearGradient>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <numeric>

namespace {

const QColor frameGrey(127, 127, 127);
const QColor selectedGreen(QStringLiteral("#73b233"));
const QColor missingRed(QStringLiteral("#e03c3c"));

} // namespace

ImagesThumbnailView::ImagesThumbnailView(ZvObjectProjectSPtr project, DockWidgetLightTable *dock)
    : QWidget(dock)
    , m_project(project)
    , m_dock(dock)
{
    // Every pixel is painted here, so scrolling can move what is on screen and paint only the
    // newly exposed cells.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // While this timer runs, paintEvent() scales thumbnails the quick way; its timeout repaints
    // them with the smooth copies.
    m_sizeSettled.setSingleShot(true);
    m_sizeSettled.setInterval(150);
    connect(&m_sizeSettled, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    updateSize();
    // The menu comes through its own signal, which is why the press and release handlers leave the
    // right button alone.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &ImagesThumbnailView::showContextMenu);
}

// ---- geometry ------------------------------------------------------------------------------

int ImagesThumbnailView::lineCount(const ZvObjectProject &project) const
{
    // A line of the grid is either a state or a row, depending on the mode; the loops over cells
    // must use this count and not project.rows.
    return m_showStates ? project.states : project.rows;
}

ZvObjectImageSPtr ImagesThumbnailView::cellImage(const ZvObjectProject &project, int column, int line) const
{
    // Negative positions are stopped here. With states as lines the row is fixed at 0, otherwise
    // the state is fixed at m_viewState.
    if (column < 0 || line < 0)
        return {};
    return m_showStates ? project.image(column, 0, line, 0) : project.image(column, line, m_viewState, 0);
}

QRect ImagesThumbnailView::cellRect(int column, int line) const
{
    // The full cell with its margins, so that neighbouring cells touch and a repaint of one also
    // covers its frame.
    const int p = pitch();
    return QRect(column * p, line * p, p, p);
}

QRect ImagesThumbnailView::cellRectOfIndex(int index) const
{
    const ZvObjectProjectSPtr project = m_project.toStrongRef();
    if (!project || index < 0)
        return {};
    // The column runs fastest, then the row, then the state. With 36 columns, 2 rows and 3 states,
    // index 100 gives column 28, row 100 / 36 % 2 = 0 and state 100 / 72 = 1.
    const int c = index % project->columns;
    const int r = (index / project->columns) % project->rows;
    const int s = (index / (project->columns * project->rows)) % project->states;
    // The remainders above would wrap an index past the end back into the grid: 216 in that
    // example would become the first cell.
    if (index >= project->columns * project->rows * project->states)
        return {};
    // An image of a row or state that is not on screen yields a null rectangle, which callers take
    // as nothing to repaint.
    if (m_showStates)
        return r == 0 ? cellRect(c, s) : QRect();
    return s == m_viewState ? cellRect(c, r) : QRect();
}

ZvObjectImageSPtr ImagesThumbnailView::imageForPos(int x, int y, bool anyPosition) const
{
    const ZvObjectProjectSPtr project = m_project.toStrongRef();
    // Negative values must go before the division, which rounds towards zero and would put -3 into
    // cell 0.
    if (!project || x < 0 || y < 0)
        return {};
    const int p = pitch();
    const int rx = x % p;
    const int ry = y % p;
    if (!anyPosition) {
        // Both bounds are exclusive: with a margin of 4 and a size of 120, offsets 5 to 123 hit
        // the thumbnail. With anyPosition the margins count as well.
        const auto inside = [this](int r) { return m_margin < r && r < m_margin + m_thumbnailSize; };
        if (!inside(rx) || !inside(ry))
            return {};
    }
    const int column = x / p;
    const int line = y / p;
    if (column >= project->columns || line >= lineCount(*project))
        return {};
    return cellImage(*project, column, line);
}

// Decides whether a dragged image goes before or after the one under the mouse; the drop marker
// and the drop itself both rely on it.
bool ImagesThumbnailView::mouseOverFrontHalfOfImage(int x, int y) const
{
    Q_UNUSED(y)
    return x % pitch() < (m_thumbnailSize + m_margin) / 2;
}

// ---- slots ---------------------------------------------------------------------------------

void ImagesThumbnailView::setThumbnailSize(int size)
{
    // Each new size starts the 150 ms again, so smooth scaling waits until the slider rests. A
    // hidden grid has nothing to paint and needs no timer.
    if (size != m_thumbnailSize && isVisible())
        m_sizeSettled.start();
    m_thumbnailSize = size;
    updateSize();
}

void ImagesThumbnailView::updateSize()
{
    const ZvObjectProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return;
    const int p = pitch();
    // The fixed size is what gives the scroll area its range, so this must run after a change of
    // columns, lines or thumbnail size.
    setFixedSize(project->columns * p, lineCount(*project) * p);
    refreshCells();
}

void ImagesThumbnailView::setShowStates(bool v)
{
    // Only the meaning of the lines changes here; the widget gets its new height from
    // updateSize(), which the dock's updateLightTable() calls when it shows the grid.
    m_showStates = v;
    repaintAll();
}

void ImagesThumbnailView::setViewState(int v)
{
    m_viewState = v;
    repaintAll();
}

void ImagesThumbnailView::setSelectionRect(QRect selRect, bool ctrlPressed)
{
    m_selRect = selRect;
    const ZvObjectProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return;
    // Runs for each step of the band: clearing first drops the images the band has left again.
    // With Ctrl the band only adds to the selection. A null rectangle marks the start or end of a
    // band and must not clear anything.
    if (!selRect.isNull() && !ctrlPressed)
        project->setImagesSelected(false);
    const int lines = lineCount(*project);
    for (int l = 0; l < lines; ++l) {
        for (int c = 0; c < project->columns; ++c) {
            // The thumbnail's square, begun one pixel early at the left and top to take in the
            // frame: margin 4 and size 120 give 3 to 123 in the first cell.
            const QRect square(
                QPoint(c * pitch() + m_margin - 1, l * pitch() + m_margin - 1),
                QPoint(c * pitch() + m_margin + m_thumbnailSize - 1, l * pitch() + m_margin + m_thumbnailSize - 1));
            if (!square.intersects(selRect))
                continue;
            if (const ZvObjectImageSPtr image = cellImage(*project, c, l))
                image->selected = true;
        }
    }
    refreshCells();
}

void ImagesThumbnailView::deselect(QPoint pos)
{
    const ZvObjectProjectSPtr project = m_project.toStrongRef();
    // A click that hits a thumbnail has already been handled by the mouse handlers, so only empty
    // space and margins clear the selection.
    if (!project || imageForPos(pos.x(), pos.y(), false))
        return;
    project->setImagesSelected(false);
    refreshCells();
}

void ImagesThumbnailView::showContextMenu(QPoint pos)
{
    const ZvObjectProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return;
    QMenu menu(this);
    // The order can be changed only when the project is made of images.
    if (project->inputType() == InputTypeImages) {
        connect(menu.addAction(tr("Invert order")), &QAction::triggered, this, &ImagesThumbnailView::invertOrder);
        connect(menu.addAction(tr("Sort by filename")), &QAction::triggered, this, &ImagesThumbnailView::sortFilenames);
    }
    connect(menu.addAction(tr("Open in Finder")), &QAction::triggered, this, &ImagesThumbnailView::openInFinder);
    // Set before the menu runs, because openInFinder() reads it. Over a margin it becomes null and
    // that action does nothing.
    m_pressImage = imageForPos(pos.x(), pos.y(), false);
    ZvModalSeam::execMenu(&menu, mapToGlobal(pos));
}

void ImagesThumbnailView::invertOrder()
{
    const ZvObjectProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return;
    // A local list, so the pairs below stay fixed while the receivers of the signals swap the
    // images.
    const ZvObjectImages selection = project->selectedImages();
    const int n = selection.size();
    if (n <= 1) {
        QMessageBox box(QMessageBox::Warning, tr("Warning"), tr("You first have to select a range of images."),
                        QMessageBox::Ok, this);
        ZvModalSeam::exec(&box);
        return;
    }
    emit signalBeginUndoMacro(tr("Invert Images Order"));
    // Pairs are swapped from the middle outwards: with five images, 1 and 3, then 0 and 4, while
    // number 2 stays. The macro around the loop makes it one undo step.
    for (int i = n / 2 - 1; i >= 0; --i)
        emit signalSwapImages(tr("Swap Images"), selection[i], selection[n - 1 - i]);
    emit signalEndUndoMacro();
    refreshCells();
}

void ImagesThumbnailView::sortFilenames()
{
    const ZvObjectProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return;
    ZvObjectImages list = project->selectedImages();
    const int n = list.size();
    if (n < 2)
        return; // nothing to sort: no empty step on the undo stack
    // The stable order by stored name (case-sensitive, by UTF-16 code units); each position is
    // filled by one swap with the place its image sits now, so at most n - 1 swaps.
    QVector<int> order(n);
    // Sorts positions and leaves the list alone, since the list must keep showing where the images
    // sit now. For the names c, a, b the order becomes 1, 2, 0.
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&list](int a, int b) { return list[a]->fileName < list[b]->fileName; });
    // Plain pointers are enough here: the list holds shared ones to the same images until the end.
    QVector<const ZvObjectImage *> target(n);
    for (int i = 0; i < n; ++i)
        target[i] = list[order[i]].data();
    emit signalBeginUndoMacro(tr("Sort Images by Filename"));
    for (int i = 0; i < n; ++i) {
        if (list[i].data() == target[i])
            continue;
        // The search needs no end test: the places before i already hold their targets, so the
        // wanted image must come later. For c, a, b the swaps are 0 with 1, giving a, c, b, and
        // then 1 with 2.
        int j = i + 1;
        while (list[j].data() != target[i])
            ++j;
        emit signalSwapImages(tr("Swap Images"), list[i], list[j]);
        // Repeats the signalled swap in the local list, so that the next search starts from the
        // current order.
        list.swapItemsAt(i, j);
    }
    emit signalEndUndoMacro();
    refreshCells();
}

void ImagesThumbnailView::openInFinder()
{
    const ZvObjectProjectSPtr project = m_project.toStrongRef();
    if (!project || !m_pressImage || m_pressImage->fileName.isEmpty())
        return;
    showInFinder(this, m_pressImage->expandFilename());
}

void ImagesThumbnailView::thumbnailArrived()
{
    // Works only as a slot connected to an image's signal, as refreshCells() does it; a direct
    // call has no sender and returns.
    const auto *image = qobject_cast<const ZvObjectImage *>(sender());
    const ZvObjectProjectSPtr project = m_project.toStrongRef();
    if (!image || !project)
        return;
    // Done even when the image is not on screen, so that no copy of the old picture stays behind.
    m_scaled.remove(image);
    const int index = project->imageIndexOf(image);
    const QRect rect = cellRectOfIndex(index);
    if (rect.isNull())
        return;
    const int p = pitch();
    // Turns the rectangle back into a place in m_painted, counted line by line.
    const int cell = rect.top() / p * project->columns + rect.left() / p;
    // The new key is noted along with the repaint below; otherwise the next refreshCells() would
    // see a difference and paint the cell again. The image test guards against a snapshot that is
    // older than the grid.
    if (cell < m_painted.size() && m_painted[cell].image == image)
        m_painted[cell].thumbnailKey = image->thumbnailImage().cacheKey();
    update(rect);
}

// ---- painting ------------------------------------------------------------------------------

ImagesThumbnailView::CellState ImagesThumbnailView::cellState(const ZvObjectProject &project, int column, int line,
                                                              int selectedCount) const
{
    // Holds what the look of a cell depends on. Something new that paintEvent() draws has to be
    // added here too, or a change of it would not cause a repaint.
    CellState state;
    const ZvObjectImageSPtr image = cellImage(project, column, line);
    if (!image)
        return state;
    state.image = image.data();
    // The current image is framed only while fewer than two are selected; paintEvent() repeats
    // this rule and must stay in step with it.
    state.framed = image->selected || (selectedCount < 2 && project.isCurrentImage(image));
    state.empty = image->isEmpty();
    // An empty image has no file to look for, so it never counts as missing.
    state.missing = !state.empty && isMissing(*image);
    if (!state.empty)
        state.thumbnailKey = image->thumbnailImage().cacheKey();
    return state;
}

bool ImagesThumbnailView::isMissing(const ZvObjectImage &image) const
{
    // A cell with a picture shows it; one without asks whether its file is there at all.
    if (!image.thumbnailImage().isNull())
        return false;
    const QString file = image.expandFilename();
    // The answer is kept by file name, as this runs for cells on refresh and on painting, and
    // asking the disk each time would be slow. It holds until forgetFileChecks(), even if the file
    // comes or goes meanwhile.
    const auto known = m_missing.constFind(file);
    if (known != m_missing.constEnd())
        return known.value();
    // A folder of that name counts as missing, and so does a file without read permission.
    const QFileInfo info(file);
    const bool missing = !info.isFile() || !info.isReadable();
    m_missing.insert(file, missing);
    return missing;
}

void ImagesThumbnailView::forgetFileChecks()
{
    m_missing.clear();
    // No grid has -1 columns, so the next refreshCells() takes the layout as changed and repaints
    // everything. Nothing is painted from here.
    m_paintedColumns = -1;
}

void ImagesThumbnailView::repaintAll()
{
    m_paintedColumns = -1;
    refreshCells();
}

void ImagesThumbnailView::refreshCells()
{
    const ZvObjectProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return;
    const int columns = project->columns;
    const int lines = lineCount(*project);
    // Counted once for the whole pass, since cellState() needs it for each cell.
    const int selectedCount = int(project->selectedImages().size());
    const bool layoutChanged =
        columns != m_paintedColumns || lines != m_paintedLines || m_painted.size() != columns * lines;
    if (layoutChanged) {
        m_paintedColumns = columns;
        m_paintedLines = lines;
        // Resizes the snapshot and resets its cells to the default state, so the images found
        // below count as new and get connected.
        m_painted.fill(CellState(), columns * lines);
    }
    for (int l = 0; l < lines; ++l) {
        for (int c = 0; c < columns; ++c) {
            const CellState now = cellState(*project, c, l, selectedCount);
            CellState &was = m_painted[l * columns + c];
            // An image may leave a cell and return, and the unique connection keeps its signal
            // from arriving twice. Images that left stay connected; for them thumbnailArrived()
            // finds no cell on screen.
            if (now.image && now.image != was.image)
                connect(now.image, &ZvObjectImage::newThumbnail, this, &ImagesThumbnailView::thumbnailArrived,
                        Qt::UniqueConnection);
            // With a changed layout the single updates are pointless, as the whole widget is
            // updated after the loop.
            if (!layoutChanged && now != was)
                update(cellRect(c, l));
            was = now;
        }
    }
    if (layoutChanged)
        update();
}

const QPixmap &ImagesThumbnailView::scaledThumbnail(const ZvObjectImage *image, const QImage &thumbnail,
                                                    int projectThumbnailSize)
{
    // All copies belong to one size, so a new size empties the cache.
    if (m_scaledSize != m_thumbnailSize) {
        m_scaled.clear();
        m_scaledSize = m_thumbnailSize;
    }
    Scaled &entry = m_scaled[image];
    // The key changes with the picture's content. It also catches an entry left by an earlier
    // image at the same address.
    if (entry.sourceKey != thumbnail.cacheKey() || entry.pixmap.isNull()) {
        const int t = qMax(projectThumbnailSize, 1);
        // Scales by the project's thumbnail size, so smaller pictures stay smaller. For size 120
        // and project size 200, a 200 x 133 thumbnail gives w = 120, h = 79 and dy = 20; the copy
        // becomes 120 x 80 with 20 pixels above and below. The lower limit of 1 keeps very thin
        // pictures from vanishing.
        const int w = m_thumbnailSize * thumbnail.width() / t;
        const int h = m_thumbnailSize * thumbnail.height() / t;
        const int dx = (m_thumbnailSize - w) / 2;
        const int dy = (m_thumbnailSize - h) / 2;
        const QSize size(qMax(m_thumbnailSize - 2 * dx, 1), qMax(m_thumbnailSize - 2 * dy, 1));
        entry.sourceKey = thumbnail.cacheKey();
        entry.pixmap = QPixmap::fromImage(thumbnail.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    // The reference points into the cache and must be used before the next call, which may empty
    // or change it.
    return entry.pixmap;
}

void ImagesThumbnailView::paintEvent(QPaintEvent *event)
{
    const ZvObjectProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return;
    const int p = pitch();
    const int m = m_margin;
    const int t = m_thumbnailSize;
    const int columns = project->columns;
    const int lines = lineCount(*project);
    const int selectedCount = int(project->selectedImages().size());
    const QRect bounds = event->rect();
    // Limits the loops to the cells that touch the exposed area, so the cost depends on what is
    // visible and not on the size of the grid.
    const int c0 = qMax(bounds.left() / p, 0);
    const int c1 = qMin(bounds.right() / p, columns - 1);
    const int l0 = qMax(bounds.top() / p, 0);
    const int l1 = qMin(bounds.bottom() / p, lines - 1);
    const QRegion region = event->region();

    // Scaled copies of images that left the grid are dropped now and then.
    if (m_scaled.size() > 2 * columns * lines + 64)
        m_scaled.clear();

    QPainter painter(this);
    // The widget promises to paint every pixel, so the background has to be filled here. Qt clips
    // to the exposed region, so cells outside it keep their picture.
    painter.fillRect(bounds, palette().color(QPalette::Window));
    for (int l = l0; l <= l1; ++l) {
        for (int c = c0; c <= c1; ++c) {
            // Two exposed cells far apart have a large common rectangle; the cells between them
            // are skipped here.
            if (!region.intersects(cellRect(c, l)))
                continue;
            const ZvObjectImageSPtr image = cellImage(*project, c, l);
            const int x = c * p;
            const int y = l * p;
            const bool framed = image && (image->selected || (selectedCount < 2 && project->isCurrentImage(image)));
            painter.setPen(framed ? QPen(selectedGreen, 3) : QPen(frameGrey, 1));
            if (!image || image->isEmpty()) {
                painter.setBrush(QBrush(frameGrey, Qt::BDiagPattern));
                painter.drawRect(QRect(QPoint(x + m - 1, y + m - 1), QPoint(x + m + t - 1, y + m + t - 1)));
            } else {
                const QImage thumbnail = image->thumbnailImage();
                // While the size is still changing, the thumbnail is stretched directly into its
                // place. Making smooth copies for each slider step would be wasted, as the next
                // step discards them.
                if (!thumbnail.isNull() && m_sizeSettled.isActive()) {
                    const int ts = qMax(project->thumbnailSize, 1);
                    const int dx = (t - t * thumbnail.width() / ts) / 2;
                    const int dy = (t - t * thumbnail.height() / ts) / 2;
                    painter.drawImage(QRect(x + m + dx, y + m + dy, t - 2 * dx, t - 2 * dy), thumbnail);
                } else if (!thumbnail.isNull()) {
                    const QPixmap &scaled = scaledThumbnail(image.data(), thumbnail, project->thumbnailSize);
                    const int dx = (t - scaled.width()) / 2;
                    const int dy = (t - scaled.height()) / 2;
                    painter.drawPixmap(x + m + dx, y + m + dy, scaled);
                }
                // A hatched cell may have left its brush set, which would fill this frame and
                // cover the picture.
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(QRect(QPoint(x + m - 1, y + m - 1), QPoint(x + m + t, y + m + t)));
                if (isMissing(*image)) {
                    // Its picture cannot be found: crossed out in red, whatever thumbnail there was.
                    painter.save();
                    painter.setPen(QPen(missingRed, framed ? 3 : 2));
                    const QRect square(QPoint(x + m, y + m), QPoint(x + m + t - 1, y + m + t - 1));
                    painter.drawRect(square);
                    painter.drawLine(square.topLeft(), square.bottomRight());
                    painter.drawLine(square.topRight(), square.bottomLeft());
                    painter.restore();
                }
            }
            // The drop marker is a glow that fades from the left or right edge to the middle of
            // the cell, on the side where the dragged images would go in.
            if (image && image == m_hoverImage && m_dragOver) {
                const QColor glow(18, 107, 255, 60);
                const QColor clear(18, 107, 255, 0);
                const int h = p / 2;
                if (m_frontHalf) {
                    QLinearGradient gradient(x, 0, x + h, 0);
                    gradient.setColorAt(0, glow);
                    gradient.setColorAt(1, clear);
                    painter.fillRect(QRect(QPoint(x, y), QPoint(x + h - 1, y + p - 2)), gradient);
                } else {
                    QLinearGradient gradient(x + h, 0, x + p, 0);
                    gradient.setColorAt(0, clear);
                    gradient.setColorAt(1, glow);
                    painter.fillRect(QRect(QPoint(x, y), QPoint(x + p - 2, y + p - 2)), gradient);
                }
            }
        }
    }
}

// ---- mouse ---------------------------------------------------------------------------------

void ImagesThumbnailView::mousePressEvent(QMouseEvent *event)
{
    const ZvObjectProjectSPtr project = m_project.toStrongRef();
    if (!project || event->button() == Qt::RightButton)
        return;
    const QPoint pos = event->position().toPoint();
    const ZvObjectImageSPtr image = imageForPos(pos.x(), pos.y(), false);
    if (image) {
        m_pressed = true;
        // With Shift or Ctrl the selection waits for the release. m_pressImage stays as it was,
        // because a Shift release uses it as the start of the range.
        if (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) {
            event->ignore();
        } else {
            m_pressImage = image;
            // Pressing a selected image keeps the others selected, so that the group can be
            // dragged together.
            if (!image->selected)
                project->setImagesSelected(false);
            image->selected = true;
        }
    } else {
        // The ignored press goes on to the scroll area, which starts a rubber band.
        event->ignore();
    }
    refreshCells();
}

void ImagesThumbnailView::mouseMoveEvent(QMouseEvent *event)
{
    const ZvObjectProjectSPtr project = m_project.toStrongRef();
    if (!project || project->inputType() != InputTypeImages)
        return;
    if (!m_pressed) {
        // Without a press on a thumbnail the move belongs to the scroll area and its band.
        event->ignore();
        return;
    }
    const QPoint pos = event->position().toPoint();
    const ZvObjectImageSPtr before = m_hoverImage;
    const bool wasOver = m_dragOver;
    const bool wasFront = m_frontHalf;
    m_hoverImage = imageForPos(pos.x(), pos.y(), false);
    // Over the image where the press began it is still a click. Over a gap the hover image is null
    // and the drag goes on, but a release there moves nothing.
    if (m_hoverImage == m_pressImage) {
        m_dragOver = false;
    } else {
        m_dragOver = true;
        setCursor(Qt::ClosedHandCursor);
        m_frontHalf = mouseOverFrontHalfOfImage(pos.x(), pos.y());
    }
    // Only the cells whose drop marker appears or goes are repainted.
    if (before != m_hoverImage || wasOver != m_dragOver || wasFront != m_frontHalf) {
        // Two cells at most: the one that loses the marker and the one that gets it.
        for (const ZvObjectImageSPtr &image : { before, m_hoverImage }) {
            if (image)
                update(cellRectOfIndex(project->imageIndexOf(image)));
        }
    }
}

void ImagesThumbnailView::mouseReleaseEvent(QMouseEvent *event)
{
    const ZvObjectProjectSPtr project = m_project.toStrongRef();
    if (!project || event->button() == Qt::RightButton)
        return;
    const QPoint pos = event->position().toPoint();
    // Taken before the selection is cleared below, as the move needs the images that were selected
    // during the drag.
    const ZvObjectImages selection = project->selectedImages();
    const bool control = event->modifiers() & Qt::ControlModifier;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const ZvObjectImageSPtr target = imageForPos(pos.x(), pos.y(), false);
    const int columns = project->columns;

    if (shift && m_pressImage) {
        // A range needs two images in the grid; without them the release changes nothing.
        const int from = project->imageIndexOf(m_pressImage);
        const int to = project->imageIndexOf(target);
        if (from >= 0 && to >= 0) {
            if (!control && m_selRect.isNull())
                project->setImagesSelected(false);
            // Follows the index order in either direction, so a range may run over the ends of
            // rows and states.
            for (int i = qMin(from, to); i <= qMax(from, to); ++i)
                project->images[i]->selected = true;
        }
    } else {
        // A release that ends a rubber band must not clear what the band has just selected, and
        // with Ctrl the selection is kept as well.
        if (!control && m_selRect.isNull())
            project->setImagesSelected(false);
        if (m_dragOver) {
            if (target && !target->selected) {
                const int t = project->imageIndexOf(target);
                // The front half aims at the target's own index, the back half at the one after
                // it. The index drops by one if the pressed image stood before it in the same row:
                // from 2 onto the back half of 5 gives 6 and then 5, while from 7 onto the same
                // half it stays 6.
                int d = mouseOverFrontHalfOfImage(pos.x(), pos.y()) ? t : t + 1;
                const int s = project->imageIndexOf(m_pressImage);
                const int rows = project->rows;
                if (s < d && (s / columns) % rows == (t / columns) % rows)
                    --d;
                emit signalMoveImages(tr("Rearrange Input Images"), selection, d);
            }
        } else if (target && m_selRect.isNull()) {
            // A plain click has just cleared the selection, so the toggle leaves the target
            // selected; with Ctrl it switches this one image on or off.
            target->selected = !target->selected;
            // Split into column, row and state in the same order as in cellRectOfIndex(); an image
            // that is no longer in the project has a negative index and is not announced.
            const int i = project->imageIndexOf(target);
            if (i >= 0)
                emit signalSetCurrentView(i % columns, (i / columns) % project->rows,
                                          (i / (columns * project->rows)) % project->states);
        }
    }

    // Kept past the reset below, so that the cell with the marker can be repainted without it.
    const ZvObjectImageSPtr hover = m_hoverImage;
    // Passed on so that the scroll area can end its band and clear the selection rectangle.
    event->ignore();
    m_pressed = false;
    m_dragOver = false;
    m_hoverImage.reset();
    unsetCursor();
    if (hover)
        update(cellRectOfIndex(project->imageIndexOf(hover)));
    refreshCells();
}

bool ImagesThumbnailView::event(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    const ZvObjectProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return QWidget::event(event);
    auto *help = static_cast<QHelpEvent *>(event);
    const ZvObjectImageSPtr image = imageForPos(help->pos().x(), help->pos().y(), false);
    if (!image)
        return QWidget::event(event);
    QString text;
    // Empty images get no file lines, only their place in the grid.
    if (!image->isEmpty() && isMissing(*image)) {
        text = tr("File: %1\nThe file cannot be found or read.").arg(image->fileName) + QLatin1Char('\n');
    } else if (!image->isEmpty()) {
        const QSize size = image->recordedSize();
        text =
            tr("File: %1\nSize: %2 x %3").arg(image->fileName).arg(size.width()).arg(size.height()) + QLatin1Char('\n');
    }
    const int i = project->imageIndexOf(image);
    if (i >= 0) {
        const int c = project->columns;
        const int r = project->rows;
        // Columns and rows are shown from 1, states from 0 as in the dock's selector: index 100
        // with 36 columns, 2 rows and 3 states reads Column 29, Row 1, State 1.
        text +=
            tr("Column %1, Row %2, State %3").arg(i % c + 1).arg((i / c) % r + 1).arg((i / (c * r)) % project->states);
    }
    if (!image->isEmpty())
        text += QLatin1Char('\n') + tr("Double-click to show in viewer!");
    QToolTip::showText(help->globalPos(), text, this);
    return true;
}
