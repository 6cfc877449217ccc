/*
 * Shows the toolbox's components, icons and Lottie animations as grids of tiles that scroll by
 * whole rows. A change of filter, category, size or scroll position ends in layoutThumbnails(),
 * which filters the records and lets placeTiles() move the sheet, show the tiles of the visible
 * rows and update the scroll bar. Components and Lotties get a tile per record at once; icons get
 * tiles only as they come into view, and share them. Pictures arrive from a queue under a key that
 * leads back to the tile. Inserting, deleting and activating are signalled to the toolbox.
 */
#include "skineditor/toolboxdialog/itemsthumbnailview.h"

#include "commonwidgets/zvmodalseam.h"
#include "skin/model/skinmodel2.h"
#include "skin/skinelement.h"
#include "skineditor/toolboxdialog/comptoolboxthumbnail.h"
#include "system/zvgeneralsettings.h"
#include "system/zvsystemtools.h"
#include "toolbox/package/componentpicturequeue.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QSet>

#include <cmath>

namespace {

bool darkTheme() { return zvGeneralSetting(QStringLiteral("darktheme"), true).toBool(); }

// Marks the tiles with one read of the theme; tiles whose state stays are left alone.
template <typename Tile, typename Record>
void markActive(const QList<Tile *> &tiles, Record *active, Record *Tile::*field)
{
    const bool dark = darkTheme();
    for (Tile *tile : tiles) {
        const bool now = tile->*field == active;
        // The active tile is set again even if it was active already, so it gets the current
        // theme; only tiles that stay inactive are skipped.
        if (now != tile->isActive || now)
            tile->setIsActive(now, dark);
    }
}

QString localPath(const QUrl &url) { return resolveMacFileUrl(url).toLocalFile(); }

template <typename Tile> void deleteTiles(QList<Tile *> &tiles)
{
    qDeleteAll(tiles);
    tiles.clear();
}

// The first shown tile whose area holds pos (in the viewport): strictly right of its left edge and
// below its top, not past its right edge, and above its bottom less bottomBand pixels.
template <typename Tile> Tile *tileAt(const QList<Tile *> &filtered, QPoint pos, int bottomBand)
{
    for (Tile *tile : filtered) {
        if (!tile->isVisible())
            continue;
        // A tile's geometry is relative to its parent, which moves as the view scrolls; adding the
        // parent's position gives viewport coordinates like those of pos.
        const QRect g = tile->geometry().translated(tile->parentWidget()->pos());
        // For a tile at y 0 that is 90 high, a band of 19 leaves y 1 to 70 as a hit; without a
        // band it is 1 to 90.
        const bool below = bottomBand > 0 ? pos.y() < g.y() + g.height() - bottomBand : pos.y() <= g.y() + g.height();
        if (pos.x() > g.x() && pos.x() <= g.x() + g.width() && pos.y() > g.y() && below)
            return tile;
    }
    return nullptr;
}

} // namespace

ItemsThumbnailView::ItemsThumbnailView(QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_sheet(new QWidget(viewport()))
{
    // Opaque, so a scroll copies the shown pixels and paints only the rows that come in.
    m_sheet->setAutoFillBackground(true);
    // The bar repaints at every step: opaque, it does not repaint the frames behind it too.
    verticalScrollBar()->setAutoFillBackground(true);
}

ItemsThumbnailView::~ItemsThumbnailView()
{
    // A tile still registered may be destroyed after the members of this class, when QWidget
    // deletes its children; it must not find a view to call by then.
    for (CompToolboxThumbnail *tile : qAsConst(m_tiles))
        tile->view = nullptr;
}

// The cast drops the fraction: at 4:3 a width of 130 gives a height of 97. The minimum width
// leaves room for one full column beside the scroll bar. The overrides call this first, then
// resize their tiles and lay out.
void ItemsThumbnailView::setCellSize(int width)
{
    cellWidth = width;
    cellHeight = int(float(width) / aspectRatio);
    setMinimumWidth(width + verticalScrollBar()->sizeHint().width());
}

void ItemsThumbnailView::setPickGraphicMode(bool on, ZvSkinEditorWindowBase::PickGraphicType type)
{
    pickGraphicMode = on;
    pickGraphicType = type;
}

void ItemsThumbnailView::setFilterString(QString filter)
{
    filterString = filter;
    layoutThumbnails();
}

void ItemsThumbnailView::setFilterTags(QList<QString> tags)
{
    filterTags = tags;
    layoutThumbnails();
}

void ItemsThumbnailView::setActiveCategories(QList<QString> categories)
{
    activeCategories = categories;
    layoutThumbnails();
}

// Read only when a drag enters, so no layout is needed.
void ItemsThumbnailView::setBuiltInCategories(QList<QString> categories) { builtInCategories = categories; }

void ItemsThumbnailView::scrollBarChanged(int value)
{
    // updateScrollbar() can push the value below 0 when all rows fit; such a change needs no
    // layout.
    if (value >= 0)
        layoutThumbnails();
}

// The bar counts rows, not pixels: 10 tiles in 4 columns make 3 rows, and with 2 of them visible
// the maximum is 1. The column count must be at least 1, which columnCount() ensures.
void ItemsThumbnailView::updateScrollbar(int count, int visibleRows, int columns, int rowPitch)
{
    const int rows = int(std::ceil(float(count) / float(columns)));
    QScrollBar *bar = verticalScrollBar();
    bar->setMinimum(0);
    // When more rows fit than exist this is negative and Qt lowers the minimum with it, so the
    // value turns negative too; firstRow() clamps it. A maximum below the current value moves the
    // bar, and if the new value is 0 or more, scrollBarChanged() lays out again from within this
    // call.
    bar->setMaximum(rows - visibleRows);
    bar->setPageStep(visibleRows);
    bar->setSingleStep(1);
    // Showing or hiding the bar changes the width left for columns, and the resize that follows
    // brings another layout.
    setVerticalScrollBarPolicy(rows * rowPitch > height() ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

// A view 500 wide with a bar of 16 has 484 left, which is 4 columns of 120. The result is at least
// 1 even if a cell is wider than the view, since callers divide by it.
int ItemsThumbnailView::columnCount() const
{
    const QScrollBar *bar = verticalScrollBar();
    const int s = bar->isVisible() ? bar->sizeHint().width() : 0;
    return qMax(1, (width() - s) / qMax(1, cellWidth));
}

// Whole rows only: a height of 400 at a pitch of 120 gives 3. The result is 0 when not even one
// row fits.
int ItemsThumbnailView::visibleRowCount(int rowPitch) const { return height() / qMax(1, rowPitch); }

int ItemsThumbnailView::firstRow() const { return qMax(0, verticalScrollBar()->value()); }

// The shown tiles as filtered indexes, end excluded. With 10 tiles, 4 columns, 2 visible rows and
// row 1 on top, the range is 4 to 10, the end being cut from 12. If the list has become shorter
// than the scroll position, the start is cut to the count and the range is empty. When no whole
// row fits, everything from the start on counts as shown.
QPair<int, int> ItemsThumbnailView::shownRange(int filteredCount, int rowPitch) const
{
    const int columns = columnCount();
    const int visibleRows = visibleRowCount(rowPitch);
    const int start = qMin(firstRow() * columns, filteredCount);
    const int end = visibleRows > 0 ? qMin(filteredCount, start + visibleRows * columns) : filteredCount;
    return { start, end };
}

template <typename Tile>
void ItemsThumbnailView::placeTiles(const QList<Tile *> &all, const QList<Tile *> &filtered, int rowPitch)
{
    placeTiles(
        all, int(filtered.size()), [&filtered](int i) { return filtered.at(i); }, rowPitch);
}

// Lays out one grid. tileFor is called once per shown index and may create tiles or give them
// another record, so "all" refers to the live list and is walked only after that loop. Tiles sit
// at their place in the whole grid, and scrolling moves the sheet that carries them, so a tile
// that stays in view keeps its geometry.
template <typename Tile, typename TileFor>
void ItemsThumbnailView::placeTiles(const QList<Tile *> &all, int filteredCount, TileFor tileFor, int rowPitch)
{
    const int columns = columnCount();
    const int visibleRows = visibleRowCount(rowPitch);
    const int first = firstRow();
    const auto [start, end] = shownRange(filteredCount, rowPitch);
    // Rounded up in integers: (10 + 4 - 1) / 4 = 3.
    const int rows = (filteredCount + columns - 1) / columns;
    // With row 2 on top and a pitch of 120, the sheet starts at y -240. The extra viewport height
    // lets the sheet fill the view even below the last row.
    const QRect sheet(0, -first * rowPitch, viewport()->width(), rows * rowPitch + viewport()->height());
    if (m_sheet->geometry() != sheet)
        m_sheet->setGeometry(sheet);
    // Only the tiles of the shown rows are visible; the others stay hidden and are never painted.
    QSet<Tile *> shown;
    QList<Tile *> placed;
    for (int i = start; i < end; ++i) {
        Tile *tile = tileFor(i);
        // Index 9 in 4 columns of 120 falls in column 1, row 2: x 120 and, at a pitch of 120, y
        // 240.
        const QRect cell((i % columns) * cellWidth, (i / columns) * rowPitch, cellWidth, cellHeight);
        if (tile->geometry() != cell)
            tile->setGeometry(cell);
        shown.insert(tile);
        placed.append(tile);
    }
    for (Tile *tile : all) {
        // isHidden() tells about the tile itself. isVisible() is false for every tile while the
        // view is on a hidden tab, and stale tiles would then come up together with the view.
        if (!shown.contains(tile) && !tile->isHidden())
            tile->hide();
    }
    for (Tile *tile : placed)
        tile->show();
    // Comes last because changing the bar can run a nested layout, which must find this one
    // finished and have the final word.
    updateScrollbar(filteredCount, visibleRows, columns, rowPitch);
}

void ItemsThumbnailView::keyPressEvent(QKeyEvent *event)
{
    // Left and Right move the toolbox's active component.
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
        // An ignored key goes on to the parent widget; the base class would use it to scroll
        // sideways.
        event->ignore();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void ItemsThumbnailView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    layoutThumbnails();
}

// A drag is taken only while exactly one category is active, that category is not built in, and
// the suffix of the first file suits the view. dropEvent() then passes on all the dropped files.
void ItemsThumbnailView::dragEnterEvent(QDragEnterEvent *event)
{
    if (activeCategories.size() != 1 || builtInCategories.contains(activeCategories.first()) ||
        !event->mimeData()->hasUrls() || event->mimeData()->urls().isEmpty()) {
        event->ignore();
        return;
    }
    // Indexed by itemType, which setUpView() sets: 0 for components, 1 for icons, 2 for Lotties.
    static const QStringList suffixes[] = { { QStringLiteral("zvskc") },
                                            { QStringLiteral("svg"), QStringLiteral("png"), QStringLiteral("jpg"),
                                              QStringLiteral("jpeg"), QStringLiteral("gif") },
                                            { QStringLiteral("json") } };
    const QString path = localPath(event->mimeData()->urls().first());
    const QString suffix = path.section(QLatin1Char('.'), -1).toLower();
    // Without a dot, section() returns the whole path rather than an empty suffix, hence the
    // separate test. "Clock.PNG" gives "png".
    if (path.contains(QLatin1Char('.')) && itemType >= 0 && itemType <= 2 && suffixes[itemType].contains(suffix))
        event->acceptProposedAction();
    else
        event->ignore();
}

void ItemsThumbnailView::dropEvent(QDropEvent *event)
{
    if (!event->mimeData()->hasUrls())
        return;
    QList<QString> files;
    for (const QUrl &url : event->mimeData()->urls())
        files.append(localPath(url));
    event->acceptProposedAction();
    emit addWidgets(files);
}

// The view holds the document weakly; once the document is gone there is no active element, and
// the menus leave out the child entry.
SkinElementSPtr ItemsThumbnailView::activeElement() const
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    return document ? document->activeElement : SkinElementSPtr();
}

void ItemsThumbnailView::setPictureQueue(ComponentPictureQueue *queue)
{
    if (m_queue == queue)
        return;
    // Disconnected first, so pictures the old queue still delivers do not reach this view.
    if (m_queue)
        disconnect(m_queue, nullptr, this, nullptr);
    m_queue = queue;
    connect(queue, &ComponentPictureQueue::pictureReady, this, &ItemsThumbnailView::pictureReady);
}

// A view that was given no queue makes its own on first use, as its child.
ComponentPictureQueue *ItemsThumbnailView::pictureQueue()
{
    if (!m_queue)
        setPictureQueue(new ComponentPictureQueue(this));
    return m_queue;
}

// The two low bits of a picture key hold the picture number and the rest identifies the tile: key
// 42 is picture 2 of tile 10. Tiles are stored under the upper part, which must be the same for
// all pictures of one tile.
void ItemsThumbnailView::registerTile(CompToolboxThumbnail *tile) { m_tiles.insert(tile->pictureKey(0) >> 2, tile); }

void ItemsThumbnailView::unregisterTile(CompToolboxThumbnail *tile)
{
    m_tiles.remove(tile->pictureKey(0) >> 2);
    if (m_queue) {
        // Pictures 0 to 2 are all withdrawn, whether or not they were requested.
        for (int picture = 0; picture < 3; ++picture)
            m_queue->forget(tile->pictureKey(picture));
    }
}

void ItemsThumbnailView::pictureReady(quint64 key, const QImage &image)
{
    // A picture whose tile has been unregistered in the meantime finds no entry and is dropped.
    if (CompToolboxThumbnail *tile = m_tiles.value(key >> 2))
        tile->pictureArrived(int(key & 3), image);
}

namespace {

// What the three views set up alike.
void setUpView(ItemsThumbnailView *view, QSharedPointer<SkinModel2> model, int itemType, float aspectRatio)
{
    view->model = model;
    view->itemType = itemType;
    view->aspectRatio = aspectRatio;
    // Set directly and not through setCellSize(), so no layout runs during construction.
    view->cellWidth = 120;
    view->cellHeight = int(120.0f / aspectRatio);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Makes Qt emit customContextMenuRequested, which the constructors connect to
    // showContextMenu(). A scroll area reports the position in viewport coordinates, as tileAt()
    // expects.
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    view->setAcceptDrops(true);
    const bool dark = zvGeneralSetting(QStringLiteral("darktheme"), true).toBool();
    view->viewport()->setBackgroundRole(dark ? QPalette::Base : QPalette::Dark);
    view->viewport()->setAutoFillBackground(true);
}

} // namespace

// --- components ---

WidgetsThumbnailView::WidgetsThumbnailView(QWidget *parent, QSharedPointer<SkinModel2> document)
    : ItemsThumbnailView(parent)
{
    setUpView(this, document, 0, 4.0f / 3.0f);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &ItemsThumbnailView::scrollBarChanged);
    connect(this, &QWidget::customContextMenuRequested, this, &WidgetsThumbnailView::showContextMenu);
}

// The tiles go while the base class and its registry of tiles still exist.
WidgetsThumbnailView::~WidgetsThumbnailView() { clearWidgetsList(); }

void WidgetsThumbnailView::setCellSize(int width)
{
    // Must run first: it sets the cellWidth and cellHeight that the tiles take below.
    ItemsThumbnailView::setCellSize(width);
    for (WidgetThumbnail *tile : qAsConst(thumbnails))
        tile->setCellSize(QSize(cellWidth, cellHeight));
    layoutThumbnails();
}

void WidgetsThumbnailView::clearWidgetsList() { deleteTiles(thumbnails); }

// Makes one tile per record. Each tile keeps a pointer to its record, which filtering reads at
// every layout, so the records must live until the list is replaced or cleared. A null list only
// clears.
void WidgetsThumbnailView::setWidgetList(QList<SkinWidget *> *list)
{
    clearWidgetsList();
    if (!list)
        return;
    const bool dark = darkTheme();
    for (SkinWidget *record : *list) {
        auto *tile = new WidgetThumbnail(record, this, dark);
        tile->setCellSize(QSize(cellWidth, cellHeight));
        if (record == activeWidget)
            tile->setIsActive(true, dark);
        registerTile(tile);
        connect(tile, &WidgetThumbnail::activeWidgetChanged, this, &WidgetsThumbnailView::emitActiveWidgetChanged);
        connect(tile, &WidgetThumbnail::insertWidgetIntoSkin, this, &WidgetsThumbnailView::emitInsertWidgetIntoSkin);
        thumbnails.append(tile);
    }
    layoutThumbnails();
}

// A tile passes if its category is active, its component has every filter tag, and the filter text
// occurs in one of four fields, ignoring case. Empty tags and text let everything through, but
// without an active category nothing passes. The order of the list is kept, as placing and
// stepping both count along it.
QList<WidgetThumbnail *> WidgetsThumbnailView::getFilteredWidgets() const
{
    QList<WidgetThumbnail *> out;
    for (WidgetThumbnail *tile : thumbnails) {
        const SkinWidget *w = tile->widget;
        if (!activeCategories.contains(w->category))
            continue;
        bool tagged = true;
        for (const QString &tag : filterTags)
            tagged = tagged && w->tags.contains(tag);
        if (!tagged)
            continue;
        if (!filterString.isEmpty()) {
            const auto has = [this](const QString &text) { return text.contains(filterString, Qt::CaseInsensitive); };
            if (!has(w->title) && !has(w->author) && !has(w->copyright) && !has(w->description))
                continue;
        }
        out.append(tile);
    }
    return out;
}

void WidgetsThumbnailView::setActiveWidget(SkinWidget *widget)
{
    activeWidget = widget;
    markActive(thumbnails, widget, &WidgetThumbnail::widget);
}

// Steps through the filtered tiles and wraps round: of 5 tiles, 4 + 1 leads to 0 and 0 - 1 to 4. A
// larger step past an end also lands on the first or last tile, without counting on. Nothing
// happens if the active component is filtered out.
void WidgetsThumbnailView::advanceActiveWidget(int step)
{
    const QList<WidgetThumbnail *> filtered = getFilteredWidgets();
    int i = -1;
    for (int n = 0; n < filtered.size(); ++n) {
        if (filtered.at(n)->widget == activeWidget) {
            i = n;
            break;
        }
    }
    if (i < 0)
        return;
    filtered.at(i)->setIsActive(false);
    int next = i + step;
    if (next >= filtered.size())
        next = 0;
    else if (next < 0)
        next = filtered.size() - 1;
    // The view's own state is changed before the signal, so a receiver already finds the new
    // component active.
    activeWidget = filtered.at(next)->widget;
    filtered.at(next)->setIsActive(true);
    emit activeWidgetChanged(activeWidget);
    scrollWidgetIntoView(activeWidget);
}

// Moves the bar only as far as needed. For tile 9 in 4 columns with 2 visible rows from row 0, 9
// >= 8 takes one step down, and 9 < 12 ends the loop. A component that is filtered out does not
// move it.
void WidgetsThumbnailView::scrollWidgetIntoView(SkinWidget *widget)
{
    const QList<WidgetThumbnail *> filtered = getFilteredWidgets();
    int i = -1;
    for (int n = 0; n < filtered.size(); ++n) {
        if (filtered.at(n)->widget == widget) {
            i = n;
            break;
        }
    }
    if (i < 0)
        return;
    const int columns = columnCount();
    const int visibleRows = visibleRowCount(rowPitch());
    int first = firstRow();
    QScrollBar *bar = verticalScrollBar();
    // Blocked so that the single steps do not each run a layout; the call at the end does one for
    // all of them.
    const QSignalBlocker blocker(bar);
    while (i < first * columns) {
        bar->setValue(bar->value() - 1);
        --first;
    }
    while (i >= (first + visibleRows) * columns && visibleRows > 0) {
        const int before = bar->value();
        bar->setValue(before + 1);
        if (bar->value() == before)
            break; // the range ends here
        ++first;
    }
    layoutThumbnails();
}

void WidgetsThumbnailView::layoutThumbnails() { placeTiles(thumbnails, getFilteredWidgets(), rowPitch()); }

void WidgetsThumbnailView::refreshWidget(SkinWidget *widget)
{
    for (WidgetThumbnail *tile : qAsConst(thumbnails)) {
        if (tile->widget == widget)
            tile->refreshPicture();
    }
}

void WidgetsThumbnailView::showContextMenu(QPoint pos)
{
    // The bottom 19 pixels of a component tile do not count as a hit; the other two views have no
    // such band.
    WidgetThumbnail *tile = tileAt(getFilteredWidgets(), pos, 19);
    if (!tile)
        return;
    SkinWidget *record = tile->widget;
    const SkinElementSPtr element = activeElement();
    QMenu menu(this);
    const QIcon add(QStringLiteral(":/images/actions/add.png"));
    QAction *addAction = menu.addAction(add, tr("Add Component to Skin"));
    QAction *childAction = element ? menu.addAction(add, tr("Add Component as Child of Active Element")) : nullptr;
    QAction *deleteAction =
        record->readOnly ? nullptr
                         : menu.addAction(QIcon(QStringLiteral(":/images/actions/remove.png")), tr("Delete Component"));
    QAction *chosen = ZvModalSeam::execMenu(&menu, viewport()->mapToGlobal(pos));
    // Has to come before the comparisons: childAction and deleteAction can be null and would equal
    // a null choice.
    if (!chosen)
        return;
    if (chosen == addAction) {
        emit insertWidgetIntoSkin(SkinElementSPtr(), record, 0, 0);
    } else if (chosen == childAction) {
        // Read again because the active element may have changed while the menu was open; the
        // child is inserted at the position of the current one.
        const SkinElementSPtr now = activeElement();
        if (now)
            emit insertWidgetIntoSkin(now, record, int(now->x()), int(now->y()));
    } else if (chosen == deleteAction) {
        emit removeWidget(record);
    }
}

void WidgetsThumbnailView::emitActiveWidgetChanged(SkinWidget *widget) { emit activeWidgetChanged(widget); }

void WidgetsThumbnailView::emitInsertWidgetIntoSkin(SkinWidget *widget)
{
    emit insertWidgetIntoSkin(SkinElementSPtr(), widget, 0, 0);
}

// A press that reaches the view rather than a tile clears the active component.
void WidgetsThumbnailView::mousePressEvent(QMouseEvent *) { emit activeWidgetChanged(nullptr); }

// --- icons ---

IconsThumbnailView::IconsThumbnailView(QWidget *parent, QSharedPointer<SkinModel2> document)
    : ItemsThumbnailView(parent)
{
    setUpView(this, document, 1, 1.0f);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &ItemsThumbnailView::scrollBarChanged);
    connect(this, &QWidget::customContextMenuRequested, this, &IconsThumbnailView::showContextMenu);
}

IconsThumbnailView::~IconsThumbnailView() { clearIconsList(); }

void IconsThumbnailView::setCellSize(int width)
{
    ItemsThumbnailView::setCellSize(width);
    m_pictures.clear(); // made for the old size
    for (IconThumbnail *tile : qAsConst(thumbnails))
        tile->setCellSize(QSize(cellWidth, cellHeight));
    layoutThumbnails();
}

// All four go together: m_made points to the tiles just deleted, and both it and m_pictures are
// keyed by record address, which a later record could reuse.
void IconsThumbnailView::clearIconsList()
{
    deleteTiles(thumbnails);
    m_made.clear();
    m_pictures.clear();
    m_records.clear();
}

void IconsThumbnailView::setIconsList(QList<SkinIcon *> *list)
{
    clearIconsList();
    if (!list)
        return;
    // Only the records are kept here; layoutThumbnails() makes tiles for the icons in view.
    m_records = *list;
    layoutThumbnails();
}

// The tile of an icon about to show: its own, else one whose icon does not show (it keeps the
// pictures of that icon for when it comes back), else a new one.
IconThumbnail *IconsThumbnailView::tileFor(SkinIcon *record, QList<IconThumbnail *> &free, int &theme)
{
    // Such a tile cannot also be in the free list, which holds only tiles whose icon is not to be
    // shown.
    if (IconThumbnail *tile = m_made.value(record))
        return tile;
    // The theme is a settings read: once per layout, and only when a tile changes.
    if (theme < 0)
        theme = darkTheme() ? 1 : 0;
    const bool dark = theme == 1;
    IconThumbnail *tile = nullptr;
    if (!free.isEmpty()) {
        tile = free.takeLast();
        // Must go before the tile changes its icon, or the old icon would later be given a tile
        // that shows another one.
        m_made.remove(tile->icon);
        // Pictures of an older size are left to be made again at this one.
        if (!tile->normalPixmap.isNull() && tile->picturesFitLabel())
            m_pictures.insert(tile->icon, { tile->normalPixmap, tile->overPixmap, tile->activePixmap });
        // Taken out of the store, as the tile holds them from now on. An icon with nothing stored
        // gets null pixmaps.
        const Pictures had = m_pictures.take(record);
        tile->setIcon(record, had.normal, had.over, had.active);
        tile->setIsActive(record == activeIcon, dark);
    } else {
        // Reached only when no tile is free, so the tiles never outnumber the most icons shown by
        // one layout since the list was set.
        tile = new IconThumbnail(record, this, dark);
        tile->setCellSize(QSize(cellWidth, cellHeight));
        tile->hide();
        if (record == activeIcon)
            tile->setIsActive(true, dark);
        registerTile(tile);
        connect(tile, &IconThumbnail::activeIconChanged, this, &IconsThumbnailView::emitActiveIconChanged);
        connect(tile, &IconThumbnail::insertIconIntoSkin, this, &IconsThumbnailView::emitInsertIconIntoSkin);
        thumbnails.append(tile);
    }
    m_made.insert(record, tile);
    return tile;
}

bool IconsThumbnailView::passes(const SkinIcon *icon) const
{
    if (!activeCategories.contains(icon->category))
        return false;
    if (pickGraphicMode) {
        const bool bitmap = icon->fileType == SkinIcon::IconPng || icon->fileType == SkinIcon::IconJpg ||
                            icon->fileType == SkinIcon::IconGif;
        // True means the icon is rejected: PickImage wants a bitmap, PickSvg an SVG, and with any
        // other pick type no icon passes.
        if (pickGraphicType == ZvSkinEditorWindowBase::PickImage ? !bitmap
            : pickGraphicType == ZvSkinEditorWindowBase::PickSvg ? icon->fileType != SkinIcon::IconSvg
                                                                 : true)
            return false;
    }
    return filterString.isEmpty() || icon->filename.contains(filterString, Qt::CaseInsensitive);
}

QList<SkinIcon *> IconsThumbnailView::filteredIconRecords() const
{
    QList<SkinIcon *> out;
    for (SkinIcon *icon : m_records) {
        if (passes(icon))
            out.append(icon);
    }
    return out;
}

// Returns only icons that have a tile. Some of those tiles may be hidden, and tileAt() skips them.
QList<IconThumbnail *> IconsThumbnailView::getFilteredIcons() const
{
    QList<IconThumbnail *> out;
    for (SkinIcon *icon : m_records) {
        IconThumbnail *tile = m_made.value(icon);
        if (tile && passes(icon))
            out.append(tile);
    }
    return out;
}

void IconsThumbnailView::setActiveIcon(SkinIcon *icon)
{
    activeIcon = icon;
    markActive(thumbnails, icon, &IconThumbnail::icon);
}

// passes() depends on the pick mode, so unlike the base class this lays out at once.
void IconsThumbnailView::setPickGraphicMode(bool on, ZvSkinEditorWindowBase::PickGraphicType type)
{
    ItemsThumbnailView::setPickGraphicMode(on, type);
    layoutThumbnails();
}

// Tiles whose icon leaves the shown range are collected as free and reused by tileFor() for the
// icons coming in. With 5 columns and 3 visible rows, a scroll by one row frees 5 tiles for 5 new
// icons and leaves 10 alone. The range must be the one placeTiles() works out, or a tile still in
// use could be given away.
void IconsThumbnailView::layoutThumbnails()
{
    const QList<SkinIcon *> filtered = filteredIconRecords();
    const auto [start, end] = shownRange(int(filtered.size()), cellHeight);
    QSet<SkinIcon *> shown;
    for (int i = start; i < end; ++i)
        shown.insert(filtered.at(i));
    QList<IconThumbnail *> free;
    for (IconThumbnail *tile : qAsConst(thumbnails)) {
        if (!shown.contains(tile->icon))
            free.append(tile);
    }
    // -1 means not read yet; tileFor() turns it into 0 for light or 1 for dark.
    int theme = -1;
    placeTiles(
        thumbnails, int(filtered.size()), [&](int i) { return tileFor(filtered.at(i), free, theme); }, cellHeight);
}

void IconsThumbnailView::showContextMenu(QPoint pos)
{
    // Adding and deleting are not offered while a graphic is being picked.
    if (pickGraphicMode)
        return;
    IconThumbnail *tile = tileAt(getFilteredIcons(), pos, 0);
    if (!tile)
        return;
    SkinIcon *record = tile->icon;
    QMenu menu(this);
    const QIcon add(QStringLiteral(":/images/actions/add.png"));
    QAction *addAction = menu.addAction(add, tr("Add Icon to Skin"));
    QAction *childAction = activeElement() ? menu.addAction(add, tr("Add Icon as Child of Active Element")) : nullptr;
    QAction *deleteAction =
        record->builtIn ? nullptr
                        : menu.addAction(QIcon(QStringLiteral(":/images/actions/remove.png")), tr("Delete Icon"));
    QAction *chosen = ZvModalSeam::execMenu(&menu, viewport()->mapToGlobal(pos));
    // A dismissed menu gives null, which would match a childAction or deleteAction that was not
    // created.
    if (!chosen)
        return;
    if (chosen == addAction) {
        emit insertIconIntoSkin(SkinElementSPtr(), record, 0, 0);
    } else if (chosen == childAction) {
        // The element may be another one by now, or gone, so the one found before the menu is not
        // used.
        const SkinElementSPtr now = activeElement();
        if (now)
            emit insertIconIntoSkin(now, record, int(now->x()), int(now->y()));
    } else if (chosen == deleteAction) {
        emit removeIcon(record);
    }
}

void IconsThumbnailView::emitActiveIconChanged(SkinIcon *icon) { emit activeIconChanged(icon); }

void IconsThumbnailView::emitInsertIconIntoSkin(SkinIcon *icon)
{
    emit insertIconIntoSkin(SkinElementSPtr(), icon, 0, 0);
}

void IconsThumbnailView::mousePressEvent(QMouseEvent *) { emit activeIconChanged(nullptr); }

// --- Lottie animations ---

LottiesThumbnailView::LottiesThumbnailView(QWidget *parent, QSharedPointer<SkinModel2> document)
    : ItemsThumbnailView(parent)
{
    // Type 2 makes dragEnterEvent() accept json files; a ratio of 1 gives square cells.
    setUpView(this, document, 2, 1.0f);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &ItemsThumbnailView::scrollBarChanged);
    connect(this, &QWidget::customContextMenuRequested, this, &LottiesThumbnailView::showContextMenu);
}

LottiesThumbnailView::~LottiesThumbnailView() { clearLottiesList(); }

void LottiesThumbnailView::setCellSize(int width)
{
    ItemsThumbnailView::setCellSize(width);
    for (LottieThumbnail *tile : qAsConst(thumbnails))
        tile->setCellSize(QSize(cellWidth, cellHeight));
    layoutThumbnails();
}

void LottiesThumbnailView::clearLottiesList() { deleteTiles(thumbnails); }

// As with components, each record gets its tile at once, and the records must outlive the tiles.
void LottiesThumbnailView::setLottiesList(QList<SkinLottie *> *list)
{
    clearLottiesList();
    if (!list)
        return;
    const bool dark = darkTheme();
    for (SkinLottie *record : *list) {
        auto *tile = new LottieThumbnail(record, this, dark);
        tile->setCellSize(QSize(cellWidth, cellHeight));
        if (record == activeLottie)
            tile->setIsActive(true, dark);
        registerTile(tile);
        connect(tile, &LottieThumbnail::activeLottieChanged, this, &LottiesThumbnailView::emitActiveLottieChanged);
        connect(tile, &LottieThumbnail::insertLottieIntoSkin, this, &LottiesThumbnailView::emitInsertLottieIntoSkin);
        thumbnails.append(tile);
    }
    layoutThumbnails();
}

// Only the category and the file name decide here; filter tags and the pick type have no effect on
// Lotties.
QList<LottieThumbnail *> LottiesThumbnailView::getFilteredLotties() const
{
    QList<LottieThumbnail *> out;
    for (LottieThumbnail *tile : thumbnails) {
        const SkinLottie *lottie = tile->lottie;
        if (!activeCategories.contains(lottie->category))
            continue;
        if (!filterString.isEmpty() && !lottie->filename.contains(filterString, Qt::CaseInsensitive))
            continue;
        out.append(tile);
    }
    return out;
}

void LottiesThumbnailView::setActiveLottie(SkinLottie *lottie)
{
    activeLottie = lottie;
    markActive(thumbnails, lottie, &LottieThumbnail::lottie);
}

void LottiesThumbnailView::layoutThumbnails() { placeTiles(thumbnails, getFilteredLotties(), cellHeight); }

void LottiesThumbnailView::showContextMenu(QPoint pos)
{
    if (pickGraphicMode)
        return;
    LottieThumbnail *tile = tileAt(getFilteredLotties(), pos, 0);
    if (!tile)
        return;
    SkinLottie *record = tile->lottie;
    QMenu menu(this);
    const QIcon add(QStringLiteral(":/images/actions/add.png"));
    QAction *addAction = menu.addAction(add, tr("Add Lottie to Skin"));
    QAction *childAction = activeElement() ? menu.addAction(add, tr("Add Lottie as Child of Active Element")) : nullptr;
    QAction *deleteAction =
        record->builtIn ? nullptr
                        : menu.addAction(QIcon(QStringLiteral(":/images/actions/remove.png")), tr("Delete Lottie"));
    QAction *chosen = ZvModalSeam::execMenu(&menu, viewport()->mapToGlobal(pos));
    // Checked first for the same reason as in the other menus: a missing action is null as well.
    if (!chosen)
        return;
    if (chosen == addAction) {
        emit insertLottieIntoSkin(SkinElementSPtr(), record, 0, 0);
    } else if (chosen == childAction) {
        const SkinElementSPtr now = activeElement();
        // The child takes the element's own position, with fractions cut off by the cast.
        if (now)
            emit insertLottieIntoSkin(now, record, int(now->x()), int(now->y()));
    } else if (chosen == deleteAction) {
        emit removeLottie(record);
    }
}

void LottiesThumbnailView::emitActiveLottieChanged(SkinLottie *lottie) { emit activeLottieChanged(lottie); }

void LottiesThumbnailView::emitInsertLottieIntoSkin(SkinLottie *lottie)
{
    emit insertLottieIntoSkin(SkinElementSPtr(), lottie, 0, 0);
}

// A null Lottie tells the receiver that none is active any more.
void LottiesThumbnailView::mousePressEvent(QMouseEvent *) { emit activeLottieChanged(nullptr); }
