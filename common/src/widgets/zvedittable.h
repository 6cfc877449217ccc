#pragma once

#include <QImage>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QTimer>
#include <QWidget>

class QPainter;

// One column of a ZvEditTable.
struct ColumnData
{
    int width = 0;
    float ratio = 0; // share of the available width at the last recomputation
    QString title;
};

// The painted, row-oriented table behind the list editors: a bold header, one row per
// element with a drag handle at the left and a delete icon at the right, and an add row.
// It owns no data: a subclass supplies the cells and acts on the table's requests.
// Subclass constructors set the public flags and sizes, then call updateTableHeight().
class ZvEditTable : public QWidget
{
    Q_OBJECT
public:
    explicit ZvEditTable(QWidget *parent = nullptr);
    ~ZvEditTable() override;

    void addColumn(const QString &title, int width);
    // Unlike addColumn, leaves tableWidth as it is.
    void insertColumn(const QString &title, int width, int index);
    void removeColumn(int index);
    void calculateColumnRatios();
    void updateTableHeight();
    // Left edge of the cell's icon, relative to the cell.
    int getIconXPosForRowColumn(int row, int column);
    void paintHeader(QPainter *painter);
    // Paints the cells of one row from x on; returns the x after the last column.
    int paintRowContent(QPainter &painter, int row, int &x, int &y, float opacity, QColor textColor);

    QWidget *scrollArea = nullptr;
    QTimer scrollTimer;
    bool scrollUp = false;
    bool scrollDown = false;
    int scrollDistance = 0;
    QString itemName;
    bool multiSelection = false;
    bool showAddRow = true;
    bool insertMenu = false;
    bool showDeleteIcons = true;
    bool showRowHandles = true;
    bool showEmptyRow = false;
    bool keepSelection = false;
    QList<ColumnData *> columns;
    QList<int> selectedRows; // in the order they were selected
    int selectionAnchor = -1;
    int rowCount = 0;
    int rowHeight = 24;
    int tableWidth = 29;
    int leftMargin = 12;
    int rightMargin = 16;
    int cellPadding = 5;
    int hoverRow = -1; // -1 the header, rowCount the add row
    int editRow = -1;
    int dragRow = -1;
    bool hoverIcon = false;
    bool rowDragging = false;
    bool menuOpen = false;
    bool columnResizing = false;
    int resizeColumn = -1;
    int pressX = 0;
    int pressY = 0;
    int dragY = 0;
    int resizeStartWidth = 0;
    int lastColumnStartWidth = 0;

    QImage rowHandleImage;
    QImage rowHandleGhostImage;
    QImage deleteRowImage;
    QImage deleteRowGhostImage;
    QImage deleteRowActiveImage;
    QImage addRowImage;
    QImage addRowActiveImage;

signals:
    void selectionChanged();

public slots:
    void scrollParent();
    virtual void showContextMenu(const QPoint &pos);

public:
    virtual QString getValueForRowColumn(int row, int column) = 0;
    virtual bool getIsRowHighlighted(int row);
    // The pixmap stays the subclass's; alignment and toolTip come in as 0 and empty.
    virtual QPixmap *getIconForRowColumn(int row, int column, Qt::Alignment &alignment, QString &toolTip);
    // -1: no check box; 1 checked; anything else unchecked.
    virtual int getCheckboxValueForRowColumn(int row, int column);
    virtual bool getCheckboxEnabledForRowColumn(int row, int column);
    // row == rowCount asks for a new element.
    virtual void openEditor(int row) = 0;
    virtual void insertElement(int row);
    virtual void deleteElement(int row) = 0;
    // Moves row from into the gap before row to; to >= rowCount means the end.
    virtual void rearrangeElement(int from, int to);
    virtual void editCell(int row, int column);
    virtual void iconClicked(int row, int column);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool event(QEvent *event) override;
    // The column whose inside (not its borders) holds x, -1 for none; left gets its left edge.
    int columnAt(int x, int *left = nullptr) const;

private:
    int availableWidth() const { return tableWidth - leftMargin - rightMargin; }
    int lastPaintedRow() const;
    // The strip of one row with the lines above and below it.
    QRect rowRect(int row) const;
    void setHover(int row, bool icon);
    void setShape(Qt::CursorShape shape);
    int innerBorderNear(int x) const;
    const QPixmap &scaled(const QImage &image, QSize size, int slot);

    QPixmap m_scaled[7]; // the images at their cell size and the screen's density
};
