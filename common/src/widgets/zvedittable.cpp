#include "widgets/zvedittable.h"

#include "commonwidgets/zvmodalseam.h"
#include "imagehelpers/zvimagehelpers.h"
#include "text/zvtexttools.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextDocument>
#include <QToolTip>

#include <algorithm>

namespace {

// Index of each scaled pixmap in m_scaled. A new image needs a slot of its own, because scaled()
// does not check which image a cached entry was made from.
enum ImageSlot { HandleSlot, HandleGhostSlot, DeleteSlot, DeleteGhostSlot, DeleteActiveSlot, AddSlot, AddActiveSlot };

// Loaded once for every table of the process.
struct TableImages
{
    QImage handle, handleGhost, deleteRow, deleteGhost, deleteActive, addRow, addActive;
    TableImages()
    {
        handle = QImage(QStringLiteral(":/images/rowhandle.png"));
        // Converted to a format with an alpha channel, so that the fade can make the copy
        // translucent; the original stays as loaded.
        handleGhost = handle.convertToFormat(QImage::Format_ARGB32);
        fadeImage(handleGhost, 0.5f);
        deleteRow = QImage(QStringLiteral(":/images/deleterow_inactive.png"));
        deleteGhost = deleteRow.convertToFormat(QImage::Format_ARGB32);
        fadeImage(deleteGhost, 0.5f);
        deleteActive = QImage(QStringLiteral(":/images/deleterow_active.png"));
        addRow = QImage(QStringLiteral(":/images/addrow_inactive.png"));
        addActive = QImage(QStringLiteral(":/images/addrow_active.png"));
    }
};

const TableImages &tableImages()
{
    // Built on the first call, which comes from the first table's constructor. The tables then
    // share the pixel data through QImage's implicit sharing.
    static const TableImages images;
    return images;
}

// Width in logical pixels: a pixmap 38 pixels wide at ratio 2 counts as 19. No icon counts as 0.
int iconWidth(const QPixmap *icon) { return icon ? int(icon->width() / icon->devicePixelRatio()) : 0; }

Qt::Alignment horizontal(Qt::Alignment alignment) { return alignment & Qt::AlignHorizontal_Mask; }

// Cell texts come from projects and skins: a tooltip shows them as text, never as markup.
QString plainTooltip(const QString &text)
{
    // QToolTip decides by the look of a text whether it is markup. Text that looks plain passes
    // unchanged; the rest is escaped, so "<b>x</b>" appears with its tags.
    if (!Qt::mightBeRichText(text))
        return text;
    return QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

} // namespace

// The parent doubles as the scroll area to move during a row drag. If it is not a
// QAbstractScrollArea, dragging still works but does not scroll.
ZvEditTable::ZvEditTable(QWidget *parent)
    : QWidget(parent)
    , scrollArea(parent)
    , itemName(tr("Row"))
{
    scrollTimer.setInterval(100);
    connect(&scrollTimer, &QTimer::timeout, this, &ZvEditTable::scrollParent);
    const TableImages &images = tableImages();
    rowHandleImage = images.handle;
    rowHandleGhostImage = images.handleGhost;
    deleteRowImage = images.deleteRow;
    deleteRowGhostImage = images.deleteGhost;
    deleteRowActiveImage = images.deleteActive;
    addRowImage = images.addRow;
    addRowActiveImage = images.addActive;
    setMinimumWidth(100);
    setMinimumHeight(rowHeight);
    // Without tracking, moves arrive only while a button is held, and the hover row, cursor and
    // tooltip would not follow the mouse.
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &ZvEditTable::showContextMenu);
}

ZvEditTable::~ZvEditTable() { qDeleteAll(columns); }

void ZvEditTable::addColumn(const QString &title, int width)
{
    columns.append(new ColumnData{ width, 0, title });
    tableWidth += width;
    calculateColumnRatios();
}

void ZvEditTable::insertColumn(const QString &title, int width, int index)
{
    // An index outside the list is clamped, so a negative one inserts at the front and a large one
    // appends. The zero ratio is replaced by the call below.
    columns.insert(std::clamp(index, 0, int(columns.size())), new ColumnData{ width, 0, title });
    calculateColumnRatios();
}

void ZvEditTable::removeColumn(int index)
{
    if (index < 0 || index >= columns.size())
        return;
    delete columns.takeAt(index);
    calculateColumnRatios();
}

// Turns the widths into shares of their sum and scales them to the available width. Widths of 100
// and 300 with 800 available give ratios 0.25 and 0.75 and new widths 200 and 600. resizeEvent()
// later works from the ratios, so each change of a width must pass through here.
void ZvEditTable::calculateColumnRatios()
{
    qint64 sum = 0;
    for (const ColumnData *column : qAsConst(columns))
        sum += column->width;
    // No columns, or only columns of width 0: nothing to share out, and the divisions below would
    // fail.
    if (sum <= 0)
        return;
    const int available = availableWidth();
    for (ColumnData *column : qAsConst(columns)) {
        column->ratio = float(double(column->width) / double(sum));
        // In whole numbers: a drag that recomputes on every move must not lose a pixel each time.
        column->width = int(qint64(column->width) * available / sum);
    }
}

void ZvEditTable::updateTableHeight()
{
    // The header counts as one line. Three data rows and the add row make 5 lines; the 2 extra
    // pixels leave room for the bottom border.
    const int rows = rowCount + 1 + (showAddRow ? 1 : 0) + (rowCount == 0 && showEmptyRow ? 1 : 0);
    setFixedHeight(rows * rowHeight + 2);
    update();
}

// Offset of the icon from its column's left edge. Painting, clicks and tooltips all use it, so a
// change here moves the picture and its sensitive area together.
int ZvEditTable::getIconXPosForRowColumn(int row, int column)
{
    if (column < 0 || column >= columns.size())
        return 0;
    Qt::Alignment alignment;
    QString toolTip;
    const QPixmap *icon = getIconForRowColumn(row, column, alignment, toolTip);
    const QString text = getValueForRowColumn(row, column);
    const int iw = iconWidth(icon);
    const int w = columns[column]->width;
    const Qt::Alignment h = horizontal(alignment);
    // A centred icon with a text goes to the left, because the text follows it. If the column is
    // too narrow for icon and padding, the icon's right edge is put on the column's right edge.
    if (h == Qt::AlignLeft || (h == Qt::AlignHCenter && !text.isEmpty()))
        return w >= iw + cellPadding ? cellPadding : w - iw;
    if (h == Qt::AlignHCenter)
        return std::max(0, (w - iw) / 2);
    // Right alignment, and also the case where no horizontal alignment was set.
    return std::max(0, w - iw - cellPadding);
}

void ZvEditTable::paintHeader(QPainter *painter)
{
    painter->drawLine(leftMargin, 0, tableWidth - rightMargin, 0);
    painter->drawLine(leftMargin - 1, 0, leftMargin - 1, rowHeight);
    const QPen linePen = painter->pen();
    const QFont font = painter->font();
    QFont bold;
    bold.setWeight(QFont::Bold);
    int x = leftMargin;
    for (const ColumnData *column : qAsConst(columns)) {
        painter->setPen(palette().color(QPalette::ButtonText));
        painter->setFont(bold);
        QString title = column->title;
        shortenStringToFitWidth(title, column->width, painter);
        painter->drawText(QRect(x, 0, column->width, rowHeight), Qt::AlignCenter, title);
        painter->setPen(linePen);
        painter->setFont(font);
        x += column->width;
        painter->drawLine(x, 0, x, rowHeight);
    }
    painter->drawLine(leftMargin, rowHeight, tableWidth - rightMargin, rowHeight);
}

// Paints one row's cells and returns the x behind the last column, where the caller draws the
// row's icon. It serves both the rows in place and the floating copy of a dragged row, hence the
// opacity and colour from outside. A row index of rowCount has no data and gets only the column
// lines.
int ZvEditTable::paintRowContent(QPainter &painter, int row, int &x, int &y, float opacity, QColor textColor)
{
    for (int c = 0; c < columns.size(); ++c) {
        const int w = columns[c]->width;
        if (row < rowCount) {
            // Saved and restored around each cell, so that its opacity and text colour do not
            // reach the column lines.
            painter.save();
            painter.setOpacity(opacity);
            const int value = getCheckboxValueForRowColumn(row, c);
            const bool enabled = getCheckboxEnabledForRowColumn(row, c);
            // -1 means the cell has no check box. A check box that is not enabled is not painted;
            // the cell shows its icon and text instead.
            if (value != -1 && enabled) {
                QStyleOptionButton option;
                option.state = QStyle::State_Enabled | (value == 1 ? QStyle::State_On : QStyle::State_Off);
                option.rect = QRect(x + w / 2 - 6, y + rowHeight / 2, 0, 0);
                QApplication::style()->drawControl(QStyle::CE_CheckBox, &option, &painter);
            } else {
                Qt::Alignment alignment;
                QString toolTip;
                const QPixmap *icon = getIconForRowColumn(row, c, alignment, toolTip);
                QString text = getValueForRowColumn(row, c);
                const int s = icon ? std::min(19, iconWidth(icon)) : 0;
                if (!text.isEmpty()) {
                    // Padding on both sides, and an icon takes its width plus one more padding: a
                    // 200 pixel column with padding 5 and a 19 pixel icon leaves 200 - 10 - 24 =
                    // 166.
                    const int textWidth = w - 2 * cellPadding - (icon ? s + cellPadding : 0);
                    shortenStringToFitWidth(text, textWidth, &painter);
                    int textX = x + cellPadding;
                    const Qt::Alignment h = horizontal(alignment);
                    if (icon && (h == Qt::AlignLeft || h == Qt::AlignHCenter))
                        textX += cellPadding + s;
                    painter.setPen(textColor);
                    painter.drawText(QRect(textX, y, textWidth, rowHeight), Qt::AlignLeft | Qt::AlignVCenter, text);
                }
                if (icon)
                    painter.drawPixmap(
                        QRect(x + getIconXPosForRowColumn(row, c), y + std::max(0, (rowHeight - s) / 2), s, s), *icon);
            }
            painter.restore();
        }
        x += w;
        painter.drawLine(x, y, x, y + rowHeight - 1);
    }
    return x;
}

// Index rowCount stands for the line after the data, painted as the add row or as the blank line
// of an empty table. With neither, an empty table gives -1 and the paint loop makes no pass.
int ZvEditTable::lastPaintedRow() const
{
    if (showAddRow || (rowCount == 0 && showEmptyRow))
        return rowCount;
    return rowCount - 1;
}

// Starts one pixel above the row and is 3 pixels taller, so that a repaint includes the border
// lines. Row -1 gives the header strip.
QRect ZvEditTable::rowRect(int row) const { return QRect(0, (row + 1) * rowHeight - 1, width(), rowHeight + 3); }

const QPixmap &ZvEditTable::scaled(const QImage &image, QSize size, int slot)
{
    QPixmap &cached = m_scaled[slot];
    const qreal ratio = devicePixelRatioF();
    // A pixmap's size() is in device pixels, so the wanted size is multiplied by the ratio first.
    // The entry is rebuilt when the window moves to a screen with another ratio.
    if (cached.isNull() || cached.devicePixelRatio() != ratio || cached.size() != size * ratio)
        cached = zvHiDPIPixmap(this, image, size, false);
    return cached;
}

void ZvEditTable::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPen lines{ QColor(Qt::lightGray) };
    painter.setPen(lines);
    const QRect exposed = event->rect();
    if (exposed.top() <= rowHeight)
        paintHeader(&painter);

    // Only the rows in the exposed strip: a long list repaints on every mouse move.
    // Row i covers y from (i + 1) x rowHeight to its bottom line at (i + 2) x rowHeight.
    const int first = std::max(0, (exposed.top() + rowHeight - 1) / rowHeight - 2);
    // With rows 20 pixels high, a strip from y = 45 to 90 gives first = 64 / 20 - 2 = 1 and this
    // line gives 90 / 20 - 1 = 3.
    const int last = std::min(lastPaintedRow(), exposed.bottom() / rowHeight - 1);
    const QSize handleSize(leftMargin, rowHeight);
    const QSize iconSize(rightMargin, rowHeight);
    const QColor base = palette().color(QPalette::Base);
    for (int i = first; i <= last; ++i) {
        int y = (i + 1) * rowHeight;
        const bool dataRow = i < rowCount;
        if (dataRow && showRowHandles)
            painter.drawPixmap(QRect(0, y, leftMargin, rowHeight), scaled(rowHandleImage, handleSize, HandleSlot));
        else
            painter.drawLine(leftMargin - 1, y, leftMargin - 1, y + rowHeight - 1);
        QColor background = base;
        if (selectedRows.contains(i))
            background = palette().color(QPalette::Highlight);
        else if (i == hoverRow)
            background = base.lighter(150);
        painter.fillRect(QRectF(leftMargin - 0.5, y + 0.5, availableWidth(), rowHeight), background);
        painter.drawLine(leftMargin - 1, y + rowHeight, tableWidth - rightMargin, y + rowHeight);
        int x = leftMargin;
        // During a drag the contents in place fade, so that the floating copy stands out.
        x = paintRowContent(painter, i, x, y, rowDragging ? 0.2f : 1.0f, palette().color(QPalette::Text));
        const QRect iconRect(x, y, rightMargin, rowHeight);
        const bool active = i == hoverRow && hoverIcon;
        if (dataRow && showDeleteIcons)
            painter.drawPixmap(iconRect, active ? scaled(deleteRowActiveImage, iconSize, DeleteActiveSlot)
                                                : scaled(deleteRowImage, iconSize, DeleteSlot));
        else if (!dataRow && showAddRow)
            painter.drawPixmap(iconRect, active ? scaled(addRowActiveImage, iconSize, AddActiveSlot)
                                                : scaled(addRowImage, iconSize, AddSlot));
    }

    if (rowDragging && rowCount > 0) {
        // The two black lines frame the row under the mouse. hoverRow can lie outside the data
        // while dragging, so it is clamped for the marker.
        const int target = std::clamp(hoverRow, 0, rowCount - 1);
        painter.setPen(QColor(Qt::black));
        painter.drawLine(leftMargin, (target + 1) * rowHeight + 1, tableWidth - rightMargin,
                         (target + 1) * rowHeight + 1);
        painter.drawLine(leftMargin, (target + 2) * rowHeight - 1, tableWidth - rightMargin,
                         (target + 2) * rowHeight - 1);
        // The floating copy moves by the distance dragged since the press and is held between the
        // tops of the first and the last data row, rowHeight and rowCount * rowHeight.
        int ghost = (dragRow + 1) * rowHeight + (dragY - pressY);
        ghost = std::max(std::min(ghost, rowCount * rowHeight), rowHeight);
        painter.setPen(lines);
        painter.drawPixmap(QRect(0, ghost + 1, leftMargin, rowHeight),
                           scaled(rowHandleGhostImage, handleSize, HandleGhostSlot));
        painter.drawLine(leftMargin, ghost, tableWidth - rightMargin, ghost);
        painter.drawLine(leftMargin, ghost + rowHeight, tableWidth - rightMargin, ghost + rowHeight);
        int x = leftMargin;
        int y = ghost + 1;
        x = paintRowContent(painter, dragRow, x, y, 1.0f, QColor(Qt::black));
        painter.drawPixmap(QRect(x, ghost + 1, rightMargin, rowHeight),
                           scaled(deleteRowGhostImage, iconSize, DeleteGhostSlot));
    }
}

void ZvEditTable::resizeEvent(QResizeEvent *)
{
    tableWidth = width();
    if (columns.isEmpty())
        return;
    const int available = availableWidth();
    int used = 0;
    for (int c = 0; c < columns.size() - 1; ++c) {
        columns[c]->width = int(columns[c]->ratio * float(available));
        used += columns[c]->width;
    }
    // The last column takes what the rounding left over, so the widths add up exactly: three equal
    // columns in 100 pixels get 33, 33 and 34.
    columns.last()->width = available - used;
}

void ZvEditTable::setShape(Qt::CursorShape shape)
{
    // A cursor change reaches the window system: not on every move.
    if (cursor().shape() != shape)
        setCursor(shape);
}

void ZvEditTable::setHover(int row, bool icon)
{
    if (row == hoverRow && icon == hoverIcon)
        return;
    // Only the rows that change look: the old hover row and the new one.
    update(rowRect(hoverRow));
    hoverRow = row;
    hoverIcon = icon;
    update(rowRect(hoverRow));
}

// Both comparisons are strict, so a pixel exactly on a border belongs to no column and gives -1.
// left is written only when a column is found.
int ZvEditTable::columnAt(int x, int *left) const
{
    int start = leftMargin;
    for (int c = 0; c < columns.size(); ++c) {
        const int w = columns[c]->width;
        if (x > start && x < start + w) {
            if (left)
                *left = start;
            return c;
        }
        start += w;
    }
    return -1;
}

// Finds the border within 2 pixels of x and returns the column to its left, or -1. The last
// column's right edge does not count, because a resize trades width with the last column.
int ZvEditTable::innerBorderNear(int x) const
{
    int found = -1;
    int border = leftMargin;
    for (int c = 0; c < columns.size() - 1; ++c) {
        border += columns[c]->width;
        if (std::abs(x - border) <= 2)
            found = c; // the rightmost wins
    }
    return found;
}

void ZvEditTable::mousePressEvent(QMouseEvent *event)
{
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    const int x = qRound(event->position().x());
    const int y = qRound(event->position().y());
    // r counts from the header: with rows 20 pixels high, y = 50 gives r = 2 and data row 1. A
    // press on the header makes hoverRow -1.
    const int r = y / rowHeight;
    hoverRow = r - 1;

    if (event->buttons() & Qt::RightButton) {
        // A right press on a row that is already selected keeps the whole selection.
        if (r >= 1 && r <= rowCount && !selectedRows.contains(r - 1)) {
            selectedRows = { r - 1 };
            update(); // the menu that follows is about this row: show it selected
        }
        return;
    }
    if (!showAddRow && y > (rowCount + 1) * rowHeight)
        return;
    const bool dataRow = hoverRow >= 0 && hoverRow < rowCount;
    if (x < leftMargin && dataRow) {
        // dragRow stays fixed while hoverRow follows the mouse; the release compares the two to
        // find the new place.
        rowDragging = true;
        dragRow = hoverRow;
        pressY = y;
        dragY = y;
        update();
        return;
    }
    if (x > tableWidth - rightMargin && y > rowHeight && y < (rowCount + 2) * rowHeight) {
        // editRow names the row only while the editor or the deletion runs, and goes back to -1
        // afterwards.
        editRow = hoverRow;
        // Below the data this column belongs to the add row, where hoverRow equals rowCount; the
        // editor opened with that index stands for a new row.
        if (y > (rowCount + 1) * rowHeight) {
            openEditor(hoverRow);
        } else if (showDeleteIcons) {
            // Without a delete icon the column is blank: a click there must not delete.
            selectedRows.removeAll(hoverRow);
            deleteElement(hoverRow);
        }
        editRow = -1;
        return;
    }
    // With Shift or Control held no cell is edited, because the release will change the selection
    // instead.
    if (!(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) && dataRow) {
        int left = 0;
        const int c = columnAt(x, &left);
        if (c < 0)
            return;
        Qt::Alignment alignment;
        QString toolTip;
        const int iw = iconWidth(getIconForRowColumn(hoverRow, c, alignment, toolTip));
        const int iconX = left + getIconXPosForRowColumn(hoverRow, c);
        // A press on the picture itself goes to the icon handler; the rest of the cell starts an
        // edit.
        if (x > iconX && x < iconX + iw)
            iconClicked(hoverRow, c);
        else
            editCell(hoverRow, c);
        return;
    }
    const int border = innerBorderNear(x);
    if (border >= 0) {
        columnResizing = true;
        // The start position and both start widths are kept, so that each move is computed from
        // the press and rounding does not build up.
        pressX = x;
        resizeColumn = border;
        resizeStartWidth = columns[border]->width;
        lastColumnStartWidth = columns.last()->width;
    }
}

void ZvEditTable::mouseDoubleClickEvent(QMouseEvent *event)
{
    const int x = qRound(event->position().x());
    const int y = qRound(event->position().y());
    if (!showAddRow && y > (rowCount + 1) * rowHeight)
        return;
    hoverRow = y / rowHeight - 1;
    // rowCount itself is allowed, so a double click on the add row opens the editor for a new row.
    // With several rows selected nothing opens.
    if (hasFocus() && hoverRow >= 0 && hoverRow <= rowCount && x > leftMargin && x < tableWidth - rightMargin &&
        selectedRows.size() <= 1) {
        editRow = hoverRow;
        openEditor(hoverRow);
        editRow = -1;
    }
}

void ZvEditTable::mouseMoveEvent(QMouseEvent *event)
{
    const int x = qRound(event->position().x());
    const int y = qRound(event->position().y());
    const int row = y / rowHeight - 1;
    if (!showAddRow && y > (rowCount + 1) * rowHeight) {
        setHover(row, false);
        setShape(Qt::ArrowCursor);
        return;
    }
    if (rowDragging) {
        // Set directly, without setHover(), because the floating copy and the marker need the
        // whole table repainted anyway.
        hoverRow = row;
        dragY = y;
        update();
        auto *area = qobject_cast<QAbstractScrollArea *>(scrollArea);
        if (!area)
            return;
        // Measured in the scroll area, since the table can be taller than its visible part. A
        // negative y is above the area; how far the mouse is outside sets the speed in
        // scrollParent().
        const QPoint inArea = area->mapFromGlobal(mapToGlobal(QPoint(x, y)));
        scrollUp = inArea.y() < 0;
        scrollDown = inArea.y() > area->height();
        if (scrollUp)
            scrollDistance = -inArea.y();
        else if (scrollDown)
            scrollDistance = inArea.y() - area->height();
        if (!scrollUp && !scrollDown)
            scrollTimer.stop();
        else if (!scrollTimer.isActive())
            scrollTimer.start();
        return;
    }
    if (columnResizing) {
        hoverRow = row;
        int d = x - pressX;
        // Both columns keep at least 20 pixels: with start widths 100 and 80 the drag is limited
        // to between -80 and +60.
        if (d > 0)
            d = std::min(d, lastColumnStartWidth - 20);
        else
            d = std::max(d, -(resizeStartWidth - 20));
        columns[resizeColumn]->width = resizeStartWidth + d;
        columns.last()->width = lastColumnStartWidth - d;
        // Stores the new shares, so that a later resize of the widget keeps the dragged
        // proportions.
        calculateColumnRatios();
        update();
        return;
    }
    const bool dataRow = row >= 0 && row < rowCount;
    bool icon = false;
    QString tip;
    if (x > 0 && x < leftMargin && dataRow) {
        setShape(Qt::SizeVerCursor);
    } else if (x > tableWidth - rightMargin && x < tableWidth && y > rowHeight && y < (rowCount + 2) * rowHeight &&
               (!dataRow || showDeleteIcons)) {
        icon = true;
        setShape(Qt::PointingHandCursor);
        tip = dataRow ? tr("Delete ") + itemName : tr("Add ") + itemName;
    } else {
        setShape(innerBorderNear(x) >= 0 ? Qt::SplitHCursor : Qt::ArrowCursor);
    }
    if (toolTip() != tip)
        setToolTip(tip);
    setHover(row, icon);
}

void ZvEditTable::mouseReleaseEvent(QMouseEvent *event)
{
    // The press has already settled the selection for the context menu, so a right release must
    // not change it.
    if (event->button() == Qt::RightButton)
        return;
    const int x = qRound(event->position().x());
    const int y = qRound(event->position().y());
    hoverRow = y / rowHeight - 1;
    setShape(Qt::ArrowCursor);
    if (columnResizing) {
        columnResizing = false;
        return;
    }
    if (rowDragging) {
        // A move down aims behind the row under the mouse: row 1 dropped on row 3 gives target 4.
        // A move up aims at the row itself: row 3 dropped on row 1 gives 1.
        int target = hoverRow > dragRow ? hoverRow + 1 : hoverRow;
        target = std::clamp(target, 0, rowCount + 1);
        // The last row dropped on itself or below is already at the end, so no move is reported.
        const bool lastToEnd = dragRow == rowCount - 1 && target >= rowCount;
        if (target != dragRow && !lastToEnd)
            rearrangeElement(dragRow, target);
        rowDragging = false;
        scrollTimer.stop();
        scrollUp = false;
        scrollDown = false;
        update();
        return;
    }
    if (x <= leftMargin || x >= tableWidth - rightMargin)
        return;
    if (hoverRow >= 0 && hoverRow < rowCount) {
        const Qt::KeyboardModifiers modifiers = event->modifiers();
        // Shift selects the range from the anchor to the clicked row: anchor 2 and a click on row
        // 5 give rows 2 to 5. The anchor stays, so another Shift click stretches or shrinks the
        // same range.
        if ((modifiers & Qt::ShiftModifier) && multiSelection && selectionAnchor >= 0) {
            // An anchor left behind by deleted rows selects no row that is gone.
            const int from = std::min(std::min(selectionAnchor, hoverRow), rowCount - 1);
            const int to = std::min(std::max(selectionAnchor, hoverRow), rowCount - 1);
            selectedRows.clear();
            for (int i = from; i <= to; ++i)
                selectedRows.append(i);
        } else if ((modifiers & Qt::ControlModifier) && multiSelection) {
            if (selectedRows.contains(hoverRow))
                selectedRows.removeAll(hoverRow);
            else
                selectedRows.append(hoverRow);
            // When Control leaves a single row, that row becomes the anchor for the next Shift
            // click.
            if (selectedRows.size() == 1)
                selectionAnchor = selectedRows.first();
        } else {
            selectedRows = { hoverRow };
            selectionAnchor = hoverRow;
        }
    } else {
        // A click on the header or below the data clears the selection.
        selectedRows.clear();
    }
    // Emitted after each click that gets this far, even when the same rows stay selected.
    emit selectionChanged();
    update();
}

void ZvEditTable::leaveEvent(QEvent *event)
{
    setHover(-1, false);
    QWidget::leaveEvent(event);
}

void ZvEditTable::focusOutEvent(QFocusEvent *event)
{
    // An open context menu takes the focus, and the selection must stay visible meanwhile as the
    // row the menu is about.
    if (!menuOpen && !keepSelection && !selectedRows.isEmpty()) {
        selectedRows.clear();
        update();
    }
    QWidget::focusOutEvent(event);
}

// Answers tooltip requests itself: a text too long for its cell is shown in full, and over an icon
// that has a tip, the tip takes its place. The row is hoverRow, left by the latest mouse event,
// while the column is worked out from the request's position.
bool ZvEditTable::event(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    auto *help = static_cast<QHelpEvent *>(event);
    const int x = help->pos().x();
    if (x > tableWidth - rightMargin || hoverRow < 0 || hoverRow >= rowCount || columns.isEmpty())
        return QWidget::event(event);
    int column = 0;
    int left = leftMargin;
    // edge is advanced before c, because it needs the width of the column being left.
    for (int c = 0, edge = leftMargin; c < columns.size(); edge += columns[c]->width, ++c) {
        if (edge + columns[c]->width > x) {
            column = c;
            left = edge;
            break;
        }
    }
    const QString text = getValueForRowColumn(hoverRow, column);
    Qt::Alignment alignment;
    QString iconTip;
    const QPixmap *icon = getIconForRowColumn(hoverRow, column, alignment, iconTip);
    const int iw = iconWidth(icon);
    QString cut = text;
    {
        // Shortening needs a painter to measure with; a 1 x 1 image supplies one outside a paint
        // event, set to the widget's font.
        QImage scratch(1, 1, QImage::Format_ARGB32);
        QPainter measure(&scratch);
        measure.setFont(font());
        shortenStringToFitWidth(cut, columns[column]->width - 2 * cellPadding - (icon ? iw + cellPadding : 0),
                                &measure);
    }
    QString shown;
    if (cut != text)
        shown = text;
    const int iconX = left + getIconXPosForRowColumn(hoverRow, column);
    if (!iconTip.isEmpty() && x > iconX && x < iconX + iw)
        shown = iconTip;
    if (shown.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), plainTooltip(shown), this);
    return true;
}

void ZvEditTable::scrollParent()
{
    auto *area = qobject_cast<QAbstractScrollArea *>(scrollArea);
    if (!area)
        return;
    // Up to 50 pixels outside the area a step is 10, beyond that 20. With one step every 100 ms,
    // this makes 100 or 200 units a second.
    const int step = scrollDistance <= 50 ? 10 : 20;
    QScrollBar *bar = area->verticalScrollBar();
    if (scrollUp)
        bar->setValue(bar->value() - step);
    if (scrollDown)
        bar->setValue(bar->value() + step);
}

void ZvEditTable::showContextMenu(const QPoint &pos)
{
    const int r = pos.y() / rowHeight;
    // The header has no row above which to insert.
    if (!insertMenu || r < 1 || r > rowCount)
        return;
    QMenu menu(this);
    QAction *insert = menu.addAction(tr("Insert %1 Above").arg(itemName));
    menuOpen = true;
    QPointer<ZvEditTable> self(this);
    QAction *chosen = ZvModalSeam::execMenu(&menu, mapToGlobal(pos));
    if (!self)
        return;
    menuOpen = false;
    // Closing the menu need not return the focus. With it back here, the next loss of focus clears
    // the selection as usual.
    setFocus(Qt::PopupFocusReason);
    // r includes the header line, so r - 1 is the data row that was clicked.
    if (chosen == insert)
        insertElement(r - 1);
}

bool ZvEditTable::getIsRowHighlighted(int) { return false; }

// No icon by default; the alignment and the tooltip stay as the caller passed them.
QPixmap *ZvEditTable::getIconForRowColumn(int, int, Qt::Alignment &, QString &) { return nullptr; }

// -1 means no check box, so by default cells are painted with icon and text.
int ZvEditTable::getCheckboxValueForRowColumn(int, int) { return -1; }

bool ZvEditTable::getCheckboxEnabledForRowColumn(int, int) { return true; }

// This hook and the three below do nothing by default: the insert menu, a row drop and clicks in a
// cell have no effect in a table that does not override them.
void ZvEditTable::insertElement(int) {}

void ZvEditTable::rearrangeElement(int, int) {}

void ZvEditTable::editCell(int, int) {}

void ZvEditTable::iconClicked(int, int) {}
